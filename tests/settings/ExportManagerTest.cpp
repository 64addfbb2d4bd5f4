// The export engine writes files that other tools read: every file here is read back with a reader of
// its own (QJsonDocument, an RFC 4180 reader) and compared field by field with the day the test built.
#include "ExportFixture.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "ScopedLocale.h"
#include "TestSupport.h"

#include "core/Localizer.h"
#include "core/database/DatabaseManager.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using TestSupport::utcTime;

namespace {

// Every test starts from the fixture's day alone: four activities, two projects, five spans
// between 09:00 and 10:40:05.
class ExportManagerTest : public ::testing::Test, public ExportFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        buildDay();
    }

    // Looks up the category's id by name, then its display name; a missing category or name gives
    // an empty string, which then fails the comparison it feeds.
    QString categoryName(const QString& name)
    {
        return model->findAllCategories().value(model->categoryIdByName(name)).displayName().value_or(QString());
    }
};

// Returns the first object whose member equals the value, or an empty object when none does, so
// the checks that follow fail on missing members instead of stopping on a bad access.
QJsonObject findBy(const QJsonArray& items, const QString& key, const QJsonValue& value)
{
    for (const QJsonValue& item : items) {
        if (item.toObject().value(key) == value)
            return item.toObject();
    }
    return {};
}

