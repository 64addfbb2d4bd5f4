// Every second from the tracker's first pass to its stop is in exactly one stored row, the row of the
// window in front then, however long a pass takes: on a clock that moves on at every reading, as a
// busy machine's does, with the passes falling at every point of their second, the history written
// at every pass and once a minute.
#include "ModelFixture.h"
#include "StoredHistory.h"
#include "TestNames.h"

#include "core/State.h"
#include "tracking/Cache.h"
#include "tracking/Observer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

struct BusyCase {
    const char* name;
    qint64 msPerReading;
    bool writeEveryCredit;
    // The passes run into a new month (and its history table) while the user switches windows.
    bool acrossAMonthStart = false;
};

// 1 April 2026, 00:00 UTC: the first second of a month's history table.
constexpr qint64 aprilStart = 1775001600;

void PrintTo(const BusyCase& busy, std::ostream* out)
{
    *out << busy.name;
}

class ModelPassTilingTest : public ::testing::TestWithParam<BusyCase>, public ModelFixture {
protected:
    // Timed passes run only while the test waits for one.
    static constexpr int passIntervalMs = 5;
    // The passes fall this many readings before a whole second, one more at each pass and round again.
    static constexpr qint64 readingsSwept = 20;

    void SetUp() override
    {
        ModelServices made = services();
        made.passIntervalMs = passIntervalMs;
        made.exportEngineFactory = [this](DatabaseManager&, ModelTrackedHistory& trackedHistory, QSettings&) {
            cache = &trackedHistory.cache();
            return std::make_unique<RecordingExportEngine>(exportCalls);
        };
        start(std::move(made));
        ASSERT_TRUE(model->isTracking() && cache);
        cache->setWriteEveryCredit(GetParam().writeEveryCredit);
        model->setLogCallback([this](const QString&, int type) {
            if (type == ConsoleMessageType::timeCredited)
                ++creditingPasses;
        });
        if (GetParam().acrossAMonthStart)
            clock.setNow(aprilStart - 150);
        clock.moveOnAtEveryReading(GetParam().msPerReading);
    }

    // Passes fall a reading more before a whole second than the pass before, and round again: over
    // the passes a second begins between any two readings of a pass.
    void runToJustBeforeASecond(qint64 seconds)
    {
        // The user types on: never idle.
        desktop.input->releaseKey();
        clock.runToBeforeASecond(seconds, GetParam().msPerReading * (1 + placement++ % readingsSwept));
    }
    // Notes the record the pass just made: its window is in front from that record's start on.
    void noteRecord()
    {
        const std::optional<SingleHistoryRecord>& record = model->state()->currentRecord();
        ASSERT_TRUE(record && record->time());
        inFrontFrom[record->time()->start()] = record->activityRecord().title().text();
        if (++passes % 20 == 0 && !GetParam().writeEveryCredit)
            ASSERT_TRUE(cache->dumpToDatabase()); // the minute's flush
    }
    // The next timed pass, about three seconds after the pass before.
    void timedPass()
    {
        const int before = creditingPasses;
        runToJustBeforeASecond(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return creditingPasses > before; }, 5000));
        noteRecord();
    }
    void switchTo(const QString& className, qint64 pid, const QString& title)
    {
        runToJustBeforeASecond(1);
        desktop.activate(className, pid, title);
        noteRecord();
    }

    // The stored title of every second, and the seconds stored more than once.
    void readStoredSeconds(std::map<qint64, QString>& stored, QList<qint64>& twice)
    {
        DatabaseConnection connection(userDatabasePath(), DatabaseConnection::OpenMode::ReadOnly);
        ASSERT_TRUE(connection.open());
        StoredHistory::queryEveryMonth(
            connection,
            QStringLiteral("SELECT h.start_time, h.duration, a.title FROM \"%1\" h JOIN Activities a ON a._id = "
                           "h.activity_id;"),
            {}, [&](const DatabaseCursor& row) {
                for (qint64 second = row.int64Value(0); second < row.int64Value(0) + row.int64Value(1); ++second) {
                    if (!stored.emplace(second, row.textValue(2).value_or(QString())).second)
                        twice.append(second);
                }
            });
    }

    int creditingPasses = 0;
    int passes = 0;
    qint64 placement = 0;
    // The whole second each pass began its record, and the record's title.
    std::map<qint64, QString> inFrontFrom;
};

