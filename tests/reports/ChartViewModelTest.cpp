#include "ReportsFixture.h"
#include "ScopedLocale.h"

#include "reports/ChartController.h"
#include "reports/ChartViewModel.h"
#include "reports/ReportTexts.h"

namespace {

class ChartViewModelTest : public ReportsFixture {
protected:
    const QList<ChartRecord>& bars(const TimeRange& range)
    {
        computeTotals(range);
        chart.updateTotals();
        return chart.plotData();
    }
    // Yesterday, a whole day shown by hours: index i is the hour from 05:00 + i.
    const TimeRange yesterday = dayFrom(todayStart() - day);
    qint64 yesterdayHour(int index) const { return yesterday.start + index * hour; }

    ChartViewModel chart{started};
};

// Which hours of a day stay on the chart.
struct WindowCase {
    const char* name;
    QList<int> hoursWithTime;
    int barCount;
    QString firstShown;
};

class ChartWindowTest : public ChartViewModelTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ChartWindowTest, KeepsTheHoursAroundTheTrackedTime)
{
    const WindowCase& c = GetParam();
    for (const int index : c.hoursWithTime)
        productive(yesterdayHour(index), 1800);
    const QList<ChartRecord>& shown = bars(yesterday);
    ASSERT_EQ(shown.size(), c.barCount);
    EXPECT_EQ(chart.xAxisLength(), c.barCount);
    EXPECT_EQ(shown.first().framePeriod, c.firstShown);
}

INSTANTIATE_TEST_SUITE_P(
    Hours, ChartWindowTest,
    // Hour i of the day is 05:00 + i.
    ::testing::Values(WindowCase{"NoTimeShowsTheMorning", {}, 12, QStringLiteral("11 AM")},
                      WindowCase{"TimeEarlyInTheDayShowsTwelveHoursFromIt", {3, 4}, 12, QStringLiteral("8 AM")},
                      WindowCase{
                          "TimeFromTheSecondToTheTwentiethHourShowsThemAll", {2, 20}, 19, QStringLiteral("7 AM")},
                      WindowCase{"TimeOnlyLateShowsTheLastTwelve", {13, 15}, 12, QStringLiteral("5 PM")},
                      WindowCase{"ElevenHoursApartStaysTwelve", {0, 11}, 12, QStringLiteral("5 AM")},
                      WindowCase{"TwelveHoursApartShowsThirteen", {0, 12}, 13, QStringLiteral("5 AM")}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(ChartViewModelTest, ADayWithoutTimeShowsEmptyBarsWithZeroAndADash)
{
    const QList<ChartRecord>& shown = bars(yesterday);
    ASSERT_EQ(shown.size(), 12);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown.at(i).prodY, 0);
        EXPECT_EQ(chart.productivityPercentForRecord(i), QStringLiteral("0%"));
        EXPECT_EQ(chart.productiveTimeForRecord(i), QStringLiteral("\u2013"));
    }
}

TEST_F(ChartViewModelTest, PartsAreStackedDistractingNeutralProductive)
{
    // One hour: 30 min productive, 15 neutral, 15 distracting, so the bar is full.
    productive(yesterdayHour(3), 1800);
    neutral(yesterdayHour(3) + 1800, 900);
    distracting(yesterdayHour(3) + 2700, 900);
    const ChartRecord bar = bars(yesterday).first();
    EXPECT_FLOAT_EQ(bar.distY, 25);
    EXPECT_FLOAT_EQ(bar.neutY, 50);
    EXPECT_FLOAT_EQ(bar.prodY, 100);
    EXPECT_EQ(bar.productivePercent, 50);
    EXPECT_EQ(chart.barTip(ChartPlot::neutral, 0), 50);
    EXPECT_EQ(chart.barTip(ChartPlot::productive, 99), 0);

    // A part left out counts as nothing in the tops and its own top is 0.
    chart.setShownParts(true, false, true);
    chart.updateTotals();
    const ChartRecord withoutNeutral = chart.plotData().first();
    EXPECT_FLOAT_EQ(withoutNeutral.distY, 25);
    EXPECT_EQ(withoutNeutral.neutY, 0);
    EXPECT_FLOAT_EQ(withoutNeutral.prodY, 75);
}