TEST_F(ExportManagerTest, JsonTotalsAndHistoryReadBackFieldByField)
{
    ASSERT_TRUE(exportOnce(QStringLiteral("day.json"), ExportConfiguration::prettyJsonFormat,
                           ExportConfiguration::totalsAndHistoryMode)
                    .done);
    const QJsonObject file = readJson(exportPath(QStringLiteral("day.json")));
    // keys() gives the members sorted, hence the alphabetical list.
    EXPECT_EQ(file.keys(), (QStringList{QStringLiteral("history"), QStringLiteral("info"), QStringLiteral("totals")}));

    const QJsonObject info = file.value(QStringLiteral("info")).toObject();
    EXPECT_EQ(info.value(QStringLiteral("mac_id_hash")).toString(), ExportConfiguration::machineIdHash());
    EXPECT_EQ(info.value(QStringLiteral("mac_name")).toString(), QStringLiteral("Desk"));
    // The range is written as given: 05:00 on 10 March to 04:59:59 the next morning.
    EXPECT_EQ(info.value(QStringLiteral("start_time")).toInteger(), today.start);
    EXPECT_EQ(info.value(QStringLiteral("end_time")).toInteger(), today.end);

    const QJsonObject totals = file.value(QStringLiteral("totals")).toObject();
    // Productive is the video's 1800 + 600 s in development; neutral is the page's 600 s (email)
    // plus the calculator's 5 s (utilities), 605; distracting is the 900 s of chess.
    EXPECT_EQ(totals.value(QStringLiteral("productive_duration")).toInteger(), 2400);
    EXPECT_EQ(totals.value(QStringLiteral("neutral_duration")).toInteger(), 605);
    EXPECT_EQ(totals.value(QStringLiteral("distracting_duration")).toInteger(), 900);

    // Every category, those without time included.
    const QJsonArray categories = totals.value(QStringLiteral("category_top")).toArray();
    // Categories without time are listed too; food, for one, has total_duration 0.
    EXPECT_EQ(categories.size(), model->findAllCategories().size());
    const QJsonObject development =
        findBy(categories, QStringLiteral("id"), model->categoryIdByName(QStringLiteral("development")));
    EXPECT_EQ(development.value(QStringLiteral("name")).toString(), categoryName(QStringLiteral("development")));
    // Productivity is 1 for the productive development category and -1 for the distracting games
    // category.
    EXPECT_EQ(development.value(QStringLiteral("productivity")).toInt(), 1);
    EXPECT_EQ(development.value(QStringLiteral("total_duration")).toInteger(), 2400);
    const QJsonObject games =
        findBy(categories, QStringLiteral("id"), model->categoryIdByName(QStringLiteral("games")));
    EXPECT_EQ(games.value(QStringLiteral("productivity")).toInt(), -1);
    EXPECT_EQ(games.value(QStringLiteral("total_duration")).toInteger(), 900);
    const QJsonObject food = findBy(categories, QStringLiteral("id"), model->categoryIdByName(QStringLiteral("food")));
    EXPECT_EQ(food.value(QStringLiteral("total_duration")).toInteger(), 0);

    // Longest first.
    const QJsonArray activities = totals.value(QStringLiteral("activity_top")).toArray();
    // Four activities, longest first; the video's two spans count together, 1800 s with the client
    // and 600 s without a project, 2400 s.
    ASSERT_EQ(activities.size(), 4);
    // The app column holds the application's name, "firefox" or "Epiphany", and the name column
    // the activity title as stored, the formula included.
    const QList<std::tuple<QString, QString, qint64, int>> expected = {
        {QStringLiteral("The \"best\" plan"), QStringLiteral("firefox"), 2400, video->categoryId()},
        {QStringLiteral("lichess.org"), QStringLiteral("Epiphany"), 900, chess->categoryId()},
        {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("firefox"), 600, page->categoryId()},
        {QStringLiteral("calc.example.org"), QStringLiteral("Epiphany"), 5, calculator->categoryId()}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject activity = activities.at(i).toObject();
        const auto& [name, app, seconds, categoryId] = expected.at(i);
        EXPECT_EQ(activity.value(QStringLiteral("name")).toString(), name) << i;
        EXPECT_EQ(activity.value(QStringLiteral("app")).toString(), app) << i;
        EXPECT_EQ(activity.value(QStringLiteral("total_duration")).toInteger(), seconds) << i;
        EXPECT_EQ(activity.value(QStringLiteral("category_id")).toInt(), categoryId) << i;
    }

    const QJsonObject history = file.value(QStringLiteral("history")).toObject();
    const QJsonArray log = history.value(QStringLiteral("log")).toArray();
    // 30 + 10 + 10 + 15 + 1 spans of at most a minute, in time order.
    ASSERT_EQ(log.size(), 66);
    // The first entry is the first minute of the client's video span: 09:00, 60 s, with the
    // client's project id.
    const QJsonObject first = log.first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("activity_id")).toInt(), video->databaseId());
    EXPECT_EQ(first.value(QStringLiteral("start_time")).toInteger(), nine);
    EXPECT_EQ(first.value(QStringLiteral("duration")).toInteger(), 60);
    EXPECT_EQ(first.value(QStringLiteral("project_id")).toInt(), client->databaseId());
    // The last entry is the calculator's 5 s at 10:40:00; a span without a project carries -1.
    const QJsonObject last = log.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("activity_id")).toInt(), calculator->databaseId());
    EXPECT_EQ(last.value(QStringLiteral("start_time")).toInteger(), nine + 6000);
    EXPECT_EQ(last.value(QStringLiteral("duration")).toInteger(), 5);
    EXPECT_EQ(last.value(QStringLiteral("project_id")).toInt(), -1);
    // Checks that the entries never go back in time and that their durations add up to 1800 + 600
    // + 600 + 900 + 5 = 3905, so splitting into minutes neither loses nor adds seconds.
    qint64 previousStart = 0;
    qint64 loggedSeconds = 0;
    for (const QJsonValue& span : log) {
        EXPECT_GE(span.toObject().value(QStringLiteral("start_time")).toInteger(), previousStart);
        previousStart = span.toObject().value(QStringLiteral("start_time")).toInteger();
        loggedSeconds += span.toObject().value(QStringLiteral("duration")).toInteger();
    }
    EXPECT_EQ(loggedSeconds, 3905);

    // The activities member is keyed by the id as text; in JSON the formula title stays as stored.
    const QJsonObject pageActivity =
        history.value(QStringLiteral("activities")).toObject().value(QString::number(page->databaseId())).toObject();
    EXPECT_EQ(pageActivity.value(QStringLiteral("title")).toString(), QStringLiteral("=HYPERLINK(\"http://x\")"));
    EXPECT_EQ(pageActivity.value(QStringLiteral("app_id")).toInt(), page->app()->databaseId());
    EXPECT_EQ(pageActivity.value(QStringLiteral("category_id")).toInt(), page->categoryId());
    EXPECT_EQ(pageActivity.value(QStringLiteral("source")).toString(),
              ActivityRecord::activitySourceDisplayName(TitleSource::webDomain).value_or(QString()));
    // Four activities and two applications, the Firefox and Epiphany bundles, appear in the
    // history.
    EXPECT_EQ(history.value(QStringLiteral("activities")).toObject().size(), 4);
    EXPECT_EQ(history.value(QStringLiteral("apps")).toObject().size(), 2);
    const QJsonObject browser =
        history.value(QStringLiteral("apps")).toObject().value(QString::number(page->app()->databaseId())).toObject();
    EXPECT_EQ(browser.value(QStringLiteral("bundle")).toString(), QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(browser.value(QStringLiteral("name")).toString(), QStringLiteral("firefox"));
    // Both projects appear, with their titles, colors and is_archived 0.
    const QJsonObject projects = history.value(QStringLiteral("projects")).toObject();
    EXPECT_EQ(projects.size(), 2);
    const QJsonObject internalProject = projects.value(QString::number(internal->databaseId())).toObject();
    EXPECT_EQ(internalProject.value(QStringLiteral("title")).toString(), QStringLiteral("Internal"));
    EXPECT_EQ(internalProject.value(QStringLiteral("color")).toString(), QStringLiteral("#aa3300"));
    EXPECT_EQ(internalProject.value(QStringLiteral("is_archived")).toInt(), 0);
    // Like category_top, the history lists every category, not only those with time.
    EXPECT_EQ(history.value(QStringLiteral("categories")).toObject().size(), model->findAllCategories().size());
}

