/*
 * Tests DashboardViewModel against a ReportsFixture whose fake clock and recorded productive and
 * neutral spans feed the shared model `started`. Each test records spans relative to todayStart()
 * and hands a range to the dashboard through show(), refresh() or showPeriod(). It then reads the
 * formatted texts back and compares them with localized strings built the same way. The
 * parameterised suites pin down previousRangeFor, the range the productivity change is compared
 * with, and the wording used for each kind of period. Later tests cover when refresh recomputes
 * totals rather than redrawing cached ones, the pause countdown, and the factories that give child
 * view models the same model.
 */
#include "ReportsFixture.h"

#include "core/Localizer.h"
#include "reports/ChartViewModel.h"
#include "reports/DashboardViewModel.h"
#include "reports/DonutViewModel.h"
#include "reports/ReportTexts.h"
#include "reports/ShareWindowViewModel.h"
#include "reports/TopFiveViewModel.h"

namespace {

// Looks keys up through Localizer, so expected strings follow the same translation as the view
// model's own texts.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// The period just before a range.
struct PreviousRangeCase {
    // Returned by the parameter-name lambda as the gtest case name, so it has to stay a valid test
    // identifier.
    const char* name;
    // Given in the order start, end (both inclusive seconds), period kind, then the two
    // second-of-day bounds of the shown hours.
    TimeRange current;
    // std::nullopt where the range has no previous period.
    std::optional<TimeRange> previous;
};

class PreviousRangeTest : public ::testing::TestWithParam<PreviousRangeCase> {};

TEST_P(PreviousRangeTest, IsTheSameSpanJustBefore)
{
    const PreviousRangeCase& c = GetParam();
    // previousRangeFor is static, so these cases run without the fixture or any recorded data.
    EXPECT_EQ(DashboardViewModel::previousRangeFor(c.current), c.previous);
}

// Today began at 05:00 on 10 March 2026 in Berlin.
constexpr qint64 dayStart = 1773115200;
// Both constants are checked against TestSupport::localTime by the PreviousRangeConstants test, so
// a wrong literal fails there and not only in the cases below.
constexpr qint64 yearStart = 1767240000;

// The previous range has the same length and ends one second before the current start: for today
// the span is 86399 s, giving dayStart - 86399 to dayStart - 1. Period 11 becomes 10 once its span
// reaches 86400 s (86400 and 86401 do, 86399 does not). An hours end at or before its start, or
// equal to 86400, becomes 86399. Period 9 has no previous range.
INSTANTIATE_TEST_SUITE_P(
    Periods, PreviousRangeTest,
    ::testing::Values(
        // The whole previous day but its first second.
        PreviousRangeCase{"TodayGivesTheDayBefore",
                          {dayStart, dayStart + 86399, 1, 0, 86399},
                          TimeRange{dayStart - 86399, dayStart - 1, 1, 0, 86399}},
        PreviousRangeCase{"ThisYearGoesBack365Days",
                          {yearStart, yearStart + 365 * 86400 - 1, 6, 0, 86399},
                          TimeRange{yearStart - 31536000, yearStart - 1, 6, 0, 86399}},
        PreviousRangeCase{"ARangeOfADayMakesAPreviousDay",
                          {dayStart, dayStart + 86400, 11, 0, 86399},
                          TimeRange{dayStart - 86400, dayStart - 1, 10, 0, 86399}},
        PreviousRangeCase{"ARangeOfADayAndASecondMakesAPreviousDay",
                          {dayStart, dayStart + 86401, 11, 0, 86399},
                          TimeRange{dayStart - 86401, dayStart - 1, 10, 0, 86399}},
        PreviousRangeCase{"ARangeJustUnderADayStaysARange",
                          {dayStart, dayStart + 86399, 11, 0, 86399},
                          TimeRange{dayStart - 86399, dayStart - 1, 11, 0, 86399}},
        PreviousRangeCase{"HoursOfTheDayAreKept",
                          {dayStart, dayStart + 86399, 10, 3600, 7200},
                          TimeRange{dayStart - 86399, dayStart - 1, 10, 3600, 7200}},
        PreviousRangeCase{"AnHoursEndNotAfterTheStartBecomesTheDaysEnd",
                          {dayStart, dayStart + 86399, 10, 3600, 3600},
                          TimeRange{dayStart - 86399, dayStart - 1, 10, 3600, 86399}},
        PreviousRangeCase{"AnHoursEndOfAWholeDayBecomesTheLastSecond",
                          {dayStart, dayStart + 86399, 10, 0, 86400},
                          TimeRange{dayStart - 86399, dayStart - 1, 10, 0, 86399}},
        PreviousRangeCase{"TheLast365DaysHaveNone", {yearStart, dayStart - 1, 9, 0, 86399}, std::nullopt}),
    [](const ::testing::TestParamInfo<PreviousRangeCase>& info) { return std::string(info.param.name); });

// Ties the literal constants to the fixture's local time at hour 5, so the cases above match what
// period() builds in the other tests.
TEST(PreviousRangeConstants, AreTheDaysOfTheFixture)
{
    EXPECT_EQ(dayStart, TestSupport::localTime(2026, 3, 10, 5));
    EXPECT_EQ(yearStart, TestSupport::localTime(2026, 1, 1, 5));
}

// show() computes totals for a range directly through updateTotalsData, whereas the refresh tests
// call refresh() and check which path it took.
class DashboardViewModelTest : public ReportsFixture {
protected:
    void show(const TimeRange& range) { dashboard.updateTotalsData(range); }
    // Yesterday (the previous period of today, from its second second on) with that much
    // productive and neutral time.
    void yesterdayHolds(qint64 productiveSeconds, qint64 neutralSeconds)
    {
        // Offsets of one and three hours past todayStart() - day keep both spans inside today's
        // previous range, which starts at todayStart() - 86399; a span at the very first second of
        // that day would fall outside it.
        if (productiveSeconds > 0)
            productive(todayStart() - day + hour, productiveSeconds);
        if (neutralSeconds > 0)
            neutral(todayStart() - day + 3 * hour, neutralSeconds);
    }