TEST_P(ModelPassTilingTest, EverySecondFromTheFirstPassToTheStopIsInExactlyOneRow)
{
    const QString editor = QStringLiteral("notes.txt");
    const QString terminal = QStringLiteral("shell");
    // Two minutes in the editor, a minute of switching every second, two minutes in the terminal.
    switchTo(QStringLiteral("Editor"), 4001, editor);
    for (int pass = 0; pass < 40; ++pass)
        ASSERT_NO_FATAL_FAILURE(timedPass());
    for (int second = 0; second < 60; ++second) {
        if (second % 2 == 0)
            ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("Terminal"), 4002, terminal));
        else
            ASSERT_NO_FATAL_FAILURE(switchTo(QStringLiteral("Editor"), 4001, editor));
    }
    for (int pass = 0; pass < 40; ++pass)
        ASSERT_NO_FATAL_FAILURE(timedPass());
    runToJustBeforeASecond(2);
    const qint64 stopFrom = clock.peekMs() / 1000;
    ASSERT_TRUE(model->stopTracking());
    const qint64 stopTo = clock.peekMs() / 1000;

    std::map<qint64, QString> stored;
    QList<qint64> twice;
    ASSERT_NO_FATAL_FAILURE(readStoredSeconds(stored, twice));
    ASSERT_FALSE(stored.empty());
    // Seconds counted from the first pass.
    const qint64 first = inFrontFrom.begin()->first;
    const qint64 end = stored.rbegin()->first + 1;
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << " seconds stored twice, the first at " << twice.first() - first;
    EXPECT_EQ(stored.begin()->first, first);
    EXPECT_TRUE(end >= stopFrom && end <= stopTo)
        << "the last row ends at " << end - first << ", the stop came " << stopFrom - first << " to " << stopTo - first;
    if (GetParam().acrossAMonthStart) {
        EXPECT_LT(first, aprilStart);
        EXPECT_GT(end, aprilStart);
    }
    // Each second in the row of the window the pass before it found in front.
    QStringList wrong;
    for (qint64 second = first; second < end; ++second) {
        const QString expected = std::prev(inFrontFrom.upper_bound(second))->second;
        const auto found = stored.find(second);
        const QString got = found == stored.end() ? QStringLiteral("(no row)") : found->second;
        if (got != expected)
            wrong.append(QStringLiteral("%1 s: %2 instead of %3").arg(second - first).arg(got, expected));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << end - first << " seconds wrong:\n"
                                 << wrong.mid(0, 10).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Busy, ModelPassTilingTest,
                         ::testing::Values(BusyCase{"OneMsAReadingWrittenAtEveryPass", 1, true},
                                           BusyCase{"TenMsAReadingWrittenAtEveryPass", 10, true},
                                           BusyCase{"TwentyMsAReadingWrittenAtEveryPass", 20, true},
                                           BusyCase{"FortyFiveMsAReadingWrittenAtEveryPass", 45, true},
                                           BusyCase{"OneMsAReadingWrittenOnceAMinute", 1, false},
                                           BusyCase{"TenMsAReadingWrittenOnceAMinute", 10, false},
                                           BusyCase{"TwentyMsAReadingWrittenOnceAMinute", 20, false},
                                           BusyCase{"FortyFiveMsAReadingWrittenOnceAMinute", 45, false},
                                           BusyCase{"AcrossAMonthStartWrittenAtEveryPass", 45, true, true},
                                           BusyCase{"AcrossAMonthStartWrittenOnceAMinute", 45, false, true}),
                         TestNames::ByName());

} // namespace