// One mode and format for a JSON export, with the members its file must hold in sorted order.
struct JsonModeCase {
    const char* name;
    qint64 format;
    qint64 mode;
    QStringList members;
};

class ExportJsonModeTest : public ExportManagerTest, public ::testing::WithParamInterface<JsonModeCase> {};

TEST_P(ExportJsonModeTest, TheFileHoldsTheModesMembersCompactOrPretty)
{
    const JsonModeCase& job = GetParam();
    ASSERT_TRUE(exportOnce(QStringLiteral("day.json"), job.format, job.mode).done);
    const QByteArray bytes = contents(exportPath(QStringLiteral("day.json")));
    // Indented output has newlines followed by four-space indents; compact output has neither, so
    // this tells the two formats apart.
    EXPECT_EQ(bytes.contains("\n    "), job.format == ExportConfiguration::prettyJsonFormat);
    EXPECT_EQ(readJson(exportPath(QStringLiteral("day.json"))).keys(), job.members);
}

// Three cases: totals compact, history pretty, and both compact, each with its expected members.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExportJsonModeTest,
    ::testing::Values(JsonModeCase{"CompactTotals",
                                   ExportConfiguration::jsonFormat,
                                   ExportConfiguration::totalsMode,
                                   {QStringLiteral("info"), QStringLiteral("totals")}},
                      JsonModeCase{"PrettyHistory",
                                   ExportConfiguration::prettyJsonFormat,
                                   ExportConfiguration::historyMode,
                                   {QStringLiteral("history"), QStringLiteral("info")}},
                      JsonModeCase{"CompactBoth",
                                   ExportConfiguration::jsonFormat,
                                   ExportConfiguration::totalsAndHistoryMode,
                                   {QStringLiteral("history"), QStringLiteral("info"), QStringLiteral("totals")}}),
    [](const ::testing::TestParamInfo<JsonModeCase>& info) { return std::string(info.param.name); });

TEST_F(ExportManagerTest, AnApplicationWithoutNameIsNoName)
{
    // An activity whose application has no name and whose title is empty, as they would be stored.
    ModelBuilder build(*model);
    const auto nameless = build.activity(QStringLiteral("org.example.nameless"), QStringLiteral("docs.example.org"),
                                         TitleSource::webDomain);
    ASSERT_TRUE(nameless);
    ASSERT_TRUE(runOnUserDatabase(
        QStringLiteral("UPDATE Apps SET localized_name='' WHERE _id=%1;").arg(nameless->app()->databaseId())));
    // The activities store names an activity without a title itself.
    ASSERT_TRUE(
        runOnUserDatabase(QStringLiteral("UPDATE Activities SET title='' WHERE _id=%1;").arg(nameless->databaseId())));
    // 7199 s from 05:00, longer than any other activity, so it comes first in activity_top.
    ASSERT_TRUE(build.historySpan(*nameless, dayStart, 7199));

    // Format 1 and mode 1 must write a JSON file with totals, as the read below needs.
    ASSERT_TRUE(exportOnce(QStringLiteral("day.json"), 1, 1).done);
    const QJsonObject top = readJson(exportPath(QStringLiteral("day.json")))
                                .value(QStringLiteral("totals"))
                                .toObject()
                                .value(QStringLiteral("activity_top"))
                                .toArray()
                                .first()
                                .toObject();
    EXPECT_EQ(top.value(QStringLiteral("total_duration")).toInteger(), 7199);
    // An empty application name is written as "<NO NAME>", and an empty title as the localized
    // activity.unknown text.
    EXPECT_EQ(top.value(QStringLiteral("app")).toString(), QStringLiteral("<NO NAME>"));
    EXPECT_EQ(top.value(QStringLiteral("name")).toString(), Localizer::text(QStringLiteral("activity.unknown")));
}

