/*
 * Exercises a WindowController built over the fixture's Model: the view models it hands out,
 * screen switching by toolbar and menu tags, window geometry when switching and when restored,
 * refreshes on activation, timesheet and time-jump notifications, and the accessibility check.
 * SetUp builds a fresh controller whose ScreenServices read the fixture's dialogs, openedUrls and
 * trusted fields, so a test can change what those services answer after construction. Subfixtures
 * add future history and a posted time jump, or a clock set back behind stored history, and
 * parameter tables vary how far out of sight the window is. Work that notifications queue runs
 * only in processEvents, so most checks follow a call to it.
 */
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ToolbarButton.h"
#include "app/window/ToolbarViewController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/database/DatabaseHistoryTables.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsViewModel.h"
#include "reports/DashboardController.h"
#include "reports/DashboardViewModel.h"
#include "reports/DetailedHistoryController.h"
#include "reports/DetailedHistoryViewModel.h"
#include "settings/AlertsViewModel.h"
#include "settings/ContainersViewModel.h"
#include "settings/ExportViewModel.h"
#include "settings/RulesViewModel.h"
#include "settings/SettingsViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/StyledButton.h"
#include "shell/popovers/AccessibilityPopoverController.h"
#include "shell/popovers/TimeJumpPopoverController.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/HrTimesheetTableModel.h"
#include "timesheet/SettingsManualTimeViewModel.h"
#include "timesheet/TimesheetController.h"
#include "timesheet/TimesheetSharedViewModel.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the event loop twice so that events posted while the first pass ran, such as work a handler
// queues, are handled before a test checks.
void processEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class WindowControllerTest : public ::testing::Test, public ModelFixture {
protected:
    // A startup problem ends the test before any controller exists. The window is moved to a fixed
    // spot so that geometry checks start from the same place.
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model), screenServices());
        window->move(100, 80);
    }

    // The lambdas capture this and read openedUrls and trusted on each call rather than at
    // construction, which lets a test flip trusted after the controller is built.
    ScreenServices screenServices()
    {
        return ScreenServices{dialogs,
                              [this](const QUrl& url) {
                                  openedUrls.append(url);
                                  return true;
                              },
                              [this] { return trusted; }};
    }
    ToolbarViewController& toolbar() const { return *window->toolbarController(); }

    void postShowTimesheet(const QVariantMap& userInfo)
    {
        center.post(Notifications::showTimesheet, nullptr, userInfo);
    }
    void postTimeJump(qint64 lastRecordTime)
    {
        center.post(Notifications::timeJumpNotification, nullptr, {{Notifications::timestampKey, lastRecordTime}});
    }
    // A minute tracked ten minutes ago, and one an hour after now: written while the clock was wrong.
    void storeHistoryFromTheFuture()
    {
        ModelBuilder build(*model);
        const std::optional<ActivityRecord> editor =
            build.activity(QStringLiteral("org.gnome.texteditor"), QStringLiteral("notes.txt"));
        ASSERT_TRUE(editor);
        // This minute ends before startTime, so only the span an hour ahead counts as future
        // history.
        ASSERT_TRUE(build.historySpan(*editor, startTime - 600, 60));
        ASSERT_TRUE(build.historySpan(*editor, startTime + 3600, 60));
    }
    // Counts the rows in the history table chosen for startTime that begin after startTime; after
    // storeHistoryFromTheFuture that is 1, the span at startTime + 3600.
    qint64 futureHistoryRows()
    {
        return countRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE start_time > %2;")
                             .arg(DatabaseHistoryTables::tableNameForTime(startTime))
                             .arg(startTime));
    }

    // Gives the window its alerts; tests queue answers on it and read back shownAlerts.
    FakeDialogs dialogs;
    QList<QUrl> openedUrls;
    bool trusted = true;
    std::unique_ptr<WindowController> window;
};

