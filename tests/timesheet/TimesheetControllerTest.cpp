// The timesheet section: its shared day model, its four tabs made once with their view models, the
// refresh of the shown tab and the day another screen asks for.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "TimesheetFixture.h"

#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/JournalController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimesheetController.h"

#include <QApplication>

namespace {

class TimesheetControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        section.assignRootViewModel(&root);
    }

    void showSection()
    {
        section.show();
        QApplication::processEvents();
    }
    // A click on the section's tab.
    void chooseTab(int segment)
    {
        section.tabSelection()->setSelectedSegment(segment);
        emit section.tabSelection()->segmentClicked(segment);
        QApplication::processEvents();
    }

    FakeDialogs dialogs;
    CommonViewModel root{*model};
    TimesheetController section{ScreenServices{dialogs, {}, {}}};
};

TEST_F(TimesheetControllerTest, ATabIsMadeOnItsFirstChoiceWithItsViewModelAndTheSharedDay)
{
    EXPECT_EQ(section.timesheetSharedViewModel(), nullptr);
    EXPECT_EQ(section.hoursTimesheet(), nullptr);
    showSection();
    TimesheetSharedViewModel* sharedDay = section.timesheetSharedViewModel();
    ASSERT_NE(sharedDay, nullptr);
    EXPECT_EQ(section.findChildren<HrTimesheetController*>().size(), 1);
    EXPECT_TRUE(section.findChildren<JournalController*>().isEmpty());
    HrTimesheetController* hours = section.hoursTimesheet();
    EXPECT_EQ(section.currentController(), hours);
    EXPECT_EQ(hours->viewModel()->shared(), sharedDay);
    EXPECT_EQ(&hours->viewModel()->model(), model.get());

    const QStringList identifiers = {QStringLiteral("timeline-root-view"), QStringLiteral("project-manager-root-view"),
                                     QStringLiteral("journal-root-view")};
    for (int segment = 1; segment <= 3; ++segment) {
        chooseTab(segment);
        ASSERT_NE(section.currentController(), nullptr);
        EXPECT_EQ(section.currentController()->property("identifier").toString(), identifiers.at(segment - 1));
    }
    EXPECT_EQ(section.timeline()->viewModel()->shared(), sharedDay);
    EXPECT_EQ(section.projectManager()->viewModel()->shared(), sharedDay);
    EXPECT_EQ(section.journal()->viewModel()->shared(), sharedDay);

    // Choosing a tab again shows the same tab with the same view model.
    const HrTimesheetViewModel* hoursViewModel = hours->viewModel();
    chooseTab(TimesheetController::hoursTimesheetSegment);
    EXPECT_EQ(section.currentController(), hours);
    EXPECT_EQ(hours->viewModel(), hoursViewModel);
    EXPECT_EQ(section.findChildren<HrTimesheetController*>().size(), 1);
    EXPECT_EQ(section.findChildren<TimelineController*>().size(), 1);
}

TEST_F(TimesheetControllerTest, AnUnknownTabKeepsTheShownOne)
{
    showSection();
    QWidget* shown = section.currentController();
    LogCapture log;
    chooseTab(7);
    EXPECT_EQ(section.currentController(), shown);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't find next controller!")});
}

TEST_F(TimesheetControllerTest, ADayAskedForBeforeLoadingIsTheFirstDayShown)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 4, 9, 0), 60));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 4, 15, 0), 60));
    section.switchToTimestamp(at(3, 4, 5));
    showSection();
    const TimeRange day{at(3, 4, 5), at(3, 4, 5) + 86399, DisplayPeriod::customDay, 0, 86399};
    EXPECT_EQ(section.timesheetSharedViewModel()->currentTimeRange(), day);
    EXPECT_EQ(section.hoursTimesheet()->viewModel()->recordsCount(), 2);
    const QList<TotalsSnapshot>& hours = section.timesheetSharedViewModel()->totalsSnapshotsForEachHour();
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.first().timeRange().start, day.start);
    EXPECT_EQ(hours.last().timeRange().end, day.end);
}

