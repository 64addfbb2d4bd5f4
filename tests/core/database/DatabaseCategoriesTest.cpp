/*
 * Tests that user-created categories sit beside the built-in ones, and that keys, display names,
 * flags and removal behave as the category store promises. Each test starts from the fixture's
 * catalogue, whose count checks assume 25 built-in rows, and talks to the store through
 * categories(), apps() and user(). Helpers build a category holding an app, an activity and
 * alerts, so that removal can be checked end to end. The checks read failures through the log
 * lines that LogCapture collects and compare content dumps, so a refused or failed call must leave
 * the data exactly as before.
 */
#include "CatalogueTestSupport.h"

#include "LogCapture.h"
#include "core/database/DatabaseTransaction.h"

#include <gtest/gtest.h>

namespace {

class DatabaseCategoriesTest : public CatalogueTest {
protected:
    // Adds a category through the store and expects success. The flag defaults give a productive
    // category that may go idle, which most tests do not care about.
    CategoryRecord addCategory(const QString& displayName, int productivity = 1, bool canBeIdle = true)
    {
        const std::optional<CategoryRecord> category =
            categories().addUserGeneratedCategory(displayName, productivity, canBeIdle);
        EXPECT_TRUE(category.has_value()) << displayName.toStdString();
        return *category;
    }

    // An alert on the category with one webhook (with a parameter) and one script.
    int addAlertWithWebhookAndScript(int categoryId)
    {
        // Writes the alert rows directly with SQL, so this helper does not depend on any alert
        // API. The alert's id is then used as the parent of its webhook and its script, and the
        // webhook's id as the parent of its parameter. This gives removal a full chain of child
        // rows to delete.
        const std::optional<qint64> alert = user().insert(
            QStringLiteral("INSERT INTO Alerts(threshold_sec, productivity_type, category_id, days_mask, period_type)"
                           "VALUES(3600, NULL, :category_id, '1111111', 0);"),
            {categoryId});
        EXPECT_TRUE(alert.has_value()) << user().lastErrorMessage().toStdString();
        const std::optional<qint64> webhook = user().insert(
            QStringLiteral("INSERT INTO AlertWebhooks(alert_id, method, url)VALUES(:alert, 0, 'http://127.0.0.1/');"),
            {*alert});
        EXPECT_TRUE(webhook.has_value());
        EXPECT_TRUE(user().execute(QStringLiteral("INSERT INTO AlertWebhookParameters(alert_webhook_id, key, value)"
                                                  "VALUES(:webhook, 'k', 'v');"),
                                   {*webhook}));
        EXPECT_TRUE(user().execute(
            QStringLiteral("INSERT INTO AlertScripts(alert_id, type, script)VALUES(:alert, 0, 'echo');"), {*alert}));
        return static_cast<int>(*alert);
    }

