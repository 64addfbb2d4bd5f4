// The JSON export is written as it is read; its bytes are those of the same document built whole by
// QJsonDocument, compact and indented, whatever the texts and numbers hold.
#include "ExportFixture.h"
#include "LogCapture.h"
#include "StorageFaults.h"
#include "TestNames.h"

#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "settings/ExportJson.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the fixture's day plus the texts added below, so every document compared
// holds escapes, characters outside the basic plane, empty strings and a duration above 32 bits.
class ExportJsonStreamTest : public ::testing::Test, public ExportFixture {
protected:
    void SetUp() override
    {
        // Every comparison reads the model's database, so a model that did not start cleanly ends
        // the test here.
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        buildDay();
        addTextsOfEveryKind();
    }

    // Titles, names and a project with what JSON must escape or carry through, an empty title and name,
    // and a span whose length needs more than 32 bits.
    void addTextsOfEveryKind()
    {
        ModelBuilder build(*model);
        // The project title holds non-ASCII letters, a quote, a backslash and a tab, all of which
        // the streamed writer must render exactly as QJsonDocument does.
        const std::optional<ProjectRecord> quoted =
            build.project(QStringLiteral("Ünïcødé \"quoted\" \\ back\tslash"), QStringLiteral("#00ff7f"));
        // The titles cover multibyte and surrogate-pair text, quotes and backslashes, the short
        // escapes for tab, newline, return, backspace and form feed, control characters 0x01 and
        // 0x1f, DEL (0x7f) and plain slashes.
        const QStringList titles = {QStringLiteral("naïve café — 日本語 😀"), QStringLiteral("say \"hi\" to C:\\temp\\"),
                                    QStringLiteral("tab\tline\nfeed\rcarriage\bback\fform"),
                                    QString::fromUtf16(u"control \u0001\u001f\u007f end"), QStringLiteral("/slash/")};
        // 11:00, after the day's last span ended at 10:40:05; with steps of 300 s and spans of 90
        // s the five spans start at 11:00, 11:05, 11:10, 11:15 and 11:20 and never overlap, and
        // start is 11:25 after the loop.
        qint64 start = nine + 7200;
        for (const QString& title : titles) {
            const std::optional<ActivityRecord> activity =
                build.activity(QStringLiteral("org.example.weird"), title, TitleSource::windowTitle);
            ASSERT_TRUE(activity);
            ASSERT_TRUE(build.historySpan(*activity, start, 90, quoted->databaseId()));
            start += 300;
        }
        // The builder first gets the title "x"; the SQL below then empties the title and the app
        // name, so the export reads empty strings as they are stored.
        const std::optional<ActivityRecord> nameless =
            build.activity(QStringLiteral("org.example.nameless"), QStringLiteral("x"), TitleSource::windowTitle);
        ASSERT_TRUE(nameless);
        ASSERT_TRUE(build.historySpan(*nameless, start, 30));
        // Besides the emptied texts, this adds a row straight into the March 2026 month table at
        // 11:26, 60 s after the nameless span starts, with a NULL project and a duration of
        // 5000000000123 s, which does not fit in 32 bits.
        ASSERT_TRUE(runOnUserDatabase(
            QStringLiteral(
                "UPDATE Activities SET title='' WHERE _id=%1; UPDATE Apps SET localized_name='' WHERE _id=%2;"
                "INSERT INTO z_HistoryLog_2026_3(activity_id, start_time, duration, project_id) "
                "VALUES(%1, %3, 5000000000123, NULL);")
                .arg(nameless->databaseId())
                .arg(nameless->app()->databaseId())
                .arg(start + 60)));
    }

    // The document as QJsonDocument builds it whole from the export's members.
    QByteArray builtDocument(const ExportConfiguration& config)
    {
        // info is always present; totals are left out only in history mode and history only in
        // totals mode, as the export does per mode. QJsonObject keeps its members sorted by key,
        // so a byte-equal stream must write history, info and totals in that order.
        QJsonObject document{{QStringLiteral("info"), ExportJson::info(config)}};
        if (config.mode() != ExportConfiguration::historyMode)
            document.insert(QStringLiteral("totals"), ExportJson::totals(config, *database));
        if (config.mode() != ExportConfiguration::totalsMode)
            document.insert(
                QStringLiteral("history"),
                QJsonObject::fromVariantMap(database->history()->selectHistoryForTimeRange(config.timeRange())));
        // The pretty format maps to Indented and every other format to Compact, the two layouts
        // the stream must reproduce.
        return QJsonDocument(document).toJson(config.fileFormat() == ExportConfiguration::prettyJsonFormat
                                                  ? QJsonDocument::Indented
                                                  : QJsonDocument::Compact);
    }
};