TEST_F(ExportManagerTest, CsvTotalsByActivityReadBackWithQuotesKeptAndFormulasDisarmed)
{
    ASSERT_TRUE(
        exportOnce(QStringLiteral("day.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsMode).done);
    // Header plus three activities; the calculator's 5 s has no row.
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("day.csv")));
    // The calculator's 5 seconds are under 0.1 minutes.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("Duration (minutes)"), QStringLiteral("Name"),
                                       QStringLiteral("Application"), QStringLiteral("Category")}));
    // Durations are minutes with one decimal: 2400 s gives 40.0, 900 s gives 15.0 and 600 s gives
    // 10.0.
    EXPECT_EQ(rows.at(1), (QStringList{QStringLiteral("40.0"), QStringLiteral("The \"best\" plan"),
                                       QStringLiteral("firefox"), categoryName(QStringLiteral("development"))}));
    EXPECT_EQ(rows.at(2), (QStringList{QStringLiteral("15.0"), QStringLiteral("lichess.org"),
                                       QStringLiteral("Epiphany"), categoryName(QStringLiteral("games"))}));
    // A window title that a spreadsheet would run is shown as text.
    EXPECT_EQ(rows.at(3), (QStringList{QStringLiteral("10.0"), QStringLiteral("'=HYPERLINK(\"http://x\")"),
                                       QStringLiteral("firefox"), categoryName(QStringLiteral("email"))}));
    // On disk every field is quoted, a quote inside a field is doubled, and the file ends with one
    // line feed after the last row.
    const QByteArray bytes = contents(exportPath(QStringLiteral("day.csv")));
    EXPECT_TRUE(bytes.startsWith("\"Duration (minutes)\",\"Name\","));
    EXPECT_TRUE(bytes.contains("\"The \"\"best\"\" plan\""));
    EXPECT_TRUE(bytes.endsWith("\"firefox\",\"" + categoryName(QStringLiteral("email")).toUtf8() + "\"\n"));
}

TEST_F(ExportManagerTest, CsvTotalsByActivityOfOneProjectCountOnlyItsTime)
{
    // Only time booked on the client counts: the video's 1800 s there give 30.0, not the 40
    // minutes of the whole day, and no other activity has client time, so one row follows the
    // header.
    ASSERT_TRUE(exportOnce(QStringLiteral("client.csv"), ExportConfiguration::csvFormat,
                           ExportConfiguration::totalsMode, today, client->databaseId())
                    .done);
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("client.csv")));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1), (QStringList{QStringLiteral("30.0"), QStringLiteral("The \"best\" plan"),
                                       QStringLiteral("firefox"), categoryName(QStringLiteral("development"))}));
}

