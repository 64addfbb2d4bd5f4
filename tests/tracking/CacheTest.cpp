/*
 * Tests Cache against a real user database opened through DatabaseFixture, with the cache also
 * answering category requests sent through a locator. Credits go into a history buffer via
 * addToHistory, and dumpToDatabase writes that buffer to the month's history table and then checks
 * for a backup. App, activity, project and rule lookups keep what they load until dropCache, so
 * direct edits to the database stay unseen until then. The later tests turn on
 * setWriteEveryCredit, where each credit is written at once and writes that fail are caught up by
 * a later credit into the same rows.
 */
#include "tracking/Cache.h"

#include "IdleTestSupport.h"

#include "../core/database/DatabaseTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include "FakeInputSource.h"
#include "core/Nexador.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseRules.h"

#include <gtest/gtest.h>

namespace {

// A real user database behind a cache that answers a private locator.
class CacheTest : public ::testing::Test {
protected:
    // A minute boundary shortly after the fixture clock's time.
    static constexpr qint64 minute = 1'700'000'040;

    // If the manager is not ready, the fatal assertion ends SetUp and gtest skips the test body,
    // so no Cache is ever built on a database that failed to open.
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        cache = std::make_unique<Cache>(*manager, locator);
    }

    DatabaseConnection& user() { return manager->userDatabase(); }

    // Gives -1 when no category has that name; callers assert the result is above zero before
    // using it.
    int categoryIdNamed(const QString& name)
    {
        DatabaseCursor cursor = user().query(QStringLiteral("SELECT _id FROM Categories WHERE name = :n;"), {name});
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    // Goes through the cache rather than the database, so repeated calls with one title return the
    // cached record until dropCache; the title's source is windowTitle because a title with source
    // 0 finds no activity.
    ActivityRecord editorActivity(const QString& title = QStringLiteral("notes.txt"))
    {
        const auto app = cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        EXPECT_TRUE(app);
        const auto activity = cache->findActivity(*Title::titleWithText(title, TitleSource::windowTitle), *app);
        EXPECT_TRUE(activity);
        return *activity;
    }

    // Credits `seconds` seconds starting at `start` to one activity as a single buffered record;
    // project defaults to -1.
    void credit(const ActivityRecord& activity, qint64 start, qint64 seconds, int project = -1)
    {
        SingleHistoryRecord record(activity);
        record.setTime(SingleTimeRecord(start));
        record.setProjectDatabaseId(project);
        cache->addToHistory(record, seconds);
    }

    // The stored spans of the minute's month table as (activity, start, duration).
    std::vector<std::tuple<int, qint64, qint64>> storedSpans()
    {
        // The table is chosen by the fixture's minute, so only spans in that month are read here;
        // the month-boundary test reads its two tables by name instead.
        const auto table = manager->historyTables()->historyTableFor(minute);
        EXPECT_TRUE(table);
        std::vector<std::tuple<int, qint64, qint64>> spans;
        DatabaseCursor cursor = user().query(
            QStringLiteral("SELECT activity_id, start_time, duration FROM %1 ORDER BY start_time;").arg(*table));
        while (cursor.next())
            spans.emplace_back(cursor.intValue(0), cursor.int64Value(1), cursor.int64Value(2));
        return spans;
    }

    int addProject(const QString& title, bool archived)
    {
        const auto id = user().insert(
            QStringLiteral("INSERT INTO Projects(title, hex_color, is_archived, position) VALUES(:t, 0, :a, 0);"),
            {title, archived});
        EXPECT_TRUE(id);
        return int(id.value_or(-1));
    }

    // Members are destroyed in reverse order, so cache goes before the locator and manager it was
    // built on.
    DatabaseFixture fixture;
    std::unique_ptr<DatabaseManager> manager;
    Nexador locator;
    std::unique_ptr<Cache> cache;
};

} // namespace