// Every factory on the root view model must return an object bound to the same Model and Clock as
// the fixture.
TEST_F(WindowControllerTest, FactoriesMakeViewModelsOverTheWindowsModel)
{
    const WindowViewModel& root = *window->viewModel();
    std::vector<std::unique_ptr<CommonViewModel>> made;
    made.push_back(root.createDashboardViewModel());
    made.push_back(root.createDetailedHistoryViewModel());
    made.push_back(root.createProjectsViewModel());
    made.push_back(root.createRulesViewModel());
    made.push_back(root.createContainersViewModel());
    made.push_back(root.createExportViewModel());
    made.push_back(root.createSettingsViewModel());
    made.push_back(root.createAlertsViewModel());
    made.push_back(root.createSettingsManualTimeViewModel());
    for (const std::unique_ptr<CommonViewModel>& viewModel : made) {
        ASSERT_NE(viewModel, nullptr);
        EXPECT_EQ(&viewModel->model(), model.get());
        EXPECT_EQ(&viewModel->clock(), &clock);
    }
    // Each call makes a new one.
    EXPECT_NE(root.createDashboardViewModel(), root.createDashboardViewModel());
}

// While the safety backup is blocked, removal reports failure and the future row stays. Once
// unblocked, the same call succeeds and the row is gone, so removal never runs ahead of the
// backup.
TEST_F(WindowControllerTest, FutureHistoryIsRemovedOnlyAfterTheSafetyBackup)
{
    storeHistoryFromTheFuture();
    ASSERT_EQ(futureHistoryRows(), 1);
    ASSERT_TRUE(blockSafetyBackup());
    EXPECT_FALSE(window->viewModel()->removeHistoryFromFuture());
    EXPECT_EQ(futureHistoryRows(), 1);
    ASSERT_TRUE(unblockSafetyBackup());
    EXPECT_TRUE(window->viewModel()->removeHistoryFromFuture());
    EXPECT_EQ(futureHistoryRows(), 0);
}

// The toolbar takes the top 50 pixels: the window is the dashboard's size plus 50 in height, with
// the dashboard placed at y = 50.
TEST_F(WindowControllerTest, OpensOnTheDashboardSizedForIt)
{
    EXPECT_EQ(window->currentScreen(), WindowScreen::dashboard);
    EXPECT_TRUE(toolbar().dashboardBtn()->isChecked());
    EXPECT_EQ(window->size(), QSize(window->dashboard()->width(), window->dashboard()->height() + 50));
    EXPECT_EQ(window->dashboard()->mapTo(window.get(), QPoint()), QPoint(0, 50));
}

// The window comes back after a restart on the Dashboard, wherever it was left: at the size it had
// then, grown to what the Dashboard needs (so nothing of it is cut off), and wholly on the screen.
class RestoredWindowTest : public WindowControllerTest, public ::testing::WithParamInterface<WindowScreen> {};

// Runs once for each screen in the parameter table: the window is left on that screen, closed, and
// built again from the same Model.
TEST_P(RestoredWindowTest, OpensOnTheWholeDashboardWhereItWasLeft)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window->showWindow();
    window->onMenuItems(WindowNavigation::menuTag(GetParam()));
    ASSERT_EQ(window->currentScreen(), GetParam());
    // Left lower than the Dashboard needs (and as narrow as the toolbar lets it be), where it fits on
    // the screen at any size it may grow to.
    window->setGeometry(QRect(area.topLeft() + QPoint(8, 10), QSize(600, 560)));
    const QRect left = window->geometry();
    window->close();
    // Geometry is saved after a delay, so the test waits up to ten times WindowPlacer::saveDelayMs
    // for the stored value to match before rebuilding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state()->uiState().windowGeometry(SavedWindow::main) == left; },
                                10 * WindowPlacer::saveDelayMs));

    // A new controller over the same Model reads the saved geometry back when shown.
    window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model), screenServices());
    window->showWindow();
    EXPECT_EQ(window->currentScreen(), WindowScreen::dashboard);
    const QSize needed = window->dashboard()->minimumSize();
    EXPECT_GE(window->dashboard()->width(), needed.width());
    EXPECT_GE(window->dashboard()->height(), needed.height());
    EXPECT_EQ(window->dashboard()->mapTo(window.get(), QPoint()).y(), toolbar().height());
    EXPECT_EQ(window->geometry().topLeft(), left.topLeft());
    // The width stays 600 unless the window's minimum width is larger, in which case the minimum
    // wins.
    EXPECT_EQ(window->width(), qMax(left.width(), window->minimumWidth()));
    // frameGeometry includes the window frame, so this checks that the decorated window lies
    // within the available area.
    EXPECT_TRUE(area.contains(window->frameGeometry()));
}