TEST_F(ExportManagerTest, CsvOfAnEmptyRangeIsTheHeaderAndALogLine)
{
    LogCapture log;
    // The day before: 05:00 on 9 March to 04:59:59 this morning, with the whole hour interval, and
    // no spans.
    const TimeRange yesterday{today.start - 86400, today.start - 1, DisplayPeriod::customDay, 0, 86399};
    ASSERT_TRUE(exportOnce(QStringLiteral("empty.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsMode,
                           yesterday)
                    .done);
    // With no activities the file is the header row alone.
    EXPECT_EQ(readCsv(exportPath(QStringLiteral("empty.csv"))).size(), 1);
    // The log line gives the range start and end and the hour interval 0 - 86399.
    EXPECT_TRUE(
        log.lines().contains(QStringLiteral("~x~> No top for CSV totals by activity in range: %1 - %2 (0 - 86399)")
                                 .arg(yesterday.start)
                                 .arg(yesterday.end)));
}

// One locale with the Time column it must give the 09:00 and 10:00 hours.
struct HourCase {
    const char* name;
    const char* locale;
    QString nine;
    QString ten;
};

class ExportCsvByHourTest : public ExportManagerTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(ExportCsvByHourTest, OneRowPerHourWithTimeAndAColumnPerProject)
{
    // The locale holds for the test, and the Time column follows its clock: "9 AM" for en_US,
    // "09:00" for en_GB.
    ScopedLocale locale(GetParam().locale);
    ASSERT_TRUE(
        exportOnce(QStringLiteral("hours.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsByHourMode)
            .done);
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("hours.csv")));
    // Header plus the 09:00 and 10:00 hours; the 10:00 hour holds the video's 10 min (productive,
    // no project), chess's 15 min and the calculator's 5 s, 0.083 min shown as 0.1, so its total
    // is 25.1.
    ASSERT_EQ(rows.size(), 3);
    // Project titles are quoted like any other text, the header's too.
    EXPECT_EQ(rows.at(0),
              (QStringList{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Total (minutes)"),
                           QStringLiteral("Productive (minutes)"), QStringLiteral("Neutral (minutes)"),
                           QStringLiteral("Distracting (minutes)"), QStringLiteral("Client \"A\" (minutes)"),
                           QStringLiteral("Internal (minutes)")}));
    // The 09:00 hour: the video's 30 min on the client (productive) and the page's 10 min on
    // Internal (neutral), 40.0 in all.
    EXPECT_EQ(rows.at(1), (QStringList{QStringLiteral("2026-03-10"), GetParam().nine, QStringLiteral("40.0"),
                                       QStringLiteral("30.0"), QStringLiteral("10.0"), QStringLiteral("0.0"),
                                       QStringLiteral("30.0"), QStringLiteral("10.0")}));
    // An hour without project time still has its row, with 0.0 for each project.
    EXPECT_EQ(rows.at(2), (QStringList{QStringLiteral("2026-03-10"), GetParam().ten, QStringLiteral("25.1"),
                                       QStringLiteral("10.0"), QStringLiteral("0.1"), QStringLiteral("15.0"),
                                       QStringLiteral("0.0"), QStringLiteral("0.0")}));
}

// Two cases: a twelve-hour and a twenty-four-hour clock.
INSTANTIATE_TEST_SUITE_P(
    Clocks, ExportCsvByHourTest,
    ::testing::Values(HourCase{"TwelveHour", "en_US", QStringLiteral("9 AM"), QStringLiteral("10 AM")},
                      HourCase{"TwentyFourHour", "en_GB", QStringLiteral("09:00"), QStringLiteral("10:00")}),
    [](const ::testing::TestParamInfo<HourCase>& info) { return std::string(info.param.name); });

TEST_F(ExportManagerTest, CsvByHourOfOneProjectHasOnlyItsColumn)
{
    ASSERT_TRUE(exportOnce(QStringLiteral("hours.csv"), ExportConfiguration::csvFormat,
                           ExportConfiguration::totalsByHourMode, today, internal->databaseId())
                    .done);
    const QList<QStringList> rows = readCsv(exportPath(QStringLiteral("hours.csv")));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).last(), QStringLiteral("Internal (minutes)"));
    EXPECT_EQ(rows.at(0).size(), 7);
    EXPECT_EQ(rows.at(1).last(), QStringLiteral("10.0"));
}

TEST_F(ExportManagerTest, CsvWithAModeItHasNoContentForWritesNothing)
{
    LogCapture log;
    const ExportResult result =
        exportOnce(QStringLiteral("history.csv"), ExportConfiguration::csvFormat, ExportConfiguration::historyMode);
    EXPECT_FALSE(result.done);
    EXPECT_FALSE(QFileInfo::exists(exportPath(QStringLiteral("history.csv"))));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> No CSV content for export mode 2")));
}