// Touching spans merge and spans are cut at minute boundaries: 5+3 and 8+3 form one row {5, 6};
// 58+4 crosses minute+60 and becomes {58, 2} and {60, 2}. The backup time moves off 0 only after a
// write that succeeds.
TEST_F(CacheTest, AFlushWritesTheBufferAndThenChecksForABackup)
{
    const ActivityRecord notes = editorActivity();
    credit(notes, minute + 5, 3);
    credit(notes, minute + 8, 3);
    credit(notes, minute + 58, 4);
    ASSERT_EQ(cache->history().size(), 3);
    EXPECT_EQ(manager->lastBackupTime(), 0);

    EXPECT_TRUE(cache->dumpToDatabase());
    EXPECT_TRUE(cache->history().isEmpty());
    const int id = notes.databaseId();
    EXPECT_EQ(storedSpans(), (std::vector<std::tuple<int, qint64, qint64>>{
                                 {id, minute + 5, 6}, {id, minute + 58, 2}, {id, minute + 60, 2}}));
    EXPECT_GT(manager->lastBackupTime(), 0);
    EXPECT_TRUE(cache->isFlushScheduled());
}

// With nothing buffered the flush still reports success and keeps the flush timer scheduled, but
// it does not check for a backup.
TEST_F(CacheTest, AnEmptyFlushWritesNothingAndChecksNoBackupButRestartsTheTimer)
{
    ASSERT_TRUE(cache->isFlushScheduled());
    EXPECT_TRUE(cache->dumpToDatabase());
    EXPECT_EQ(manager->lastBackupTime(), 0);
    EXPECT_TRUE(cache->isFlushScheduled());
}

TEST_F(CacheTest, AFailedWriteKeepsTheBufferForTheNextFlush)
{
    const ActivityRecord notes = editorActivity();
    credit(notes, minute + 5, 3);
    // Closing the connection makes the next write fail, so the buffered span has to outlive the
    // failed flush.
    user().close();
    EXPECT_FALSE(cache->dumpToDatabase());
    ASSERT_EQ(cache->history().size(), 1);

    ASSERT_TRUE(manager->reopenDatabase());
    EXPECT_EQ(manager->lastBackupTime(), 0) << "no backup after a failed write";
    // The new span starts where the kept one ends (5 + 3 = 8), so after reopening both are written
    // as the single row {5, 6}.
    credit(notes, minute + 8, 3);
    EXPECT_TRUE(cache->dumpToDatabase());
    EXPECT_TRUE(cache->history().isEmpty());
    EXPECT_EQ(storedSpans(), (std::vector<std::tuple<int, qint64, qint64>>{{notes.databaseId(), minute + 5, 6}}));
    EXPECT_GT(manager->lastBackupTime(), 0);
}

// The buffer holds 30 + maxUnwrittenSeconds + 60 seconds, which is 90 over the limit. Dropping
// from the oldest end removes the span at minute+30 and the first minute of the long span, so the
// first kept span starts at minute+120 and the log reports two spans dropped.
TEST_F(CacheTest, UnwrittenHistoryIsKeptForAtMostADay)
{
    const ActivityRecord notes = editorActivity();
    credit(notes, minute + 30, 30);
    credit(notes, minute + 60, Cache::maxUnwrittenSeconds + 60);
    user().close();
    LogCapture log;
    EXPECT_FALSE(cache->dumpToDatabase());
    const QList<SingleHistoryRecord> kept = cache->history();
    qint64 total = 0;
    for (const SingleHistoryRecord& span : kept)
        total += span.time()->duration();
    EXPECT_EQ(total, Cache::maxUnwrittenSeconds);
    EXPECT_EQ(kept.first().time()->start(), minute + 120) << "the oldest spans go first";
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Dropped the 2 oldest")).size() == 1)
        << log.lines().join('\n').toStdString();
}

TEST_F(CacheTest, ApplicationsAreCachedByIdentifierUntilTheCacheIsDropped)
{
    const auto first = cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(first);
    EXPECT_GT(first->databaseId(), 0);
    // The other category is chosen to differ from the app's current one, so a change after
    // dropCache can be told apart from no change.
    const int other = categoryIdNamed(QStringLiteral("uncategorized")) == first->categoryId()
                          ? categoryIdNamed(QStringLiteral("videos"))
                          : categoryIdNamed(QStringLiteral("uncategorized"));
    ASSERT_GT(other, 0);
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Apps SET category_id = :c WHERE _id = :id;"),
                               {other, first->databaseId()}));

    // Before the drop the cached app still shows its old category, even though the row has been
    // changed.
    EXPECT_EQ(cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"))->categoryId(),
              first->categoryId());
    cache->dropCache();
    EXPECT_EQ(cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"))->categoryId(), other);
}

