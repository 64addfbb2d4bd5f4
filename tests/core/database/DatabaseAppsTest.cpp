/*
 * Tests the catalogue's app rows through apps() on the CatalogueTest fixture. findOrAddApp files a
 * new bundle under a configured category or uncategorized, and finds a stored one in any letter
 * case. The category and flag setters write the row and return it as read back. The tests also
 * cover removeApp, which changes nothing, the last-use ageing queries and the check for
 * extension-based browsers.
 */
#include "CatalogueTestSupport.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

using DatabaseAppsTest = CatalogueTest;

// Each case fixes both the category and the show-windows flag a new bundle gets. The fourth case
// is a letter-case variant that lands in the same category as the third but without the window
// flag, so the two settings are not looked up together.
TEST_F(DatabaseAppsTest, NewAppsTakeTheConfiguredCategoryOrUncategorized)
{
    // The fixed clock lets the check below show that a new row's latest use is its creation time.
    clock().setNow(1'700'000'123);
    const struct {
        const char* bundle;
        const char* categoryKey;
        bool showWindows;
    } cases[] = {
        {"gimp", "design", false},
        {"org.example.unlisted", "uncategorized", false},
        {"com.google.chrome", "utilities", true},
        {"COM.Google.Chrome.Canary", "utilities", false},
        {"com.pelinor.zentalo.youtube", "uncategorized", true},
        {"com.pelinor.zentalo.reddit", "uncategorized", true},
    };
    for (const auto& testCase : cases) {
        const QString bundle = QString::fromLatin1(testCase.bundle);
        const std::optional<AppRecord> app = apps().findOrAddApp(bundle, QStringLiteral("Name"));
        ASSERT_TRUE(app) << testCase.bundle;
        EXPECT_GT(app->databaseId(), 0);
        EXPECT_EQ(app->bundleId(), bundle);
        EXPECT_EQ(app->categoryId(), categoryId(QString::fromLatin1(testCase.categoryKey))) << testCase.bundle;
        EXPECT_TRUE(app->trackWindows());
        EXPECT_EQ(app->showWindowsAsActivities(), testCase.showWindows) << testCase.bundle;
        EXPECT_FALSE(app->isIgnored());
        // Reading the row back by id checks that the flag was stored, not only set on the returned
        // record.
        const AppRecord stored = *apps().findAppByDatabaseId(app->databaseId());
        EXPECT_EQ(stored.showWindowsAsActivities(), testCase.showWindows);
        EXPECT_EQ(stored.latestUse(), 1'700'000'123);
    }
}

TEST_F(DatabaseAppsTest, AStoredAppIsFoundInAnyLetterCaseWithTheCallersNames)
{
    const AppRecord first = addApp(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(apps().setAppToBeIgnored(first, true));
    // The stored row is found despite the different case. The record returned carries the caller's
    // spelling and name but the stored id and ignored flag, and no second row is added.
    const std::optional<AppRecord> again =
        apps().findOrAddApp(QStringLiteral("ORG.EXAMPLE.EDITOR"), QStringLiteral("Editeur"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->databaseId(), first.databaseId());
    EXPECT_EQ(again->bundleId(), QStringLiteral("ORG.EXAMPLE.EDITOR"));
    EXPECT_EQ(again->localizedName(), QStringLiteral("Editeur"));
    EXPECT_TRUE(again->isIgnored());
    EXPECT_EQ(rowCount(QStringLiteral("Apps")), 1);
    // The stored name is the first one; lists built from rows show it.
    EXPECT_EQ(apps().findIgnored().first().localizedName(), QStringLiteral("Editor"));
}

TEST_F(DatabaseAppsTest, AStoredCustomAppIsSwitchedToShowItsWindows)
{
    const AppRecord firefox = addApp(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
    // Clearing the flag on every row makes a stored app whose flag is off. findOrAddApp turns it
    // back on and writes it to the row, as the last check shows.
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Apps SET show_windows_as_activities=0;")));
    const std::optional<AppRecord> again =
        apps().findOrAddApp(QStringLiteral("Org.Mozilla.Firefox"), QStringLiteral("Firefox"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->showWindowsAsActivities());
    EXPECT_TRUE(apps().findAppByDatabaseId(firefox.databaseId())->showWindowsAsActivities());
}

TEST_F(DatabaseAppsTest, EmptyIdentifierOrNameGivesNothing)
{
    // An empty bundle id or an empty name each return nullopt before anything is written.
    EXPECT_FALSE(apps().findOrAddApp(QString(), QStringLiteral("Name")));
    EXPECT_FALSE(apps().findOrAddApp(QStringLiteral("org.example.app"), QString()));
    EXPECT_EQ(rowCount(QStringLiteral("Apps")), 0);
}

TEST_F(DatabaseAppsTest, AFailedInsertStillGivesARecordWithoutId)
{
    // Only the INSERT into Apps fails. The caller still gets a record, with id -1, and exactly one
    // log line.
    injectFailure(QStringLiteral("INSERT"), QStringLiteral("Apps"));
    LogCapture log;
    const std::optional<AppRecord> app = apps().findOrAddApp(QStringLiteral("org.example.app"), QStringLiteral("App"));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->databaseId(), -1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't insert new app: injected failure")});
}

TEST_F(DatabaseAppsTest, WrappersAreOrdinaryRowsMadeOnce)
{
    const std::optional<AppRecord> containers = apps().findOrAddContainerWrapper();
    const std::optional<AppRecord> manual = apps().findOrAddManualActivityWrapper();
    ASSERT_TRUE(containers && manual);
    EXPECT_EQ(containers->bundleId(), QStringLiteral("com.pelinor.zentalo.containerwrapper"));
    EXPECT_EQ(containers->localizedName(), QStringLiteral("Container Wrapper"));
    EXPECT_EQ(manual->bundleId(), QStringLiteral("com.pelinor.zentalo.manualactivitywrapper"));
    EXPECT_EQ(manual->localizedName(), QStringLiteral("Manual Activity Wrapper"));
    EXPECT_EQ(manual->categoryId(), categoryId(QStringLiteral("uncategorized")));
    // A second call finds the existing wrapper row instead of adding one, so two rows remain.
    EXPECT_EQ(apps().findOrAddContainerWrapper()->databaseId(), containers->databaseId());
    EXPECT_EQ(rowCount(QStringLiteral("Apps")), 2);
}

TEST_F(DatabaseAppsTest, ANewCategoryMovesOnlyAutomaticallyFiledNonDomainActivities)
{
    // Four activities of one app: two filed automatically from a window title and the app name,
    // one titled by a web domain (filed under development), and one moved to health by hand.
    const AppRecord browser = addApp(QStringLiteral("org.example.browser"));
    const ActivityRecord window = addActivity(browser, QStringLiteral("Inbox"), TitleSource::windowTitle);
    const ActivityRecord own = addActivity(browser, QStringLiteral("Browser"), TitleSource::applicationName);
    const ActivityRecord domain = addActivity(browser, QStringLiteral("github.com"), TitleSource::webDomain);
    const ActivityRecord byHand = *activities().setActivityToCategoryNamed(
        addActivity(browser, QStringLiteral("Notes"), TitleSource::windowTitle), QStringLiteral("health"));

    const std::optional<AppRecord> moved = apps().setAppToCategoryNamed(browser, QStringLiteral("design"));
    ASSERT_TRUE(moved);
    const int design = categoryId(QStringLiteral("design"));
    EXPECT_EQ(moved->categoryId(), design);
    // Reads the category straight from the table, so stored rows are checked rather than returned
    // records.
    const auto categoryOf = [this](const ActivityRecord& activity) {
        return scalar(QStringLiteral("SELECT category_id FROM Activities WHERE _id=:id"), {activity.databaseId()});
    };
    EXPECT_EQ(categoryOf(window), design);
    EXPECT_EQ(categoryOf(own), design);
    EXPECT_EQ(categoryOf(domain), categoryId(QStringLiteral("development")));
    EXPECT_EQ(categoryOf(byHand), categoryId(QStringLiteral("health")));
}

TEST_F(DatabaseAppsTest, CategoryIdMinusOneIsRefused)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    // Comparing a full content dump shows that the refused calls write nothing.
    const QStringList before = contentDump();
    LogCapture log;
    EXPECT_FALSE(apps().setAppToCategory(app, -1));
    EXPECT_FALSE(apps().setAppToCategoryNamed(app, QStringLiteral("nosuchkey")));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Can't update app category - wrong name!")));
    EXPECT_EQ(contentDump(), before);
    // A missing app is refused even with an ordinary category id.
    EXPECT_FALSE(apps().setAppToCategory(std::nullopt, 3));
}

TEST_F(DatabaseAppsTest, FlagSettersWriteOneColumnAndReadTheRowBack)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    // Each setter returns the row read back after its write, not the record it was given.
    EXPECT_FALSE(apps().setAppToTrackWindows(app, false)->trackWindows());
    EXPECT_TRUE(apps().setAppToShowWindowsAsActivities(app, true)->showWindowsAsActivities());
    const AppRecord ignored = *apps().setAppToBeIgnored(app, true);
    EXPECT_TRUE(ignored.isIgnored());
    // trackWindows is false because the earlier setter wrote it and this record is the row read
    // back. The caller's own copy (next line) is unchanged.
    EXPECT_FALSE(ignored.trackWindows());
    EXPECT_TRUE(app.trackWindows());

    // Id 77 has no row, so the read-back after the update finds nothing and the setter fails with
    // that log line.
    const AppRecord ghost(77, QStringLiteral("org.example.ghost"), QStringLiteral("Ghost"), 17, true, false, false);
    LogCapture log;
    EXPECT_FALSE(apps().setAppToBeIgnored(ghost, true));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't get changed app (is_ignored) from the table!")});
}

TEST_F(DatabaseAppsTest, RemoveAppChangesNothing)
{
    const AppRecord app = addApp(QStringLiteral("org.example.app"));
    const QStringList before = contentDump();
    EXPECT_FALSE(apps().removeApp(app));
    EXPECT_EQ(contentDump(), before);
}

TEST_F(DatabaseAppsTest, LastUseTimesAndAgeing)
{
    clock().setNow(1000);
    const AppRecord old = addApp(QStringLiteral("org.example.old"));
    const AppRecord recent = addApp(QStringLiteral("org.example.recent"));
    clock().setNow(5000);
    // Only the recent app's latest use moves from 1000 to 5000. The call leaves no transaction
    // open.
    apps().updateLastUseTimes({recent.databaseId()});
    EXPECT_FALSE(user().isInTransaction());
    // The age test is inclusive. With the threshold at 1000, the old app (1000) is returned. At
    // 999 nothing is. At 5000 both are.
    EXPECT_EQ(apps().findAppIdsOlderThan(1000), QSet<int>{old.databaseId()});
    EXPECT_EQ(apps().findAppIdsOlderThan(999), QSet<int>());
    EXPECT_EQ(apps().findAppIdsOlderThan(5000), (QSet<int>{old.databaseId(), recent.databaseId()}));
}

TEST_F(DatabaseAppsTest, ExtensionBasedBrowsersAreNoticed)
{
    EXPECT_EQ(DatabaseApps::extensionBasedBrowsers().size(), 6);
    for (const QString& browser : DatabaseApps::extensionBasedBrowsers()) {
        // Each round starts from an empty table, so every browser name is tested on its own.
        ASSERT_TRUE(user().execute(QStringLiteral("DELETE FROM Apps;")));
        EXPECT_FALSE(apps().hasRecordsForExtensionBasedBrowsers());
        addApp(QStringLiteral("org.example.other"));
        EXPECT_FALSE(apps().hasRecordsForExtensionBasedBrowsers());
        // Upper-casing the name shows the match ignores letter case. The unrelated app added
        // before does not count.
        addApp(browser.toUpper());
        EXPECT_TRUE(apps().hasRecordsForExtensionBasedBrowsers()) << browser.toStdString();
    }
}

} // namespace