// One streamed export: the format and mode given to ExportConfiguration::create and the range it
// covers.
struct StreamCase {
    const char* name;
    qint64 format;
    qint64 mode;
    // The day, the office hours of the day, or a day without history.
    enum { day, officeHours, emptyDay } range;
};

// Takes the setup of ExportJsonStreamTest and one StreamCase per instance.
class ExportJsonStreamCaseTest : public ExportJsonStreamTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ExportJsonStreamCaseTest, WritesTheBytesOfTheWholeDocument)
{
    const StreamCase& job = GetParam();
    // Starts from the 05:00-to-04:59:59 day, then narrows or moves it per case.
    TimeRange range = today;
    if (job.range == StreamCase::officeHours) {
        // The hour interval counts seconds from midnight: 34200 to 37800 keeps 09:30 to 10:30,
        // which cuts the day's spans at both ends.
        range.hourIntervalStart = 9 * 3600 + 1800;
        range.hourIntervalEnd = 10 * 3600 + 1800;
    } else if (job.range == StreamCase::emptyDay) {
        // Seven days back, 3 March, has no stored spans, so totals and history are empty while
        // info remains.
        range.start -= 7 * 86400;
        range.end -= 7 * 86400;
    }
    // The config is rebuilt with the same arguments exportOnce uses (no repeat, project -1), so
    // builtDocument reads exactly the range the file was written from.
    ASSERT_TRUE(exportOnce(QStringLiteral("streamed.json"), job.format, job.mode, range).done);
    const auto config = ExportConfiguration::create(exportPath(QStringLiteral("streamed.json")), job.format, true,
                                                    QStringLiteral("Desk"), job.mode, range, 0, -1);
    ASSERT_TRUE(config);
    const QByteArray built = builtDocument(*config);
    const QByteArray streamed = contents(exportPath(QStringLiteral("streamed.json")));
    ASSERT_FALSE(built.isEmpty());
    // On a mismatch, at most 4000 bytes of each side are printed, which keeps the failure message
    // readable with the large documents.
    EXPECT_EQ(streamed, built) << "streamed:\n"
                               << streamed.left(4000).toStdString() << "\nbuilt:\n"
                               << built.left(4000).toStdString();
}

// Seven cases: both formats with both members, history alone, totals alone, history limited to an
// hour window, and both formats over a day without history.
INSTANTIATE_TEST_SUITE_P(Jobs, ExportJsonStreamCaseTest,
                         ::testing::Values(StreamCase{"CompactTotalsAndHistory", ExportConfiguration::jsonFormat,
                                                      ExportConfiguration::totalsAndHistoryMode, StreamCase::day},
                                           StreamCase{"PrettyTotalsAndHistory", ExportConfiguration::prettyJsonFormat,
                                                      ExportConfiguration::totalsAndHistoryMode, StreamCase::day},
                                           StreamCase{"CompactHistory", ExportConfiguration::jsonFormat,
                                                      ExportConfiguration::historyMode, StreamCase::day},
                                           StreamCase{"PrettyTotals", ExportConfiguration::prettyJsonFormat,
                                                      ExportConfiguration::totalsMode, StreamCase::day},
                                           StreamCase{"PrettyHistoryOfOfficeHours",
                                                      ExportConfiguration::prettyJsonFormat,
                                                      ExportConfiguration::historyMode, StreamCase::officeHours},
                                           StreamCase{"CompactBothOfAnEmptyDay", ExportConfiguration::jsonFormat,
                                                      ExportConfiguration::totalsAndHistoryMode, StreamCase::emptyDay},
                                           StreamCase{"PrettyBothOfAnEmptyDay", ExportConfiguration::prettyJsonFormat,
                                                      ExportConfiguration::totalsAndHistoryMode, StreamCase::emptyDay}),
                         TestNames::ByName{});

// The spans read for the export are kept aside in a temporary file while what they refer to is
// written; without one (the temporary folder is missing) or when the folder fills up midway, they are
// read a second time instead. The document is the same each way.
enum class Spool { works, cannotBeMade, fillsUp };
// One way the spool's temporary file fares during an export, with the name of the test instance.
struct SpoolCase {
    const char* name;
    Spool spool;
};

