// The days the timesheet shows, chosen one after the other with the calendar, hold every second of a
// week once: in the hourly totals, in the project manager's lists and in what a move of a whole day
// takes, also on the days the clocks change.
#include "DayBoundarySpans.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/TimeTools.h"
#include "shell/selectors/PeriodSelection.h"

namespace {

struct WeekCase {
    const char* name;
    qint64 dayStartShift;
    int month, day;
};

class TimesheetDaysTest : public TimesheetFixture, public ::testing::WithParamInterface<WeekCase> {
protected:
    qint64 unassignedSeconds() { return listSeconds(manager, -1); }

    ProjectManagerViewModel manager{*model};
};

TEST_P(TimesheetDaysTest, HoldEverySecondOfTheWeekOnce)
{
    const WeekCase& c = GetParam();
    clock.setNow(at(11, 2, 12));
    state().setDayStartTime(c.dayStartShift);
    const std::optional<ProjectRecord> apollo = build.project(QStringLiteral("Apollo"));
    ASSERT_TRUE(apollo);
    const DayBoundarySpans spans(QDate(2026, c.month, c.day), 7, c.dayStartShift);
    ASSERT_TRUE(spans.write(build, *editor));
    manager.setShared(&shared);

    for (int index = 0; index < spans.days().size(); ++index) {
        const QDate date(2026, c.month, c.day + index);
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        const TimeRange day = shared.loadDay(PeriodSelection::calendarPick(date, date, c.dayStartShift));
        ASSERT_EQ(day.start, spans.days().at(index).start);
        qint64 hourlySeconds = 0;
        for (const TotalsSnapshot& hour : shared.totalsSnapshotsForEachHour())
            hourlySeconds += hour.allDurationsSum();
        EXPECT_EQ(hourlySeconds, spans.secondsOfDay(index));

        manager.refilterData();
        EXPECT_EQ(unassignedSeconds(), spans.secondsOfDay(index));
        EXPECT_TRUE(manager.reassignRecords({editor->databaseId()}, apollo->databaseId()));
        EXPECT_TRUE(manager.sortedTotalsForProject(-1).isEmpty());
    }

    const TotalsSnapshot week = model->calcIndividualTotalsSnapshot(spans.whole(), 86400);
    qint64 apolloSeconds = 0;
    for (const ProductivityTotals& frame : week.productivityByTimeFrame())
        apolloSeconds += frame.sumForProjectId(apollo->databaseId());
    EXPECT_EQ(apolloSeconds, spans.totalSeconds());
    EXPECT_EQ(week.allDurationsSum(), spans.totalSeconds());
    // The days on either side keep their seconds unassigned.
    for (const qint64 outside : {spans.whole().start - 1, spans.whole().end + 1}) {
        shared.loadDay(TimesheetSharedViewModel::dayStartingAt(
            TimeTools::userDayStartTimeStamp(outside, c.dayStartShift), c.dayStartShift));
        manager.refilterData();
        EXPECT_GT(unassignedSeconds(), 0);
        EXPECT_EQ(manager.durationStringForTag(ProjectManagerViewModel::tagFromProjectId(apollo->databaseId())),
                  TimeTools::localizedDurationStringFor(0, 5));
    }
}

// Berlin: the clocks go forward on Sunday 29 March 2026 and back on Sunday 25 October.
INSTANTIATE_TEST_SUITE_P(Berlin, TimesheetDaysTest,
                         ::testing::Values(WeekCase{"SpringFromFive", 18000, 3, 23},
                                           WeekCase{"SpringFromMidnight", 0, 3, 23},
                                           WeekCase{"AutumnFromFive", 18000, 10, 19},
                                           WeekCase{"AutumnFromMidnight", 0, 10, 19}),
                         TestNames::ByName{});

} // namespace