TEST_F(CacheTest, AnApplicationTheStoreCannotGiveIsNone)
{
    LogCapture log;
    // An empty identifier gives no app at all, and the failure is logged with the prefix the test
    // matches.
    EXPECT_FALSE(cache->findApp(QString(), QStringLiteral("Nothing")));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Can't retrieve app from database: ")));
}

TEST_F(CacheTest, AnApplicationTheStoreCouldNotStoreIsAskedForAgain)
{
    // The trigger makes every insert into Apps abort, so findApp can only return an app that was
    // never stored.
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER refuse_apps BEFORE INSERT ON Apps BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    const auto unstored = cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(unstored);
    // An unstored app carries database id -1 and is not kept in the cache: once the trigger is
    // dropped, the same lookup asks the store again and gets a real id.
    EXPECT_EQ(unstored->databaseId(), -1);

    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TRIGGER refuse_apps;")));
    const auto stored = cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(stored);
    EXPECT_GT(stored->databaseId(), 0);
}

TEST_F(CacheTest, ActivitiesAreCachedUntilTheCacheIsDropped)
{
    const ActivityRecord first = editorActivity();
    EXPECT_GT(first.databaseId(), 0);
    ASSERT_TRUE(
        user().execute(QStringLiteral("UPDATE Activities SET is_ignored = 1 WHERE _id = :id;"), {first.databaseId()}));
    // The cached activity hides the new is_ignored value until the drop. After the drop the same
    // row is found again, not re-created, since its id is unchanged.
    EXPECT_FALSE(editorActivity().isIgnored());
    cache->dropCache();
    EXPECT_TRUE(editorActivity().isIgnored());
    EXPECT_EQ(editorActivity().databaseId(), first.databaseId());
}

TEST_F(CacheTest, ATitleWithoutASourceFindsNoActivity)
{
    const auto app = cache->findApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(app);
    LogCapture log;
    // A title source of 0 makes findActivity return nothing and log the line checked below.
    EXPECT_FALSE(cache->findActivity(*Title::titleWithText(QStringLiteral("notes.txt"), 0), *app));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> No activity title source!")));
}

TEST_F(CacheTest, ContainerActivitiesAreFoundById)
{
    const auto wrapper = manager->apps()->findOrAddContainerWrapper();
    ASSERT_TRUE(wrapper);
    // The container activity is written straight into the table under the container wrapper app,
    // so the only way the cache can learn of it is by looking it up by id.
    const auto id = user().insert(
        QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, is_ignored, "
                       "latest_use) VALUES('Client work', 888, :a, :c, 0, 0, 0);"),
        {wrapper->databaseId(), categoryIdNamed(QStringLiteral("uncategorized"))});
    ASSERT_TRUE(id);

    const auto container = cache->findContainerActivity(int(*id));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->title().text(), QStringLiteral("Client work"));
    EXPECT_EQ(container->app()->bundleId(), QString::fromLatin1(DatabaseApps::containerWrapperBundle));
    // An id with no row gives no container activity.
    EXPECT_FALSE(cache->findContainerActivity(int(*id) + 100));
}

TEST_F(CacheTest, OnlyActiveProjectsAreFoundAndTheyAreLoadedOnce)
{
    const int active = addProject(QStringLiteral("Website"), false);
    const int archived = addProject(QStringLiteral("Old site"), true);
    // Only non-archived projects are returned. Projects are loaded once, so one added after the
    // first lookup is found only after dropCache.
    ASSERT_TRUE(cache->findProject(active));
    EXPECT_EQ(cache->findProject(active)->title(), QStringLiteral("Website"));
    EXPECT_FALSE(cache->findProject(archived));

    const int later = addProject(QStringLiteral("Shop"), false);
    EXPECT_FALSE(cache->findProject(later));
    cache->dropCache();
    EXPECT_TRUE(cache->findProject(later));
}