TEST_F(ChartViewModelTest, APartlyFilledHourIsAsHighAsItsShareOfTheHour)
{
    // 45 min of the hour: a bar of 75 of 100, not rescaled (hours are never rescaled).
    neutral(yesterdayHour(3), 2700);
    const ChartRecord bar = bars(yesterday).first();
    EXPECT_FLOAT_EQ(bar.prodY, 75);
    EXPECT_FLOAT_EQ(bar.neutY, 75);
    EXPECT_EQ(bar.productivePercent, 0);
}

TEST_F(ChartViewModelTest, TheBusiestDayOfAWeekReachesNinetyFive)
{
    const TimeRange week = period(DisplayPeriod::thisWeek);
    // Sunday 8 March holds 40 % of its 24 h, Monday 20 %.
    productive(week.start, qint64(0.4 * day));
    neutral(week.start + day, qint64(0.2 * day));
    const QList<ChartRecord>& shown = bars(week);
    ASSERT_EQ(shown.size(), 7);
    EXPECT_FLOAT_EQ(shown.at(0).prodY, 95);
    EXPECT_FLOAT_EQ(shown.at(1).prodY, 20 * 95.0f / 40);
    EXPECT_FLOAT_EQ(shown.at(1).neutY, 20 * 95.0f / 40);
    // The texts keep their own figures.
    EXPECT_EQ(shown.at(0).productivePercent, 100);
    EXPECT_EQ(shown.at(0).productiveTime, ReportTexts::durationText(qint64(0.4 * day), false));
}

TEST_F(ChartViewModelTest, AWeekWithoutTimeIsNotRescaled)
{
    const QList<ChartRecord>& shown = bars(period(DisplayPeriod::thisWeek));
    ASSERT_EQ(shown.size(), 7);
    for (const ChartRecord& bar : shown) {
        EXPECT_EQ(bar.prodY, 0);
        EXPECT_EQ(bar.neutY, 0);
        EXPECT_EQ(bar.distY, 0);
    }
}

TEST_F(ChartViewModelTest, ProductiveShareIsRoundedFromTheSecondsThemselves)
{
    // 29 of 200 seconds is 14.5 %: counted in single precision it would read 14.
    productive(yesterdayHour(3), 29);
    neutral(yesterdayHour(3) + 29, 171);
    EXPECT_EQ(bars(yesterday).first().productivePercent, 15);
    EXPECT_EQ(chart.productivityPercentForRecord(0), QStringLiteral("15%"));
}

// How the frames are named, by the number and length of the frames.
struct DateFormatCase {
    const char* name;
    const char* locale;
    qint64 periodCode;
    QString firstFrame;
};

class ChartDateFormatTest : public ChartViewModelTest, public ::testing::WithParamInterface<DateFormatCase> {};

TEST_P(ChartDateFormatTest, NamesTheFrames)
{
    const DateFormatCase& c = GetParam();
    const ScopedLocale locale(c.locale);
    const QList<ChartRecord>& shown = bars(period(c.periodCode));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().framePeriod, c.firstFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChartDateFormatTest,
    ::testing::Values(
        // Days with their weekday up to 7 frames, whatever the language.
        DateFormatCase{"WeekDaysWithTheirWeekday", "en_US", DisplayPeriod::thisWeek, QStringLiteral("Mar 8 (Sun)")},
        DateFormatCase{"WeekDaysInEnglishAlsoInGerman", "de_DE", DisplayPeriod::thisWeek,
                       QStringLiteral("Mar 9 (Mon)")},
        // A month of 28 to 31 frames: the day of the month alone.
        DateFormatCase{"MonthDaysByNumber", "en_US", DisplayPeriod::lastMonth, QStringLiteral("1")},
        // Hours of a day by the locale's clock; the morning window starts at 11:00.
        DateFormatCase{"HoursOnATwelveHourClock", "en_US", DisplayPeriod::today, QStringLiteral("11 AM")},
        DateFormatCase{"HoursOnATwentyFourHourClock", "de_DE", DisplayPeriod::today, QStringLiteral("11:00")}),
    [](const ::testing::TestParamInfo<DateFormatCase>& info) { return std::string(info.param.name); });

