// The report period that every screen shares, through the real main window with all its screens
// over a real Model: "Today" stays "Today" after every tab of every screen has shown it, so it moves
// on to the new day once the day start passes, on the dashboard and wherever it is shown next.
#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestSupport.h"

#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectHistoryOutlineModel.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsPanelController.h"
#include "projects/ProjectsViewModel.h"
#include "reports/DashboardController.h"
#include "reports/DetailedHistoryController.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/JournalController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimesheetController.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void processEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class SharedReportPeriodTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        ModelBuilder build(*model);
        const std::optional<ActivityRecord> editor =
            build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("plan.txt"));
        project = build.project(QStringLiteral("Client"));
        ASSERT_TRUE(editor && project);
        // Time today (10 March), with a project so that its history has a day to show, and the
        // next day's first minutes.
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9), 600, project->databaseId()));
        ASSERT_TRUE(build.historySpan(*editor, at(3, 11, 5, 0), 120));
        window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*model),
                                                    ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
        window->show();
        processEvents();
    }

    static qint64 at(int month, int day, int hour, int minute = 0, int second = 0)
    {
        return TestSupport::localTime(2026, month, day, hour, minute, second);
    }
    TimeRange stored() const { return model->state()->uiState().timeRange(); }

    // Ctrl+1 to Ctrl+5: the View menu's actions in the order of the screens.
    void showScreen(WindowScreen screen)
    {
        window->viewMenuActions().at(int(screen))->trigger();
        processEvents();
    }
    // A click on a segment of a row of tabs.
    static void click(StyledSegmentedControl& tabs, int segment)
    {
        tabs.setSelectedSegment(segment);
        emit tabs.segmentClicked(segment);
        processEvents();
    }
    static void choosePeriod(PeriodSelectorController& selector, qint64 period)
    {
        const int row = selector.periodPopup()->findData(period, StyledPopUpButton::TagRole);
        ASSERT_GE(row, 0);
        selector.periodPopup()->setCurrentIndex(row);
        emit selector.periodPopup()->activated(row);
        processEvents();
    }

    // The stored period is today's, named "Today", and so is what the period selector shows.
    ::testing::AssertionResult onToday(const QString& where, qint64 dayStart,
                                       const PeriodSelectorController* selector = nullptr) const
    {
        const TimeRange period = stored();
        if (period.period != DisplayPeriod::today || period.start != dayStart)
            return ::testing::AssertionFailure() << "after " << where.toStdString() << " the period stored is "
                                                 << period.period << " from " << period.start;
        if (!selector)
            return ::testing::AssertionSuccess();
        if (!selector->isVisible())
            return ::testing::AssertionFailure() << where.toStdString() << ": its period selector is not shown";
        if (selector->timeRange().period != DisplayPeriod::today || selector->timeRange().start != dayStart ||
            selector->periodPopup()->selectedTag() != DisplayPeriod::today)
            return ::testing::AssertionFailure()
                   << where.toStdString() << " shows the period " << selector->timeRange().period << " from "
                   << selector->timeRange().start;
        return ::testing::AssertionSuccess();
    }

    // Every screen, every tab of each and the selected project's two panels, in turn; each is
    // checked for today when it is shown.
    void visitEverything(qint64 dayStart)
    {
        showScreen(WindowScreen::timesheet);
        TimesheetController& timesheet = *window->timesheet();
        click(*timesheet.tabSelection(), TimesheetController::journalSegment);
        EXPECT_TRUE(onToday(QStringLiteral("the journal"), dayStart, timesheet.journal()->periodSelector()));
        showScreen(WindowScreen::dashboard);
        EXPECT_TRUE(onToday(QStringLiteral("the journal and the dashboard"), dayStart,
                            window->dashboard()->periodSelectorController()));

        showScreen(WindowScreen::detailedHistory);
        DetailedHistoryController& history = *window->detailedHistory();
        for (int mode = 0; mode < history.typeSelection()->segmentCount(); ++mode) {
            click(*history.typeSelection(), mode);
            EXPECT_TRUE(onToday(QStringLiteral("detailed history mode %1").arg(mode + 1), dayStart,
                                history.periodSelectorController()));
        }

        showScreen(WindowScreen::timesheet);
        const QList<std::pair<int, PeriodSelectorController*>> tabs = {
            {TimesheetController::hoursTimesheetSegment, timesheet.hoursTimesheet()->periodSelector()},
            {TimesheetController::timelineSegment, timesheet.timeline()->periodSelector()},
            {TimesheetController::projectManagerSegment, timesheet.projectManager()->periodSelector()},
            {TimesheetController::journalSegment, timesheet.journal()->periodSelector()}};
        for (const auto& [segment, selector] : tabs) {
            click(*timesheet.tabSelection(), segment);
            EXPECT_TRUE(onToday(QStringLiteral("timesheet tab %1").arg(segment + 1), dayStart, selector));
        }

        showScreen(WindowScreen::advanced);
        AdvancedController& advanced = *window->advanced();
        for (int segment = 0; segment < advanced.tabSelection()->segmentCount(); ++segment) {
            click(*advanced.tabSelection(), segment);
            EXPECT_TRUE(onToday(QStringLiteral("advanced tab %1").arg(segment + 1), dayStart));
        }
        click(*advanced.tabSelection(), AdvancedController::projectsSegment);
        showProjectPanels(*advanced.projectsController(), dayStart);

        showScreen(WindowScreen::settings);
        SettingsController& settings = *window->settings();
        for (int segment = 0; segment < settings.tabSelection()->segmentCount(); ++segment) {
            click(*settings.tabSelection(), segment);
            EXPECT_TRUE(onToday(QStringLiteral("settings tab %1").arg(segment + 1), dayStart));
        }

        // Last the journal again, where it all began, and today chosen in its own period pop-up.
        showScreen(WindowScreen::timesheet);
        click(*timesheet.tabSelection(), TimesheetController::journalSegment);
        choosePeriod(*timesheet.journal()->periodSelector(), DisplayPeriod::today);
        EXPECT_TRUE(
            onToday(QStringLiteral("today chosen in the journal"), dayStart, timesheet.journal()->periodSelector()));
    }

    // The project clicked in the list, then its history and its invoices.
    void showProjectPanels(ProjectsController& projects, qint64 dayStart)
    {
        QTableView& list = *projects.tableView();
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            const std::optional<ProjectRecord> shown = projects.viewModel()->recordForRow(row);
            if (!shown || shown->databaseId() != project->databaseId())
                continue;
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              list.visualRect(list.model()->index(row, 0)).center());
            processEvents();
        }
        ProjectsPanelController& panel = *projects.projectsPanel();
        ASSERT_TRUE(panel.isVisible()) << "no project selected";
        for (int segment = 0; segment < panel.tabSelection()->segmentCount(); ++segment) {
            click(*panel.tabSelection(), segment);
            EXPECT_TRUE(onToday(QStringLiteral("project panel tab %1").arg(segment + 1), dayStart));
        }
        click(*panel.tabSelection(), 0);
        // The history read its days (today's among them).
        EXPECT_GT(panel.projectHistoryController()->outlineModel()->rowCount(), 0);
        EXPECT_TRUE(onToday(QStringLiteral("the project's history"), dayStart));
    }

    FakeDialogs dialogs;
    std::optional<ProjectRecord> project;
    std::unique_ptr<WindowController> window;
};

