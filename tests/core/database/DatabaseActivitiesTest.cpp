#include "CatalogueTestSupport.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

class DatabaseActivitiesTest : public CatalogueTest {
protected:
    int categoryOf(const ActivityRecord& activity)
    {
        return scalar(QStringLiteral("SELECT category_id FROM Activities WHERE _id=:id"), {activity.databaseId()});
    }

    // One history row of the activity in the month table of the time.
    QString addHistory(const ActivityRecord& activity, qint64 time)
    {
        const std::optional<QString> table = historyTables().historyTableFor(time);
        EXPECT_TRUE(table.has_value());
        EXPECT_TRUE(user().execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id)"
                                                  "VALUES(:activity_id, :start_time, 60, NULL);")
                                       .arg(*table),
                                   {activity.databaseId(), time}));
        return *table;
    }

    int historyRows(const QString& table, const ActivityRecord& activity)
    {
        return scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE activity_id=:id").arg(table),
                      {activity.databaseId()});
    }
};

TEST_F(DatabaseActivitiesTest, OneRowPerApplicationAndTitleWhateverTheSourceOrLetterCase)
{
    const AppRecord browser = addApp(QStringLiteral("org.example.browser"));
    const ActivityRecord window = addActivity(browser, QStringLiteral("Example.org"), TitleSource::windowTitle);
    const ActivityRecord domain = addActivity(browser, QStringLiteral("example.ORG"), TitleSource::webDomain);
    EXPECT_EQ(domain.databaseId(), window.databaseId());
    EXPECT_EQ(domain.title().source(), TitleSource::webDomain);
    EXPECT_EQ(domain.title().text(), QStringLiteral("example.ORG"));
    EXPECT_EQ(rowCount(QStringLiteral("Activities")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT source FROM Activities")), TitleSource::windowTitle);
    DatabaseCursor row = user().query(QStringLiteral("SELECT title FROM Activities"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.textValue(0), QStringLiteral("Example.org"));

    // The same text under another application is another activity.
    const ActivityRecord other = addActivity(addApp(QStringLiteral("org.example.other")), QStringLiteral("Example.org"),
                                             TitleSource::windowTitle);
    EXPECT_NE(other.databaseId(), window.databaseId());
}

TEST_F(DatabaseActivitiesTest, MissingTitleOrApplicationGivesNothing)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    EXPECT_FALSE(activities().findOrAddActivity(std::nullopt, app));
    EXPECT_FALSE(activities().findOrAddActivity(Title::titleWithText(QStringLiteral("x"), 111), std::nullopt));
    EXPECT_EQ(activities().determineActivityCategory(std::nullopt, app), -1);
    EXPECT_EQ(rowCount(QStringLiteral("Activities")), 0);
}

TEST_F(DatabaseActivitiesTest, WindowsAndChatsFollowTheApplicationsCategory)
{
    const AppRecord ide =
        *apps().setAppToCategoryNamed(addApp(QStringLiteral("org.example.ide")), QStringLiteral("development"));
    for (const int source : {TitleSource::applicationName, TitleSource::windowTitle, TitleSource::skypeChat,
                             TitleSource::slackChannel, TitleSource::telegramChat}) {
        const ActivityRecord activity = addActivity(ide, QStringLiteral("title %1").arg(source), source);
        EXPECT_EQ(activity.categoryId(), categoryId(QStringLiteral("development"))) << source;
        EXPECT_EQ(scalar(QStringLiteral("SELECT auto_category FROM Activities WHERE _id=:id"), {activity.databaseId()}),
                  1);
    }
}

TEST_F(DatabaseActivitiesTest, VideoAndForumPagesHaveTheirOwnCategories)
{
    const AppRecord ide =
        *apps().setAppToCategoryNamed(addApp(QStringLiteral("org.example.ide")), QStringLiteral("development"));
    EXPECT_EQ(addActivity(ide, QStringLiteral("A video"), TitleSource::youtubeVideo).categoryId(),
              categoryId(QStringLiteral("videos")));
    EXPECT_EQ(addActivity(ide, QStringLiteral("A thread"), TitleSource::redditPage).categoryId(),
              categoryId(QStringLiteral("leisure")));
    LogCapture log;
    EXPECT_EQ(activities().determineActivityCategory(Title::titleWithText(QStringLiteral("box"), 888), ide), -1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find activity category - wrong source: 888")});
}

TEST_F(DatabaseActivitiesTest, DomainsAreFiledByTablesShorteningAndFragments)
{
    const AppRecord browser = addApp(QStringLiteral("com.google.chrome"));
    const struct {
        const char* domain;
        const char* categoryKey;
    } cases[] = {
        {"github.com", "development"},           // listed
        {"gist.github.com", "development"},      // three labels: the last two
        {"a.b.c.github.com", "development"},     // five labels: the last three, then the last two
        {"x.en.wikipedia.org", "reference"},     // four labels: the last three are listed
        {"plain.example", "uncategorized"},      // two labels, nowhere listed, no fragment
        {"webmail.example", "email"},            // "mail." inside a longer label
        {"docs.shop.example", "reference"},      // group 3 before group 6
        {"shop.example", "shopping"},            //
        {"localhost", "development"},            //
        {"intranet.corp.example", "management"}, //
        {"city.gov", "utilities"},               //
        {"mit.edu", "reference"},                //
        {"best-pizza.example", "food"},          //
        {"paypal.example", "finances"},          //
        {"blogspot.example", "news"},            //
        {"forum.example", "social"},             //
        {"DOCS.example", "uncategorized"},       // fragments are case-sensitive
    };
    for (const auto& testCase : cases) {
        const QString domain = QString::fromLatin1(testCase.domain);
        const ActivityRecord activity = addActivity(browser, domain, TitleSource::webDomain);
        EXPECT_EQ(activity.categoryId(), categoryId(QString::fromLatin1(testCase.categoryKey))) << testCase.domain;
        EXPECT_EQ(categoryOf(activity), activity.categoryId());
    }
    EXPECT_FALSE(activities().findDomainRecord(QString()));
    EXPECT_EQ(activities().categoryFromDomainPatterns(QStringLiteral("plain.example")), -1);
}

TEST_F(DatabaseActivitiesTest, ADomainFiledByTheUserKeepsItsCategoryInEveryBrowser)
{
    const AppRecord chrome = addApp(QStringLiteral("com.google.chrome"));
    const AppRecord firefox = addApp(QStringLiteral("org.mozilla.firefox"));
    const ActivityRecord filed = *activities().setActivityToCategoryNamed(
        addActivity(chrome, QStringLiteral("mysite.example"), TitleSource::webDomain), QStringLiteral("health"));
    EXPECT_EQ(addActivity(firefox, QStringLiteral("MySite.example"), TitleSource::webDomain).categoryId(),
              categoryId(QStringLiteral("health")));
    EXPECT_EQ(addActivity(firefox, QStringLiteral("sub.mysite.example"), TitleSource::webDomain).categoryId(),
              categoryId(QStringLiteral("health")));
    EXPECT_NE(filed.databaseId(), -1);
}

TEST_F(DatabaseActivitiesTest, ACategoryChosenByHandStaysWhenTheApplicationMoves)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const ActivityRecord own = addActivity(app, QStringLiteral("App"), TitleSource::applicationName);
    const ActivityRecord window = addActivity(app, QStringLiteral("Report"), TitleSource::windowTitle);

    // An application's own activity follows the application and is not written.
    const QStringList before = contentDump();
    const std::optional<ActivityRecord> unchanged =
        activities().setActivityToCategory(own, categoryId(QStringLiteral("games")));
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->categoryId(), own.categoryId());
    EXPECT_EQ(contentDump(), before);

    const std::optional<ActivityRecord> moved =
        activities().setActivityToCategoryNamed(window, QStringLiteral("documents"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->categoryId(), categoryId(QStringLiteral("documents")));
    EXPECT_EQ(moved->title(), window.title());
    EXPECT_EQ(scalar(QStringLiteral("SELECT auto_category FROM Activities WHERE _id=:id"), {window.databaseId()}), 0);
    apps().setAppToCategoryNamed(app, QStringLiteral("design"));
    EXPECT_EQ(categoryOf(window), categoryId(QStringLiteral("documents")));
    EXPECT_EQ(categoryOf(own), categoryId(QStringLiteral("design")));
}

TEST_F(DatabaseActivitiesTest, EditsNeedAStoredRecord)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const Title title = *Title::titleWithText(QStringLiteral("Report"), TitleSource::windowTitle);
    for (const int id : {-1, 0}) {
        const ActivityRecord unsaved(id, title, app, 17, false);
        EXPECT_FALSE(DatabaseActivities::validRecord(unsaved));
        EXPECT_FALSE(activities().setActivityToCategory(unsaved, 3));
        EXPECT_FALSE(activities().setActivityToBeIgnored(unsaved, true));
        EXPECT_FALSE(activities().setActivityToTitleText(unsaved, QStringLiteral("New")));
        EXPECT_FALSE(activities().removeActivity(unsaved));
    }
    EXPECT_FALSE(DatabaseActivities::validRecord(std::nullopt));
    EXPECT_EQ(rowCount(QStringLiteral("Activities")), 0);
}

TEST_F(DatabaseActivitiesTest, IgnoringAndFindingIgnored)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const ActivityRecord first = addActivity(app, QStringLiteral("First"), TitleSource::windowTitle);
    addActivity(app, QStringLiteral("Second"), TitleSource::windowTitle);
    const std::optional<ActivityRecord> ignored = activities().setActivityToBeIgnored(first, true);
    ASSERT_TRUE(ignored);
    EXPECT_TRUE(ignored->isIgnored());
    const QList<ActivityRecord> found = activities().findIgnored();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().databaseId(), first.databaseId());
    EXPECT_EQ(found.first().app()->databaseId(), app.databaseId());
}

