// The shared day model of the timesheet section on a real Model: the displayed day, its hourly
// totals (24, or 23 or 25 on the days the clocks change), the project tables, the moves and
// deletions of history ranges and their confirmations.
#include "LogCapture.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/Alert.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseHistoryTables.h"
#include "shell/ColorConversion.h"
#include "shell/selectors/PeriodSelection.h"

namespace {

class TimesheetSharedTest : public TimesheetFixture {
protected:
    qint64 projectOfSpanAt(qint64 start)
    {
        return countRows(QStringLiteral("SELECT IFNULL(project_id, -1) FROM %1 WHERE start_time = %2;")
                             .arg(DatabaseHistoryTables::tableNameForTime(start))
                             .arg(start));
    }
    qint64 spansIn(qint64 from, qint64 to)
    {
        qint64 count = 0;
        for (const qint64 month : {from, to}) {
            count += countRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE start_time >= %2 AND start_time < %3;")
                                   .arg(DatabaseHistoryTables::tableNameForTime(month))
                                   .arg(from)
                                   .arg(to));
            if (DatabaseHistoryTables::tableNameForTime(from) == DatabaseHistoryTables::tableNameForTime(to))
                break;
        }
        return count;
    }
};

TEST_F(TimesheetSharedTest, ADayGivesTwentyFourHourlySnapshotsFromItsStart)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 5, 10), 600));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 4, 50), 300));
    const qint64 start = at(3, 9, 5);
    shared.changeTimeRange(dayFrom(start));
    shared.reloadData();
    const QList<TotalsSnapshot>& hours = shared.totalsSnapshotsForEachHour();
    ASSERT_EQ(hours.size(), 24);
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_EQ(hours.at(hour).timeRange().start, start + 3600 * hour);
        EXPECT_EQ(hours.at(hour).timeRange().end, start + 3600 * (hour + 1) - 1);
        EXPECT_EQ(hours.at(hour).productivityByTimeFrame().size(), 1);
    }
    EXPECT_EQ(hours.at(0).productiveDurationsSum(), 600);
    // The last hour ends at the day's last second.
    EXPECT_EQ(hours.at(23).distractiveDurationsSum(), 300);
    EXPECT_EQ(hours.at(23).history().size(), 5);
}

// In Berlin 02:00 becomes 03:00 on 29 March 2026 and 03:00 becomes 02:00 on 25 October. The user's
// day from 05:00 on the 28th holds the first night and is 23 hours long, the one from 05:00 on
// 24 October holds the second and is 25 hours long: each gets one row for each of its hours, the
// last ending at the second before the next day begins.
struct ClockChangeDayCase {
    const char* name;
    int month, dayOfMonth;
    qint64 rows;
    // A span of two minutes, and the row that holds it.
    int spanMonth, spanDay, spanHour, spanMinute;
    int row, rowHour;
};

class TimesheetClockChangeDays : public TimesheetSharedTest,
                                 public ::testing::WithParamInterface<ClockChangeDayCase> {};

TEST_P(TimesheetClockChangeDays, HaveARowForEachOfTheirHours)
{
    const ClockChangeDayCase& c = GetParam();
    clock.setNow(at(11, 2, 12));
    const qint64 start = at(c.month, c.dayOfMonth, 5);
    const qint64 nextStart = at(c.month, c.dayOfMonth + 1, 5);
    ASSERT_EQ(nextStart - start, c.rows * 3600);
    ASSERT_TRUE(build.historySpan(*editor, at(c.spanMonth, c.spanDay, c.spanHour, c.spanMinute), 120));
    shared.changeTimeRange(dayFrom(start));
    shared.reloadData();
    const QList<TotalsSnapshot>& hours = shared.totalsSnapshotsForEachHour();
    ASSERT_EQ(hours.size(), c.rows);
    for (qsizetype hour = 0; hour < hours.size(); ++hour)
        EXPECT_EQ(hours.at(hour).timeRange().start, start + 3600 * hour);
    EXPECT_EQ(hours.last().timeRange().end, nextStart - 1);
    EXPECT_EQ(hours.at(c.row).timeRange().start, at(c.spanMonth, c.spanDay, c.rowHour));
    EXPECT_EQ(hours.at(c.row).productiveDurationsSum(), 120);
}