TEST_F(ExportManagerTest, JsonIntoAFolderThatIsGoneIsRefusedWithALogLine)
{
    LogCapture log;
    // A subfolder of the export folder that was never created.
    const QString gone = exportPath(QStringLiteral("gone"));
    const ExportResult result = exportOnce(QStringLiteral("gone/day.json"), 1, 1);
    EXPECT_FALSE(result.done);
    // The failure text names the missing folder, and exactly one line is logged.
    EXPECT_TRUE(result.failure.contains(gone));
    EXPECT_EQ(
        log.lines(),
        QStringList{QStringLiteral("~x~> Can't save JSON to disk because directory doesn't exist: %1").arg(gone)});
}

// A format and mode to write twice, the file name, and the word the log line uses for the format.
struct FailedWriteCase {
    const char* name;
    qint64 format;
    qint64 mode;
    const char* fileName;
    const char* kind;
};

class ExportFailedWriteTest : public ExportManagerTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(ExportFailedWriteTest, LeavesThePreviousFileWholeAndNoPartOfTheNewOne)
{
    const FailedWriteCase& job = GetParam();
    const QString path = exportPath(QString::fromLatin1(job.fileName));
    // The 09:00 hour alone makes a shorter file than the whole day.
    const TimeRange nineOClock{today.start, today.end, DisplayPeriod::today, 32400, 35999};
    ASSERT_TRUE(exportOnce(QString::fromLatin1(job.fileName), job.format, job.mode, nineOClock).done);
    const QByteArray previous = contents(path);
    // The first file must have real content, so the size limit below is not trivially small.
    ASSERT_GT(previous.size(), 100);

    LogCapture log;
    ExportResult result;
    {
        // The limit equals the first file's size and lasts only for this scope; the whole-day file
        // is longer, so writing it fails partway.
        FileSizeLimit limit(rlim_t(previous.size()));
        result = exportOnce(QString::fromLatin1(job.fileName), job.format, job.mode, today);
    }
    EXPECT_FALSE(result.done);
    EXPECT_FALSE(result.failure.isEmpty()) << result.failure.toStdString();
    // The earlier file is still there byte for byte, and the folder holds no other file, so
    // nothing of the failed write remains.
    EXPECT_EQ(contents(path), previous);
    EXPECT_EQ(exportedFiles(), QStringList{QString::fromLatin1(job.fileName)});
    // Exactly one log line, naming the kind, the failure text and the path.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't save %1 to disk: %2 (%3)")
                                           .arg(QString::fromLatin1(job.kind), result.failure, path)});
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportFailedWriteTest,
    ::testing::Values(FailedWriteCase{"Json", ExportConfiguration::prettyJsonFormat,
                                      ExportConfiguration::totalsAndHistoryMode, "day.json", "JSON"},
                      FailedWriteCase{"Csv", ExportConfiguration::csvFormat, ExportConfiguration::totalsByHourMode,
                                      "day.csv", "CSV"}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return std::string(info.param.name); });

// A naming case: readable names show the local date and time of the range start, plain names its
// epoch second and the machine hash; a repeat interval of 0 means a one-time job.
struct FileNameCase {
    const char* name;
    const char* locale;
    qint64 format;
    bool readable;
    qint64 repeatInterval;
    // %1 stands for the machine hash.
    QString path;
    // Defaults to the fixture's start, epoch second 1773136800, 11:00 in Berlin.
    qint64 start = ModelFixture::startTime;

    // Test output shows the case by its name alone.
    friend void PrintTo(const FileNameCase& name, std::ostream* out) { *out << name.name; }
};

// Naming needs no model or database, only a configuration, so there is no fixture.
class ExportFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ExportFileNameTest, NamesTheFileByTheRangeStart)
{
    const FileNameCase& job = GetParam();
    ScopedLocale locale(job.locale);
    // The range is set after creation; only its start, not the end 59 s later, decides the name.
    auto config = ExportConfiguration::create(QStringLiteral("/exports/folder"), job.format, job.readable, QString(),
                                              ExportConfiguration::totalsMode, TimeRange{}, job.repeatInterval, -1);
    ASSERT_TRUE(config.has_value());
    // 2026-03-10 11:00:00 in Berlin unless the case says otherwise.
    config->modifyTimeRange(job.start, job.start + 59);
    // Plain names expect the machine hash in place of %1.
    EXPECT_EQ(ExportManager::pathFromConfig(*config),
              QString(job.path).replace(QStringLiteral("%1"), ExportConfiguration::machineIdHash()));
}