TEST_F(TimesheetControllerTest, ADayAskedForAcrossTheClocksGoingBackHasAllItsTwentyFiveHours)
{
    // The project history asks for the user's day of 24 October 2026, which runs from 05:00 summer
    // time to 05:00 winter time; its last hour holds time.
    clock.setNow(at(11, 2, 12));
    ASSERT_TRUE(build.historySpan(*editor, at(10, 24, 9, 0), 60));
    ASSERT_TRUE(build.historySpan(*editor, at(10, 25, 4, 30), 60));
    section.switchToTimestamp(at(10, 24, 5));
    showSection();
    const TimeRange day{at(10, 24, 5), at(10, 25, 5) - 1, DisplayPeriod::customDay, 0, 86399};
    EXPECT_EQ(day.end + 1 - day.start, 25 * 3600);
    EXPECT_EQ(section.timesheetSharedViewModel()->currentTimeRange(), day);
    EXPECT_EQ(section.hoursTimesheet()->viewModel()->recordsCount(), 2);
    const QList<TotalsSnapshot>& hours = section.timesheetSharedViewModel()->totalsSnapshotsForEachHour();
    ASSERT_EQ(hours.size(), 25);
    EXPECT_EQ(hours.last().timeRange().end, day.end);
    EXPECT_EQ(hours.last().allDurationsSum(), 60);
}

TEST_F(TimesheetControllerTest, ADayAskedForLaterWaitsForTheNextRefresh)
{
    showSection();
    ASSERT_TRUE(build.historySpan(*editor, at(3, 4, 9, 0), 60));
    section.switchToTimestamp(at(3, 4, 5));
    EXPECT_EQ(state().uiState().timeRange().start, at(3, 4, 5));
    EXPECT_EQ(section.hoursTimesheet()->viewModel()->recordsCount(), 0);
    section.refresh();
    EXPECT_EQ(section.hoursTimesheet()->viewModel()->recordsCount(), 1);
}

TEST_F(TimesheetControllerTest, TimeZeroShowsToday)
{
    section.switchToTimestamp(at(3, 4, 5));
    section.switchToTimestamp(0);
    showSection();
    EXPECT_EQ(section.timesheetSharedViewModel()->currentTimeRange(),
              (TimeRange{todayStart(), todayStart() + 86399, DisplayPeriod::today, 0, 86399}));
}

TEST_F(TimesheetControllerTest, RefreshReachesOnlyTheShownTab)
{
    showSection();
    chooseTab(TimesheetController::timelineSegment);
    chooseTab(TimesheetController::journalSegment);
    const TimelineViewModel& timeline = *section.timeline()->viewModel();
    const int nine = timeline.rowForTimestamp(at(3, 10, 9));
    // Time tracked since the journal appeared shows after the section's refresh.
    EXPECT_TRUE(section.journal()->viewModel()->outlineRootItems().isEmpty());
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 60));
    section.refresh();
    EXPECT_EQ(section.journal()->viewModel()->outlineRootItems().size(), 1);
    // The hidden timeline still shows the hour as it was.
    EXPECT_EQ(timeline.viewModelForRow(nine)->hourTotalsSnapshot().allDurationsSum(), 0);
    EXPECT_EQ(section.findChildren<ProjectManagerController*>().size(), 0);

    // The hours tab stops its timer while another tab is shown and refreshes when it is back.
    EXPECT_FALSE(section.hoursTimesheet()->refreshTimer().isActive());
    chooseTab(TimesheetController::hoursTimesheetSegment);
    EXPECT_TRUE(section.hoursTimesheet()->refreshTimer().isActive());
}

TEST_F(TimesheetControllerTest, WithoutARootViewModelNothingIsMade)
{
    TimesheetController orphan(ScreenServices{dialogs, {}, {}});
    LogCapture log;
    orphan.loadViewIfNeeded();
    orphan.switchToTimestamp(at(3, 4, 5));
    orphan.refresh();
    EXPECT_EQ(orphan.timesheetSharedViewModel(), nullptr);
    EXPECT_EQ(orphan.currentController(), nullptr);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> TimesheetController without its root view model - no "
                                                       "tabs made"),
                                        QStringLiteral("~x~> Can't find next controller!"),
                                        QStringLiteral("~x~> Timesheet asked for a day without its root view model")}));
}

} // namespace