    // Built over the fixture's model, so totals computed here show up in
    // started.currentTotalsRange() and started.lastTotalsUpdate().
    DashboardViewModel dashboard{started};
};

TEST_F(DashboardViewModelTest, ThePercentageAndItsTooltipComeFromTheTotals)
{
    // 3 h productive and 1 h neutral: 3/4 gives 75 %, and the tooltip quotes the 4 h total.
    productive(todayStart(), 3 * hour);
    neutral(todayStart() + 3 * hour, hour);
    show(period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("75%"));
    EXPECT_EQ(dashboard.productivityPercentTooltip(), QStringLiteral("75%") +
                                                          text("dashboard.percents.from-total-time") +
                                                          TimeTools::localizedDurationStringFor(4 * hour, 3));
    // With hours preferred over days, the total is formatted with the second argument 5 instead of
    // 3; reloadData rebuilds the texts from the new setting.
    state().setShowHoursInsteadOfDays(true);
    dashboard.reloadData();
    EXPECT_TRUE(dashboard.productivityPercentTooltip().endsWith(TimeTools::localizedDurationStringFor(4 * hour, 5)));
}

TEST_F(DashboardViewModelTest, APreviousPeriodOfSixtySecondsIsNotCompared)
{
    // 60 s in the previous period is too little for a comparison; the next test shows that 61 s is
    // enough.
    yesterdayHolds(60, 0);
    productive(todayStart(), hour);
    show(period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.productivityDeltaText(), text("dashboard.progress-delta.not-found"));
    EXPECT_FALSE(dashboard.productivityDeltaTooltip());
}

TEST_F(DashboardViewModelTest, SixtyOneSecondsAreCompared)
{
    // Yesterday 61 s, all productive: 100 %; today 50 %.
    yesterdayHolds(61, 0);
    productive(todayStart(), hour);
    neutral(todayStart() + hour, hour);
    show(period(DisplayPeriod::today));
    // Today 3600 of 7200 s is 50 % against yesterday's 100 %, so 50 points less; productive time
    // still rose by 3600 - 61 s, hence time.more in the tooltip.
    EXPECT_EQ(dashboard.productivityDeltaText(), text("dashboard.progress-delta.today.less").arg(50));
    EXPECT_EQ(dashboard.productivityDeltaTooltip(),
              text("dashboard.progress-delta.time.more").arg(TimeTools::localizedDurationStringFor(hour - 61, 3)));
}

TEST_F(DashboardViewModelTest, NoChangeHasNoTooltip)
{
    // Both days are at 50 % (1 h of 2 h, then 2 h of 4 h), which reads as no change even though
    // productive time doubled.
    yesterdayHolds(hour, hour);
    productive(todayStart(), 2 * hour);
    neutral(todayStart() + 2 * hour, 2 * hour);
    show(period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.productivityDeltaText(), text("dashboard.progress-delta.no-change"));
    EXPECT_FALSE(dashboard.productivityDeltaTooltip());
}

TEST_F(DashboardViewModelTest, ALowerShareWithTheSameProductiveTimeReadsLess)
{
    // Yesterday 50 %, today 47 % with the same productive hour: d = -3, no productive time gained.
    yesterdayHolds(hour, hour);
    productive(todayStart(), hour);
    neutral(todayStart() + hour, 4000);
    show(period(DisplayPeriod::today));
    // 3600 / 7600 is about 47.4 %, shown as 47; the tooltip's en dash stands for the unchanged
    // productive hour.
    EXPECT_EQ(dashboard.productivityDeltaText(), text("dashboard.progress-delta.today.less").arg(3));
    EXPECT_EQ(dashboard.productivityDeltaTooltip(),
              text("dashboard.progress-delta.time.less").arg(QStringLiteral("\u2013")));
}

// The change names the period it compares with.
struct DeltaKeyCase {
    const char* name;
    // A DisplayPeriod value; customDay and customRange get hand-built ranges in the test body
    // instead of period().
    qint64 period;
    const char* key;
};

class DeltaKeyTest : public DashboardViewModelTest, public ::testing::WithParamInterface<DeltaKeyCase> {};

TEST_P(DeltaKeyTest, NamesThePeriodComparedWith)
{
    const DeltaKeyCase& c = GetParam();
    // A custom day is yesterday and a custom range is the three days before today, so each has a
    // previous range to compare with.
    TimeRange range = c.period == DisplayPeriod::customDay ? dayFrom(todayStart() - day)
                      : c.period == DisplayPeriod::customRange
                          ? TimeRange{todayStart() - 3 * day, todayStart() - 1, DisplayPeriod::customRange, 0, 86399}
                          : period(c.period);
    const std::optional<TimeRange> previous = DashboardViewModel::previousRangeFor(range);
    // Every case needs a previous range; a period without one fails here instead of reading the
    // dash.
    ASSERT_TRUE(previous);
    // The previous period all productive, the shown one all neutral: 100 points less.
    productive(previous->end - 600, 300);
    neutral(range.start, 300);
    show(range);
    EXPECT_EQ(dashboard.productivityDeltaText(), text(c.key).arg(100));
}

// This week and the last 7 days share the week wording; each other kind of period has its own key.
INSTANTIATE_TEST_SUITE_P(
    Periods, DeltaKeyTest,
    ::testing::Values(DeltaKeyCase{"Today", DisplayPeriod::today, "dashboard.progress-delta.today.less"},
                      DeltaKeyCase{"ThisWeek", DisplayPeriod::thisWeek, "dashboard.progress-delta.week.less"},
                      DeltaKeyCase{"Last7Days", DisplayPeriod::last7Days, "dashboard.progress-delta.week.less"},
                      DeltaKeyCase{"LastMonth", DisplayPeriod::lastMonth, "dashboard.progress-delta.month.less"},
                      DeltaKeyCase{"ThisYear", DisplayPeriod::thisYear, "dashboard.progress-delta.year.less"},
                      DeltaKeyCase{"CustomDay", DisplayPeriod::customDay, "dashboard.progress-delta.custom-day.less"},
                      DeltaKeyCase{"CustomRange", DisplayPeriod::customRange,
                                   "dashboard.progress-delta.custom-range.less"}),
    [](const ::testing::TestParamInfo<DeltaKeyCase>& info) { return std::string(info.param.name); });

TEST_F(DashboardViewModelTest, TheLast365DaysShowADashAndComputeNoPreviousTotals)
{
    // The last 365 days have no previous range, so no previous totals are read and the change
    // reads as an en dash with no tooltip.
    productive(todayStart(), hour);
    show(period(DisplayPeriod::last365Days));
    EXPECT_EQ(dashboard.productivityDeltaText(), QStringLiteral("\u2013"));
    EXPECT_FALSE(dashboard.productivityDeltaTooltip());
    EXPECT_FALSE(dashboard.previousTotals());
}

TEST_F(DashboardViewModelTest, ThePreviousTotalsAreKeptWhileThePreviousPeriodStays)
{
    yesterdayHolds(hour, 0);
    productive(todayStart(), hour);
    show(period(DisplayPeriod::today));
    // After showing today, the previous totals cover exactly previousRangeFor(today) and hold
    // yesterday's productive hour.
    ASSERT_TRUE(dashboard.previousTotals());
    EXPECT_EQ(dashboard.previousTotals()->timeRange(),
              *DashboardViewModel::previousRangeFor(period(DisplayPeriod::today)));
    EXPECT_EQ(dashboard.previousTotals()->productiveDurationsSum(), hour);

    // Time added to yesterday afterwards is not read again for the same previous period...
    neutral(todayStart() - day + 5 * hour, hour);
    dashboard.reloadData();
    EXPECT_EQ(dashboard.previousTotals()->neutralDurationsSum(), 0);
    // ...but another period reads its own.
    show(dayFrom(todayStart() - day));
    // The previous range of yesterday ends at todayStart() - day - 1, which shows the totals were
    // read for the new range.
    EXPECT_EQ(dashboard.previousTotals()->timeRange().end, todayStart() - day - 1);
}

TEST_F(DashboardViewModelTest, TheDailyAverageCountsDaysWithMoreThanTenMinutes)
{
    // This week (from Sunday 8 March) on its third day: 2 h, 5 min and 3 h of productive time.
    const TimeRange week = period(DisplayPeriod::thisWeek);
    ASSERT_EQ(week.start, todayStart() - 2 * day);
    productive(week.start, 2 * hour);
    productive(week.start + day, 300);
    productive(week.start + 2 * day, 3 * hour);
    show(week);
    // 5 h 5 min over the two days that count.
    EXPECT_EQ(dashboard.dailyAverage(),
              text("dashboard.daily-average").arg(TimeTools::localizedDurationStringFor((5 * hour + 300) / 2, 5)));
}

TEST_F(DashboardViewModelTest, TheDailyAverageIsEmptyForTodayAndThisYear)
{
    // Today and this year show no daily average; this week does, with the same recorded two hours.
    productive(todayStart(), 2 * hour);
    show(period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.dailyAverage(), QString());
    show(period(DisplayPeriod::thisYear));
    EXPECT_EQ(dashboard.dailyAverage(), QString());
    show(period(DisplayPeriod::thisWeek));
    EXPECT_FALSE(dashboard.dailyAverage().isEmpty());
}

TEST_F(DashboardViewModelTest, PauseMinutesAreRoundedUp)
{
    // No pause gives 0 minutes.
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 0);
    // A one-minute pause: with 30 s and then 1 s left, both round up to 1 minute; 149 s after the
    // start the end has passed.
    state().enterPrivateModeFor(1);
    clock.advance(30);
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 1);
    clock.advance(29);
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 1);
    // A pause whose end has just passed has no minutes left, not a negative count.
    clock.advance(90);
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 0);
}

