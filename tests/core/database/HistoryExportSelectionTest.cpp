#include "HistoryTestSupport.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

using TestSupport::localTime;

namespace {

// The export of 10 March 2026 (Berlin) between 09:00 and 17:00.
constexpr const char* goldenExport = R"({
    "log": [
        {"activity_id": 1, "start_time": 1773129600, "project_id": 1, "duration": 60},
        {"activity_id": 2, "start_time": 1773129660, "project_id": -1, "duration": 30},
        {"activity_id": 99, "start_time": 1773140400, "project_id": -1, "duration": 60},
        {"activity_id": 99, "start_time": 1773140460, "project_id": 77, "duration": 60},
        {"activity_id": 1, "start_time": 1773158400, "project_id": 1, "duration": 60}
    ],
    "activities": {
        "1": {"title": "report.odt", "app_id": 1, "category_id": 7, "source": "Window"},
        "2": {"title": "example.org", "app_id": 2, "category_id": 8, "source": "Website"}
    },
    "apps": {
        "1": {"bundle": "org.example.editor", "name": "Editor", "category_id": 7},
        "2": {"bundle": "org.example.browser", "name": "Browser", "category_id": 8}
    },
    "categories": {
        "7": {"name": "Deep work", "productivity": 1},
        "8": {"name": "Chatter", "productivity": -1}
    },
    "projects": {
        "1": {"title": "Thesis", "is_archived": 0, "color": "#AA3300"}
    }
})";

class HistoryExportSelectionTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        // Two user categories only, one of them hidden, so the map does not depend on the built-in list.
        ASSERT_TRUE(user().executeScript(QStringLiteral(
            "DELETE FROM Categories;"
            "INSERT INTO Categories(_id, name, display_name, productivity, can_be_idle, is_default, is_hidden) "
            "VALUES(7, 'deepwork', 'Deep work', '1', 1, 0, 0), (8, 'chatter', 'Chatter', '-1', 1, 0, 1);")));
    }
};

TEST_F(HistoryExportSelectionTest, TheExportMapMatchesTheGoldenFile)
{
    const AppRecord editor = addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    const ActivityRecord report = addActivity(editor, QStringLiteral("report.odt"));
    const AppRecord browser = addApp(QStringLiteral("org.example.browser"), QStringLiteral("Browser"));
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Apps SET category_id=8 WHERE _id=:id;"), {browser.databaseId()}));
    const ActivityRecord site = addActivity(browser, QStringLiteral("example.org"), TitleSource::webDomain);
    ASSERT_TRUE(
        user().execute(QStringLiteral("UPDATE Activities SET category_id=8 WHERE _id=:id;"), {site.databaseId()}));
    const int thesis = addProject(QStringLiteral("Thesis"), QStringLiteral("#AA3300"));

    store({span(report, localTime(2026, 3, 10, 8, 59, 59), 1), span(report, localTime(2026, 3, 10, 9), 60, thesis),
           span(site, localTime(2026, 3, 10, 9, 1), 30), span(report, localTime(2026, 3, 10, 17), 60, thesis),
           span(site, localTime(2026, 3, 10, 17, 0, 1), 59), span(report, localTime(2026, 3, 11, 9), 60)});
    // Rows whose activity and project rows are gone stay in the log.
    ASSERT_TRUE(fixture.runOnUserFile(
        QStringLiteral("INSERT INTO z_HistoryLog_2026_3(activity_id, start_time, duration, project_id) VALUES"
                       "(99, %1, 60, NULL), (99, %2, 60, 77);")
            .arg(localTime(2026, 3, 10, 12))
            .arg(localTime(2026, 3, 10, 12, 1))));

    const TimeRange range{localTime(2026, 3, 10), localTime(2026, 3, 11) - 1, DisplayPeriod::customDay, 9 * 3600,
                          17 * 3600};
    const QJsonObject selected = QJsonDocument::fromVariant(history->selectHistoryForTimeRange(range)).object();
    const QJsonObject golden = QJsonDocument::fromJson(goldenExport).object();
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(selected, golden) << QJsonDocument(selected).toJson().toStdString();
}

TEST_F(HistoryExportSelectionTest, ARangeWithoutHistoryStillListsTheCategories)
{
    const QVariantMap selected = history->selectHistoryForTimeRange(TimeRange::withBounds(1000, 2000));
    EXPECT_TRUE(selected.value(QStringLiteral("log")).toList().isEmpty());
    EXPECT_TRUE(selected.value(QStringLiteral("activities")).toMap().isEmpty());
    EXPECT_TRUE(selected.value(QStringLiteral("projects")).toMap().isEmpty());
    EXPECT_EQ(selected.value(QStringLiteral("categories")).toMap().keys(),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}

} // namespace