TEST_F(ChartViewModelTest, HoursAreNamedByTheWallClockOnTheNightTheClocksGoForward)
{
    // The user's day of Saturday 28 March 2026 holds the night when 02:00 becomes 03:00 in Berlin.
    const ScopedLocale locale("de_DE");
    clock.setNow(TestSupport::localTime(2026, 3, 30, 12));
    const qint64 dayStart = TestSupport::localTime(2026, 3, 28, 5);
    productive(TestSupport::localTime(2026, 3, 29, 1, 30), 600);
    productive(TestSupport::localTime(2026, 3, 29, 3, 30), 600);
    const QList<ChartRecord>& shown = bars(dayFrom(dayStart));
    // Time only after the 11th hour: the last 12 hours, the first of them at 17:00.
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.at(0).framePeriod, QStringLiteral("17:00"));
    EXPECT_EQ(shown.at(8).framePeriod, QStringLiteral("01:00"));
    EXPECT_EQ(shown.at(9).framePeriod, QStringLiteral("03:00"));
    EXPECT_EQ(shown.at(8).productiveTime, ReportTexts::durationText(600, false));
    EXPECT_EQ(shown.at(9).productiveTime, ReportTexts::durationText(600, false));
}

TEST_F(ChartViewModelTest, TheTwentyFiveHourDayIsShownByTheHourToItsLastHour)
{
    // The user's day of Saturday 24 October 2026 runs from 05:00 summer time to 05:00 winter time,
    // 25 hours; time late in it keeps the last 12 of them on the chart.
    const ScopedLocale locale("de_DE");
    clock.setNow(TestSupport::localTime(2026, 11, 2, 12));
    const TimeRange longDay{TestSupport::localTime(2026, 10, 24, 5), TestSupport::localTime(2026, 10, 25, 5) - 1,
                            DisplayPeriod::customDay, 0, 86399};
    productive(TestSupport::localTime(2026, 10, 24, 20), 600);
    productive(TestSupport::localTime(2026, 10, 25, 4, 30), 600);
    const QList<ChartRecord>& shown = bars(longDay);
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.first().framePeriod, QStringLiteral("18:00"));
    EXPECT_EQ(shown.last().framePeriod, QStringLiteral("04:00"));
    EXPECT_EQ(shown.last().productiveTime, ReportTexts::durationText(600, false));
}

TEST_F(ChartViewModelTest, AWeekAcrossTheClocksGoingBackHasSevenDayBars)
{
    // Monday 19 to Sunday 25 October 2026: Saturday's day is 25 hours long, and every bar is a day
    // from 05:00.
    const ScopedLocale locale(ScopedLocale::mondayFirst);
    clock.setNow(TestSupport::localTime(2026, 10, 25, 12));
    productive(TestSupport::localTime(2026, 10, 25, 4, 30), 600);
    productive(TestSupport::localTime(2026, 10, 25, 5, 30), 1200);
    const TimeRange week = period(DisplayPeriod::thisWeek);
    ASSERT_EQ(week.end - week.start, 7 * day + hour - 1);
    const QList<ChartRecord>& shown = bars(week);
    ASSERT_EQ(shown.size(), 7);
    EXPECT_EQ(shown.at(5).framePeriod, QStringLiteral("Oct 24 (Sat)"));
    EXPECT_EQ(shown.at(5).productiveTime, ReportTexts::durationText(600, false));
    EXPECT_EQ(shown.at(6).framePeriod, QStringLiteral("Oct 25 (Sun)"));
    EXPECT_EQ(shown.at(6).productiveTime, ReportTexts::durationText(1200, false));
}