TEST_F(DashboardViewModelTest, APauseUntilTheDayEndsAtElevenPmLastsSixHours)
{
    // At 23:00, argument 9 pauses until 05:00 the next day: 6 h, or 360 minutes.
    clock.setNow(TestSupport::localTime(2026, 3, 10, 23));
    dashboard.switchPrivateMode(9);
    ASSERT_TRUE(state().isInPrivateMode());
    EXPECT_EQ(state().privateModeEndTime(), TestSupport::localTime(2026, 3, 11, 5));
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 360);
    // Pressed again, the button ends the pause.
    dashboard.switchPrivateMode(3);
    EXPECT_FALSE(state().isInPrivateMode());
    // Pressed again while no pause runs, argument 3 starts a 30-minute pause.
    dashboard.switchPrivateMode(3);
    EXPECT_EQ(dashboard.minutesUntilPauseEnds(), 30);
}

TEST_F(DashboardViewModelTest, TheFirstRefreshFindsNoRangeAndShowsToday)
{
    // Before any refresh the range is all zeros; the first refresh treats that as no range,
    // computes today and records the range and the time on the shared model.
    EXPECT_EQ(dashboard.currentTimeRange(), (TimeRange{0, 0, 0, 0, 0}));
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::recomputed);
    EXPECT_EQ(dashboard.currentTimeRange(), period(DisplayPeriod::today));
    EXPECT_EQ(started.currentTotalsRange(), period(DisplayPeriod::today));
    EXPECT_EQ(started.lastTotalsUpdate(), clock.now());
}