INSTANTIATE_TEST_SUITE_P(Berlin, TimesheetClockChangeDays,
                         ::testing::Values(
                             // 03:30 summer time is the 21st hour after 05:00 winter time the day before.
                             ClockChangeDayCase{"SpringForward", 3, 28, 23, 3, 29, 3, 30, 21, 3},
                             // 04:30 winter time on the 25th is the day's 25th hour.
                             ClockChangeDayCase{"FallBack", 10, 24, 25, 10, 25, 4, 30, 24, 4}),
                         TestNames::ByName{});

TEST_F(TimesheetSharedTest, OnAClockChangeDayTheTimesheetShowsThePeriodSelectorsToday)
{
    // 04:30 on 25 October, after the clocks went back: the user's day is still Saturday's, which
    // began at 05:00 summer time and lasts 25 hours.
    clock.setNow(at(10, 25, 4, 30));
    ASSERT_TRUE(build.historySpan(*editor, at(10, 24, 5, 0), 60));
    ASSERT_TRUE(build.historySpan(*browser, at(10, 25, 4, 10), 300));
    const TimeRange selectorsToday = PeriodSelection::rangeForTag(DisplayPeriod::today, state().dayStartTime(), clock);
    EXPECT_EQ(selectorsToday, (TimeRange{at(10, 24, 5), at(10, 25, 4, 59, 59), DisplayPeriod::today, 0, 86399}));

    EXPECT_EQ(shared.todayRange(), selectorsToday);
    EXPECT_EQ(shared.loadDay(TimeRange{}), selectorsToday);
    EXPECT_EQ(shared.currentTimeRange(), selectorsToday);
    const QList<TotalsSnapshot>& hours = shared.totalsSnapshotsForEachHour();
    ASSERT_EQ(hours.size(), 25);
    EXPECT_EQ(hours.last().timeRange().end, at(10, 25, 5) - 1);
    qint64 timesheetSeconds = 0;
    for (const TotalsSnapshot& hour : hours)
        timesheetSeconds += hour.allDurationsSum();
    EXPECT_EQ(timesheetSeconds, 360);
    EXPECT_EQ(model->calcIndividualTotalsSnapshot(selectorsToday, 3600).allDurationsSum(), 360);
    model->refreshTodayDynamicTotals();
    ASSERT_TRUE(model->todayDynamicTotals());
    EXPECT_EQ(model->todayDynamicTotals()->allDurationsSum(), 360);
}

TEST_F(TimesheetSharedTest, TheDisplayedDayIsTheReportPeriodWhenItIsADayAtMost)
{
    // Nothing stored yet: the empty period, which no tab accepts.
    EXPECT_EQ(shared.currentTimeRange().start, 0);
    const TimeRange day = dayFrom(at(3, 2, 5));
    shared.changeTimeRange(day);
    EXPECT_EQ(state().uiState().timeRange(), day);
    EXPECT_EQ(shared.currentTimeRange(), day);

    // A week chosen on another screen shows today, and stays stored.
    const TimeRange week = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, 18000, clock);
    state().uiState().setTimeRange(week);
    EXPECT_EQ(shared.currentTimeRange(), (TimeRange{todayStart(), todayStart() + 86399, 1, 0, 86399}));
    EXPECT_EQ(state().uiState().timeRange(), week);
    EXPECT_EQ(shared.dayStartTime(), 18000);
}

struct DayCase {
    const char* name;
    TimeRange asked;
    bool kept;
};

class DayOrTodayTest : public TimesheetSharedTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayOrTodayTest, AValidWholeDayIsKeptAnythingElseShowsToday)
{
    const TimeRange today{todayStart(), todayStart() + 86399, DisplayPeriod::today, 0, 86399};
    const TimeRange shown = shared.loadDay(GetParam().asked);
    EXPECT_EQ(shown, GetParam().kept ? GetParam().asked : today);
    EXPECT_EQ(shared.currentTimeRange(), shown);
    EXPECT_EQ(shared.totalsSnapshotsForEachHour().size(), 24);
}

