// The scheduled export as the Model runs it: the Model's minute check (refreshTodayDynamicTotals) on
// the fixture's clock, a real database for the time of the last file, real files read back.
#include "BrokenFolder.h"
#include "ExportFixture.h"
#include "LogCapture.h"
#include "RefusedRead.h"
#include "ScopedLocale.h"
#include "StoredHistory.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/Localizer.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"
#include "tracking/Cache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

namespace {

class ExportScheduleTest : public ::testing::Test, public ExportFixture {
protected:
    void SetUp() override { ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none); }

    // A job of all content into the folder (the export folder when none), named by start time and
    // machine hash unless readable names are asked for.
    ExportConfiguration job(qint64 repeatInterval, qint64 format = ExportConfiguration::jsonFormat,
                            qint64 mode = ExportConfiguration::totalsAndHistoryMode, const QString& folder = {},
                            bool readableNames = false)
    {
        return *ExportConfiguration::create(folder.isEmpty() ? exportFolder.path() : folder, format, readableNames,
                                            QStringLiteral("Desk"), mode,
                                            TimeRange{0, 0, DisplayPeriod::customRange, 0, 86399}, repeatInterval, -1);
    }
    QString plainName(qint64 start, const QString& extension = QStringLiteral("json")) const
    {
        return QStringLiteral("%1_%2.%3").arg(start).arg(ExportConfiguration::machineIdHash(), extension);
    }
    // What the Model does every minute.
    void minuteCheck() { model->refreshTodayDynamicTotals(); }

    // A text editor's window, filed as productive.
    std::optional<ActivityRecord> editorActivity()
    {
        return ModelBuilder(*model).activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes"), 111,
                                             QStringLiteral("development"));
    }

    // What the scheduled JSON files of the range starts hold together: the starts of their spans and
    // their productive seconds.
    struct ExportedHistory {
        QList<qint64> starts;
        qint64 productiveSeconds = 0;
    };
    ExportedHistory readScheduledFiles(const QList<qint64>& fileStarts)
    {
        ExportedHistory exported;
        for (const qint64 fileStart : fileStarts) {
            const QJsonObject file = readJson(exportPath(plainName(fileStart)));
            exported.productiveSeconds += file.value(QStringLiteral("totals"))
                                              .toObject()
                                              .value(QStringLiteral("productive_duration"))
                                              .toInteger();
            for (const QJsonValue span :
                 file.value(QStringLiteral("history")).toObject().value(QStringLiteral("log")).toArray())
                exported.starts << span.toObject().value(QStringLiteral("start_time")).toInteger();
        }
        return exported;
    }

    // Every file's spans; a span in two files is there twice.
    QList<Row> exportedRows()
    {
        QList<Row> rows;
        for (const QString& name : exportedFiles())
            rows.append(historyRowsIn(readJson(exportPath(name))));
        return rows;
    }
    static qint64 secondsOf(const QList<Row>& rows)
    {
        qint64 seconds = 0;
        for (const Row& row : rows)
            seconds += row.duration;
        return seconds;
    }
    // The range of every file, by start.
    QList<std::pair<qint64, qint64>> fileRanges()
    {
        QList<std::pair<qint64, qint64>> ranges;
        for (const QString& name : exportedFiles()) {
            const QJsonObject info = readJson(exportPath(name)).value(QStringLiteral("info")).toObject();
            ranges.append({info.value(QStringLiteral("start_time")).toInteger(),
                           info.value(QStringLiteral("end_time")).toInteger()});
        }
        std::sort(ranges.begin(), ranges.end());
        return ranges;
    }
    // Every stored span that is not one of those stored before the job began, unchanged and starting
    // before its first file, is in exactly one file with all its seconds, and no span is in two files;
    // a span in a file that is no longer stored started after `removedAfter` (the history from the
    // future was removed). Gives the spans that must be in a file.
    QList<Row> expectEveryStoredSpanInOneFile(const QList<Row>& olderThanTheJob, qint64 firstFileStart,
                                              qint64 removedAfter = std::numeric_limits<qint64>::max())
    {
        const QList<Row> stored = storedRows();
        const QList<Row> exported = exportedRows();
        QList<Row> expected;
        for (const Row& row : stored) {
            if (!olderThanTheJob.contains(row) || row.start >= firstFileStart)
                expected.append(row);
            else
                EXPECT_EQ(exported.count(row), 0) << row << " is older than the job but in a file";
        }
        QList<Row> exportedAndStored;
        for (const Row& row : exported) {
            if (stored.contains(row))
                exportedAndStored.append(row);
            else
                EXPECT_GT(row.start, removedAfter) << row << " is in a file but not stored";
        }
        for (const Row& row : expected)
            EXPECT_EQ(exported.count(row), 1) << row << " is not in one file with all its seconds";
        for (const Row& row : exported) {
            EXPECT_EQ(std::count_if(exported.cbegin(), exported.cend(),
                                    [&row](const Row& other) {
                                        return other.activityId == row.activityId && other.start == row.start;
                                    }),
                      1)
                << row << " is in two files";
        }
        EXPECT_EQ(exportedAndStored.size(), expected.size());
        EXPECT_EQ(secondsOf(exportedAndStored), secondsOf(expected))
            << secondsOf(expected) - secondsOf(exportedAndStored) << " of " << secondsOf(expected)
            << " s stored are in no file";
        return expected;
    }
};

