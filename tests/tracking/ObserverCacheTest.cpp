// The tracker over the real history buffer and a user database in a temporary folder.
#include "FakeClock.h"
#include "FakeProcessInfo.h"
#include "FakePropertyListReader.h"
#include "ObserverTestSupport.h"

#include "../core/database/DatabaseTestSupport.h"

#include "core/Nexador.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"
#include "tracking/Cache.h"

#include <gtest/gtest.h>

namespace {

// Each test builds the real Cache over a DatabaseFixture's user database and feeds it Observer
// passes through a TrackingCacheAdapter, with a fake workspace, title capture, process info and
// property lists. runPasses advances the fixture's clock by hand between passes, so every credit
// is a whole number of seconds. The tests check the buffered spans, the rows a flush writes into
// the month's history table, and project rules stored in the database.
class ObserverCacheTest : public ::testing::Test {
protected:
    // Order matters here: the cache needs the opened manager, the adapter wraps the cache so the
    // Observer can credit into it, and the Observer comes last because it takes the state, the
    // adapter and every service.
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        cache = std::make_unique<Cache>(*manager, locator);
        adapter = std::make_unique<TrackingCacheAdapter<Cache>>(*cache);
        // The State is handed the same fixture clock as the Observer's services, so record times
        // and history table lookups use one time base.
        state = makeStateWithFakeIdle(settingsFile.settings(), center, &clock, idleSource);
        workspace.front = runningApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        titles.title = Title::titleWithText(QStringLiteral("notes.txt"), TitleSource::windowTitle);
        // The window title and app name are the texts offered to rules; the stored regular
        // expression in AStoredProjectRuleAssignsTheTrackedTime is matched against this window
        // title, en dash included.
        titles.texts.windowTitle = QStringLiteral("notes.txt – Editor");
        titles.texts.appName = QStringLiteral("Editor");

        ObserverServices services;
        services.workspace = &workspace;
        services.titles = &titles;
        services.processInfo = &processInfo;
        services.propertyLists = &propertyLists;
        services.clock = &clock;
        observer = std::make_unique<Observer>(*state, *adapter, services);
        observer->setLogCallback([this](const QString& message, int type) { console.append({message, type}); });
    }

    // Passes 3.05 s apart.
    void runPasses(int count)
    {
        // The first pass makes the record and each later one credits the whole seconds since the
        // one before: four passes at 0, 3.05, 6.10 and 9.15 s credit 3 + 3 + 3 = 9 s.
        for (int pass = 0; pass < count; ++pass) {
            observer->refreshCurrentApp();
            clock.advanceMs(3050);
        }
    }

    DatabaseFixture fixture;
    // A reference into the fixture, valid because fixture is declared above and so constructed
    // first; workspace below relies on declaration order the same way for windows and identity.
    FakeClock& clock = fixture.clock();
    std::unique_ptr<DatabaseManager> manager;
    Nexador locator;
    std::unique_ptr<Cache> cache;
    std::unique_ptr<TrackingCacheAdapter<Cache>> adapter;
    SettingsFile settingsFile;
    NotificationCenter center;
    FakeIdleSource* idleSource = nullptr;
    std::unique_ptr<State> state;
    FakeWindowSource windows;
    const ApplicationIdentity identity{QHash<QString, QString>(), DesktopEntries(QStringList())};
    FakeWorkspace workspace{windows, identity};
    FakeTitleCapture titles;
    FakeProcessInfo processInfo;
    FakePropertyListReader propertyLists;
    std::unique_ptr<Observer> observer;
    ConsoleLines console;
};

} // namespace

TEST_F(ObserverCacheTest, PassesFillTheBufferThatTheFlushWrites)
{
    const qint64 start = clock.now();
    runPasses(4);

    // The three credits of the same activity are expected as one buffered span of 9 s, starting on
    // the first pass's second.
    const QList<SingleHistoryRecord> spans = cache->history();
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].activityRecord().title().text(), QStringLiteral("notes.txt"));
    EXPECT_EQ(spans[0].activityRecord().app()->bundleId(), QStringLiteral("org.example.editor"));
    EXPECT_EQ(spans[0].time()->start(), start);
    EXPECT_EQ(spans[0].time()->duration(), 9);

    // The flush writes into the history table chosen by the span's start time, so the table is
    // looked up by start and must hold exactly that one row with the activity's database id.
    ASSERT_TRUE(cache->dumpToDatabase());
    const auto table = manager->historyTables()->historyTableFor(start);
    ASSERT_TRUE(table);
    DatabaseCursor cursor =
        manager->userDatabase().query(QStringLiteral("SELECT activity_id, start_time, duration FROM %1;").arg(*table));
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.intValue(0), spans[0].activityRecord().databaseId());
    EXPECT_EQ(cursor.int64Value(1), start);
    EXPECT_EQ(cursor.int64Value(2), 9);
    EXPECT_FALSE(cursor.next());
}

TEST_F(ObserverCacheTest, AStoredProjectRuleAssignsTheTrackedTime)
{
    // Id -1 marks a project not yet stored; the returned record carries the id the database gave
    // it, which the rule then targets.
    const auto project = manager->projects()->addNewProject(
        ProjectRecord(-1, QStringLiteral("Writing"), QStringLiteral("#336699"), false, 0));
    ASSERT_TRUE(project);
    ASSERT_TRUE(manager->rules()->addNewRule(RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::regex,
                                                        QStringLiteral("^notes\\.\\w+ – "), RuleTargetType::project,
                                                        project->databaseId(), 0)));

    // Two passes: the first makes the record with the rule's project, the second credits it, so
    // both the current record and the buffered span carry the project.
    runPasses(2);

    ASSERT_TRUE(state->currentRecord());
    EXPECT_EQ(state->currentRecord()->projectDatabaseId(), project->databaseId());
    ASSERT_EQ(cache->history().size(), 1);
    EXPECT_EQ(cache->history()[0].projectDatabaseId(), project->databaseId());
    EXPECT_TRUE(linesOfType(console, ConsoleMessageType::ruleMatched)
                    .contains(QStringLiteral("Matched project: Writing | %1: notes.txt – Editor")
                                  .arg(RuleRecord::nameForSourceType(RuleSourceType::windowTitle))));
}