TEST_F(DatabaseActivitiesTest, RenamesKeepTheSourceAndRefuseAnotherActivitysTitle)
{
    const AppRecord wrapper = *apps().findOrAddContainerWrapper();
    const ActivityRecord first = addActivity(wrapper, QStringLiteral("Research"), TitleSource::container);
    addActivity(wrapper, QStringLiteral("Writing"), TitleSource::container);

    const std::optional<ActivityRecord> renamed = activities().setActivityToTitleText(first, QStringLiteral("Study"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->title().text(), QStringLiteral("Study"));
    EXPECT_EQ(renamed->title().source(), TitleSource::container);
    EXPECT_EQ(renamed->databaseId(), first.databaseId());
    // Another letter case of its own title is a plain rename.
    ASSERT_TRUE(activities().setActivityToTitleText(*renamed, QStringLiteral("STUDY")));

    const QStringList before = contentDump();
    for (const QString& clash : {QStringLiteral("Writing"), QStringLiteral("writing")}) {
        LogCapture log;
        EXPECT_FALSE(activities().setActivityToTitleText(*renamed, clash)) << clash.toStdString();
        EXPECT_EQ(log.lines().size(), 1);
        EXPECT_EQ(contentDump(), before);
    }
    EXPECT_FALSE(activities().setActivityToTitleText(*renamed, QString()));
}

TEST_F(DatabaseActivitiesTest, RemovalTakesTheHistoryOfEveryMonthAlong)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const ActivityRecord gone = addActivity(app, QStringLiteral("Gone"), TitleSource::windowTitle);
    const ActivityRecord kept = addActivity(app, QStringLiteral("Kept"), TitleSource::windowTitle);
    const QString january = addHistory(gone, 1'704'103'200);
    const QString february = addHistory(gone, 1'706'781'600);
    addHistory(kept, 1'706'781'600);
    ASSERT_NE(january, february);

    ASSERT_TRUE(activities().removeActivity(gone));
    EXPECT_EQ(historyRows(january, gone), 0);
    EXPECT_EQ(historyRows(february, gone), 0);
    EXPECT_EQ(historyRows(february, kept), 1);
    EXPECT_FALSE(activities().activityForId(gone.databaseId(), app));
    EXPECT_TRUE(activities().activityForId(kept.databaseId(), app));
}

TEST_F(DatabaseActivitiesTest, AFailedRemovalLeavesHistoryAndRowInPlace)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const ActivityRecord activity = addActivity(app, QStringLiteral("Report"), TitleSource::windowTitle);
    const QString january = addHistory(activity, 1'704'103'200);
    const QString february = addHistory(activity, 1'706'781'600);
    for (const QString& failingTable : {february, QStringLiteral("Activities")}) {
        injectFailure(QStringLiteral("DELETE"), failingTable);
        LogCapture log;
        EXPECT_FALSE(activities().removeActivity(activity)) << failingTable.toStdString();
        EXPECT_FALSE(log.lines().isEmpty());
        EXPECT_EQ(historyRows(january, activity), 1);
        EXPECT_EQ(historyRows(february, activity), 1);
        EXPECT_TRUE(activities().activityForId(activity.databaseId(), app));
        EXPECT_FALSE(user().isInTransaction());
        ASSERT_TRUE(user().execute(QStringLiteral("DROP TRIGGER injected_failure;")));
    }
}

TEST_F(DatabaseActivitiesTest, AgeingLeavesContainersAndManualActivitiesOut)
{
    clock().setNow(1000);
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const ActivityRecord old = addActivity(app, QStringLiteral("Old"), TitleSource::windowTitle);
    addActivity(*apps().findOrAddContainerWrapper(), QStringLiteral("Box"), TitleSource::container);
    addActivity(*apps().findOrAddManualActivityWrapper(), QStringLiteral("Call"), TitleSource::manualActivity);
    const ActivityRecord recent = addActivity(app, QStringLiteral("Recent"), TitleSource::windowTitle);
    clock().setNow(9000);
    activities().updateLastUseTimes({recent.databaseId()});
    EXPECT_EQ(activities().findActivityIdsOlderThan(1'000'000), (QSet<int>{old.databaseId(), recent.databaseId()}));
    EXPECT_EQ(activities().findActivityIdsOlderThan(8999), QSet<int>{old.databaseId()});
}

TEST_F(DatabaseActivitiesTest, CategoriesForActivityIds)
{
    const AppRecord app =
        *apps().setAppToCategoryNamed(addApp(QStringLiteral("org.example.app")), QStringLiteral("design"));
    const ActivityRecord first = addActivity(app, QStringLiteral("First"), TitleSource::windowTitle);
    const ActivityRecord second = addActivity(app, QStringLiteral("A video"), TitleSource::youtubeVideo);
    EXPECT_TRUE(activities().findCategoriesForActivityIds({}).isEmpty());
    LogCapture log;
    const QHash<int, int> found =
        activities().findCategoriesForActivityIds({first.databaseId(), 999, second.databaseId()});
    EXPECT_EQ(found, (QHash<int, int>{{first.databaseId(), categoryId(QStringLiteral("design"))},
                                      {second.databaseId(), categoryId(QStringLiteral("videos"))}}));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Categories were not found for some activity IDs!")});
}

TEST_F(DatabaseActivitiesTest, RecordsFromRows)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"), QStringLiteral("Editor"));
    const ActivityRecord own = addActivity(app, QStringLiteral("Editor"), TitleSource::applicationName);
    addActivity(app, QStringLiteral("Doc"), TitleSource::windowTitle);
    const std::optional<ActivityRecord> forApp = activities().activityForApp(app);
    ASSERT_TRUE(forApp);
    EXPECT_EQ(forApp->databaseId(), own.databaseId());
    EXPECT_FALSE(activities().activityForId(own.databaseId(), std::nullopt));

    // A row without text shows the "unknown" text.
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Activities SET title='' WHERE title='Doc';")));
    DatabaseCursor row = user().query(QStringLiteral("SELECT * FROM Activities WHERE title='';"));
    ASSERT_TRUE(row.next());
    const std::optional<ActivityRecord> unknown = DatabaseActivities::activityRecordFromResult(row, app);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->title().text(), QStringLiteral("Unknown"));
    EXPECT_EQ(unknown->title().source(), TitleSource::windowTitle);
}

TEST_F(DatabaseActivitiesTest, AFailedInsertGivesNothing)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    injectFailure(QStringLiteral("INSERT"), QStringLiteral("Activities"));
    LogCapture log;
    EXPECT_FALSE(activities().findOrAddActivity(Title::titleWithText(QStringLiteral("Doc"), 111), app));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't insert new activity: injected failure")});
}

TEST_F(DatabaseActivitiesTest, AddedActivitiesAreMarkedAutomaticEvenWithTheCallersCategory)
{
    clock().setNow(1'700'000'500);
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const Title title = *Title::titleWithText(QStringLiteral("Plan"), TitleSource::windowTitle);
    const std::optional<ActivityRecord> chosen =
        activities().addNewActivity(title, app, categoryId(QStringLiteral("health")), true);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->isIgnored());
    EXPECT_EQ(chosen->categoryId(), categoryId(QStringLiteral("health")));
    DatabaseCursor row = user().query(QStringLiteral("SELECT * FROM Activities WHERE _id=:id"), {chosen->databaseId()});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.intValue(QStringLiteral("auto_category")), 1);
    EXPECT_EQ(row.intValue(QStringLiteral("is_ignored")), 1);
    EXPECT_EQ(row.int64Value(QStringLiteral("latest_use")), 1'700'000'500);

    const std::optional<ActivityRecord> fallback =
        activities().addNewActivity(Title::titleWithText(QStringLiteral("Other"), TitleSource::windowTitle), app);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->categoryId(), categoryId(QStringLiteral("uncategorized")));
    EXPECT_FALSE(fallback->isIgnored());
}

} // namespace