TEST_F(ExportScheduleTest, TheFirstFileFollowsOneIntervalAfterTheStartAndCoversIt)
{
    const qint64 started = clock.now();
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(build.historySpan(*editor, started - 120, 60));
    ASSERT_TRUE(engine().exportConfig(job(86400)).done);
    EXPECT_EQ(firstUnexportedSecond(), started);
    EXPECT_EQ(engine().scheduledConfig(), job(86400));
    ASSERT_TRUE(build.historySpan(*editor, started + 3600, 60));
    ASSERT_TRUE(build.historySpan(*editor, started + 86400 - 60, 30));

    clock.advance(86400 - 60);
    minuteCheck();
    EXPECT_TRUE(exportedFiles().isEmpty());

    clock.advance(60);
    minuteCheck();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});
    const QJsonObject file = readJson(exportPath(plainName(started)));
    const QJsonObject info = file.value(QStringLiteral("info")).toObject();
    EXPECT_EQ(info.value(QStringLiteral("start_time")).toInteger(), started);
    EXPECT_EQ(info.value(QStringLiteral("end_time")).toInteger(), started + 86399);
    // Time from before the start is not in the file; everything since is.
    EXPECT_EQ(file.value(QStringLiteral("totals")).toObject().value(QStringLiteral("productive_duration")).toInteger(),
              90);
    const QJsonArray log = file.value(QStringLiteral("history")).toObject().value(QStringLiteral("log")).toArray();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).toObject().value(QStringLiteral("start_time")).toInteger(), started + 3600);
    EXPECT_EQ(firstUnexportedSecond(), started + 86400);

    // The next check within the interval writes nothing more.
    clock.advance(60);
    minuteCheck();
    EXPECT_EQ(exportedFiles().size(), 1);
}

TEST_F(ExportScheduleTest, FilesOneAfterTheOtherHoldEverySpanOnce)
{
    // Each file covers the time since the previous one up to the second before its own check.
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(3600)).done);
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    for (const qint64 start : {started, started + 3599, started + 3600, started + 7199})
        ASSERT_TRUE(build.historySpan(*editor, start, 1));

    for (const qint64 check : {started + 3600, started + 7200}) {
        clock.setNow(check);
        minuteCheck();
    }
    const ExportedHistory exported = readScheduledFiles({started, started + 3600});
    EXPECT_EQ(exported.starts, (QList<qint64>{started, started + 3599, started + 3600, started + 7199}));
    EXPECT_EQ(exported.productiveSeconds, 4);
}

// Writing a file takes a while (a year of history, a slow or network folder): the clock moves on by the
// seconds given as the engine first reads history for the file, and stands still afterwards.
class SlowExportWriting {
public:
    SlowExportWriting(DatabaseConnection& database, FakeClock& clock, qint64 seconds)
        : m_database(database), m_clock(clock), m_seconds(seconds)
    {
        sqlite3_trace_v2(
            m_database.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* statement, void*) {
                auto* slow = static_cast<SlowExportWriting*>(context);
                const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
                if (!slow->m_moved && sql.contains(QStringLiteral("z_HistoryLog"), Qt::CaseInsensitive)) {
                    slow->m_moved = true;
                    slow->m_clock.advance(slow->m_seconds);
                }
                return 0;
            },
            this);
    }
    ~SlowExportWriting() { sqlite3_trace_v2(m_database.handle(), 0, nullptr, nullptr); }
    SlowExportWriting(const SlowExportWriting&) = delete;
    SlowExportWriting& operator=(const SlowExportWriting&) = delete;

    bool moved() const { return m_moved; }

private:
    DatabaseConnection& m_database;
    FakeClock& m_clock;
    const qint64 m_seconds;
    bool m_moved = false;
};

TEST_F(ExportScheduleTest, ASpanThatStartsWhileAFileIsWrittenIsInTheNextFile)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(600)).done);
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(build.historySpan(*editor, started + 10, 30));

    clock.setNow(started + 600);
    {
        SlowExportWriting slow(database->userDatabase(), clock, 5);
        engine().checkScheduledExport();
        ASSERT_TRUE(slow.moved());
    }
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});
    // The tracker credits a span that started two seconds into the writing.
    SingleHistoryRecord tracked(*editor);
    tracked.setTime(SingleTimeRecord(started + 602));
    cache->addToHistory(tracked, 20);

    clock.setNow(started + 1205);
    engine().checkScheduledExport();
    ASSERT_EQ(exportedFiles(), (QStringList{plainName(started), plainName(started + 600)}));
    const ExportedHistory exported = readScheduledFiles({started, started + 600});
    EXPECT_EQ(exported.starts, (QList<qint64>{started + 10, started + 602}));
    EXPECT_EQ(exported.productiveSeconds, 50);
    EXPECT_EQ(firstUnexportedSecond(), started + 1205);
}

TEST_F(ExportScheduleTest, AfterThreeDaysClosedOneFileCoversTheWholeGap)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(3600)).done);
    stop();
    clock.advance(3 * 86400 + 17);
    // Starting the program runs the first check.
    startWithRealEngine();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});
    const QJsonObject info = readJson(exportPath(plainName(started))).value(QStringLiteral("info")).toObject();
    EXPECT_EQ(info.value(QStringLiteral("start_time")).toInteger(), started);
    EXPECT_EQ(info.value(QStringLiteral("end_time")).toInteger(), started + 3 * 86400 + 16);
    EXPECT_EQ(firstUnexportedSecond(), started + 3 * 86400 + 17);
}

TEST_F(ExportScheduleTest, AFailedFileIsLoggedAndTriedAgainAtTheNextCheckWithTheRangeGrown)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(600)).done);
    const QString folder = exportFolder.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    LogCapture log;
    clock.advance(600);
    minuteCheck();
    EXPECT_EQ(firstUnexportedSecond(), started);
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("~x~> Can't save JSON to disk because directory doesn't exist: %1").arg(folder)));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("~x~> Scheduled export of %1 - %2 failed, tried again at the next check: The folder %3 does "
                       "not exist.")
            .arg(started)
            .arg(started + 599)
            .arg(folder)));

    ASSERT_TRUE(QDir().mkpath(folder));
    clock.advance(60);
    minuteCheck();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});
    const QJsonObject info = readJson(exportPath(plainName(started))).value(QStringLiteral("info")).toObject();
    EXPECT_EQ(info.value(QStringLiteral("end_time")).toInteger(), started + 659);
    EXPECT_EQ(firstUnexportedSecond(), started + 660);
}