TEST_F(DashboardViewModelTest, ADayIsComputedOnEveryRefresh)
{
    // Today is recomputed even one minute later, so the hour recorded after show() appears at once
    // as 100 %.
    show(period(DisplayPeriod::today));
    productive(todayStart(), hour);
    clock.advance(60);
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::recomputed);
    EXPECT_EQ(started.lastTotalsUpdate(), clock.now());
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("100%"));
}

TEST_F(DashboardViewModelTest, ALongerPeriodIsOnlyRedrawnUntilItsTotalsAreADayOld)
{
    // For this week, cached totals are only redrawn while they are less than a day old: at day - 1
    // s the new hour stays unseen (0 %), and at exactly one day the totals are recomputed.
    show(period(DisplayPeriod::thisWeek));
    const qint64 computedAt = started.lastTotalsUpdate();
    productive(todayStart(), hour);
    clock.advance(day - 1);
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::redrawn);
    EXPECT_EQ(started.lastTotalsUpdate(), computedAt);
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("0%"));
    clock.advance(1);
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::recomputed);
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("100%"));
}

TEST_F(DashboardViewModelTest, TotalsOfAnotherRangeAreComputedAgain)
{
    show(period(DisplayPeriod::thisWeek));
    // Three days back lies inside this month but before this week's start two days back, so the
    // month's 100 % proves the totals were recomputed.
    productive(todayStart() - 3 * day, hour);
    // Another screen made this month the shared period without computing its totals: the week's
    // totals must not be shown as the month's.
    state().uiState().setTimeRange(period(DisplayPeriod::thisMonth));
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::recomputed);
    EXPECT_EQ(started.currentTotalsRange(), period(DisplayPeriod::thisMonth));
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("100%"));
}