// Each case is named by the part of its screen's toolbar identifier before the first dot.
INSTANTIATE_TEST_SUITE_P(
    WindowController, RestoredWindowTest,
    ::testing::Values(WindowScreen::dashboard, WindowScreen::detailedHistory, WindowScreen::timesheet,
                      WindowScreen::advanced, WindowScreen::settings),
    [](const ::testing::TestParamInfo<WindowScreen>& info) {
        return WindowNavigation::toolbarIdentifier(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
    });

// showWindow must both show a hidden window and restore a minimized one.
TEST_F(WindowControllerTest, ShowWindowBringsItUpRestored)
{
    EXPECT_FALSE(window->isVisible());
    window->showWindow();
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    window->showWindow();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

// The dashboard, the detailed history and settings each get a view model, while timesheet,
// advanced and settings also keep the window's root view model.
TEST_F(WindowControllerTest, ScreensAreGivenTheirViewModels)
{
    EXPECT_NE(window->dashboard()->viewModel(), nullptr);
    EXPECT_NE(window->detailedHistory()->viewModel(), nullptr);
    EXPECT_NE(window->settings()->viewModel(), nullptr);
    EXPECT_EQ(window->timesheet()->rootViewModel(), window->viewModel());
    EXPECT_EQ(window->advanced()->rootViewModel(), window->viewModel());
    EXPECT_EQ(window->settings()->rootViewModel(), window->viewModel());
}

// The window is shown so that isVisible reflects which screen is on display after each click.
TEST_F(WindowControllerTest, ToolbarClicksSwitchScreens)
{
    window->show();
    toolbar().historyBtn()->click();
    EXPECT_EQ(window->currentScreen(), WindowScreen::detailedHistory);
    EXPECT_TRUE(window->detailedHistory()->isVisible());
    EXPECT_FALSE(window->dashboard()->isVisible());
    toolbar().settingsBtn()->click();
    EXPECT_EQ(window->currentScreen(), WindowScreen::settings);
}

// Tag 5 selects settings, the last screen. Next from there wraps to the dashboard, previous from
// the dashboard wraps back to settings, and tag 99 leaves both the screen and the checked toolbar
// button as they were.
TEST_F(WindowControllerTest, MenuTagsWrapAroundAndUnknownTagsAreIgnored)
{
    window->onMenuItems(5);
    window->onMenuItems(WindowNavigation::nextTag);
    EXPECT_EQ(window->currentScreen(), WindowScreen::dashboard);
    window->onMenuItems(WindowNavigation::previousTag);
    EXPECT_EQ(window->currentScreen(), WindowScreen::settings);
    EXPECT_TRUE(toolbar().settingsBtn()->isChecked());
    window->onMenuItems(99);
    EXPECT_EQ(window->currentScreen(), WindowScreen::settings);
}

// Each View menu action keeps its tag in a "tag" property and has text and a shortcut; the third
// action, tag 3, opens the timesheet.
TEST_F(WindowControllerTest, ViewMenuActionsCarryTheirTags)
{
    QList<int> tags;
    for (QAction* action : window->viewMenuActions()) {
        tags.append(action->property("tag").toInt());
        EXPECT_FALSE(action->text().isEmpty());
        EXPECT_FALSE(action->shortcut().isEmpty());
    }
    EXPECT_EQ(tags, (QList<int>{1, 2, 3, 4, 5, 22, 33}));
    window->viewMenuActions().at(2)->trigger();
    EXPECT_EQ(window->currentScreen(), WindowScreen::timesheet);
}

// Switching keeps the top edge and sizes the window to the new screen plus the 50-pixel toolbar;
// going back to a screen restores the exact frame it had.
TEST_F(WindowControllerTest, SwitchingKeepsTheTopEdgeAndEachScreensSize)
{
    window->show();
    const QRect dashboardFrame = window->geometry();
    window->onMenuItems(3);
    const QRect timesheetFrame = window->geometry();
    EXPECT_EQ(timesheetFrame.top(), dashboardFrame.top());
    EXPECT_EQ(timesheetFrame.size(), window->timesheet()->size() + QSize(0, 50));

    window->onMenuItems(5);
    const QRect settingsFrame = window->geometry();
    EXPECT_EQ(settingsFrame.top(), dashboardFrame.top());
    // A shorter screen raises the bottom edge by the difference.
    EXPECT_EQ(timesheetFrame.bottom() - settingsFrame.bottom(), timesheetFrame.height() - settingsFrame.height());
    EXPECT_LT(settingsFrame.height(), timesheetFrame.height());

    window->onMenuItems(3);
    EXPECT_EQ(window->geometry(), timesheetFrame);
}

// The window is first resized to 950 by 700 so that any refit to the dashboard's own size would
// show. Choosing the dashboard again through the toolbar, menu tag 1 and replaceMenu must neither
// move the frame nor refresh it.
TEST_F(WindowControllerTest, ChoosingTheShownScreenChangesNothing)
{
    window->show();
    window->resize(950, 700);
    processEvents();
    QSignalSpy refreshes(window->dashboard(), &DashboardController::refreshed);
    const QRect frame = window->geometry();
    toolbar().gotoToDashboard();
    window->onMenuItems(1);
    window->replaceMenu(window->dashboard());
    EXPECT_EQ(window->geometry(), frame);
    EXPECT_EQ(refreshes.count(), 0);
}

// On the advanced screen, updateWindowFrameForCurrentController leaves the frame unchanged, and
// the advanced view still fills everything below the toolbar.
TEST_F(WindowControllerTest, SectionTabChangeKeepsTheWindowSize)
{
    window->show();
    window->onMenuItems(4);
    const QRect frame = window->geometry();
    window->updateWindowFrameForCurrentController(120);
    EXPECT_EQ(window->geometry(), frame);
    EXPECT_TRUE(window->advanced()->isVisible());
    EXPECT_EQ(QRect(window->advanced()->mapTo(window.get(), QPoint()), window->advanced()->size()),
              QRect(0, 50, frame.width(), frame.height() - 50));
}

// An activation only schedules a refresh: three before the event loop runs give one refresh, and
// one more after processing gives a second.
TEST_F(WindowControllerTest, ActivationsArrivingTogetherRefreshOnce)
{
    QSignalSpy refreshes(window->dashboard(), &DashboardController::refreshed);
    window->onWindowDidBecomeKey();
    window->onWindowDidBecomeKey();
    window->onWindowDidBecomeKey();
    processEvents();
    EXPECT_EQ(refreshes.count(), 1);
    window->onWindowDidBecomeKey();
    processEvents();
    EXPECT_EQ(refreshes.count(), 2);
}

TEST_F(WindowControllerTest, ActivationRefreshesTheShownScreenOnly)
{
    window->show();
    processEvents();
    QSignalSpy dashboard(window->dashboard(), &DashboardController::refreshed);
    QSignalSpy history(window->detailedHistory(), &DetailedHistoryController::refreshed);
    // loadViewIfNeeded builds the timesheet so that its table model exists before the spy is
    // attached to it.
    window->timesheet()->loadViewIfNeeded();
    QSignalSpy timesheet(window->timesheet()->hoursTimesheet()->tableModel(), &QAbstractItemModel::modelReset);
    QSignalSpy advanced(window->advanced()->projectsController(), &ProjectsController::refreshed);
    // Tags 2, 3 and 4 show the history, the timesheet and advanced in turn, each followed by an
    // activation; the dashboard is never the shown screen at an activation, so its count stays 0.
    for (const int tag : {2, 3, 4}) {
        window->onMenuItems(tag);
        window->onWindowDidBecomeKey();
        processEvents();
    }
    EXPECT_EQ(dashboard.count(), 0);
    // The detailed history and the hours tab also bring themselves up to date when they appear.
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(timesheet.count(), 2);
    // The advanced screen refreshes only on activation, hence 1.
    EXPECT_EQ(advanced.count(), 1);
}

// Settings has nothing to refresh: neither an activation nor a direct refreshCurrentTab reaches
// the dashboard or the projects controller.
TEST_F(WindowControllerTest, ActivationOnSettingsRefreshesNothing)
{
    window->onMenuItems(5);
    QSignalSpy dashboard(window->dashboard(), &DashboardController::refreshed);
    QSignalSpy advanced(window->advanced()->projectsController(), &ProjectsController::refreshed);
    window->onWindowDidBecomeKey();
    processEvents();
    window->refreshCurrentTab();
    EXPECT_EQ(dashboard.count() + advanced.count(), 0);
}

// An activation from the window system, not a direct onWindowDidBecomeKey call, also gives exactly
// one dashboard refresh.
TEST_F(WindowControllerTest, RealWindowActivationRefreshesOnce)
{
    QSignalSpy refreshes(window->dashboard(), &DashboardController::refreshed);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    processEvents();
    EXPECT_EQ(refreshes.count(), 1);
}

// The posted timestamp becomes the range start as given, and the hour interval covers the whole
// day, from 0 to 86399 seconds.
TEST_F(WindowControllerTest, ShowTimesheetOpensTheTimesheetOnThatDay)
{
    const qint64 day = TestSupport::localTime(2024, 3, 4, 5, 0);
    postShowTimesheet({{Notifications::timestampKey, day}});
    EXPECT_EQ(window->currentScreen(), WindowScreen::timesheet);
    EXPECT_TRUE(toolbar().timesheetBtn()->isChecked());
    window->timesheet()->loadViewIfNeeded();
    const TimeRange range = window->timesheet()->timesheetSharedViewModel()->currentTimeRange();
    EXPECT_EQ(range.start, day);
    // The day ends at its last second: the next day's first second is the next day's.
    EXPECT_EQ(range.end, day + 86399);
    EXPECT_EQ(range.period, 10);
    EXPECT_EQ(range.hourIntervalStart, 0);
    EXPECT_EQ(range.hourIntervalEnd, 86399);
}

// The second timestamp is 86400 seconds, one day, after the first; with the timesheet already
// shown, only the range start moves and the frame stays.
TEST_F(WindowControllerTest, ShowTimesheetOnTheTimesheetOnlyChangesTheDay)
{
    window->show();
    postShowTimesheet({{Notifications::timestampKey, qint64(1'700'000'000)}});
    const QRect frame = window->geometry();
    postShowTimesheet({{Notifications::timestampKey, qint64(1'700'086'400)}});
    EXPECT_EQ(window->geometry(), frame);
    EXPECT_EQ(window->timesheet()->timesheetSharedViewModel()->currentTimeRange().start, 1'700'086'400);
}

// With no timestamp in userInfo the timesheet still opens, but on a period other than customDay.
TEST_F(WindowControllerTest, ShowTimesheetWithoutADayStillOpensTheTimesheet)
{
    postShowTimesheet({});
    EXPECT_EQ(window->currentScreen(), WindowScreen::timesheet);
    window->timesheet()->loadViewIfNeeded();
    EXPECT_NE(window->timesheet()->timesheetSharedViewModel()->currentTimeRange().period, DisplayPeriod::customDay);
}

// The accessibility watcher waits while the trust check answers false at construction. Because the
// lambda reads trusted on each call, setting it to true and refreshing ends the wait; the
// fixture's window, built while trusted, never waited.
TEST_F(WindowControllerTest, MissingPermissionIsCheckedAgainUntilGranted)
{
    trusted = false;
    WindowController untrusted(std::make_unique<WindowViewModel>(*model), screenServices());
    EXPECT_TRUE(untrusted.accessibilityWatcher()->isWaiting());
    trusted = true;
    untrusted.refreshAccessibilityStatus();
    EXPECT_FALSE(untrusted.accessibilityWatcher()->isWaiting());
    EXPECT_FALSE(window->accessibilityWatcher()->isWaiting());
}

// A time-jump notification without timestampKey writes one log line and creates no popover.
TEST_F(WindowControllerTest, TimeJumpWithoutTheLatestTimeIsLoggedAndShowsNothing)
{
    window->show();
    LogCapture log;
    center.post(Notifications::timeJumpNotification);
    EXPECT_EQ(window->timeJumpPopover(), nullptr);
    EXPECT_EQ(log.lines().size(), 1);
}

// Each test starts with one future history row stored, the window shown and events processed, then
// a time jump posted with lastRecordTime, so the warning is already up when the test body begins.
class TimeJumpFlowTest : public WindowControllerTest {
protected:
    void SetUp() override
    {
        WindowControllerTest::SetUp();
        storeHistoryFromTheFuture();
        window->show();
        processEvents();
        postTimeJump(lastRecordTime);
    }

    // Clicks remove, then processes events so that the confirmation alert and any removal happen
    // before the test checks.
    void pressRemove()
    {
        ASSERT_NE(window->timeJumpPopoverController(), nullptr);
        window->timeJumpPopoverController()->removeButton()->click();
        processEvents();
    }

    const qint64 lastRecordTime = TestSupport::localTime(2024, 5, 10, 11, 30);
};

// The warning is a child widget placed below the toolbar and inside the window's rect, not a
// top-level popup, so no popup widget is active.
TEST_F(TimeJumpFlowTest, WarningShowsUnderTheToolbarInsideTheWindowWithTheLatestTime)
{
    CustomPopover* warning = window->timeJumpPopover();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isShown());
    EXPECT_EQ(window->timeJumpPopoverController()->lastRecordTimeStamp(), lastRecordTime);
    EXPECT_GT(warning->geometry().top(), window->toolbarController()->geometry().bottom());
    // Part of the window: it takes nothing from the desktop.
    EXPECT_FALSE(warning->isWindow());
    EXPECT_EQ(warning->window(), window.get());
    EXPECT_TRUE(window->rect().contains(warning->geometry()));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// QTest::mouseClick sends a real mouse event to the toolbar button: the one click closes the
// warning and switches to the detailed history, with no alert and with the future row kept.
TEST_F(TimeJumpFlowTest, AClickElsewhereInTheWindowClosesTheWarningAndStillSwitchesTheScreen)
{
    CustomPopover* warning = window->timeJumpPopover();
    QTest::mouseClick(toolbar().historyBtn(), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(warning->isShown());
    EXPECT_EQ(window->currentViewController(), window->detailedHistory());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(futureHistoryRows(), 1);
}

// A second jump notification reuses the shown popover and replaces its timestamp with the newer
// one, 600 seconds later.
TEST_F(TimeJumpFlowTest, SecondNotificationUpdatesTheSameWarning)
{
    CustomPopover* first = window->timeJumpPopover();
    postTimeJump(lastRecordTime + 600);
    EXPECT_EQ(window->timeJumpPopover(), first);
    EXPECT_TRUE(first->isShown());
    EXPECT_EQ(window->timeJumpPopoverController()->lastRecordTimeStamp(), lastRecordTime + 600);
}

// No answer is queued here, the future row stays, and the test treats this as the declined path.
TEST_F(TimeJumpFlowTest, DecliningKeepsHistoryAndClosesTheWarning)
{
    pressRemove();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& confirmation = dialogs.shownAlerts().first();
    EXPECT_EQ(confirmation.message, Localizer::text(QStringLiteral("time-jump-popover.alert.message")));
    EXPECT_FALSE(confirmation.message.isEmpty());
    // Escape and Return both choose Cancel, the second button: removal needs a click.
    EXPECT_EQ(confirmation.escapeButton, 1);
    EXPECT_EQ(confirmation.returnButton, 1);
    EXPECT_EQ(futureHistoryRows(), 1);
    EXPECT_FALSE(window->timeJumpPopover()->isShown());
}

// Queuing firstButton answers the confirmation with its first button, which removes the row and
// shows no further alert.
TEST_F(TimeJumpFlowTest, ConfirmingRemovesTheFutureHistory)
{
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    pressRemove();
    EXPECT_EQ(futureHistoryRows(), 0);
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_FALSE(window->timeJumpPopover()->isShown());
}

// With the backup blocked, a confirmed removal leaves the row and shows a second, critical alert
// with a single button.
TEST_F(TimeJumpFlowTest, FailedBackupIsReportedAndNothingElseHappens)
{
    ASSERT_TRUE(blockSafetyBackup());
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    pressRemove();
    EXPECT_EQ(futureHistoryRows(), 1);
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    const Alert& failure = dialogs.shownAlerts().at(1);
    EXPECT_EQ(failure.style, AlertStyle::critical);
    EXPECT_EQ(failure.message, Localizer::text(QStringLiteral("time-jump-popover.backup-failed.message")));
    EXPECT_FALSE(failure.message.isEmpty());
    EXPECT_EQ(failure.buttonTitles.size(), 1);
}

// The close button dismisses the warning with no alert and no change to history.
TEST_F(TimeJumpFlowTest, CloseLeavesHistoryAlone)
{
    window->timeJumpPopoverController()->closeButton()->click();
    processEvents();
    EXPECT_FALSE(window->timeJumpPopover()->isShown());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(futureHistoryRows(), 1);
}

// The clock goes back an hour behind the history the window's Model stored; each tracking pass then
// writes at its credit.
class ClockGoneBackTest : public WindowControllerTest {
protected:
    // The observer counts each time-jump notification. After 90 tracking passes the newest stored
    // start must be later than startTime, and latest keeps it for the checks.
    void SetUp() override
    {
        WindowControllerTest::SetUp();
        center.observe(Notifications::timeJumpNotification, &observer, [this](const Notification&) { ++warnings; });
        trackEditor(90);
        latest = countRows(
            QStringLiteral("SELECT max(start_time) FROM %1;").arg(DatabaseHistoryTables::tableNameForTime(startTime)));
        ASSERT_GT(latest, startTime);
    }

    // Moves the fixture clock back by the given seconds, then runs six tracking passes so the jump
    // is seen, and processes events.
    void goBack(qint64 seconds)
    {
        clock.setNow(clock.now() - seconds);
        trackEditor(6);
        processEvents();
    }
    // A missing popover counts as not shown.
    bool warningShown() const { return window->timeJumpPopover() && window->timeJumpPopover()->isShown(); }

    // Context object for the observation registered in SetUp.
    QObject observer;
    int warnings = 0;
    qint64 latest = 0;
};

// An hour back raises the warning once, and further passes leave it as it is. After closing, 20
// passes of three stay quiet and send no new notification; going ten minutes further back counts
// as a new jump and shows the warning again.
TEST_F(ClockGoneBackTest, AClosedWarningStaysClosedUntilTheClockGoesBackAgain)
{
    window->show();
    processEvents();
    goBack(3600);
    ASSERT_TRUE(warningShown());
    EXPECT_EQ(window->timeJumpPopoverController()->lastRecordTimeStamp(), latest);
    // A minute of passes leaves the warning as it is.
    trackEditor(60);
    processEvents();
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(warnings, 1);

    window->timeJumpPopoverController()->closeButton()->click();
    processEvents();
    for (int pass = 0; pass < 20; ++pass) {
        trackEditor(3);
        processEvents();
        ASSERT_FALSE(warningShown()) << "pass " << pass;
    }
    EXPECT_EQ(warnings, 1);

    goBack(600);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(warnings, 2);
}

// The warning of a jump while the window was out of sight (never shown, or minimized) shows when the
// window comes up, unless the clock has caught up with the stored history by then.
struct HiddenWindowCase {
    const char* name;
    bool minimized;
    qint64 clockPutRightAt; // seconds after the latest stored start; 0: still behind
    bool shown;
};

// gtest prints a parameter through PrintTo, so failures show the case's name.
void PrintTo(const HiddenWindowCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ClockGoneBackWhileHiddenTest : public ClockGoneBackTest,
                                     public ::testing::WithParamInterface<HiddenWindowCase> {};

// The jump is seen while the window is hidden or minimized, so a notification arrives but no
// warning shows until showNormal.
TEST_P(ClockGoneBackWhileHiddenTest, ShowsWhenTheWindowComesUp)
{
    if (GetParam().minimized) {
        window->showMinimized();
        processEvents();
        // Qt still counts a minimized window as visible.
        ASSERT_TRUE(window->isVisible());
    }
    goBack(3600);
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(warningShown());
    // Setting the clock to 60 seconds after latest puts it ahead of the stored history before the
    // window comes up.
    if (GetParam().clockPutRightAt > 0)
        clock.setNow(latest + GetParam().clockPutRightAt);
    window->showNormal();
    // Waits 2000 ms for an expected warning and 200 ms otherwise, and the result must equal shown,
    // so a missing warning is checked over those 200 ms.
    ASSERT_TRUE(QTest::qWaitFor([this] { return warningShown(); }, GetParam().shown ? 2000 : 200) == GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(window->timeJumpPopoverController()->lastRecordTimeStamp(), latest);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, ClockGoneBackWhileHiddenTest,
                         ::testing::Values(HiddenWindowCase{"ClockStillBehind", false, 0, true},
                                           HiddenWindowCase{"ClockPutRight", false, 60, false},
                                           HiddenWindowCase{"MinimizedClockStillBehind", true, 0, true},
                                           HiddenWindowCase{"MinimizedClockPutRight", true, 60, false}),
                         TestNames::ByName());

// Out of sight (never shown, closed, or minimized: a tray program's usual state), the window cannot warn:
// the desktop's notification tells the user at once, once for each jump however many passes follow, with
// the present time and the latest stored start. A step back within the warning's threshold tells nothing,
// nor does a jump the window shows. The window, brought up, warns as before.
enum class WindowSight { neverShown, closed, minimized, shown };

// backSeconds is how far goBack sets the clock; told is whether exactly one desktop message is
// expected.
struct OutOfSightCase {
    const char* name;
    WindowSight sight;
    qint64 backSeconds;
    bool told;
};

void PrintTo(const OutOfSightCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ClockGoneBackOutOfSightTest : public ClockGoneBackTest, public ::testing::WithParamInterface<OutOfSightCase> {};

TEST_P(ClockGoneBackOutOfSightTest, TheDesktopTellsOncePerJump)
{
    const OutOfSightCase& row = GetParam();
    // The closed and minimized cases show the window first, so that close and showMinimized act on
    // a window that has appeared.
    if (row.sight != WindowSight::neverShown) {
        window->show();
        processEvents();
    }
    if (row.sight == WindowSight::closed)
        window->close();
    if (row.sight == WindowSight::minimized)
        window->showMinimized();
    processEvents();
    goBack(row.backSeconds);
    // Sixty more passes after the jump must not repeat the desktop message.
    trackEditor(60);
    processEvents();
    if (!row.told) {
        // The streamed text is evaluated only when the expectation fails, and then messages has an
        // element for front().
        EXPECT_TRUE(notifier->messages.empty()) << notifier->messages.front().text.toStdString();
        return;
    }
    ASSERT_EQ(notifier->messages.size(), 1u);
    const RecordingUserNotifier::Message& told = notifier->messages.front();
    EXPECT_EQ(told.title, Localizer::text(QStringLiteral("notifications.time-jump.title")));
    EXPECT_FALSE(told.title.isEmpty());
    // The present time at the jump (an hour back: 10:01) and the latest stored start (11:01), as a start.
    EXPECT_TRUE(told.text.contains(QStringLiteral("It is now 2026-03-10 10:01 AM"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("the latest stored record starts at 2026-03-10 11:01 AM")))
        << told.text.toStdString();
    EXPECT_EQ(told.sound, std::nullopt);

    // Set back again: another jump, told again.
    goBack(600);
    // The second jump also produced a second notification, which the observer counted.
    EXPECT_EQ(notifier->messages.size(), 2u);
    EXPECT_EQ(warnings, 2);

    // Bringing the window up shows the warning with the latest stored start and adds no desktop
    // message.
    window->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([this] { return warningShown(); }, 2000));
    EXPECT_EQ(window->timeJumpPopoverController()->lastRecordTimeStamp(), latest);
    EXPECT_EQ(notifier->messages.size(), 2u);
}

// ClosedTenMinutesBack goes back 600 seconds, within the threshold, and in ShownAnHourBack the
// window shows the jump itself, so neither case is told.
INSTANTIATE_TEST_SUITE_P(Window, ClockGoneBackOutOfSightTest,
                         ::testing::Values(OutOfSightCase{"NeverShownAnHourBack", WindowSight::neverShown, 3600, true},
                                           OutOfSightCase{"ClosedAnHourBack", WindowSight::closed, 3600, true},
                                           OutOfSightCase{"MinimizedAnHourBack", WindowSight::minimized, 3600, true},
                                           OutOfSightCase{"ClosedTenMinutesBack", WindowSight::closed, 600, false},
                                           OutOfSightCase{"ShownAnHourBack", WindowSight::shown, 3600, false}),
                         TestNames::ByName());

} // namespace