    // A user category holding an application, one of its activities and an alert, plus an alert on
    // another category that must survive.
    struct Filled {
        CategoryRecord category;
        AppRecord app;
        ActivityRecord activity;
    };
    // Also adds an alert on the built-in "games" category. After a removal, the single surviving
    // alert proves that only the removed category's alerts were deleted.
    Filled fillCategory(const QString& displayName)
    {
        const CategoryRecord category = addCategory(displayName);
        const AppRecord app =
            *apps().setAppToCategory(addApp(QStringLiteral("org.example.editor")), category.databaseId());
        const ActivityRecord activity = addActivity(app, QStringLiteral("notes.txt"), TitleSource::windowTitle);
        addAlertWithWebhookAndScript(category.databaseId());
        addAlertWithWebhookAndScript(categoryId(QStringLiteral("games")));
        return {category, app, activity};
    }
};

// Keys are made by lowercasing and dropping spaces only. A tab stays in the key, a non-ASCII
// capital is lowercased, and runs of spaces at the start, middle or end all vanish.
TEST_F(DatabaseCategoriesTest, KeysAreTheDisplayNameInLowerCaseWithoutSpaces)
{
    const struct {
        const char* displayName;
        const char* key;
    } cases[] = {
        {"Deep Work", "deepwork"},
        {"  Side  Project ", "sideproject"},
        {"Caf\u00C9 Time", "caf\u00E9time"},
        {"Tab\tKept", "tab\tkept"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(DatabaseCategories::keyFromDisplayName(QString::fromUtf8(testCase.displayName)),
                  QString::fromUtf8(testCase.key))
            << testCase.displayName;
}

TEST_F(DatabaseCategoriesTest, AddStoresKeyDisplayNameAndFlags)
{
    const CategoryRecord added = addCategory(QStringLiteral("Deep Work"), -1, false);
    // The 25 built-in categories take the low ids, so a user category always gets an id above 25.
    EXPECT_GT(added.databaseId(), 25);
    EXPECT_EQ(added.name(), QStringLiteral("deepwork"));
    EXPECT_EQ(added.displayName(), QStringLiteral("Deep Work"));
    EXPECT_EQ(added.productivity(), -1);
    EXPECT_FALSE(added.canBeIdle());
    // A user-added category is never marked as default or hidden, whatever flags were passed.
    EXPECT_FALSE(added.isDefault());
    EXPECT_FALSE(added.isHidden());
    // A false canBeIdle is stored as 0 in the can_be_idle column.
    EXPECT_EQ(scalar(QStringLiteral("SELECT can_be_idle FROM Categories WHERE name='deepwork'")), 0);
    EXPECT_EQ(categories().findCategories().value(added.databaseId()), added);
    // 25 built-ins plus the one added here.
    EXPECT_EQ(categories().findCategories().size(), 26);
}

TEST_F(DatabaseCategoriesTest, KeyClashesInEitherLetterCaseAreRefused)
{
    addCategory(QStringLiteral("Deep Work"));
    // Every name here reduces to an existing key. "deepwork" matches the category just added,
    // while "development" and "uncategorized" match built-ins. This shows the clash check covers
    // built-in keys and ignores letter case and spaces.
    for (const QString& displayName :
         {QStringLiteral("deep work"), QStringLiteral("DEEP WORK"), QStringLiteral("DeepWork"),
          QStringLiteral("Development"), QStringLiteral("UN CATEGORIZED")}) {
        LogCapture log;
        EXPECT_FALSE(categories().addUserGeneratedCategory(displayName, 0, true)) << displayName.toStdString();
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Category with a same name can't be added!")});
    }
    // None of the refused names added a row, so only the built-ins and "deepwork" remain.
    EXPECT_EQ(rowCount(QStringLiteral("Categories")), 26);
}

TEST_F(DatabaseCategoriesTest, DisplayNameClashIsRefusedAtTheInsert)
{
    // A renamed category keeps its key, so a new key can meet an existing display name.
    const CategoryRecord first = addCategory(QStringLiteral("Deep Work"));
    ASSERT_TRUE(categories().setUserGeneratedCategory(first, QStringLiteral("Focus Time")));
    LogCapture log;
    // The new key "focustime" is free, so the store's own key check passes. The display name then
    // clashes with "Focus Time" despite the different case, and the database's UNIQUE constraint
    // refuses the insert. That is why the logged error carries the SQLite message.
    EXPECT_FALSE(categories().addUserGeneratedCategory(QStringLiteral("focus time"), 0, true));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Can't insert user category: ")));
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("UNIQUE")));
    EXPECT_EQ(rowCount(QStringLiteral("Categories")), 26);
}

TEST_F(DatabaseCategoriesTest, EmptyDisplayNameAddsNothing)
{
    LogCapture log;
    EXPECT_FALSE(categories().addUserGeneratedCategory(QString(), 0, true));
    EXPECT_FALSE(categories().addUserGeneratedCategory(QStringLiteral(""), 0, true));
    // An empty or null name is refused quietly: no log line is written, unlike a clash.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(DatabaseCategoriesTest, LookupsByKeyIgnoreLetterCase)
{
    const int uncategorized = categoryId(QStringLiteral("uncategorized"));
    // "uncategorized" has id 17, the fallback id that the config mapping below returns.
    EXPECT_EQ(uncategorized, 17);
    EXPECT_EQ(categoryId(QStringLiteral("Uncategorized")), uncategorized);
    EXPECT_EQ(categoryId(QStringLiteral("UNCATEGORIZED")), uncategorized);

    LogCapture log;
    // A missing key gives -1 and logs the key it looked for.
    EXPECT_EQ(categoryId(QStringLiteral("nosuchkey")), -1);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find user category id from name: nosuchkey")});
}

TEST_F(DatabaseCategoriesTest, ConfigIdsMapByKeyAndFallBackToUncategorized)
{
    // A config id maps to the user id of the row that has the same key, here config 3 to
    // "development".
    EXPECT_EQ(categories().categoryUserIdFromConfigId(3), categoryId(QStringLiteral("development")));
    {
        LogCapture log;
        EXPECT_EQ(categories().categoryUserIdFromConfigId(999), 17);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find config category in default table: 999")});
    }
    // A built-in row the user database lacks (an old database) falls back as well.
    ASSERT_TRUE(user().execute(QStringLiteral("DELETE FROM Categories WHERE name='health';")));
    LogCapture log;
    EXPECT_EQ(categories().categoryUserIdFromConfigId(12), 17);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find config category in user categories: health")});
}

TEST_F(DatabaseCategoriesTest, BuiltInRemovalIsRefusedBeforeAnythingChanges)
{
    const AppRecord app =
        *apps().setAppToCategoryNamed(addApp(QStringLiteral("org.example.ide")), QStringLiteral("development"));
    addActivity(app, QStringLiteral("main.cpp"), TitleSource::windowTitle);
    addAlertWithWebhookAndScript(categoryId(QStringLiteral("development")));
    // The snapshot includes the app, activity and alert attached to "development". The refusal
    // must come before any of them are moved or deleted.
    const QStringList before = contentDump();
    for (const QString& key :
         {QStringLiteral("development"), QStringLiteral("Development"), QStringLiteral("uncategorized")}) {
        LogCapture log;
        EXPECT_FALSE(categories().removeUserGeneratedCategory(key)) << key.toStdString();
        // The log line repeats the key exactly as the caller passed it, not the stored key.
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't remove built-in category %1").arg(key)});
        EXPECT_EQ(contentDump(), before);
    }
}

TEST_F(DatabaseCategoriesTest, UnknownKeyRemovesNothing)
{
    const QStringList before = contentDump();
    EXPECT_FALSE(categories().removeUserGeneratedCategory(QStringLiteral("nosuchkey")));
    EXPECT_EQ(contentDump(), before);
}

TEST_F(DatabaseCategoriesTest, UserRemovalMovesContentsAndDeletesAlertsWithWebhooksAndScripts)
{
    const Filled filled = fillCategory(QStringLiteral("Deep Work"));
    const int uncategorized = categoryId(QStringLiteral("uncategorized"));
    // Removal finds the category by key in any letter case: "DeepWork" matches "deepwork".
    ASSERT_TRUE(categories().removeUserGeneratedCategory(QStringLiteral("DeepWork")));

    EXPECT_FALSE(categories().findCategories().contains(filled.category.databaseId()));
    // The removed category's app and activity are moved to "uncategorized", not deleted.
    EXPECT_EQ(apps().findAppByDatabaseId(filled.app.databaseId())->categoryId(), uncategorized);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT category_id FROM Activities WHERE _id=:id"), {filled.activity.databaseId()}),
        uncategorized);
    // Only the other category's alert is left, with its webhook, parameter and script.
    EXPECT_EQ(rowCount(QStringLiteral("Alerts")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT category_id FROM Alerts")), categoryId(QStringLiteral("games")));
    EXPECT_EQ(rowCount(QStringLiteral("AlertWebhooks")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("AlertWebhookParameters")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("AlertScripts")), 1);
}

TEST_F(DatabaseCategoriesTest, AFailureAnywhereInARemovalLeavesTheDatabaseUnchanged)
{
    // Each entry makes one statement of the removal fail, through a trigger named injected_failure
    // on that table and event. The three alert deletes share one log message.
    const struct {
        const char* event;
        const char* table;
        const char* logLine;
    } failures[] = {
        {"UPDATE", "Apps", "Can't move apps from removed category: injected failure"},
        {"UPDATE", "Activities", "Can't move activities from removed category: injected failure"},
        {"DELETE", "AlertWebhookParameters", "Can't delete alerts of removed category: injected failure"},
        {"DELETE", "AlertScripts", "Can't delete alerts of removed category: injected failure"},
        {"DELETE", "Alerts", "Can't delete alerts of removed category: injected failure"},
        {"DELETE", "Categories", "Can't remove category deepwork: injected failure"},
    };
    fillCategory(QStringLiteral("Deep Work"));
    const QStringList before = contentDump();
    for (const auto& failure : failures) {
        // Each pass injects a fresh trigger and drops it at the end of the loop, so only one
        // failure is active at a time.
        injectFailure(QString::fromLatin1(failure.event), QString::fromLatin1(failure.table));
        LogCapture log;
        EXPECT_FALSE(categories().removeUserGeneratedCategory(QStringLiteral("deepwork"))) << failure.table;
        EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> ") + QString::fromLatin1(failure.logLine)))
            << log.lines().join(QLatin1Char('\n')).toStdString();
        // Whichever statement fails, everything done before it is rolled back, and no transaction
        // is left open afterwards.
        EXPECT_EQ(contentDump(), before) << failure.table;
        EXPECT_FALSE(user().isInTransaction());
        ASSERT_TRUE(user().execute(QStringLiteral("DROP TRIGGER injected_failure;")));
    }
    // With every trigger dropped, the same removal now succeeds. This shows the earlier refusals
    // came from the injected failures alone.
    EXPECT_TRUE(categories().removeUserGeneratedCategory(QStringLiteral("deepwork")));
}

TEST_F(DatabaseCategoriesTest, RemovalNestsInACallersTransaction)
{
    const Filled filled = fillCategory(QStringLiteral("Deep Work"));
    const QStringList before = contentDump();
    {
        TransactionGuard transaction(user());
        ASSERT_TRUE(transaction.isActive());
        // Inside a caller's transaction the removal neither commits nor ends that transaction. The
        // caller's rollback therefore undoes all of its moves and deletes.
        EXPECT_TRUE(categories().removeUserGeneratedCategory(QStringLiteral("deepwork")));
        EXPECT_TRUE(user().isInTransaction());
        transaction.rollback();
    }
    EXPECT_EQ(contentDump(), before);
    {
        TransactionGuard transaction(user());
        // The caller's commit is what makes the removal permanent.
        EXPECT_TRUE(categories().removeUserGeneratedCategory(QStringLiteral("deepwork")));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_FALSE(categories().findCategories().contains(filled.category.databaseId()));
}

TEST_F(DatabaseCategoriesTest, RenameKeepsTheKeyAndRefusesAnotherCategorysDisplayName)
{
    const CategoryRecord first = addCategory(QStringLiteral("Deep Work"));
    addCategory(QStringLiteral("Side Project"));
    // Renaming returns a new record. The key stays "deepwork", and the record passed in keeps its
    // old display name.
    const std::optional<CategoryRecord> renamed = categories().setUserGeneratedCategory(first, QStringLiteral("Focus"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), QStringLiteral("deepwork"));
    EXPECT_EQ(renamed->displayName(), QStringLiteral("Focus"));
    EXPECT_EQ(first.displayName(), QStringLiteral("Deep Work"));

    {
        LogCapture log;
        // "side PROJECT" clashes with the other category's "Side Project" despite the different
        // case. The database refuses the update, and exactly one error line is logged.
        EXPECT_FALSE(categories().setUserGeneratedCategory(first, QStringLiteral("side PROJECT")));
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Can't update user category display name: ")));
    }
    LogCapture log;
    // A null name is rejected before any update, with its own log message.
    EXPECT_FALSE(categories().setUserGeneratedCategory(first, QString()));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong user category name!")});
    // Neither refused rename changed the stored display name.
    EXPECT_EQ(categories().findCategories().value(first.databaseId()).displayName(), QStringLiteral("Focus"));
}

TEST_F(DatabaseCategoriesTest, FlagSettersWorkOnBuiltInAndUserCategories)
{
    const CategoryRecord games = categories().findCategories().value(categoryId(QStringLiteral("games")));
    // Each flag setter re-reads the row and returns the new record. The record passed in still
    // holds the old value.
    const std::optional<CategoryRecord> hidden = categories().setCategoryToHidden(games, true);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(games.isHidden());
    EXPECT_EQ(categories().setCategoryToProductivity(games, 1)->productivity(), 1);
    // The setter writes the new productivity through to the Categories table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT productivity FROM Categories WHERE name='games'")), 1);
    EXPECT_FALSE(categories().setCategoryToCanBeIdle(games, false)->canBeIdle());

    const CategoryRecord own = addCategory(QStringLiteral("Deep Work"));
    EXPECT_EQ(categories().setCategoryToProductivity(own, -1)->productivity(), -1);

    // A record whose row is gone has nothing to read back.
    const CategoryRecord ghost(999, QStringLiteral("ghost"), QStringLiteral("Ghost"), 0, true, false, false);
    LogCapture log;
    EXPECT_FALSE(categories().setCategoryToHidden(ghost, true));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("~x~> Can't get changed category from the table after hidden change!")});
}

// Besides each key existing as a default category, passing a built-in's user id as a config id
// must return the same id. In other words, config ids and user ids coincide for every built-in
// key.
TEST_F(DatabaseCategoriesTest, EveryBuiltInKeyIsAUserCategoryWithTheConfigurationsId)
{
    // Lookups, defaults and the domain fragments rely on these keys.
    const QStringList keys = {
        QStringLiteral("avproduction"), QStringLiteral("design"),        QStringLiteral("development"),
        QStringLiteral("documents"),    QStringLiteral("finances"),      QStringLiteral("general"),
        QStringLiteral("management"),   QStringLiteral("reference"),     QStringLiteral("email"),
        QStringLiteral("files"),        QStringLiteral("food"),          QStringLiteral("health"),
        QStringLiteral("home"),         QStringLiteral("search"),        QStringLiteral("travel"),
        QStringLiteral("utilities"),    QStringLiteral("uncategorized"), QStringLiteral("games"),
        QStringLiteral("leisure"),      QStringLiteral("music"),         QStringLiteral("news"),
        QStringLiteral("shopping"),     QStringLiteral("social"),        QStringLiteral("sports"),
        QStringLiteral("videos"),
    };
    const QMap<int, CategoryRecord> all = categories().findCategories();
    for (const QString& key : keys) {
        const int id = categoryId(key);
        ASSERT_GT(id, 0) << key.toStdString();
        EXPECT_TRUE(all.value(id).isDefault());
        EXPECT_EQ(categories().categoryUserIdFromConfigId(id), id) << key.toStdString();
    }
}

} // namespace
