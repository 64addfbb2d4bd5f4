// The Model's start-up, first-launch seeding, today's totals and their timer, the day's rank, and what
// it does when its folder or its databases are not there.
#include "ModelFixture.h"

#include "LogCapture.h"
#include "ModelBuilder.h"

#include "core/NexadorRequests.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/money/CurrencyManager.h"
#include "core/totals/TotalsSnapshot.h"
#include "tracking/ProductivityRank.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture that joins gtest with ModelFixture, whose start, stop, settings file, clock, desktop,
// locator and recorded alert and export calls the tests below use; the helpers read row counts
// through countRows and the first-launch marker straight from the settings file.
class ModelTest : public ::testing::Test, public ModelFixture {
protected:
    // Activities rows with source 888; the seeding tests expect 2 after a full seed and 0 when
    // seeding is skipped or fails.
    qint64 containerCount() { return countRows(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE source=888;")); }
    // Activities rows with source 999; a full seed gives 4, and ":D" seeds only these.
    qint64 manualActivityCount()
    {
        return countRows(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE source=999;"));
    }
    // Counts every rule, seeded or not, so the seeding checks assume no test adds rules before
    // counting.
    qint64 ruleCount() { return countRows(QStringLiteral("SELECT COUNT(*) FROM Rules;")); }
    // Read from the settings file rather than the Model, so it shows what the next start will see;
    // an absent key gives an invalid QVariant, which never equals a marker string.
    QVariant firstLaunchMarker() { return settingsFile.settings().value(QString::fromLatin1(Model::firstLaunchKey)); }

    // A manual activity's time of today, [start, start + seconds).
    bool recordManualTime(const QString& activityName, qint64 start, qint64 seconds)
    {
        // The first manual activity whose title text matches exactly is used; with no match
        // nothing is written and the helper returns false.
        for (const ActivityRecord& activity : model->findManualActivities()) {
            if (activity.title().text() != activityName)
                continue;
            // One history record holding a single span [start, start + seconds); for example start
            // = startTime - 1800 with 900 seconds covers the quarter hour that ends 15 minutes
            // before startTime.
            SingleHistoryRecord record(activity);
            SingleTimeRecord time(start);
            time.addDuration(seconds);
            record.setTime(time);
            // The result is the Model's own, and the tests after this rely on the call also
            // refreshing today's totals.
            return model->recordManualTime(record);
        }
        return false;
    }
};

// One start must create the folder, the database, the app behaviours and the services, and arm the
// refresh, all with no startup problem.
TEST_F(ModelTest, StartsWithItsFolderDatabasesProfilesAndServices)
{
    Model& started = start();
    EXPECT_EQ(started.startupProblem(), Model::StartupProblem::none);
    EXPECT_TRUE(started.startupError().isEmpty());
    EXPECT_EQ(started.zentaloApplicationSupportPath(), programFolder());
    EXPECT_TRUE(QFileInfo(programFolder()).isDir());
    EXPECT_TRUE(QFileInfo(userDatabasePath()).isFile());
    // The folder must not be readable by group or others, so both bits are masked and the result
    // must be zero.
    EXPECT_EQ(QFileInfo(programFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The same 16 behaviours appear both on the Model and through its State, and the Firefox
    // identifier is one of them.
    EXPECT_EQ(started.customAppBehaviours().size(), 16);
    ASSERT_NE(started.state(), nullptr);
    EXPECT_EQ(started.state()->customAppBehaviours().size(), 16);
    EXPECT_TRUE(started.state()->isCustomAppBehaviour(QStringLiteral("org.mozilla.firefox")));
    EXPECT_NE(started.statisticsSubmitter(), nullptr);
    EXPECT_NE(started.currencyManager(), nullptr);
    EXPECT_TRUE(started.currencyManager()->hasCurrency(QStringLiteral("EUR")));
    EXPECT_NE(started.alertManager(), nullptr);
    EXPECT_NE(started.exportManager(), nullptr);
    EXPECT_TRUE(started.isTracking());
    EXPECT_FALSE(started.findAllCategories().isEmpty());
    // The locator must answer the shared-state request with this Model's State; later tests check
    // that the link is cut on stop and is never made on a folder failure.
    EXPECT_EQ(locator.request(ReqSharedState()), started.state());

    // Today's totals are built at once and the refresh is armed.
    ASSERT_TRUE(started.todayDynamicTotals());
    // Today's range is computed with the same period, offset and clock the Model is expected to
    // use; only its start is compared, together with the 3600 s frame.
    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, clock);
    EXPECT_EQ(started.todayDynamicTotals()->timeRange().start, today.start);
    EXPECT_EQ(started.todayDynamicTotals()->frameLength(), 3600);
    EXPECT_TRUE(started.isRefreshScheduled());
    // Start counts as one refresh: alerts refresh once, and the export engine sees exactly one
    // scheduled-export check and nothing else.
    EXPECT_EQ(alertCalls.calls.count(QStringLiteral("refresh")), 1);
    EXPECT_EQ(exportCalls.calls, QStringList{QStringLiteral("checkScheduledExport")});
}

// Seeding is guarded by the marker in the settings, so a second start must add no default alerts,
// containers, rules or manual activities.
TEST_F(ModelTest, AFirstLaunchSeedsTheDefaultsOnce)
{
    start();
    EXPECT_EQ(alertCalls.calls.count(QStringLiteral("addDefaultAlerts")), 1);
    EXPECT_EQ(containerCount(), 2);
    EXPECT_EQ(ruleCount(), 3);
    EXPECT_EQ(manualActivityCount(), 4);
    EXPECT_EQ(firstLaunchMarker(), QVariant(QStringLiteral(":3")));

    stop();
    // Clearing the recorded calls makes the second start's count of default alerts stand on its
    // own.
    alertCalls.clear();
    start();
    EXPECT_EQ(alertCalls.calls.count(QStringLiteral("addDefaultAlerts")), 0);
    EXPECT_EQ(containerCount(), 2);
    EXPECT_EQ(ruleCount(), 3);
    EXPECT_EQ(manualActivityCount(), 4);
}

// Each marker seeds only what follows it: ":P" gets containers, rules and manual activities but no
// default alerts, ":D" gets only the 4 manual activities, and ":3" or an unknown string gets
// nothing.
TEST_F(ModelTest, TheMarkerOfAnEarlierVersionSeedsWhatThatVersionLacked)
{
    struct Case {
        QString marker;
        int defaultAlerts;
        qint64 containers;
        qint64 rules;
        qint64 manualActivities;
    };
    const QList<Case> cases{{QStringLiteral(":P"), 0, 2, 3, 4},
                            {QStringLiteral(":D"), 0, 0, 0, 4},
                            {QStringLiteral(":3"), 0, 0, 0, 0},
                            {QStringLiteral("something else"), 0, 0, 0, 0}};
    for (const Case& item : cases) {
        // A fresh fixture per case keeps one marker's rows and settings from leaking into the
        // next, which is why its own countRows is used rather than the outer helpers.
        ModelFixture fresh;
        fresh.settingsFile.settings().setValue(QString::fromLatin1(Model::firstLaunchKey), item.marker);
        fresh.start();
        EXPECT_EQ(fresh.alertCalls.calls.count(QStringLiteral("addDefaultAlerts")), item.defaultAlerts)
            << item.marker.toStdString();
        EXPECT_EQ(fresh.countRows(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE source=888;")), item.containers)
            << item.marker.toStdString();
        EXPECT_EQ(fresh.countRows(QStringLiteral("SELECT COUNT(*) FROM Rules;")), item.rules)
            << item.marker.toStdString();
        EXPECT_EQ(fresh.countRows(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE source=999;")),
                  item.manualActivities)
            << item.marker.toStdString();
        // Only the two known earlier markers are upgraded to ":3"; ":3" stays as it is, and so
        // does an unknown string.
        const bool rewritten = item.marker == QLatin1String(":P") || item.marker == QLatin1String(":D");
        EXPECT_EQ(fresh.settingsFile.settings().value(QString::fromLatin1(Model::firstLaunchKey)).toString(),
                  rewritten ? QStringLiteral(":3") : item.marker);
    }
}

TEST_F(ModelTest, AFailedSeedingKeepsNothingAndIsTriedAgainAtTheNextStart)
{
    // A database made by an earlier start that seeded nothing.
    settingsFile.settings().setValue(QString::fromLatin1(Model::firstLaunchKey), QStringLiteral(":3"));
    // This start with ":3" already set creates the database without seeding; removing the marker
    // afterwards makes the next start a first launch.
    start();
    stop();
    settingsFile.settings().remove(QString::fromLatin1(Model::firstLaunchKey));
    // With inserts into ManualActivities refused, the seed cannot finish; the counts below expect
    // containers and rules to be gone as well, so the seed keeps all or nothing.
    ASSERT_TRUE(refuse(QStringLiteral("INSERT"), QStringLiteral("ManualActivities")));

    start();
    // A failed seed is not a startup problem, and the marker stays absent so the next start tries
    // again.
    EXPECT_EQ(model->startupProblem(), Model::StartupProblem::none);
    EXPECT_FALSE(settingsFile.settings().contains(QString::fromLatin1(Model::firstLaunchKey)));
    EXPECT_EQ(containerCount(), 0);
    EXPECT_EQ(ruleCount(), 0);
    EXPECT_EQ(manualActivityCount(), 0);
    stop();

    // Once inserts are allowed again, the retry seeds the full set and writes ":3".
    ASSERT_TRUE(allow(QStringLiteral("INSERT"), QStringLiteral("ManualActivities")));
    start();
    EXPECT_EQ(firstLaunchMarker(), QVariant(QStringLiteral(":3")));
    EXPECT_EQ(containerCount(), 2);
    EXPECT_EQ(ruleCount(), 3);
    EXPECT_EQ(manualActivityCount(), 4);
}

TEST_F(ModelTest, EveryRefreshReArmsTheOneTimerAndPostsTheNews)
{
    Model& started = start();
    // The spy records every post to the notification center; only todayTotalsUpdated is counted
    // below, since other notices may be posted too.
    QSignalSpy posted(&center, &NotificationCenter::posted);
    for (int refresh = 0; refresh < 40; ++refresh)
        started.refreshTodayDynamicTotals();

    qsizetype updates = 0;
    for (const QList<QVariant>& arguments : posted) {
        if (arguments.at(0).toString() == Notifications::todayTotalsUpdated)
            ++updates;
    }
    EXPECT_EQ(updates, 40);
    // 41 is the 40 direct refreshes plus the one made at start, for alerts and for the export
    // check alike.
    EXPECT_EQ(alertCalls.calls.count(QStringLiteral("refresh")), 41);
    EXPECT_EQ(exportCalls.calls.count(QStringLiteral("checkScheduledExport")), 41);

    // Counts the timers the event dispatcher holds for the Model's active child QTimers; exactly
    // one means each refresh restarted the same timer instead of adding another.
    int pendingTimers = 0;
    for (QTimer* timer : started.findChildren<QTimer*>()) {
        if (timer->isActive())
            pendingTimers += int(QAbstractEventDispatcher::instance()->registeredTimers(timer).size());
    }
    EXPECT_EQ(pendingTimers, 1);
    // A coarse timer may fire up to 5 % late.
    EXPECT_GT(started.refreshRemainingTimeMs(), 57000);
    EXPECT_LE(started.refreshRemainingTimeMs(), Model::refreshIntervalMs * 105 / 100);
}

TEST_F(ModelTest, TodaysTotalsComeFromTheDatabaseAtTheNextRefresh)
{
    Model& started = start();
    // 900 s ending 15 minutes before startTime, which lies inside today's range.
    ASSERT_TRUE(recordManualTime(QStringLiteral("Working"), startTime - 1800, 900));
    ASSERT_TRUE(started.todayDynamicTotals());
    // Recording manual time refreshes at once.
    EXPECT_EQ(started.todayDynamicTotals()->allDurationsSum(), 900);
    // A snapshot computed directly for the hour before startTime with 3600 s frames must agree
    // with the refreshed totals.
    const TotalsSnapshot direct =
        started.calcIndividualTotalsSnapshot(TimeRange::withBounds(startTime - 3600, startTime), 3600);
    EXPECT_EQ(direct.allDurationsSum(), 900);
}

TEST_F(ModelTest, TheRankFollowsTheFigureTheMenuBarShows)
{
    Model& started = start();
    State& state = *started.state();
    // Mode 8 ranks the distracting seconds against 7200 and 14400: the records below add 3600,
    // 3600 and 7200, so the sum goes 3600 (high), 7200 (medium), 14400 (low), with each limit
    // inclusive.
    state.setMenuBarTextMode(8);
    state.setTimeLowLimit(7200);
    state.setTimeMediumLimit(14400);
    // No distracting time yet.
    EXPECT_EQ(started.productivityRank(), ProductivityRank::high);

    // "Distractions" is filed under a distracting category.
    ASSERT_TRUE(recordManualTime(QStringLiteral("Distractions"), startTime - 4 * 3600, 3600));
    // Checks that the recorded hour is really counted as distracting before the rank is judged.
    ASSERT_EQ(started.todayDynamicTotals()->distractiveDurationsSum(), 3600);
    EXPECT_EQ(started.productivityRank(), ProductivityRank::high);
    ASSERT_TRUE(recordManualTime(QStringLiteral("Distractions"), startTime - 3 * 3600, 3600));
    EXPECT_EQ(started.productivityRank(), ProductivityRank::medium);
    ASSERT_TRUE(recordManualTime(QStringLiteral("Distractions"), startTime - 2 * 3600, 7200));
    EXPECT_EQ(started.productivityRank(), ProductivityRank::low);

    // All the time is distracting: no productive percent, and all of it counts in mode 7.
    state.setMenuBarTextMode(2);
    EXPECT_EQ(started.productivityRank(), ProductivityRank::low);
    state.setMenuBarTextMode(7);
    EXPECT_EQ(started.productivityRank(), ProductivityRank::high);
}

// rank rises with the figure and invertedRank falls; both limits are inclusive, so 29 gives 0 and
// 30 gives 1, while 59 gives 1 and 60 gives 2.
TEST(ProductivityRankTest, LimitsRankTheFigures)
{
    struct Case {
        qint64 value;
        int rank;
        int invertedRank;
    };
    // Limits 30 and 60 (percent) and 7200 and 14400 (seconds).
    for (const Case& item : QList<Case>{{0, 0, 2}, {29, 0, 2}, {30, 1, 1}, {59, 1, 1}, {60, 2, 0}, {100, 2, 0}}) {
        EXPECT_EQ(ProductivityRank::rank(item.value, 30, 60), item.rank) << item.value;
        EXPECT_EQ(ProductivityRank::invertedRank(item.value, 30, 60), item.invertedRank) << item.value;
    }
    // For seconds only the inverted rank is checked: 3600 is under the first limit, and 7200 and
    // 14400 sit exactly on the two limits.
    for (const Case& item : QList<Case>{{3600, 0, 2}, {7200, 1, 1}, {14400, 2, 0}})
        EXPECT_EQ(ProductivityRank::invertedRank(item.value, 7200, 14400), item.invertedRank) << item.value;
}

TEST(ProductivityRankTest, WithoutTotalsEveryFigureIsZero)
{
    // Default limits; with null totals every figure is zero, so modes that reward a high figure
    // rank low, while for 8 and 9 a zero figure ranks high.
    const ProductivityRank::Limits limits;
    for (uint mode : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 10u, 11u})
        EXPECT_EQ(ProductivityRank::rankFor(mode, limits, nullptr), ProductivityRank::low) << mode;
    for (uint mode : {8u, 9u})
        EXPECT_EQ(ProductivityRank::rankFor(mode, limits, nullptr), ProductivityRank::high) << mode;
}

TEST(ProductivityRankTest, AnUnknownModeIsLoggedAndRanksHigh)
{
    // Collects log lines while it lives, so the message must be logged inside rankFor itself.
    LogCapture log;
    // Mode 12 is outside the handled set, and rankFor falls back to high instead of failing.
    EXPECT_EQ(ProductivityRank::rankFor(12, ProductivityRank::Limits(), nullptr), ProductivityRank::high);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Incorrect menu bar text mode in Model!")));
}

TEST_F(ModelTest, AFolderThatCannotBeMadeIsReportedAndNothingRuns)
{
    // A plain file where the folder's parent should be, so making the folder beneath it must fail.
    QFile blocker(home.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModelServices made = services();
    made.programFolder = home.filePath(QStringLiteral("not-a-folder/Zentalo"));
    LogCapture log;

    // After a folder failure the Model has no State and no tracking, does not register with the
    // locator, and arms no refresh.
    Model& started = start(std::move(made));
    EXPECT_EQ(started.startupProblem(), Model::StartupProblem::programFolder);
    EXPECT_FALSE(started.startupError().isEmpty());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Can't create ApplicationSupport Directory!")));
    EXPECT_EQ(started.state(), nullptr);
    EXPECT_FALSE(started.isTracking());
    EXPECT_EQ(locator.request(ReqSharedState()), nullptr);
    EXPECT_FALSE(started.isRefreshScheduled());

    // Every operation is harmless and empty.
    started.refreshTodayDynamicTotals();
    EXPECT_FALSE(started.todayDynamicTotals());
    EXPECT_FALSE(started.isRefreshScheduled());
    EXPECT_EQ(started.productivityRank(), ProductivityRank::high);
    EXPECT_TRUE(started.findAllCategories().isEmpty());
    EXPECT_TRUE(started.findManualActivities().isEmpty());
    EXPECT_EQ(started.categoryIdByName(QStringLiteral("general")), -1);
    EXPECT_FALSE(started.saveCache());
    EXPECT_FALSE(started.removeHistoryFromFuture());
    // This call returns nothing, so its effect is judged by the next line finding no active
    // projects.
    started.overwriteProjectRecord(std::nullopt,
                                   ProjectRecord(-1, QStringLiteral("P"), QStringLiteral("#112233"), false, 0));
    EXPECT_TRUE(started.findActiveProjects(true).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("not-a-folder/Zentalo/UserDatabase.sqlite"))));
}

TEST_F(ModelTest, StorageThatCannotBeOpenedIsReportedAndNothingIsTracked)
{
    ModelServices made = services();
    // The config database lies in a folder that does not exist, so the storage fails after the
    // folder step has worked.
    made.configDatabasePath = home.filePath(QStringLiteral("missing/ConfigDB.sqlite"));
    Model& started = start(std::move(made));
    EXPECT_EQ(started.startupProblem(), Model::StartupProblem::storage);
    EXPECT_FALSE(started.startupError().isEmpty());
    EXPECT_FALSE(started.isTracking());
    EXPECT_EQ(started.alertManager(), nullptr);
    EXPECT_FALSE(started.isRefreshScheduled());
    // Unlike a folder failure, the State and the currency manager still exist and the locator
    // still reaches the State, but the alert manager is absent.
    EXPECT_NE(started.currencyManager(), nullptr);
    // The settings still work, and nothing was seeded or marked.
    ASSERT_NE(started.state(), nullptr);
    EXPECT_EQ(locator.request(ReqSharedState()), started.state());
    EXPECT_FALSE(settingsFile.settings().contains(QString::fromLatin1(Model::firstLaunchKey)));
    EXPECT_TRUE(started.findAllCategories().isEmpty());
    // The activity is built by hand because this Model has no manual activities to find; the call
    // must still fail.
    EXPECT_FALSE(started.recordManualTime(SingleHistoryRecord(ActivityRecord(
        1, *Title::titleWithText(QStringLiteral("Working"), TitleSource::manualActivity), std::nullopt, 1, false))));
}

TEST_F(ModelTest, ServicesGoInReverseOrderAndTheLocatorForgetsTheModel)
{
    QStringList destroyed;
    Model* running = nullptr;
    bool stateAliveAtAlertEnd = false;
    bool storesAliveAtExportEnd = false;
    ModelServices made = services();
    // The factories hand out recording engines whose destructors note their order and what was
    // still alive when they went.
    made.alertEngineFactory = [&](Model& owner, QSettings&) {
        // The owner is captured by pointer so the destructor can check that its State still
        // exists.
        return std::make_unique<RecordingAlertEngine>(alertCalls, [&, modelPointer = &owner] {
            destroyed.append(QStringLiteral("alerts"));
            stateAliveAtAlertEnd = modelPointer->state() != nullptr;
        });
    };
    made.exportEngineFactory = [&](DatabaseManager&, ModelTrackedHistory&, QSettings&) {
        return std::make_unique<RecordingExportEngine>(exportCalls, [&] {
            destroyed.append(QStringLiteral("export"));
            // running is set only after start returns, so this check relies on the engine being
            // destroyed no earlier than stop; a non-empty category list shows the stores outlived
            // the export engine.
            storesAliveAtExportEnd = !running->findAllCategories().isEmpty();
        });
    };
    running = &start(std::move(made));
    ASSERT_EQ(locator.request(ReqSharedState()), running->state());
    stop();
    // Export must go before alerts, and both while the State and the stores are still there.
    EXPECT_EQ(destroyed, (QStringList{QStringLiteral("export"), QStringLiteral("alerts")}));
    EXPECT_TRUE(stateAliveAtAlertEnd);
    EXPECT_TRUE(storesAliveAtExportEnd);
    // After stop the locator no longer hands out the old State.
    EXPECT_EQ(locator.request(ReqSharedState()), nullptr);
    // A new Model takes the request over.
    start();
    EXPECT_EQ(locator.request(ReqSharedState()), model->state());
}

// An invoice writer that notes which currency table it was given and when it goes.
class RecordingInvoiceEngine final : public InvoiceEngine {
public:
    // Keeps a reference to the currency manager it was made with, so that manager must outlive
    // this writer, which the test checks through onDestroyed.
    RecordingInvoiceEngine(CurrencyManager& currencies, std::function<void()> onDestroyed)
        : currencies(currencies), onDestroyed(std::move(onDestroyed))
    {
    }
    ~RecordingInvoiceEngine() override { onDestroyed(); }
    // The limits 5 and 8 are distinct so the test can tell this writer from any other;
    // exportInvoice always reports failure.
    qint64 maxLines() const override { return 5; }
    qint64 maxNoteLines() const override { return 8; }
    bool exportInvoice(const InvoiceRecord&, const QImage&, const QString&) override { return false; }

    CurrencyManager& currencies;
    std::function<void()> onDestroyed;
};

TEST_F(ModelTest, TheInvoiceWriterIsMadeWithTheModelsCurrencyTableAndGoesBeforeIt)
{
    // Without a factory the Model has no invoice writer.
    EXPECT_EQ(start().invoiceGenerator(), nullptr);

    ModelServices made = services();
    Model* running = nullptr;
    bool currenciesAliveAtEnd = false;
    made.invoiceGeneratorFactory = [&](CurrencyManager& currencies) {
        return std::make_unique<RecordingInvoiceEngine>(
            currencies, [&] { currenciesAliveAtEnd = running->currencyManager() != nullptr; });
    };
    Model& started = start(std::move(made));
    running = &started;
    auto* writer = dynamic_cast<RecordingInvoiceEngine*>(started.invoiceGenerator());
    ASSERT_NE(writer, nullptr);
    // The writer must hold the very currency manager the Model exposes, not a copy.
    EXPECT_EQ(&writer->currencies, started.currencyManager());
    EXPECT_EQ(writer->maxNoteLines(), 8);
    stop();
    EXPECT_TRUE(currenciesAliveAtEnd);
}

TEST_F(ModelTest, TrackedTimeReachesReportsAtOnceAndTodaysTotalsAtTheNextRefresh)
{
    Model& started = start();
    // Switching from Editor to Terminal after 20 s closes the editor span; its 20 s are kept out
    // of today's totals until the next refresh.
    desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
    clock.advance(20);
    desktop.activate(QStringLiteral("Terminal"), 4002, QStringLiteral("shell"));
    // The 20 s in the editor wait in the buffer.
    EXPECT_EQ(started.todayDynamicTotals()->allDurationsSum(), 0);

    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, clock);
    // Totals for reports reach the buffered 20 s at once, and record the clock time and the range
    // they were computed for.
    started.updateHistoryTotalsFor(today, 3600);
    ASSERT_TRUE(started.historyTotals());
    EXPECT_EQ(started.historyTotals()->allDurationsSum(), 20);
    EXPECT_EQ(started.lastTotalsUpdate(), clock.now());
    EXPECT_EQ(started.currentTotalsRange().start, today.start);
    // The app is expected under the lowercase key "editor" though it was activated as "Editor".
    EXPECT_TRUE(started.historyTotals()->apps().contains(QStringLiteral("editor")));

    // An explicit refresh brings the same 20 s into today's totals.
    started.refreshTodayDynamicTotals();
    EXPECT_EQ(started.todayDynamicTotals()->allDurationsSum(), 20);
}

// Tracking passes follow the interval the Model is given, not only the default one: a test of the whole
// program that asks for quick passes gets them.
TEST_F(ModelTest, TrackingPassesComeAtTheIntervalTheModelIsGiven)
{
    ModelServices made = services();
    // A 100 ms pass interval instead of the default.
    made.passIntervalMs = 100;
    Model& started = start(std::move(made));
    QStringList console;
    // Collects the log messages so the wait can look for the pass that credits the 2 s.
    started.setLogCallback([&console](const QString& message, int) { console.append(message); });
    desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
    clock.advance(2);

    // The next timed pass credits the 2 s, long before the default interval of 3.05 s is over.
    QElapsedTimer waited;
    waited.start();
    // qWaitFor polls for up to 1500 ms; on failure the message dumps everything logged so far.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.filter(QStringLiteral("Logged 2 seconds")).isEmpty(); }, 1500))
        << console.join(QLatin1Char('\n')).toStdString();
    // Arriving well under 1500 ms shows the pass came from the 100 ms interval and not the default
    // one.
    EXPECT_LT(waited.elapsed(), 1500);
}

} // namespace

namespace {

// A browser in the database counts as told about its extension, unless the notice is known to be
// still due because nobody saw it.
TEST_F(ModelTest, AnExtensionNoticeStillDueIsNotTakenAsGivenAtTheNextStart)
{
    start();
    // Adds a Firefox activity to the database, so later starts find a browser there.
    ModelBuilder(*model).activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 101);
    stop();

    // With the key removed, the browser in the database makes the next start take the notice as
    // already given.
    settingsFile.settings().remove(QStringLiteral("browserExtensionSuggested"));
    EXPECT_TRUE(start().state()->uiState().browserExtensionSuggested());
    stop();

    // An explicit false marks the notice as still due, and the browser in the database must not
    // override it.
    settingsFile.settings().setValue(QStringLiteral("browserExtensionSuggested"), false);
    EXPECT_FALSE(start().state()->uiState().browserExtensionSuggested());
}

} // namespace