TEST_F(CacheTest, RulesAreLoadedOnceUntilTheCacheIsDropped)
{
    const int project = addProject(QStringLiteral("Website"), false);
    const auto addRule = [&](const QString& text) {
        ASSERT_TRUE(manager->rules()->addNewRule(RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::contains,
                                                            text, RuleTargetType::project, project, 0)));
    };
    addRule(QStringLiteral("invoice"));
    // The first rules() call loads the rule set, and a rule added afterwards stays unseen until
    // the cache is dropped.
    EXPECT_EQ(cache->rules().size(), 1);
    addRule(QStringLiteral("shop"));
    EXPECT_EQ(cache->rules().size(), 1);
    cache->dropCache();
    EXPECT_EQ(cache->rules().size(), 2);
}

TEST_F(CacheTest, AnswersTheLocatorsCategoryRequests)
{
    const int videos = categoryIdNamed(QStringLiteral("videos"));
    ASSERT_GT(videos, 0);
    // The request goes to the locator, which the cache answers. An id with no category row gives
    // nothing.
    const auto category = locator.request(ReqCategoryRecord(videos));
    ASSERT_TRUE(category);
    EXPECT_EQ(category->name(), QStringLiteral("videos"));
    EXPECT_FALSE(locator.request(ReqCategoryRecord(100000)));

    const bool couldBeIdle = category->canBeIdle();
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Categories SET can_be_idle = :v WHERE _id = :id;"),
                               {!couldBeIdle, videos}));
    // The flipped can_be_idle value shows only after dropCache, so category records are cached as
    // well.
    EXPECT_EQ(locator.request(ReqCategoryRecord(videos))->canBeIdle(), couldBeIdle);
    cache->dropCache();
    EXPECT_EQ(locator.request(ReqCategoryRecord(videos))->canBeIdle(), !couldBeIdle) << "reloaded after a drop";
}

TEST_F(CacheTest, TheLocatorForgetsADestroyedCache)
{
    // Once the cache is destroyed, the locator answers the same category request with nothing.
    cache.reset();
    EXPECT_FALSE(locator.request(ReqCategoryRecord(categoryIdNamed(QStringLiteral("videos")))));
}

// The idle detector in IdleRig asks, through the rig's locator, whether the tracked activity's
// category can be idle, and the Cache built on that locator answers. setCanBeIdle drops the cache
// after each update so the next request reads the new value. With 5 minutes until idle, 301
// seconds without input (more than 300) makes the state idle only while the category can be idle.
TEST(CacheWithIdleDetectorTest, TheDetectorLearnsWhetherTheCategoryCanBeIdleFromTheCache)
{
    DatabaseFixture fixture;
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    FakeInputSource input;
    IdleRig rig(input, false);
    Cache cache(*manager, rig.locator);
    DatabaseCursor row = manager->userDatabase().query(QStringLiteral("SELECT MIN(_id) FROM Categories;"));
    ASSERT_TRUE(row.next());
    const int category = row.intValue(0);
    const auto setCanBeIdle = [&](bool canBeIdle) {
        ASSERT_TRUE(manager->userDatabase().execute(
            QStringLiteral("UPDATE Categories SET can_be_idle = :v WHERE _id = :id;"), {canBeIdle, category}));
        cache.dropCache();
    };

    rig.state->setMouseKeyboardMode(false);
    rig.state->setMinutesUntilIdle(5);
    rig.trackActivity(category);
    input.setSecondsSinceLastInput(301);
    setCanBeIdle(true);
    EXPECT_TRUE(rig.state->idle());
    setCanBeIdle(false);
    EXPECT_FALSE(rig.state->idle());
}

// Written at every credit (a database whose commits cost no sync): the rows are the ones a flush
// once a minute would write, a span of each minute growing in place.
TEST_F(CacheTest, WrittenAtEveryCreditTheMinutesSpanGrowsInItsRow)
{
    cache->setWriteEveryCredit(true);
    const ActivityRecord notes = editorActivity();
    const ActivityRecord draft = editorActivity(QStringLiteral("draft.txt"));
    // Twenty 3-second credits from minute+5 to minute+62 cover 60 seconds. They end up as two
    // rows, 55 seconds up to minute+60 and 5 after it, the same rows a once-a-minute flush would
    // write.
    for (qint64 second = 5; second < 65; second += 3)
        credit(notes, minute + second, 3);
    EXPECT_EQ(storedSpans(), (std::vector<std::tuple<int, qint64, qint64>>{{notes.databaseId(), minute + 5, 55},
                                                                           {notes.databaseId(), minute + 60, 5}}));
    // A different activity starts its own row; since every credit is written as it arrives,
    // nothing stays buffered.
    credit(draft, minute + 65, 3);
    EXPECT_EQ(storedSpans().size(), 3u);
    EXPECT_FALSE(cache->hasUnwrittenHistory());
    // Nothing is left for the flush but the backup that is due now.
    EXPECT_TRUE(cache->dumpToDatabase());
    EXPECT_EQ(storedSpans().size(), 3u);
    EXPECT_GT(manager->lastBackupTime(), 0);
}