TEST_F(ChartViewModelTest, BetweenEightAndEighteenDaysTheMonthIsNamed)
{
    const qint64 start = todayStart() - 9 * day;
    const QList<ChartRecord>& shown =
        bars(TimeRange{start, todayStart() + day - 1, DisplayPeriod::customRange, 0, 86399});
    ASSERT_EQ(shown.size(), 10);
    EXPECT_EQ(shown.first().framePeriod, QStringLiteral("Mar 1"));
}

// The time row: to the second below an hour, to the minute below a day, from a day on by the hour
// or in hours and minutes.
struct DurationCase {
    const char* name;
    qint64 seconds;
    bool hoursInsteadOfDays;
    int precision;
};

class ReportDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(ReportDurationTest, PicksThePrecisionByLength)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(ReportTexts::durationText(c.seconds, c.hoursInsteadOfDays),
              TimeTools::localizedDurationStringFor(c.seconds, c.precision));
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReportDurationTest,
                         ::testing::Values(DurationCase{"AlmostAnHourShowsSeconds", 3599, false, 4},
                                           DurationCase{"TwoHoursShowMinutes", 7200, false, 3},
                                           DurationCase{"AlmostADayShowsMinutes", 86399, true, 3},
                                           DurationCase{"ThirtyHoursShowHours", 108000, false, 2},
                                           DurationCase{"ThirtyHoursInHoursAndMinutes", 108000, true, 5}),
                         [](const ::testing::TestParamInfo<DurationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReportDurationText, ReadsLikeTheUserExpects)
{
    EXPECT_EQ(ReportTexts::durationText(3599, false), QStringLiteral("59m 59s"));
    EXPECT_EQ(ReportTexts::durationText(108000, true), QStringLiteral("30h"));
}

// Where the text rows go: slots of the chart's width less 8, each starting a pixel after its line.
TEST(ChartGeometry, SlotsAndRowsFollowTheBarCount)
{
    EXPECT_FLOAT_EQ(ChartGeometry::slotWidth(548, 12), 45);
    EXPECT_EQ(ChartGeometry::slotX(0, 548, 12), 5);
    EXPECT_EQ(ChartGeometry::slotX(3, 548, 12), 140);
    // 22.5 + 5, cut to whole pixels.
    EXPECT_EQ(ChartGeometry::slotX(1, 548, 24), 27);

    using Row = ChartGeometry::Row;
    const std::tuple<int, int, int, int, double, int> table[] = {
        // bars, percentage size, time size, date size, time row y, time line height
        {12, 10, 10, 10, 119, 0}, {16, 10, 10, 10, 119, 11}, {19, 9, 9, 9, 120, 10},
        {22, 9, 9, 8, 120, 10},   {25, 8, 8, 8, 122, 9},     {31, 8, 8, 8, 122, 9}};
    for (const auto& [bars, percentage, time, date, timeY, lineHeight] : table) {
        EXPECT_EQ(ChartGeometry::fontSize(Row::percentage, bars), percentage) << bars;
        EXPECT_EQ(ChartGeometry::fontSize(Row::time, bars), time) << bars;
        EXPECT_EQ(ChartGeometry::fontSize(Row::date, bars), date) << bars;
        EXPECT_EQ(ChartGeometry::rowY(Row::time, bars), timeY) << bars;
        EXPECT_EQ(ChartGeometry::timeRowLineHeight(bars), lineHeight) << bars;
    }
    EXPECT_EQ(ChartGeometry::rowY(Row::percentage, 12), 148);
    EXPECT_EQ(ChartGeometry::rowY(Row::date, 12), 3);
}

} // namespace