TEST_F(DashboardViewModelTest, ATodayWhoseDayHasEndedBecomesTheNewToday)
{
    // A today whose day is over is replaced by the current today, while a customDay for the same
    // day is kept.
    const TimeRange yesterdayAsToday = TimeRange{todayStart() - day, todayStart() - 1, DisplayPeriod::today, 0, 86399};
    dashboard.showPeriod(yesterdayAsToday);
    EXPECT_EQ(dashboard.currentTimeRange(), period(DisplayPeriod::today));
    // A chosen day of the past stays.
    dashboard.showPeriod(dayFrom(todayStart() - day));
    EXPECT_EQ(dashboard.currentTimeRange(), dayFrom(todayStart() - day));
}

TEST_F(DashboardViewModelTest, APeriodChosenInTheShareWindowIsTheDashboards)
{
    // The share window is made before the dashboard shows today. Picking this month there moves
    // the dashboard's range as well, and the month's totals are already computed, so the next
    // refresh only redraws.
    const std::unique_ptr<ShareWindowViewModel> share = dashboard.createShareWindowViewModel();
    show(period(DisplayPeriod::today));
    productive(todayStart() - 3 * day, hour);
    share->showPeriod(period(DisplayPeriod::thisMonth));
    EXPECT_EQ(dashboard.currentTimeRange(), period(DisplayPeriod::thisMonth));
    // At its next refresh the dashboard shows this month from the totals already computed.
    EXPECT_EQ(dashboard.refresh(), ReportPeriodViewModel::Refresh::redrawn);
    EXPECT_EQ(dashboard.productivityPercent(), QStringLiteral("100%"));
    EXPECT_EQ(share->currentTimeRange(), period(DisplayPeriod::thisMonth));
}

TEST_F(DashboardViewModelTest, FactoriesWorkOnTheSameModel)
{
    // Each factory gives out the dashboard's model itself (compared by address), and the top-five
    // view model keeps the productivity it was given.
    EXPECT_EQ(&dashboard.createTopFiveViewModel(-1)->model(), &started);
    EXPECT_EQ(dashboard.createTopFiveViewModel(-1)->productivity(), -1);
    EXPECT_EQ(&dashboard.createDonutViewModel()->model(), &started);
    EXPECT_EQ(&dashboard.createChartViewModel()->model(), &started);
    EXPECT_EQ(&dashboard.createShareWindowViewModel()->model(), &started);
}

} // namespace