TEST_F(SharedReportPeriodTest, TodayStaysTodayOnEveryScreenAndMovesOnAtTheDayStart)
{
    DashboardController& dashboard = *window->dashboard();
    choosePeriod(*dashboard.periodSelectorController(), DisplayPeriod::today);
    ASSERT_TRUE(onToday(QStringLiteral("choosing today"), at(3, 10, 5), dashboard.periodSelectorController()));

    visitEverything(at(3, 10, 5));

    // Past the day start, the dashboard shown again is on the new day, and its totals are the new
    // day's.
    clock.setNow(at(3, 11, 5, 0, 30));
    showScreen(WindowScreen::dashboard);
    EXPECT_TRUE(onToday(QStringLiteral("the day start"), at(3, 11, 5), dashboard.periodSelectorController()));
    ASSERT_TRUE(model->historyTotals());
    EXPECT_EQ(model->historyTotals()->timeRange().start, at(3, 11, 5));
    EXPECT_EQ(model->historyTotals()->allDurationsSum(), 120);

    visitEverything(at(3, 11, 5));

    // Left on the dashboard over the next day start: it moves on when it next refreshes.
    showScreen(WindowScreen::dashboard);
    clock.setNow(at(3, 12, 6));
    QSignalSpy refreshed(&dashboard, &DashboardController::refreshed);
    window->onWindowDidBecomeKey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() > 0; }));
    EXPECT_TRUE(onToday(QStringLiteral("the next day start"), at(3, 12, 5), dashboard.periodSelectorController()));
    EXPECT_EQ(model->historyTotals()->timeRange().start, at(3, 12, 5));
    EXPECT_EQ(model->historyTotals()->allDurationsSum(), 0);
}

} // namespace