// 4 March 2026, 05:00 in Berlin, and yesterday's day start.
constexpr qint64 fourthOfMarch = 1772596800;
constexpr qint64 yesterday = 1773028800;

INSTANTIATE_TEST_SUITE_P(
    TimesheetShared, DayOrTodayTest,
    ::testing::Values(
        DayCase{"ACustomDay", TimeRange{fourthOfMarch, fourthOfMarch + 86400, 10, 0, 86399}, true},
        DayCase{"NoRangeAtAll", TimeRange{0, 0, 0, 0, 0}, false},
        // Today as it was set yesterday: its end has passed.
        DayCase{"YesterdaysToday", TimeRange{yesterday, yesterday + 86399, 1, 0, 86399}, false},
        DayCase{"ADayWithAnHoursLimit", TimeRange{fourthOfMarch, fourthOfMarch + 86400, 10, 3600, 86399}, false},
        DayCase{"ADayEndingBeforeMidnight", TimeRange{fourthOfMarch, fourthOfMarch + 86400, 10, 0, 72000}, false}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(TimesheetSharedTest, ArchivedProjectsAreNamedAndColouredButNotOffered)
{
    const auto active = build.project(QStringLiteral("Website"), QStringLiteral("#3366CC"));
    const auto archived = build.project(QStringLiteral("Archive"), QStringLiteral("#CC3333"), true);
    ASSERT_TRUE(active && archived);
    shared.reloadData();
    EXPECT_EQ(shared.activeProjects(), QList<ProjectRecord>{*active});
    EXPECT_EQ(shared.allProjects().size(), 2);
    EXPECT_EQ(shared.allProjects().value(archived->databaseId()), *archived);
    EXPECT_EQ(shared.projectColors().value(archived->databaseId()), QColor(QStringLiteral("#CC3333")));
    EXPECT_EQ(shared.projectNameForId(archived->databaseId()), QStringLiteral("Archive"));
    EXPECT_EQ(shared.projectNameForId(-1), QString());
    EXPECT_EQ(shared.projectNameForId(999), std::nullopt);
    EXPECT_EQ(shared.allProjectsSorted().size(), 2);

    const QList<ProjectPopupItem> menu = shared.createProjectPopupMenu();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(0).tag, -1);
    EXPECT_EQ(menu.at(0).title, QStringLiteral("No project"));
    EXPECT_EQ(menu.at(1).tag, active->databaseId());
    EXPECT_EQ(menu.at(1).firstCharacterColor, active->color());
}

TEST_F(TimesheetSharedTest, AllProjectsAreSortedByPositionOrByTitleAsTheProjectsListIs)
{
    const auto zebra = build.project(QStringLiteral("Zebra"));
    const auto apple = build.project(QStringLiteral("apple"), QStringLiteral("#112233"), true);
    const auto mango = build.project(QStringLiteral("Mango"));
    ASSERT_TRUE(zebra && apple && mango);
    shared.reloadData();
    const auto titles = [this] {
        QStringList made;
        for (const ProjectRecord& project : shared.allProjectsSorted())
            made << project.title();
        return made;
    };
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Zebra"), QStringLiteral("apple"), QStringLiteral("Mango")}));
    state().uiState().setProjectsListSortingMode(2);
    // A plain comparison: capitals first.
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Mango"), QStringLiteral("Zebra"), QStringLiteral("apple")}));
}

TEST_F(TimesheetSharedTest, AssigningAnswersWhatTheDatabaseDid)
{
    const auto client = build.project(QStringLiteral("Client"));
    ASSERT_TRUE(client);
    const qint64 first = at(3, 10, 9, 0);
    ASSERT_TRUE(build.historySpan(*editor, first, 120));
    ASSERT_TRUE(build.historySpan(*mail, first + 600, 60));

    EXPECT_FALSE(shared.assignHistoryRanges({}, client->databaseId()));
    // Given last first: they reach the Model in order of their first second.
    EXPECT_TRUE(shared.assignHistoryRanges({{first + 600, 60}, {first, 120}}, client->databaseId()));
    EXPECT_EQ(projectOfSpanAt(first), client->databaseId());
    EXPECT_EQ(projectOfSpanAt(first + 60), client->databaseId());
    EXPECT_EQ(projectOfSpanAt(first + 600), client->databaseId());

    // The database refuses: the answer says so and nothing changed.
    ASSERT_TRUE(refuse(QStringLiteral("UPDATE"), DatabaseHistoryTables::tableNameForTime(first)));
    LogCapture log;
    EXPECT_FALSE(shared.assignHistoryRanges({{first, 120}}, -1));
    EXPECT_EQ(projectOfSpanAt(first), client->databaseId());
    EXPECT_FALSE(log.lines().isEmpty());
    ASSERT_TRUE(allow(QStringLiteral("UPDATE"), DatabaseHistoryTables::tableNameForTime(first)));
    EXPECT_TRUE(shared.assignHistoryRanges({{first, 120}}, -1));
    EXPECT_EQ(projectOfSpanAt(first), -1);
}

TEST_F(TimesheetSharedTest, DeletingRangesOfADayAcrossTheMonthEnd)
{
    // The user's day of 31 March runs into April: its history lies in two monthly tables.
    const qint64 lateMarch = at(3, 31, 23, 0);
    const qint64 earlyApril = at(4, 1, 1, 0);
    ASSERT_TRUE(build.historySpan(*editor, lateMarch, 120));
    ASSERT_TRUE(build.historySpan(*editor, earlyApril, 120));
    ASSERT_TRUE(build.historySpan(*mail, earlyApril + 600, 60));

    EXPECT_FALSE(shared.deleteHistoryRanges({}));
    // Given April's range first, the day is still the one that starts in March.
    EXPECT_TRUE(shared.deleteHistoryRanges({{earlyApril, 120}, {lateMarch, 120}}));
    EXPECT_EQ(spansIn(lateMarch, lateMarch + 120), 0);
    EXPECT_EQ(spansIn(earlyApril, earlyApril + 120), 0);
    // Only what lies wholly inside a range goes.
    EXPECT_EQ(spansIn(earlyApril + 600, earlyApril + 660), 1);
}

TEST_F(TimesheetSharedTest, TheConfirmationsNameTheProjectOrTheCount)
{
    const auto client = build.project(QStringLiteral("Client"));
    const auto intern = build.project(QStringLiteral("Internal"));
    ASSERT_TRUE(client && intern);
    shared.reloadData();

    const Alert deletion = shared.createDeleteAlert();
    EXPECT_EQ(deletion.message, QStringLiteral("Delete the selected time?"));
    EXPECT_EQ(deletion.buttonTitles, (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    EXPECT_EQ(deletion.style, AlertStyle::critical);

    const Alert unassignOne = shared.createUnassignAlert({client->databaseId()});
    EXPECT_EQ(unassignOne.message, QStringLiteral("Remove the time from \"Client\"?"));
    EXPECT_EQ(unassignOne.buttonTitles.first(), QStringLiteral("Remove from Project"));
    const Alert unassignThree = shared.createUnassignAlert({client->databaseId(), intern->databaseId(), 77});
    EXPECT_EQ(unassignThree.message, QStringLiteral("Remove the time from 3 projects?"));

    const Alert reassignOne = shared.createReassignAlertForProject(intern->databaseId(), {client->databaseId()});
    EXPECT_EQ(reassignOne.message, QStringLiteral("Move the time to \"Internal\"?"));
    EXPECT_EQ(reassignOne.informativeText, QStringLiteral("The selection holds time of \"Client\". That time will "
                                                          "belong to the new project instead."));
    const Alert reassignTwo = shared.createReassignAlertForProject(intern->databaseId(), {client->databaseId(), 77});
    EXPECT_EQ(reassignTwo.message, QStringLiteral("Move the time to \"Internal\"?"));
    EXPECT_EQ(reassignTwo.informativeText, QStringLiteral("The selection holds time of 2 other projects. That time "
                                                          "will belong to the new project instead."));
    EXPECT_EQ(reassignTwo.buttonTitles, (QStringList{QStringLiteral("Move"), QStringLiteral("Cancel")}));
    // Both buttons' keys cancel: the action needs a click.
    EXPECT_EQ(reassignTwo.answerForKey(Qt::Key_Escape), reassignTwo.answerForKey(Qt::Key_Return));
}

} // namespace