// The clock goes back into time nobody was tracked, ahead of a span a file already holds, and the
// tracker's passes go on through it, one of them ending right where that span begins: each span stored
// is in one file, and none of those passes stored time before that span, where no later file looks.
TEST_F(ExportScheduleTest, AfterTheClockWentBackIntoUntrackedTimeEveryStoredSpanIsInOneFile)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(60)).done);
    trackEditor(120);
    minuteCheck();
    // Closed for three minutes, then a minute tracked, closed for one more: starting runs a check.
    stop();
    clock.advance(180);
    startWithRealEngine();
    trackEditor(60);
    stop();
    clock.advance(60);
    startWithRealEngine();
    ASSERT_GT(firstUnexportedSecond(), started + 360);

    clock.setNow(started + 291);
    for (int minute = 0; minute < 4; ++minute) {
        trackEditor(60);
        minuteCheck();
    }
    ASSERT_TRUE(model->stopTracking());
    clock.advance(120);
    minuteCheck();

    QList<Row> expected;
    for (const Row& row : storedRows()) {
        EXPECT_TRUE(row.start + row.duration <= started + 120 || row.start >= started + 300)
            << row << " was stored into the time nobody was tracked";
        if (row.start >= started)
            expected.append(row);
    }
    const QList<Row> exported = exportedRows();
    for (const Row& row : expected)
        EXPECT_EQ(exported.count(row), 1) << row << " is not in one file with all its seconds";
    EXPECT_EQ(exported.size(), expected.size());
    // Tracked: 0 to 120, 300 to 360, and once the clock had passed that span again, 360 to 531.
    EXPECT_EQ(secondsOf(expected), 120 + 60 + 171);
}

// A check runs in a moment with nothing in front, as a window manager names none between two windows:
// the file takes the window's row whole, and the window comes back within the second the moment
// began, in the check's second or the next. The seconds tracked then are in the next file, whichever
// way the tracker writes.
struct ReturnCase {
    const char* name;
    bool writtenEveryPass;
    // The moment with nothing in front, the check and the window's return, in ms after a whole second.
    qint64 nothingMs;
    qint64 checkMs;
    qint64 backMs;

    friend void PrintTo(const ReturnCase& back, std::ostream* out) { *out << back.name; }
};

class ExportScheduleReturnTest : public ExportScheduleTest, public ::testing::WithParamInterface<ReturnCase> {
protected:
    // A pass at the moment, in ms after the job started, with the editor in front.
    void editorAt(qint64 ms)
    {
        clock.advanceMs(started * 1000 + ms - clock.peekMs());
        desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("notes.txt"));
    }

    const qint64 started = clock.now();
};

TEST_P(ExportScheduleReturnTest, TheSecondsAfterTheFileAreInTheNextFile)
{
    const ReturnCase& back = GetParam();
    cache->setWriteEveryCredit(back.writtenEveryPass);
    ASSERT_TRUE(engine().exportConfig(job(60)).done);
    // The editor in front for 64 s, a pass every 3 s; its last row began at +60.
    for (qint64 ms = 500; ms < 64000; ms += 3000)
        editorAt(ms);
    clock.advanceMs(started * 1000 + 64000 + back.nothingMs - clock.peekMs());
    desktop.windows->activate(std::nullopt);
    clock.advanceMs(started * 1000 + 64000 + back.checkMs - clock.peekMs());
    minuteCheck();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});
    ASSERT_EQ(readScheduledFiles({started}).starts.last(), started + 60);
    editorAt(64000 + back.backMs);
    for (qint64 ms = 67000 + back.backMs; ms < 98000; ms += 3000)
        editorAt(ms);
    clock.advanceMs(started * 1000 + 100500 - clock.peekMs());
    ASSERT_TRUE(model->stopTracking());
    clock.advance(120);
    minuteCheck();

    const QList<Row> expected = expectEveryStoredSpanInOneFile({}, started);
    // Every second from the first pass to the stop is stored.
    EXPECT_EQ(secondsOf(expected), 100);
}

INSTANTIATE_TEST_SUITE_P(Moments, ExportScheduleReturnTest,
                         ::testing::Values(ReturnCase{"BackInTheChecksSecondWrittenEveryPass", true, 300, 500, 800},
                                           ReturnCase{"BackInTheNextSecondWrittenEveryPass", true, 600, 1200, 1400},
                                           ReturnCase{"BackInTheChecksSecondWrittenOnceAMinute", false, 300, 500, 800},
                                           ReturnCase{"BackInTheNextSecondWrittenOnceAMinute", false, 600, 1200, 1400}),
                         TestNames::ByName());

// The same at a month's first second, with another window's first credit ending there: the row the
// window goes on in is its own, later than every row the file took.
TEST_F(ExportScheduleTest, AWindowBackAtAMonthsFirstSecondIsInTheNextFile)
{
    const qint64 april = TestSupport::utcTime(2026, 4, 1);
    stop();
    clock.setNow(april - 100);
    startWithRealEngine();
    cache->setWriteEveryCredit(true);
    const auto at = [this, april](qint64 ms) { clock.advanceMs(april * 1000 + ms - clock.peekMs()); };
    const auto pass = [this](const QString& className) {
        desktop.activate(className, ++editorPid, className.toLower());
    };
    at(-99500);
    pass(QStringLiteral("Editor"));
    ASSERT_TRUE(engine().exportConfig(job(60)).done);
    for (qint64 ms = -96500; ms < -3000; ms += 3000) {
        at(ms);
        pass(QStringLiteral("Editor"));
    }
    at(-2500);
    pass(QStringLiteral("Terminal"));
    at(300);
    desktop.windows->activate(std::nullopt);
    at(1200);
    minuteCheck();
    ASSERT_EQ(exportedFiles().size(), 1);
    at(1250);
    pass(QStringLiteral("Terminal"));
    at(4250);
    pass(QStringLiteral("Terminal"));
    at(7500);
    ASSERT_TRUE(model->stopTracking());
    clock.advance(120);
    minuteCheck();

    const QList<Row> expected = expectEveryStoredSpanInOneFile({}, april - 100);
    EXPECT_EQ(secondsOf(expected), 107);
}