TEST_F(CacheTest, WrittenAtEveryCreditAFailedWriteIsCaughtUpInTheSameRows)
{
    cache->setWriteEveryCredit(true);
    const ActivityRecord notes = editorActivity();
    credit(notes, minute + 5, 3);
    {
        // A second connection holding an exclusive transaction on the same file makes the next two
        // credits fail to write, so they stay buffered.
        DatabaseConnection holder(fixture.userPath());
        ASSERT_TRUE(holder.open() && holder.beginExclusiveTransaction());
        credit(notes, minute + 8, 3);
        credit(notes, minute + 11, 3);
        EXPECT_TRUE(cache->hasUnwrittenHistory());
    }
    // With the holder gone at the end of the scope, this credit writes the buffered seconds as
    // well, and all four 3-second credits from minute+5 fill one row of 12.
    credit(notes, minute + 14, 3);
    EXPECT_EQ(storedSpans(), (std::vector<std::tuple<int, qint64, qint64>>{{notes.databaseId(), minute + 5, 12}}));
}

// Written at every credit across a month start with the disk full (the file may not grow by a page) just
// as the new month's table is needed: every credit from then on is kept, and once there is room each
// second is written once, in the table of its month.
TEST_F(CacheTest, WrittenAtEveryCreditAFullDiskAtTheNewMonthsTableKeepsEverySecond)
{
    cache->setWriteEveryCredit(true);
    const ActivityRecord notes = editorActivity();
    const qint64 february = TestSupport::utcTime(2027, 2, 1);
    qint64 second = february - 30;
    const auto creditUntil = [&](qint64 end) {
        for (; second < end; second += 3)
            credit(notes, second, 3);
    };
    // Credits start 30 seconds before the month start and come every 3 seconds. Up to 6 seconds
    // before it they are all written into the old month's table.
    creditUntil(february - 6);
    ASSERT_FALSE(cache->hasUnwrittenHistory());
    DatabaseCursor pages = user().query(QStringLiteral("PRAGMA page_count;"));
    ASSERT_TRUE(pages.next());
    const qint64 pageCount = pages.int64Value(0);
    // Capping max_page_count at the current page count stops the file from growing, so creating
    // the new month's table fails.
    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA max_page_count = %1;").arg(pageCount)));

    creditUntil(february + 12);
    EXPECT_TRUE(cache->hasUnwrittenHistory());
    // The failed flush must not leave the new month's table half made.
    EXPECT_FALSE(cache->dumpToDatabase());
    EXPECT_FALSE(user().tableExists(QStringLiteral("z_HistoryLog_2027_2")));

    // With room for the file to grow, the next credits catch up everything buffered. Each month's
    // table ends up with one 30-second row, split exactly at the month start, so no second is
    // written twice or lost.
    ASSERT_TRUE(user().execute(QStringLiteral("PRAGMA max_page_count = %1;").arg(pageCount * 4)));
    creditUntil(february + 30);
    EXPECT_FALSE(cache->hasUnwrittenHistory());
    const auto rowsOf = [&](const QString& table) {
        std::vector<std::tuple<int, qint64, qint64>> rows;
        DatabaseCursor cursor = user().query(
            QStringLiteral("SELECT activity_id, start_time, duration FROM %1 ORDER BY start_time;").arg(table));
        while (cursor.next())
            rows.emplace_back(cursor.intValue(0), cursor.int64Value(1), cursor.int64Value(2));
        return rows;
    };
    const int id = notes.databaseId();
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")),
              (std::vector<std::tuple<int, qint64, qint64>>{{id, february - 30, 30}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_2")),
              (std::vector<std::tuple<int, qint64, qint64>>{{id, february, 30}}));
}