class ExportJsonSpoolTest : public ExportJsonStreamTest, public ::testing::WithParamInterface<SpoolCase> {
protected:
    // Sets the temporary folder for as long as it lives.
    class TemporaryFolder {
    public:
        // The previous value of TMPDIR is kept so the destructor can restore it, or unset the
        // variable when it had no value.
        explicit TemporaryFolder(const QString& path) : m_previous(qgetenv("TMPDIR"))
        {
            qputenv("TMPDIR", path.toUtf8());
        }
        ~TemporaryFolder()
        {
            if (m_previous.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", m_previous);
        }
        // Copying is deleted so only one object restores TMPDIR when it goes out of scope.
        TemporaryFolder(const TemporaryFolder&) = delete;
        TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    private:
        QByteArray m_previous;
    };

    // Spans enough that the spool writes to its file several times (about 600 kB of them).
    static constexpr int manySpans = 20000;
    // The recursive CTE counts i from 0 to manySpans - 1, giving 20000 spans of 3 s on the page
    // activity at dayStart, dayStart + 4, ..., dayStart + 79996; all fall inside today's 86399 s
    // and none overlap.
    void addManySpans()
    {
        ASSERT_TRUE(runOnUserDatabase(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO z_HistoryLog_2026_3(activity_id, start_time, duration, project_id) "
                           "SELECT %2, %3 + 4 * i, 3, NULL FROM n;")
                .arg(manySpans - 1)
                .arg(page->databaseId())
                .arg(dayStart)));
    }
};

TEST_P(ExportJsonSpoolTest, WritesTheSameBytesWhateverBecomesOfTheSpool)
{
    addManySpans();
    QTemporaryDir folder;
    // At most one of these is made, by the case; both live until the test ends so the fault lasts
    // through the export.
    std::unique_ptr<StorageFaults::ReadOnlyFolder> readOnly;
    std::unique_ptr<StorageFaults::SmallDisk> disk;
    // When the spool works, it gets a fresh folder that can be written.
    QString temporary = folder.path();
    if (GetParam().spool == Spool::cannotBeMade) {
        // The folder exists but cannot be written, so no spool file can be made in it.
        readOnly = std::make_unique<StorageFaults::ReadOnlyFolder>(folder.path());
        ASSERT_TRUE(readOnly->isReadOnly());
    } else if (GetParam().spool == Spool::fillsUp) {
        // A 2 MiB volume, which the skip message below ties to superuser rights; without it the
        // case is skipped rather than failed.
        disk = std::make_unique<StorageFaults::SmallDisk>(2 * 1024 * 1024);
        if (!disk->isReady())
            GTEST_SKIP() << "a small disk needs the superuser";
        // Room for the first of the spool's writes, not for the second.
        ASSERT_TRUE(disk->fill(300 * 1024));
        temporary = disk->path();
    }
    const auto config =
        ExportConfiguration::create(exportPath(QStringLiteral("spooled.json")), ExportConfiguration::jsonFormat, true,
                                    QStringLiteral("Desk"), ExportConfiguration::totalsAndHistoryMode, today, 0, -1);
    ASSERT_TRUE(config);
    // Capturing starts before the export so both spool messages are caught.
    LogCapture log;
    {
        // TMPDIR points at the faulty folder only while the export runs; it is restored before the
        // file is read back and the document rebuilt.
        const TemporaryFolder setTemporary(temporary);
        ASSERT_TRUE(engine().exportConfig(*config).done) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    const QByteArray streamed = contents(exportPath(QStringLiteral("spooled.json")));
    // Whether the spans came from the spool or from a second read, the bytes match the document
    // built whole.
    EXPECT_EQ(streamed, builtDocument(*config));
    // Greater than manySpans because the spans of buildDay and addTextsOfEveryKind share the day.
    EXPECT_GT(readJson(exportPath(QStringLiteral("spooled.json")))
                  .value(QStringLiteral("history"))
                  .toObject()
                  .value(QStringLiteral("log"))
                  .toArray()
                  .size(),
              manySpans);
    // One "aside" failure line for either fault and none when the spool works; the line about
    // reading a second time appears exactly when a fault was set.
    const QStringList asideFailures = log.lines().filter(QStringLiteral("~x~> Can't keep the exported history aside"));
    const bool readTwice = log.lines().contains(QStringLiteral("The exported history is read a second time instead"));
    EXPECT_EQ(asideFailures.size(), GetParam().spool == Spool::works ? 0 : 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readTwice, GetParam().spool != Spool::works);
}

INSTANTIATE_TEST_SUITE_P(Spools, ExportJsonSpoolTest,
                         ::testing::Values(SpoolCase{"Works", Spool::works},
                                           SpoolCase{"CannotBeMade", Spool::cannotBeMade},
                                           SpoolCase{"FillsUp", Spool::fillsUp}),
                         TestNames::ByName{});

} // namespace