// An earlier build, which keeps only the time of the files, wrote files in between: every span stored
// before its time counts as in a file, as that build counts it, and what the files cover is stored
// with the time again from then on.
TEST_F(ExportScheduleTest, AfterAnEarlierBuildWroteFilesTheFilesGoOnFromItsTime)
{
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(600)).done);
    ASSERT_TRUE(build.historySpan(*editor, started + 10, 50));
    clock.advance(600);
    minuteCheck();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started)});

    // The earlier build's file held the span at +700 and ended at +1799.
    ASSERT_TRUE(build.historySpan(*editor, started + 700, 30));
    ASSERT_TRUE(database->userDatabase().execute(
        QStringLiteral("UPDATE LastScheduledExport SET timestamp=:timestamp WHERE _id=1;"), {started + 1800}));
    ASSERT_FALSE(database->scheduledExportMark()->coverageKnown);
    ASSERT_TRUE(build.historySpan(*editor, started + 1920, 40));
    clock.setNow(started + 2400);
    minuteCheck();
    ASSERT_EQ(exportedFiles(), (QStringList{plainName(started), plainName(started + 1800)}));
    EXPECT_EQ(readScheduledFiles({started + 1800}).starts, QList<qint64>{started + 1920});
    const std::optional<ScheduledExportMark> mark = database->scheduledExportMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->firstUnexported, started + 2400);
    EXPECT_TRUE(mark->coverageKnown);
    EXPECT_EQ(mark->latestCoveredStart, started + 1920);
}

// The program as it runs: tracking passes every 3.05 s with one window in front, the Model's check once
// a minute (on its own beat, not on the minutes of the clock), a scheduled JSON job, and the clock
// doing what a user's clock does. However the clock moves, every span stored since the job started is
// in exactly one file, with all its seconds, and no span is in two files.
struct ScheduleRun {
    const char* name;
    const char* zone;
    qint64 interval;
    // Seconds with the window in front before anything happens to the clock.
    qint64 tracked;
    // Seconds away from the computer (nothing tracked) after that.
    qint64 away = 0;
    // Seconds the clock is set back right after a file is written (the second, or the first after the
    // time away), with the history kept; tracking goes on until the clock has passed where it was.
    qint64 setBack = 0;
    // The clock runs four hours ahead across the start of April, is put right, and the history from
    // the future is removed; tracking goes on.
    bool aheadAcrossMonthThenRemoved = false;
    // What the log says happened, when something happened to the clock.
    const char* logged = nullptr;
    // Tracked time written at every pass (a local disk), or once a minute (a network file system).
    bool writtenEveryPass = true;
    // The program quits after the clock was set back, before the next check, and starts again.
    bool restartedBeforeTheNextCheck = false;
    // The same, killed instead: it stops without its quit path, losing what it held.
    bool crashedBeforeTheNextCheck = false;
    // The clock is set back this far right after the job began, over time nothing was stored in.
    qint64 setBackAtTheStart = 0;
    // Seconds tracked before the job starts: it starts while a span is being tracked.
    qint64 trackedBeforeTheJob = 0;
    // Files named by local date and time.
    bool readableNames = false;
    // When the program starts (Unix seconds); the fixture's time when 0.
    qint64 startsAt = 0;
    // The clock is set back this far right after the history from the future was removed.
    qint64 setBackAfterTheRemoval = 0;

    friend void PrintTo(const ScheduleRun& run, std::ostream* out) { *out << run.name; }
};

class ExportScheduleRunTest : public ExportScheduleTest, public ::testing::WithParamInterface<ScheduleRun> {
protected:
    static constexpr int passMs = 3050;
    static constexpr int checkMs = Model::refreshIntervalMs;

    // Passes for the seconds, present or away, with the Model's check in between whenever its minute is
    // up. Stops early, right after the pass or check that made it hold, once `until` holds.
    void run(qint64 seconds, bool present, const std::function<bool()>& until = {})
    {
        desktop.input->setAlwaysIdle(!present);
        const qint64 endMs = clock.monotonicMs() + seconds * 1000;
        while (nextPassMs <= endMs) {
            if (nextCheckMs < nextPassMs) {
                clock.advanceMs(nextCheckMs - clock.monotonicMs());
                minuteCheck();
                nextCheckMs += checkMs;
            } else {
                clock.advanceMs(nextPassMs - clock.monotonicMs());
                nextPassMs += passMs;
                if (present)
                    desktop.input->releaseKey();
                desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("notes.txt"));
            }
            if (until && until())
                return;
        }
    }
    // Passes until a file more than those there are has been written.
    void runUntilAnotherFile(bool present)
    {
        const qsizetype files = exportedFiles().size();
        run(3 * GetParam().interval, present, [&] { return exportedFiles().size() > files; });
        ASSERT_GT(exportedFiles().size(), files);
    }

    qint64 nextPassMs = 0;
    qint64 nextCheckMs = 0;
};