// en_GB names use a zero-padded 24-hour time; en_US ones use an unpadded 12-hour time with _AM or
// _PM. In October, 00:00 UTC is 02:00 summer time (+0200) and 01:00 UTC is 02:00 winter time
// (+0100), so only times inside that repeated hour carry an offset; 23:59:59 UTC and 02:00 UTC
// fall outside it, and plain epoch seconds never repeat.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportFileNameTest,
    ::testing::Values(
        FileNameCase{"ReadableTwentyFourHour", "en_GB", 1, true, 3600,
                     QStringLiteral("/exports/folder/2026-03-10_11-00-00.json")},
        FileNameCase{"ReadableTwelveHour", "en_US", 3, true, 3600,
                     QStringLiteral("/exports/folder/2026-03-10_11-00-00_AM.csv")},
        FileNameCase{"PlainJson", "en_US", 2, false, 86400, QStringLiteral("/exports/folder/1773136800_%1.json")},
        FileNameCase{"PlainCsv", "en_GB", 3, false, 600, QStringLiteral("/exports/folder/1773136800_%1.csv")},
        // A one-time job writes to the path it was given.
        FileNameCase{"OneTime", "en_GB", 1, true, 0, QStringLiteral("/exports/folder")},
        // Summer time ends at 03:00 on 25 October 2026 in Berlin, and 02:00 to 03:00 comes twice: there
        // the name says which of the two hours, and nowhere else.
        FileNameCase{"BeforeTheRepeatedHour", "en_GB", 1, true, 60,
                     QStringLiteral("/exports/folder/2026-10-25_01-59-59.json"), utcTime(2026, 10, 24, 23, 59, 59)},
        FileNameCase{"RepeatedHourFirstTime", "en_GB", 1, true, 60,
                     QStringLiteral("/exports/folder/2026-10-25_02-00-00+0200.json"), utcTime(2026, 10, 25, 0, 0)},
        FileNameCase{"RepeatedHourSecondTime", "en_GB", 1, true, 60,
                     QStringLiteral("/exports/folder/2026-10-25_02-00-00+0100.json"), utcTime(2026, 10, 25, 1, 0)},
        FileNameCase{"RepeatedHourSecondTimeLastSecond", "en_GB", 3, true, 60,
                     QStringLiteral("/exports/folder/2026-10-25_02-59-59+0100.csv"), utcTime(2026, 10, 25, 1, 59, 59)},
        FileNameCase{"RepeatedHourTwelveHour", "en_US", 1, true, 600,
                     QStringLiteral("/exports/folder/2026-10-25_2-30-00_AM+0200.json"), utcTime(2026, 10, 25, 0, 30)},
        FileNameCase{"AfterTheRepeatedHour", "en_GB", 1, true, 60,
                     QStringLiteral("/exports/folder/2026-10-25_03-00-00.json"), utcTime(2026, 10, 25, 2, 0)},
        FileNameCase{"SummerTimeBegins", "en_GB", 1, true, 60,
                     QStringLiteral("/exports/folder/2026-03-29_03-00-00.json"), utcTime(2026, 3, 29, 1, 0)},
        FileNameCase{"PlainInTheRepeatedHour", "en_GB", 1, false, 60,
                     QStringLiteral("/exports/folder/1792890000_%1.json"), utcTime(2026, 10, 25, 1, 0)}),
    [](const ::testing::TestParamInfo<FileNameCase>& info) { return std::string(info.param.name); });

TEST(ExportFileNameAfternoon, TwelveHourNamesSayPm)
{
    ScopedLocale locale("en_US");
    // A readable JSON job in totals mode, repeated every 600 s.
    auto config = ExportConfiguration::create(QStringLiteral("/x"), 1, true, QString(), 1, TimeRange{}, 600, -1);
    ASSERT_TRUE(config.has_value());
    // 4 h 5 s after 11:00 is 15:00:05 in Berlin, which the twelve-hour name writes as 3-00-05_PM;
    // the range end has no part in the name.
    config->modifyTimeRange(ModelFixture::startTime + 4 * 3600 + 5, ModelFixture::startTime + 5 * 3600);
    EXPECT_EQ(ExportManager::pathFromConfig(*config), QStringLiteral("/x/2026-03-10_3-00-05_PM.json"));
}

} // namespace