TEST_P(ExportScheduleRunTest, EveryStoredSpanIsInExactlyOneFile)
{
    const ScheduleRun& run = GetParam();
    TestSupport::ScopedTimeZone zone(run.zone);
    stop();
    if (run.aheadAcrossMonthThenRemoved)
        clock.setNow(TestSupport::utcTime(2026, 3, 31, 21, 20));
    if (run.startsAt > 0)
        clock.setNow(run.startsAt);
    startWithRealEngine();
    ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
    cache->setWriteEveryCredit(run.writtenEveryPass);
    LogCapture log;
    // The tracker's passes and the Model's minute keep their own beats: the first check comes 17.4 s
    // after the job started (or tracking began).
    nextPassMs = clock.monotonicMs() + passMs;
    nextCheckMs = clock.monotonicMs() + 17400;
    if (run.trackedBeforeTheJob > 0)
        this->run(run.trackedBeforeTheJob, true);
    ASSERT_TRUE(engine()
                    .exportConfig(job(run.interval, ExportConfiguration::jsonFormat,
                                      ExportConfiguration::totalsAndHistoryMode, {}, run.readableNames))
                    .done);
    const qint64 firstFileStart = firstUnexportedSecond();
    EXPECT_LE(firstFileStart, clock.now());
    const QList<Row> olderThanTheJob = storedRows();
    if (run.setBackAtTheStart > 0)
        clock.stepWall(-run.setBackAtTheStart);

    this->run(run.tracked, true);
    if (run.away > 0)
        this->run(run.away, false);
    if (run.setBack > 0) {
        runUntilAnotherFile(run.away == 0);
        ASSERT_GE(exportedFiles().size(), 2);
        clock.stepWall(-run.setBack);
        if (run.restartedBeforeTheNextCheck || run.crashedBeforeTheNextCheck) {
            this->run((nextCheckMs - clock.monotonicMs()) / 1000 - 1, true);
            if (run.restartedBeforeTheNextCheck)
                ASSERT_TRUE(model->stopTracking());
            stop();
            startWithRealEngine();
            cache->setWriteEveryCredit(run.writtenEveryPass);
            nextPassMs = clock.monotonicMs() + passMs;
            nextCheckMs = clock.monotonicMs() + checkMs;
        }
        this->run(run.setBack + 300, true);
    }
    qint64 removedAfter = std::numeric_limits<qint64>::max();
    if (run.aheadAcrossMonthThenRemoved) {
        ASSERT_FALSE(exportedFiles().isEmpty());
        clock.stepWall(4 * 3600);
        this->run(300, true);
        clock.stepWall(-4 * 3600);
        this->run(60, true);
        removedAfter = clock.now();
        ASSERT_TRUE(model->removeHistoryFromFuture());
        clock.stepWall(-run.setBackAfterTheRemoval);
        this->run(300, true);
    }
    // The user leaves: the last file holds the rest.
    ASSERT_TRUE(model->stopTracking());
    clock.advance(run.interval + 60);
    minuteCheck();

    ASSERT_GT(storedRows().size(), 3);
    ASSERT_GE(exportedFiles().size(), 3);
    const QList<Row> expected = expectEveryStoredSpanInOneFile(olderThanTheJob, firstFileStart, removedAfter);
    ASSERT_GE(expected.size(), 3);
    // While the clock runs on, the files follow one another from the first: none was replaced.
    if (run.setBack == 0 && run.setBackAtTheStart == 0 && !run.aheadAcrossMonthThenRemoved) {
        const QList<std::pair<qint64, qint64>> ranges = fileRanges();
        ASSERT_FALSE(ranges.isEmpty());
        EXPECT_EQ(ranges.first().first, firstFileStart);
        for (qsizetype file = 1; file < ranges.size(); ++file)
            EXPECT_EQ(ranges.at(file).first, ranges.at(file - 1).second + 1)
                << "a file is missing before file " << file;
    }
    if (run.readableNames) {
        // Files began in both runs of the hour the clock showed twice, and are named apart.
        EXPECT_FALSE(exportedFiles().filter(QStringLiteral("+0200.json")).isEmpty());
        EXPECT_FALSE(exportedFiles().filter(QStringLiteral("+0100.json")).isEmpty());
    }
    if (run.logged) {
        EXPECT_EQ(log.lines().filter(QString::fromLatin1(run.logged)).size(), 1)
            << log.lines().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ExportScheduleRunTest,
    ::testing::Values(
        ScheduleRun{"EveryMinute", "Europe/Berlin", 60, 300},
        ScheduleRun{"EveryTenMinutes", "Europe/Berlin", 600, 1500},
        ScheduleRun{"SetBack30s", "Europe/Berlin", 60, 100, 0, 30},
        ScheduleRun{"SetBack300s", "Europe/Berlin", 60, 100, 0, 300},
        ScheduleRun{"SetBackAnHour", "Europe/Berlin", 60, 100, 0, 3600},
        ScheduleRun{"SetBackAnHourEveryTenMinutes", "UTC", 600, 700, 0, 3600},
        ScheduleRun{"SetBack5sOnReturning", "Europe/Berlin", 60, 120, 180, 5, false, "(the clock was set back"},
        ScheduleRun{"SetBack300sOnReturning", "UTC", 60, 120, 180, 300, false, "(the clock was set back"},
        ScheduleRun{"EveryMinuteWrittenOnceAMinute", "Europe/Berlin", 60, 300, 0, 0, false, nullptr, false},
        ScheduleRun{"SetBack5sOnReturningWrittenOnceAMinute", "Europe/Berlin", 60, 120, 180, 5, false,
                    "(the clock was set back", false},
        ScheduleRun{"SetBack30sOnReturningQuitBeforeTheNextCheck", "Europe/Berlin", 60, 120, 180, 30, false,
                    "(the clock was set back", true, true},
        ScheduleRun{"AheadAcrossAMonthRemoved", "Europe/Berlin", 60, 300, 0, 0, true, "history after now was removed"},
        ScheduleRun{"AheadAcrossAMonthRemovedUtc", "UTC", 60, 300, 0, 0, true, "history after now was removed"},
        // Set back a little once more right after the removal: what is tracked then lies before where the
        // files were to go on.
        ScheduleRun{.name = "AheadRemovedThenSetBack5s",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .setBackAfterTheRemoval = 5},
        ScheduleRun{.name = "AheadRemovedThenSetBack30s",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .setBackAfterTheRemoval = 30},
        ScheduleRun{.name = "AheadRemovedThenSetBack100s",
                    .zone = "UTC",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .setBackAfterTheRemoval = 100},
        ScheduleRun{.name = "AheadRemovedThenSetBack5sWrittenOnceAMinute",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .writtenEveryPass = false,
                    .setBackAfterTheRemoval = 5},
        ScheduleRun{.name = "AheadRemovedThenSetBack30sWrittenOnceAMinute",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .writtenEveryPass = false,
                    .setBackAfterTheRemoval = 30},
        ScheduleRun{.name = "AheadRemovedThenSetBack100sWrittenOnceAMinute",
                    .zone = "UTC",
                    .interval = 60,
                    .tracked = 300,
                    .aheadAcrossMonthThenRemoved = true,
                    .writtenEveryPass = false,
                    .setBackAfterTheRemoval = 100},
        // The job starts while a span is being tracked: that span goes whole into the first file.
        ScheduleRun{.name = "StartedWhileTracking",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .trackedBeforeTheJob = 100},
        ScheduleRun{.name = "StartedWhileTrackingWrittenOnceAMinute",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 300,
                    .writtenEveryPass = false,
                    .trackedBeforeTheJob = 100},
        // A time service sets the clock back an hour as the job begins; two hours of work follow.
        ScheduleRun{.name = "SetBackAnHourAsTheJobBegins",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 7200,
                    .logged = "(the clock was set back",
                    .setBackAtTheStart = 3600},
        ScheduleRun{.name = "SetBackAnHourAsTheJobBeginsWhileTracking",
                    .zone = "UTC",
                    .interval = 600,
                    .tracked = 7200,
                    .setBackAtTheStart = 3600,
                    .trackedBeforeTheJob = 40},
        // Killed in the minute after the clock was set back, then started again over the same database.
        ScheduleRun{.name = "SetBack30sOnReturningCrashedBeforeTheNextCheck",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 120,
                    .away = 180,
                    .setBack = 30,
                    .logged = "(the clock was set back",
                    .crashedBeforeTheNextCheck = true},
        ScheduleRun{.name = "SetBack90sOnReturningCrashedBeforeTheNextCheck",
                    .zone = "UTC",
                    .interval = 60,
                    .tracked = 120,
                    .away = 180,
                    .setBack = 90,
                    .logged = "(the clock was set back",
                    .crashedBeforeTheNextCheck = true},
        // Readable names across the hour Berlin's clocks show twice as summer time ends (02:00 to 03:00
        // on Sunday 25 October 2026), from 01:40 summer time to 03:10 winter time.
        ScheduleRun{.name = "ReadableNamesEveryMinuteAcrossTheEndOfSummerTime",
                    .zone = "Europe/Berlin",
                    .interval = 60,
                    .tracked = 9000,
                    .readableNames = true,
                    .startsAt = TestSupport::utcTime(2026, 10, 24, 23, 40)},
        ScheduleRun{.name = "ReadableNamesEveryTenMinutesAcrossTheEndOfSummerTime",
                    .zone = "Europe/Berlin",
                    .interval = 600,
                    .tracked = 9000,
                    .readableNames = true,
                    .startsAt = TestSupport::utcTime(2026, 10, 24, 23, 40)}),
    TestNames::ByName());

// One read the check makes fails (the file locked or damaged for a moment): no file is written and the
// time stays, so the next check, a minute later, writes the file the failed one would have, grown by
// that minute. None of the history from before the job reaches a file.
struct RefusedReadCase {
    const char* name;
    RefusedRead::Target refused;
    qint64 format = ExportConfiguration::jsonFormat;
    qint64 mode = ExportConfiguration::totalsAndHistoryMode;

    friend void PrintTo(const RefusedReadCase& read, std::ostream* out) { *out << read.name; }
};

class ExportScheduleRefusedReadTest : public ExportScheduleTest,
                                      public ::testing::WithParamInterface<RefusedReadCase> {};

TEST_P(ExportScheduleRefusedReadTest, NoFileNothingMovedAndTheNextCheckWritesTheRange)
{
    const RefusedReadCase& read = GetParam();
    const bool csv = read.format == ExportConfiguration::csvFormat;
    const QString extension = csv ? QStringLiteral("csv") : QStringLiteral("json");
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    const qint64 started = clock.now();
    ASSERT_TRUE(build.historySpan(*editor, started - 7200, 600));
    ASSERT_TRUE(engine().exportConfig(job(600, read.format, read.mode)).done);
    ASSERT_TRUE(build.historySpan(*editor, started + 10, 50));
    clock.advance(600);
    engine().checkScheduledExport();
    ASSERT_EQ(exportedFiles(), QStringList{plainName(started, extension)});
    ASSERT_TRUE(build.historySpan(*editor, started + 620, 30));
    ASSERT_TRUE(build.historySpan(*editor, started + 900, 40));

    clock.advance(600);
    {
        LogCapture log;
        RefusedRead refusal(database->userDatabase().handle(), read.refused);
        engine().checkScheduledExport();
        ASSERT_TRUE(refusal.refused()) << "the check never made that read";
        EXPECT_EQ(exportedFiles(), QStringList{plainName(started, extension)});
        EXPECT_EQ(firstUnexportedSecond(), started + 600);
        EXPECT_FALSE(log.lines().filter(QStringLiteral("~x~> ")).isEmpty()) << "the failure was not logged";
    }

    clock.advance(60);
    engine().checkScheduledExport();
    ASSERT_EQ(exportedFiles(), (QStringList{plainName(started, extension), plainName(started + 600, extension)}));
    EXPECT_EQ(firstUnexportedSecond(), started + 1260);
    const QString next = exportPath(plainName(started + 600, extension));
    if (csv) {
        EXPECT_EQ(readCsv(next).at(1).first(), QStringLiteral("1.2"));
        return;
    }
    const QJsonObject file = readJson(next);
    const QJsonObject info = file.value(QStringLiteral("info")).toObject();
    EXPECT_EQ(info.value(QStringLiteral("start_time")).toInteger(), started + 600);
    EXPECT_EQ(info.value(QStringLiteral("end_time")).toInteger(), started + 1259);
    if (read.mode != ExportConfiguration::historyMode) {
        EXPECT_EQ(
            file.value(QStringLiteral("totals")).toObject().value(QStringLiteral("productive_duration")).toInteger(),
            70);
    }
    if (read.mode != ExportConfiguration::totalsMode) {
        const QJsonArray log = file.value(QStringLiteral("history")).toObject().value(QStringLiteral("log")).toArray();
        QList<qint64> starts;
        for (const QJsonValue span : log)
            starts << span.toObject().value(QStringLiteral("start_time")).toInteger();
        EXPECT_EQ(starts, (QList<qint64>{started + 620, started + 900}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ExportScheduleRefusedReadTest,
    ::testing::Values(RefusedReadCase{"TheTimeOfTheLastFile", {QStringLiteral("LastScheduledExport")}},
                      RefusedReadCase{"WhatTheFilesCover", {QStringLiteral("ScheduledExportCoverage")}},
                      RefusedReadCase{"TheListOfMonthTables", {QStringLiteral("HistoryTablesIndex")}},
                      RefusedReadCase{"TheFirstTrackedStartSinceTheFiles",
                                      {QStringLiteral("Activities"), QStringLiteral("source")}},
                      RefusedReadCase{"TheLatestStartBeforeTheEnd", {{}, {}, QStringLiteral("max")}},
                      RefusedReadCase{"TheSelectedHistory",
                                      {QStringLiteral("z_HistoryLog"), QStringLiteral("duration")},
                                      ExportConfiguration::jsonFormat,
                                      ExportConfiguration::historyMode},
                      RefusedReadCase{"TheJsonTotals",
                                      {QStringLiteral("z_HistoryLog"), QStringLiteral("duration")},
                                      ExportConfiguration::jsonFormat,
                                      ExportConfiguration::totalsMode},
                      RefusedReadCase{"TheCsvTotals",
                                      {QStringLiteral("z_HistoryLog"), QStringLiteral("duration")},
                                      ExportConfiguration::csvFormat,
                                      ExportConfiguration::totalsMode}),
    TestNames::ByName());

struct BrokenFolderCase {
    const char* name;
    Breakage how;
};

class ExportScheduleFailureTest : public ExportScheduleTest, public ::testing::WithParamInterface<BrokenFolderCase> {
protected:
    QString drive() const { return exportPath(QStringLiteral("drive")); }
    QString folder() const { return exportPath(QStringLiteral("drive/exports")); }
    // Every entry in the folder, hidden ones (a temporary file left behind) too.
    QStringList folderEntries() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    QStringList messageTitles() const
    {
        QStringList titles;
        for (const RecordingUserNotifier::Message& message : notifier->messages)
            titles.append(message.title);
        return titles;
    }
};

TEST_P(ExportScheduleFailureTest, TheUserIsToldOnceAtTheFirstFailureAndOnceWhenItWorksAgain)
{
    const BrokenFolderCase& breakage = GetParam();
    const QString failedTitle = Localizer::text(QStringLiteral("notifications.export-failed.title"));
    const QString worksTitle = Localizer::text(QStringLiteral("notifications.export-works-again.title"));
    ASSERT_FALSE(failedTitle.isEmpty());
    ASSERT_FALSE(worksTitle.isEmpty());

    ASSERT_TRUE(QDir().mkpath(folder()));
    const qint64 started = clock.now();
    ASSERT_TRUE(engine()
                    .exportConfig(
                        job(600, ExportConfiguration::jsonFormat, ExportConfiguration::totalsAndHistoryMode, folder()))
                    .done);
    clock.advance(600);
    minuteCheck();
    const QString earlier = plainName(started);
    ASSERT_EQ(folderEntries(), QStringList{earlier});
    const QByteArray earlierBytes = contents(QDir(folder()).filePath(earlier));
    ASSERT_FALSE(earlierBytes.isEmpty());
    EXPECT_TRUE(notifier->messages.empty());

    BrokenFolder broken(breakage.how, drive(), folder());
    const bool applied = broken.apply();
    if (!applied && breakage.how == Breakage::readOnly)
        GTEST_SKIP() << "the folder cannot be made read-only on this file system";
    ASSERT_TRUE(applied);
    // The first failing check tells the user what failed and where; the checks after it only log.
    clock.advance(600);
    minuteCheck();
    ASSERT_EQ(messageTitles(), QStringList{failedTitle});
    EXPECT_TRUE(notifier->messages[0].text.contains(folder())) << notifier->messages[0].text.toStdString();
    for (int minute = 0; minute < 3; ++minute) {
        clock.advance(60);
        minuteCheck();
    }
    EXPECT_EQ(messageTitles(), QStringList{failedTitle});
    EXPECT_EQ(firstUnexportedSecond(), started + 600);
    ASSERT_TRUE(broken.mend());
    // The earlier file is whole, and no part of a new one was left.
    EXPECT_EQ(folderEntries(), QStringList{earlier});
    EXPECT_EQ(contents(QDir(folder()).filePath(earlier)), earlierBytes);

    // The folder takes files again: the next file covers the failed checks too, and the user hears it once.
    clock.advance(60);
    minuteCheck();
    const QString next = plainName(started + 600);
    EXPECT_EQ(folderEntries(), (QStringList{earlier, next}));
    EXPECT_EQ(readJson(QDir(folder()).filePath(next))
                  .value(QStringLiteral("info"))
                  .toObject()
                  .value(QStringLiteral("end_time"))
                  .toInteger(),
              started + 600 + 840 - 1);
    ASSERT_EQ(messageTitles(), (QStringList{failedTitle, worksTitle}));
    EXPECT_TRUE(notifier->messages[1].text.contains(folder())) << notifier->messages[1].text.toStdString();
    EXPECT_EQ(contents(QDir(folder()).filePath(earlier)), earlierBytes);

    clock.advance(600);
    minuteCheck();
    EXPECT_EQ(folderEntries().size(), 3);
    EXPECT_EQ(notifier->messages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Folders, ExportScheduleFailureTest,
                         ::testing::Values(BrokenFolderCase{"DriveGone", Breakage::driveGone},
                                           BrokenFolderCase{"ReadOnly", Breakage::readOnly},
                                           BrokenFolderCase{"Full", Breakage::full}),
                         TestNames::ByName());

// A job stopped while it failed is over: the first file of a new job has nothing to be told about.
TEST_F(ExportScheduleTest, AStoppedJobsFailureIsForgotten)
{
    const QString gone = exportPath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    ASSERT_TRUE(
        engine()
            .exportConfig(job(600, ExportConfiguration::jsonFormat, ExportConfiguration::totalsAndHistoryMode, gone))
            .done);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    clock.advance(600);
    minuteCheck();
    ASSERT_EQ(notifier->messages.size(), 1u);

    engine().stopScheduledExport();
    ASSERT_TRUE(engine().exportConfig(job(600)).done);
    clock.advance(600);
    minuteCheck();
    EXPECT_EQ(exportedFiles().size(), 1);
    EXPECT_EQ(notifier->messages.size(), 1u);
}

TEST_F(ExportScheduleTest, TheLastMinuteOfTrackingIsInTheFile)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(600, ExportConfiguration::csvFormat, ExportConfiguration::totalsMode)).done);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    // Seconds the tracker has buffered but not yet written.
    SingleHistoryRecord tracked(*editor);
    tracked.setTime(SingleTimeRecord(started + 570));
    cache->addToHistory(tracked, 24);

    clock.advance(600);
    minuteCheck();
    const QList<QStringList> rows = readCsv(exportPath(plainName(started, QStringLiteral("csv"))));
    ASSERT_EQ(rows.size(), 2);
    // The buffered 24 s reached the file: the tracker's buffer was written before the export read.
    EXPECT_EQ(rows.at(1).first(), QStringLiteral("0.4"));
}

TEST_F(ExportScheduleTest, StoppingRemovesTheJobAndKeepsTheTimeOfTheLastFile)
{
    const qint64 started = clock.now();
    ASSERT_TRUE(engine().exportConfig(job(600)).done);
    engine().stopScheduledExport();
    EXPECT_FALSE(engine().scheduledConfig().has_value());
    EXPECT_FALSE(settingsFile.onDiskContains(QString::fromLatin1(ExportConfiguration::pathKey)));
    clock.advance(3600);
    minuteCheck();
    EXPECT_TRUE(exportedFiles().isEmpty());
    EXPECT_EQ(firstUnexportedSecond(), started);
}

TEST_F(ExportScheduleTest, AJobWrittenAtOnceIsAOneTimeJobAndStoresNothing)
{
    const auto once =
        ExportConfiguration::create(exportPath(QStringLiteral("once.json")), 1, true, QString(), 1, today, 0, -1);
    ASSERT_TRUE(once.has_value());
    ASSERT_TRUE(engine().exportConfig(*once).done);
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("once.json")});
    EXPECT_FALSE(engine().scheduledConfig().has_value());
    EXPECT_EQ(firstUnexportedSecond(), 0);
}

// The process's C locale for the lifetime of the object: de_DE.UTF-8 when the system has it, else
// compiled into a temporary folder from the system's locale sources (LOCPATH). Numbers that went
// through printf would then be written with a decimal comma.
class ScopedGermanCLocale {
public:
    ScopedGermanCLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return;
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), m_folder.filePath(QStringLiteral("de_DE.UTF-8"))}) != 0)
            return;
        qputenv("LOCPATH", m_folder.path().toUtf8());
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~ScopedGermanCLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        qunsetenv("LOCPATH");
    }

    static QString printfOneDecimal(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return QString::fromLatin1(text);
    }

private:
    std::string m_previous;
    QTemporaryDir m_folder;
};

TEST_F(ExportScheduleTest, UnderAGermanLocaleNumbersKeepTheirPoint)
{
    ModelBuilder build(*model);
    const auto editor = editorActivity();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(build.historySpan(*editor, nine, 30));
    ASSERT_TRUE(build.historySpan(*editor, nine + 3600, 5430));

    ScopedGermanCLocale cLocale;
    ScopedLocale qtLocale(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(ScopedGermanCLocale::printfOneDecimal(0.5), QStringLiteral("0,5"))
        << "the German C locale could not be set up";

    ASSERT_TRUE(
        exportOnce(QStringLiteral("hours.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsByHourMode)
            .done);
    const QList<QStringList> hours = readCsv(exportPath(QStringLiteral("hours.csv")));
    ASSERT_EQ(hours.size(), 4);
    EXPECT_EQ(hours.at(0).size(), 6);
    EXPECT_EQ(hours.at(1), (QStringList{QStringLiteral("2026-03-10"), QStringLiteral("09:00"), QStringLiteral("0.5"),
                                        QStringLiteral("0.5"), QStringLiteral("0.0"), QStringLiteral("0.0")}));
    EXPECT_EQ(hours.at(2).mid(1, 3),
              (QStringList{QStringLiteral("10:00"), QStringLiteral("60.0"), QStringLiteral("60.0")}));
    EXPECT_EQ(hours.at(3).mid(1, 3),
              (QStringList{QStringLiteral("11:00"), QStringLiteral("30.5"), QStringLiteral("30.5")}));

    ASSERT_TRUE(
        exportOnce(QStringLiteral("top.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsMode).done);
    EXPECT_EQ(readCsv(exportPath(QStringLiteral("top.csv"))).at(1).first(), QStringLiteral("91.0"));

    ASSERT_TRUE(exportOnce(QStringLiteral("day.json"), 2, 3).done);
    const QByteArray json = contents(exportPath(QStringLiteral("day.json")));
    EXPECT_TRUE(json.contains("\"productive_duration\": 5460")) << json.left(400).toStdString();

    // Scheduled names follow the locale's 24-hour clock.
    const qint64 started = clock.now();
    ASSERT_TRUE(engine()
                    .exportConfig(*ExportConfiguration::create(exportFolder.path(), 3, true, QString(), 1,
                                                               TimeRange{0, 0, 11, 0, 86399}, 600, -1))
                    .done);
    clock.advance(600);
    minuteCheck();
    EXPECT_TRUE(exportedFiles().contains(QStringLiteral("2026-03-10_11-00-00.csv")))
        << exportedFiles().join(u' ').toStdString();
    EXPECT_EQ(firstUnexportedSecond(), started + 600);
}

} // namespace
