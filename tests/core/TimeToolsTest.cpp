#include "FakeClock.h"
#include "ScopedLocale.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/Clock.h"
#include "core/TimeTools.h"

#include <QVariant>

#include <gtest/gtest.h>

using TestSupport::localTime;

namespace {

constexpr qint64 shift = 18000;
constexpr qint64 day = 86400;

// A clock standing at a local wall-clock time of the current zone.
FakeClock clockAt(int year, int month, int dayOfMonth, int hour = 12, int minute = 0, int second = 0)
{
    FakeClock clock;
    clock.setNow(localTime(year, month, dayOfMonth, hour, minute, second));
    return clock;
}

TimeRange wholeDays(qint64 start, qint64 end, qint64 period)
{
    return TimeRange{start, end, period, 0, 86399};
}

} // namespace

TEST(TimeTools, TodayFollowsTheDayStartShift)
{
    struct Case {
        int month, dayOfMonth, hour, minute;
        qint64 expectedStart;
    };
    const Case cases[] = {
        // Before the shift the previous user day still runs.
        {3, 10, 3, 0, localTime(2026, 3, 9, 5)},
        {3, 10, 4, 59, localTime(2026, 3, 9, 5)},
        {3, 10, 5, 0, localTime(2026, 3, 10, 5)},
        {3, 10, 23, 59, localTime(2026, 3, 10, 5)},
        // On the days the clocks change the user day still begins when the clock shows 05:00.
        // Spring forward in Berlin (29 March, 02:00 becomes 03:00):
        {3, 29, 4, 59, localTime(2026, 3, 28, 5)},
        {3, 29, 5, 0, localTime(2026, 3, 29, 5)},
        // Fall back (25 October, 03:00 becomes 02:00 again):
        {10, 25, 4, 59, localTime(2026, 10, 24, 5)},
        {10, 25, 5, 0, localTime(2026, 10, 25, 5)},
        {10, 26, 4, 59, localTime(2026, 10, 25, 5)},
        {10, 26, 5, 0, localTime(2026, 10, 26, 5)},
    };
    for (const Case& c : cases) {
        const FakeClock clock = clockAt(2026, c.month, c.dayOfMonth, c.hour, c.minute);
        const TimeRange range = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clock);
        EXPECT_EQ(range.start, c.expectedStart) << c.month << "/" << c.dayOfMonth << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(range.end + 1, TimeTools::userDayHolding(c.expectedStart, shift).nextStart());
        EXPECT_EQ(TimeTools::userDayStartTimeStamp(clock.now(), shift), c.expectedStart);
    }
    // Today ends where the next day begins: the day that holds the spring-forward night is 23 hours
    // long and ends at 04:59:59 summer time, the one that holds the fall-back night 25 hours.
    const TimeRange shortDay = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clockAt(2026, 3, 28, 12));
    EXPECT_EQ(shortDay, wholeDays(localTime(2026, 3, 28, 5), localTime(2026, 3, 29, 4, 59, 59), DisplayPeriod::today));
    EXPECT_EQ(shortDay.end - shortDay.start, 23 * 3600 - 1);
    const TimeRange longDay = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clockAt(2026, 10, 24, 12));
    EXPECT_EQ(longDay, wholeDays(localTime(2026, 10, 24, 5), localTime(2026, 10, 25, 4, 59, 59), DisplayPeriod::today));
    EXPECT_EQ(longDay.end - longDay.start, 25 * 3600 - 1);
}

TEST(TimeTools, TheUserDayAfterTheSpringForwardNightBeginsTheDayBefore)
{
    // Early on the Monday after the clocks went forward the user's day is still Sunday's, which began
    // at 05:00 summer time; 86400 s back from that moment would reach Saturday.
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(localTime(2026, 3, 30, 0, 30), shift), localTime(2026, 3, 29, 5));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(localTime(2026, 3, 30, 4, 59), shift), localTime(2026, 3, 29, 5));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(localTime(2026, 3, 30, 5, 0), shift), localTime(2026, 3, 30, 5));
}

TEST(TimeTools, AUserDayLastsUntilTheNextOneBegins)
{
    struct Case {
        int month, dayOfMonth, hour;
        qint64 expectedStart, expectedLength;
    };
    const Case cases[] = {
        {3, 10, 12, localTime(2026, 3, 10, 5), day},
        // The Saturday holds the spring-forward night, the Sunday none of it.
        {3, 28, 12, localTime(2026, 3, 28, 5), day - 3600},
        {3, 29, 3, localTime(2026, 3, 28, 5), day - 3600},
        {3, 29, 12, localTime(2026, 3, 29, 5), day},
        {10, 24, 12, localTime(2026, 10, 24, 5), day + 3600},
        {10, 25, 4, localTime(2026, 10, 24, 5), day + 3600},
        {10, 26, 4, localTime(2026, 10, 25, 5), day},
    };
    for (const Case& c : cases) {
        const TimeTools::UserDay userDay =
            TimeTools::userDayHolding(localTime(2026, c.month, c.dayOfMonth, c.hour), shift);
        EXPECT_EQ(userDay.start, c.expectedStart) << c.month << "/" << c.dayOfMonth << " " << c.hour;
        EXPECT_EQ(userDay.length, c.expectedLength) << c.month << "/" << c.dayOfMonth << " " << c.hour;
        EXPECT_EQ(TimeTools::userDayLengthFrom(c.expectedStart, shift), c.expectedLength);
    }
    // A moment at which no day begins is taken as the start of a whole day.
    EXPECT_EQ(TimeTools::userDayLengthFrom(localTime(2026, 10, 24, 12), shift), day);
}

// The day start on the days the clocks change, in a zone that moves them at 02:00 (Berlin: forward
// on 29 March, back at 03:00 on 25 October), one that moves them at 02:00 local time on other dates
// (New York: 8 March and 1 November) and one without a change (Kolkata, on all four dates), with
// day starts at midnight, inside the spring gap (02:30), at 05:00 and late in the evening.
struct DayStartCase {
    const char* name;
    const char* zone;
    int month, dayOfMonth;
    qint64 shift;
    // The day's first second, as UTC.
    int utcMonth, utcDay, utcHour, utcMinute;
    qint64 length, lengthOfDayBefore;
};

class TimeToolsDayStart : public ::testing::TestWithParam<DayStartCase> {};

TEST_P(TimeToolsDayStart, IsWhenTheLocalClockShowsIt)
{
    const DayStartCase& c = GetParam();
    const TestSupport::ScopedTimeZone zone(c.zone);
    const QDate date(2026, c.month, c.dayOfMonth);
    const qint64 start = TestSupport::utcTime(2026, c.utcMonth, c.utcDay, c.utcHour, c.utcMinute);
    EXPECT_EQ(TimeTools::userDayStart(date, c.shift), start);

    const TimeTools::UserDay userDay = TimeTools::userDayHolding(start, c.shift);
    EXPECT_EQ(userDay.start, start);
    EXPECT_EQ(userDay.date, date);
    EXPECT_EQ(userDay.length, c.length);
    EXPECT_EQ(TimeTools::userDayHolding(userDay.nextStart() - 1, c.shift).date, date);

    // The second before belongs to the day before, which ends there.
    const TimeTools::UserDay dayBefore = TimeTools::userDayHolding(start - 1, c.shift);
    EXPECT_EQ(dayBefore.date, date.addDays(-1));
    EXPECT_EQ(dayBefore.nextStart(), start);
    EXPECT_EQ(dayBefore.length, c.lengthOfDayBefore);
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(start - 1, c.shift), dayBefore.start);
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(start + 1, c.shift), start);
}

constexpr qint64 hours23 = 23 * 3600;
constexpr qint64 hours23AndAHalf = 23 * 3600 + 1800;
constexpr qint64 hours24 = 24 * 3600;
constexpr qint64 hours25 = 25 * 3600;
constexpr qint64 midnight = 0;
constexpr qint64 inTheGap = 2 * 3600 + 1800;
constexpr qint64 five = 5 * 3600;
constexpr qint64 late = 23 * 3600;

INSTANTIATE_TEST_SUITE_P(
    Zones, TimeToolsDayStart,
    ::testing::Values(
        // Berlin, an ordinary day (winter time, UTC+1).
        DayStartCase{"Berlin_Ordinary_Midnight", "Europe/Berlin", 3, 10, midnight, 3, 9, 23, 0, hours24, hours24},
        DayStartCase{"Berlin_Ordinary_0230", "Europe/Berlin", 3, 10, inTheGap, 3, 10, 1, 30, hours24, hours24},
        DayStartCase{"Berlin_Ordinary_0500", "Europe/Berlin", 3, 10, five, 3, 10, 4, 0, hours24, hours24},
        DayStartCase{"Berlin_Ordinary_2300", "Europe/Berlin", 3, 10, late, 3, 10, 22, 0, hours24, hours24},
        // Berlin, 29 March: the night loses its hour after midnight, so the day that holds 02:00 is
        // short. 02:30 is never shown: the day begins at 03:00 summer time, and the half hour the
        // gap takes is missing from the day before and from this one.
        DayStartCase{"Berlin_Spring_Midnight", "Europe/Berlin", 3, 29, midnight, 3, 28, 23, 0, hours23, hours24},
        DayStartCase{"Berlin_Spring_0230", "Europe/Berlin", 3, 29, inTheGap, 3, 29, 1, 0, hours23AndAHalf,
                     hours23AndAHalf},
        DayStartCase{"Berlin_Spring_0500", "Europe/Berlin", 3, 29, five, 3, 29, 3, 0, hours24, hours23},
        DayStartCase{"Berlin_Spring_2300", "Europe/Berlin", 3, 29, late, 3, 29, 21, 0, hours24, hours23},
        // Berlin, 25 October: 02:00 to 03:00 is shown twice; a day starting at 02:30 begins at the
        // second showing (winter time).
        DayStartCase{"Berlin_Autumn_Midnight", "Europe/Berlin", 10, 25, midnight, 10, 24, 22, 0, hours25, hours24},
        DayStartCase{"Berlin_Autumn_0230", "Europe/Berlin", 10, 25, inTheGap, 10, 25, 1, 30, hours24, hours25},
        DayStartCase{"Berlin_Autumn_0500", "Europe/Berlin", 10, 25, five, 10, 25, 4, 0, hours24, hours25},
        DayStartCase{"Berlin_Autumn_2300", "Europe/Berlin", 10, 25, late, 10, 25, 22, 0, hours24, hours25},
        // New York, an ordinary day (already summer time, UTC-4).
        DayStartCase{"NewYork_Ordinary_Midnight", "America/New_York", 3, 10, midnight, 3, 10, 4, 0, hours24, hours24},
        DayStartCase{"NewYork_Ordinary_0230", "America/New_York", 3, 10, inTheGap, 3, 10, 6, 30, hours24, hours24},
        DayStartCase{"NewYork_Ordinary_0500", "America/New_York", 3, 10, five, 3, 10, 9, 0, hours24, hours24},
        DayStartCase{"NewYork_Ordinary_2300", "America/New_York", 3, 10, late, 3, 11, 3, 0, hours24, hours24},
        // New York, 8 March: 02:00 becomes 03:00.
        DayStartCase{"NewYork_Spring_Midnight", "America/New_York", 3, 8, midnight, 3, 8, 5, 0, hours23, hours24},
        DayStartCase{"NewYork_Spring_0230", "America/New_York", 3, 8, inTheGap, 3, 8, 7, 0, hours23AndAHalf,
                     hours23AndAHalf},
        DayStartCase{"NewYork_Spring_0500", "America/New_York", 3, 8, five, 3, 8, 9, 0, hours24, hours23},
        DayStartCase{"NewYork_Spring_2300", "America/New_York", 3, 8, late, 3, 9, 3, 0, hours24, hours23},
        // New York, 1 November: 02:00 becomes 01:00; 01:00 to 02:00 is shown twice.
        DayStartCase{"NewYork_Autumn_Midnight", "America/New_York", 11, 1, midnight, 11, 1, 4, 0, hours25, hours24},
        DayStartCase{"NewYork_Autumn_0230", "America/New_York", 11, 1, inTheGap, 11, 1, 7, 30, hours24, hours25},
        DayStartCase{"NewYork_Autumn_0500", "America/New_York", 11, 1, five, 11, 1, 10, 0, hours24, hours25},
        DayStartCase{"NewYork_Autumn_2300", "America/New_York", 11, 1, late, 11, 2, 4, 0, hours24, hours25},
        // Kolkata (UTC+5:30) changes nothing on those dates.
        DayStartCase{"Kolkata_Ordinary_Midnight", "Asia/Kolkata", 3, 10, midnight, 3, 9, 18, 30, hours24, hours24},
        DayStartCase{"Kolkata_Ordinary_0230", "Asia/Kolkata", 3, 10, inTheGap, 3, 9, 21, 0, hours24, hours24},
        DayStartCase{"Kolkata_Ordinary_0500", "Asia/Kolkata", 3, 10, five, 3, 9, 23, 30, hours24, hours24},
        DayStartCase{"Kolkata_Ordinary_2300", "Asia/Kolkata", 3, 10, late, 3, 10, 17, 30, hours24, hours24},
        DayStartCase{"Kolkata_March29_Midnight", "Asia/Kolkata", 3, 29, midnight, 3, 28, 18, 30, hours24, hours24},
        DayStartCase{"Kolkata_March29_0230", "Asia/Kolkata", 3, 29, inTheGap, 3, 28, 21, 0, hours24, hours24},
        DayStartCase{"Kolkata_March29_0500", "Asia/Kolkata", 3, 29, five, 3, 28, 23, 30, hours24, hours24},
        DayStartCase{"Kolkata_March29_2300", "Asia/Kolkata", 3, 29, late, 3, 29, 17, 30, hours24, hours24},
        DayStartCase{"Kolkata_October25_Midnight", "Asia/Kolkata", 10, 25, midnight, 10, 24, 18, 30, hours24, hours24},
        DayStartCase{"Kolkata_October25_0230", "Asia/Kolkata", 10, 25, inTheGap, 10, 24, 21, 0, hours24, hours24},
        DayStartCase{"Kolkata_October25_0500", "Asia/Kolkata", 10, 25, five, 10, 24, 23, 30, hours24, hours24},
        DayStartCase{"Kolkata_October25_2300", "Asia/Kolkata", 10, 25, late, 10, 25, 17, 30, hours24, hours24},
        DayStartCase{"Kolkata_March8_Midnight", "Asia/Kolkata", 3, 8, midnight, 3, 7, 18, 30, hours24, hours24},
        DayStartCase{"Kolkata_March8_0230", "Asia/Kolkata", 3, 8, inTheGap, 3, 7, 21, 0, hours24, hours24},
        DayStartCase{"Kolkata_March8_0500", "Asia/Kolkata", 3, 8, five, 3, 7, 23, 30, hours24, hours24},
        DayStartCase{"Kolkata_March8_2300", "Asia/Kolkata", 3, 8, late, 3, 8, 17, 30, hours24, hours24},
        DayStartCase{"Kolkata_November1_Midnight", "Asia/Kolkata", 11, 1, midnight, 10, 31, 18, 30, hours24, hours24},
        DayStartCase{"Kolkata_November1_0230", "Asia/Kolkata", 11, 1, inTheGap, 10, 31, 21, 0, hours24, hours24},
        DayStartCase{"Kolkata_November1_0500", "Asia/Kolkata", 11, 1, five, 10, 31, 23, 30, hours24, hours24},
        DayStartCase{"Kolkata_November1_2300", "Asia/Kolkata", 11, 1, late, 11, 1, 17, 30, hours24, hours24}),
    TestNames::ByName{});

TEST(TimeTools, TheFirstShowingOfARepeatedDayStartStillBelongsToTheDayBefore)
{
    // 25 October in Berlin shows 02:30 at 00:30 UTC (summer time) and again at 01:30 UTC (winter
    // time): the user's day starting at 02:30 begins at the second.
    const qint64 shift0230 = 2 * 3600 + 1800;
    const qint64 firstShowing = TestSupport::utcTime(2026, 10, 25, 0, 30);
    const qint64 secondShowing = TestSupport::utcTime(2026, 10, 25, 1, 30);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(firstShowing).time(), QTime(2, 30));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(secondShowing).time(), QTime(2, 30));
    EXPECT_EQ(TimeTools::userDayHolding(firstShowing, shift0230).date, QDate(2026, 10, 24));
    EXPECT_EQ(TimeTools::userDayHolding(secondShowing - 1, shift0230).date, QDate(2026, 10, 24));
    EXPECT_EQ(TimeTools::userDayHolding(secondShowing, shift0230).date, QDate(2026, 10, 25));
}

TEST(TimeTools, DayStartInAHalfHourZone)
{
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    const qint64 beforeShift = localTime(2026, 3, 10, 4, 30);
    EXPECT_EQ(beforeShift, TestSupport::utcTime(2026, 3, 9, 23, 0));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(beforeShift, shift), localTime(2026, 3, 9, 5));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(QDateTime::fromSecsSinceEpoch(beforeShift + 1800), shift),
              localTime(2026, 3, 10, 5));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(beforeShift, 0), localTime(2026, 3, 10));

    // Periods and times of day follow the system zone of the moment.
    const FakeClock clock = clockAt(2026, 4, 1, 2);
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisMonth, shift, clock).start,
              TestSupport::utcTime(2026, 3, 31, 23, 30));
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clock).start,
              TestSupport::utcTime(2026, 3, 30, 23, 30));
    EXPECT_EQ(TimeTools::secondsFromDayStart(QDateTime::fromSecsSinceEpoch(TestSupport::utcTime(2026, 3, 10, 0))),
              5 * 3600 + 1800);
}

TEST(TimeTools, MonthAndYearPeriodsTakeThePlainCalendarDate)
{
    // 02:00 on the 1st: this month begins later the same day while today still covers the day before.
    const FakeClock clock = clockAt(2026, 4, 1, 2);
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisMonth, shift, clock),
              wholeDays(localTime(2026, 4, 1, 5), localTime(2026, 4, 1, 5) + 30 * day - 1, DisplayPeriod::thisMonth));
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clock).start, localTime(2026, 3, 31, 5));

    // Last month from 31 March is February (28 days). March loses the hour the clocks go forward:
    // it ends when the clock shows 05:00 on 1 April.
    const FakeClock endOfMarch = clockAt(2026, 3, 31, 12);
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastMonth, shift, endOfMarch),
              wholeDays(localTime(2026, 2, 1, 5), localTime(2026, 2, 1, 5) + 28 * day - 1, DisplayPeriod::lastMonth));
    const TimeRange march = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisMonth, shift, endOfMarch);
    EXPECT_EQ(march.end, localTime(2026, 3, 1, 5) + 31 * day - 3600 - 1);
    EXPECT_EQ(march.end, localTime(2026, 4, 1, 4, 59, 59));

    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisYear, shift, endOfMarch),
              wholeDays(localTime(2026, 1, 1, 5), localTime(2027, 1, 1, 4, 59, 59), DisplayPeriod::thisYear));
    const TimeRange leapYear = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisYear, 0, clockAt(2024, 7, 1));
    EXPECT_EQ(leapYear.end - leapYear.start, 366 * day - 1);
    // January: last month is December of the year before.
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastMonth, 0, clockAt(2026, 1, 15)).start,
              localTime(2025, 12, 1));
}

TEST(TimeTools, LastDaysPeriodsEndWithToday)
{
    const FakeClock clock = clockAt(2026, 6, 15, 10);
    const qint64 today = localTime(2026, 6, 15, 5);
    struct Case {
        qint64 period;
        qint64 daysBefore;
    };
    for (const Case c : {Case{DisplayPeriod::last7Days, 6}, Case{DisplayPeriod::last30Days, 29},
                         Case{DisplayPeriod::last365Days, 364}}) {
        EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(c.period, shift, clock),
                  wholeDays(today - c.daysBefore * day, today + 86399, c.period))
            << c.period;
    }
}

TEST(TimeTools, LastDaysAcrossAClockChangeAreWholeUserDays)
{
    // Seven user days up to Tuesday 31 March: from Wednesday 25 March 05:00 winter time to 1 April
    // 05:00 summer time, an hour short of seven times 86400 s.
    const TimeRange week = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::last7Days, shift, clockAt(2026, 3, 31));
    EXPECT_EQ(week, wholeDays(localTime(2026, 3, 25, 5), localTime(2026, 4, 1, 4, 59, 59), DisplayPeriod::last7Days));
    EXPECT_EQ(week.end - week.start, 7 * day - 3600 - 1);
}

TEST(TimeTools, AdjacentWholeDaysKeepTheirBoundsAtDayStarts)
{
    const auto previous = [](const TimeRange& range) { return TimeTools::adjacentWholeDays(range, shift, false); };
    const auto next = [](const TimeRange& range) { return TimeTools::adjacentWholeDays(range, shift, true); };
    const TimeRange monday = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clockAt(2026, 3, 30, 12));
    const TimeRange sunday{localTime(2026, 3, 29, 5), localTime(2026, 3, 30, 4, 59, 59), 1, 0, 86399};
    const TimeRange saturday{localTime(2026, 3, 28, 5), localTime(2026, 3, 29, 4, 59, 59), 1, 0, 86399};
    EXPECT_EQ(previous(monday), sunday);
    EXPECT_EQ(previous(sunday), saturday);
    EXPECT_EQ(next(saturday), sunday);
    EXPECT_EQ(next(sunday), (TimeRange{monday.start, monday.end, 1, 0, 86399}));

    // A timesheet day ends at the first second of the next one.
    const TimeRange sheet{localTime(2026, 3, 29, 5), localTime(2026, 3, 30, 5), 10, 0, 86399};
    EXPECT_EQ(previous(sheet), (TimeRange{localTime(2026, 3, 28, 5), localTime(2026, 3, 29, 5), 10, 0, 86399}));

    // A week moves by seven days, the hours of its days kept.
    const TimeRange week{localTime(2026, 3, 23, 5), localTime(2026, 3, 30, 4, 59, 59), 2, 3600, 7200};
    EXPECT_EQ(next(week), (TimeRange{localTime(2026, 3, 30, 5), localTime(2026, 4, 6, 4, 59, 59), 2, 3600, 7200}));

    // Bounds that are not day starts move by no days.
    EXPECT_FALSE(previous(TimeRange{localTime(2026, 3, 29, 6), localTime(2026, 3, 30, 4, 59, 59), 11}));
    EXPECT_FALSE(previous(TimeRange{localTime(2026, 3, 29, 5), localTime(2026, 3, 30, 4), 11}));
    EXPECT_FALSE(previous(TimeRange{localTime(2026, 3, 29, 5), localTime(2026, 3, 29, 5), 11}));
}

TEST(TimeTools, WeeksFollowTheLocaleWeekOrder)
{
    // Sunday 15 March 2026.
    const FakeClock sunday = clockAt(2026, 3, 15, 12);
    {
        ScopedLocale locale(ScopedLocale::mondayFirst);
        const qint64 monday = localTime(2026, 3, 9, 5);
        EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, shift, sunday),
                  wholeDays(monday, monday + 604799, DisplayPeriod::thisWeek));
        EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastWeek, shift, sunday),
                  wholeDays(monday - 7 * day, monday - 1, DisplayPeriod::lastWeek));
    }
    {
        ScopedLocale locale(ScopedLocale::sundayFirst);
        const qint64 sameSunday = localTime(2026, 3, 15, 5);
        EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, shift, sunday),
                  wholeDays(sameSunday, sameSunday + 604799, DisplayPeriod::thisWeek));
    }
    // The week of the spring-forward Sunday: seven user days from Monday 05:00 to Monday 05:00, an
    // hour short; the week before it is a whole one.
    ScopedLocale locale(ScopedLocale::mondayFirst);
    const TimeRange week = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, shift, clockAt(2026, 3, 27));
    EXPECT_EQ(week.start, localTime(2026, 3, 23, 5));
    EXPECT_EQ(week.end, localTime(2026, 3, 30, 4, 59, 59));
    EXPECT_EQ(week.end - week.start, 7 * day - 3600 - 1);
    const TimeRange after = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastWeek, shift, clockAt(2026, 3, 31));
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(after, week));
}

TEST(TimeTools, UnknownPeriodGivesTheZeroRange)
{
    const FakeClock clock = clockAt(2026, 3, 10);
    for (qint64 period : {qint64(0), DisplayPeriod::customDay, DisplayPeriod::customRange, qint64(12), qint64(-1)}) {
        const TimeRange range = TimeTools::rangeFromDisplayPeriod(period, shift, clock);
        EXPECT_EQ(range, (TimeRange{0, 0, 0, 0, 86399})) << period;
        EXPECT_FALSE(TimeTools::isValidTimeRange(range, clock));
    }
}

TEST(TimeTools, TodayRangeOfAnEarlierDayIsNotValid)
{
    FakeClock clock = clockAt(2026, 3, 10);
    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clock);
    const TimeRange lastWeek = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastWeek, shift, clock);
    EXPECT_TRUE(TimeTools::isValidTimeRange(today, clock));
    clock.setNow(today.end);
    EXPECT_TRUE(TimeTools::isValidTimeRange(today, clock));
    clock.advance(1);
    EXPECT_FALSE(TimeTools::isValidTimeRange(today, clock));
    clock.advance(30 * day);
    EXPECT_TRUE(TimeTools::isValidTimeRange(lastWeek, clock));
}

TEST(TimeTools, TimeFrameForRangeSpans)
{
    struct Case {
        qint64 span;
        qint64 frame;
    };
    const Case cases[] = {
        {0, 3600},
        {86399, 3600},
        {86400, 3600},
        // A day of 25 hours, on which the clocks go back, is still shown by the hour.
        {89999, 3600},
        {90000, 3600},
        {90001, 86400},
        {32 * day, 86400},
        {32 * day + 1, 2678400},
        {365 * day, 2678400},
        {365 * day + 1, 31536000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeTools::timeFrameForRange(TimeRange{1000, 1000 + c.span}), c.frame) << c.span;
}

TEST(TimeTools, PeriodFromRangeBounds)
{
    const FakeClock clock = clockAt(2026, 3, 10, 12);
    const qint64 today = localTime(2026, 3, 10, 5);
    const TimeRange month = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisMonth, shift, clock);
    const TimeRange last30 = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::last30Days, shift, clock);
    EXPECT_EQ(last30.start, today - 29 * day);
    struct Case {
        qint64 start, end, period;
    };
    const Case cases[] = {
        {today, today + 86399, DisplayPeriod::today},          {today - day, today - 1, DisplayPeriod::customDay},
        {today, today + 3600, DisplayPeriod::customDay},       {month.start, month.end, DisplayPeriod::thisMonth},
        {last30.start, last30.end, DisplayPeriod::last30Days}, {today, today + 3 * day - 1, DisplayPeriod::customRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeTools::periodFromRangeStarting(c.start, c.end, shift, clock), c.period) << c.start;
}

TEST(TimeTools, RangeIsMonth)
{
    struct Case {
        qint64 start, end;
        bool isMonth;
    };
    const Case cases[] = {
        {localTime(2026, 2, 1), localTime(2026, 2, 28, 23, 59, 59), true},
        // Carried into the next month by the day-start shift.
        {localTime(2026, 2, 1, 5), localTime(2026, 3, 1, 4, 59, 59), true},
        // March counted in whole days ends an hour later in summer time: still a month.
        {localTime(2026, 3, 1, 5), localTime(2026, 3, 1, 5) + 31 * day - 1, true},
        {localTime(2026, 2, 2), localTime(2026, 2, 28, 23, 59, 59), false},
        {localTime(2026, 2, 1), localTime(2026, 2, 27, 23, 59, 59), false},
        {localTime(2026, 2, 1, 5), localTime(2026, 3, 1, 8), false},
        {localTime(2026, 2, 1, 5), localTime(2026, 3, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeTools::rangeIsMonth(TimeRange{c.start, c.end, 11}), c.isMonth) << c.start << " " << c.end;
}

TEST(TimeTools, AdjacentMonthSteps)
{
    const TimeRange march{localTime(2026, 3, 1, 5), localTime(2026, 3, 1, 5) + 31 * day - 1, 4};
    const TimeRange april = TimeTools::rangeFromAdjacentMonthFor(march, shift, true);
    EXPECT_EQ(april, wholeDays(localTime(2026, 4, 1, 5), localTime(2026, 4, 1, 5) + 30 * day - 1, 11));
    EXPECT_TRUE(TimeTools::rangeIsMonth(april));
    const TimeRange february = TimeTools::rangeFromAdjacentMonthFor(march, shift, false);
    EXPECT_EQ(february, wholeDays(localTime(2026, 2, 1, 5), localTime(2026, 2, 1, 5) + 28 * day - 1, 11));
    // Back to March, which ends when the clock shows 05:00 on 1 April, an hour short.
    EXPECT_EQ(TimeTools::rangeFromAdjacentMonthFor(february, shift, true),
              wholeDays(localTime(2026, 3, 1, 5), localTime(2026, 4, 1, 4, 59, 59), 11));
    const TimeRange december{localTime(2026, 12, 1), localTime(2026, 12, 31, 23, 59, 59), 11};
    EXPECT_EQ(TimeTools::rangeFromAdjacentMonthFor(december, 0, true).start, localTime(2027, 1, 1));
    // A month back from 31 March is the last day of February, not early March.
    const TimeRange fromLastDay{localTime(2026, 3, 31, 5), localTime(2026, 4, 1, 4, 59, 59), 10};
    EXPECT_EQ(TimeTools::rangeFromAdjacentMonthFor(fromLastDay, shift, false).start, localTime(2026, 2, 28, 5));
}

TEST(TimeTools, RangesFromBounds)
{
    EXPECT_EQ(TimeRange::withBounds(100, 100 + 86399).period, DisplayPeriod::customDay);
    EXPECT_EQ(TimeRange::withBounds(100, 100 + 86400).period, DisplayPeriod::customDay);
    EXPECT_EQ(TimeRange::withBounds(100, 100 + 86401).period, DisplayPeriod::customRange);
    EXPECT_EQ(TimeRange::withBounds(100, 100 + 86401).hourIntervalEnd, 86399);
    EXPECT_EQ(TimeRange::allTime(), (TimeRange{0, 2147483647, 11, 0, 86399}));
    // Ranges held in variants and lists round-trip unchanged.
    const TimeRange range{1, 2, 3, 4, 5};
    const QVariantList list{QVariant::fromValue(range)};
    EXPECT_EQ(list.first().value<TimeRange>(), range);
}

TEST(TimeTools, EqualityIgnoresThePeriod)
{
    const TimeRange a{10, 20, 1, 0, 86399};
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(a, TimeRange{10, 20, 11, 0, 86399}));
    EXPECT_FALSE(TimeTools::timeRangeIsEqualTo(a, TimeRange{10, 21, 1, 0, 86399}));
    EXPECT_FALSE(TimeTools::timeRangeIsEqualTo(a, TimeRange{10, 20, 1, 3600, 86399}));
    EXPECT_FALSE(TimeTools::timeRangeIsEqualTo(a, TimeRange{10, 20, 1, 0, 7200}));
}

TEST(TimeTools, SecondsFromDayStartClampsLongDays)
{
    const QTimeZone berlin("Europe/Berlin");
    struct Case {
        int month, dayOfMonth, hour, minute;
        qint64 seconds;
    };
    const Case cases[] = {
        {3, 10, 0, 0, 0},
        {3, 10, 10, 0, 36000},
        {3, 10, 23, 59, 86340},
        // Spring forward: 03:00 is only two hours after midnight.
        {3, 29, 3, 0, 7200},
        // Fall back: a 25-hour day; 23:00 is 86400 s and 23:30 is 88200 s after midnight.
        {10, 25, 22, 59, 86340},
        {10, 25, 23, 0, 86399},
        {10, 25, 23, 30, 86399},
    };
    for (const Case& c : cases) {
        const QDateTime date = QDateTime::fromSecsSinceEpoch(localTime(2026, c.month, c.dayOfMonth, c.hour, c.minute));
        EXPECT_EQ(TimeTools::secondsFromDayStart(date, berlin), c.seconds) << c.month << "/" << c.dayOfMonth;
        EXPECT_EQ(TimeTools::secondsFromDayStart(date), c.seconds);
    }
    // The zone passed decides, not the system zone.
    const QDateTime noonUtc = QDateTime::fromSecsSinceEpoch(TestSupport::utcTime(2026, 3, 10, 12));
    EXPECT_EQ(TimeTools::secondsFromDayStart(noonUtc, QTimeZone("Asia/Kolkata")), 17 * 3600 + 1800);
}

TEST(TimeTools, CalendarComponentsInAZone)
{
    const QTimeZone kolkata("Asia/Kolkata");
    const QDateTime lateUtc = QDateTime::fromSecsSinceEpoch(TestSupport::utcTime(2026, 3, 10, 20));
    EXPECT_EQ(TimeTools::yearMonthDayFromDate(lateUtc, kolkata), QDate(2026, 3, 11));
    EXPECT_EQ(TimeTools::yearMonthDayFromDate(lateUtc, QTimeZone("Europe/Berlin")), QDate(2026, 3, 10));
    EXPECT_EQ(TimeTools::midnightTimestampFromComponents(QDate(2026, 3, 11), kolkata),
              TestSupport::utcTime(2026, 3, 10, 18, 30));
}

TEST(TimeTools, TimeOfDayFromSecondsDoesNotDependOnAZone)
{
    EXPECT_EQ(TimeTools::dateFromSecondsFromDayStart(3725), QTime(1, 2, 5));
    EXPECT_EQ(TimeTools::dateFromSecondsFromDayStart(86399), QTime(23, 59, 59));
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    EXPECT_EQ(TimeTools::dateFromSecondsFromDayStart(3725), QTime(1, 2, 5));
    EXPECT_EQ(TimeTools::dateFromSecondsFromDayStart(0), QTime(0, 0));
}

TEST(TimeTools, DurationTexts)
{
    struct Case {
        qint64 seconds;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {59, 5, "59s"},
        {3660, 5, "1h 1m"},
        {3600, 5, "1h"},
        {90000, 5, "25h"},
        {3601, 5, "1h"},
        {86400, 1, "1d"},
        {86400, 2, "1d 0h"},
        {90061, 4, "1d 1h 1m 1s"},
        {3600, 3, "1h 0m"},
        {61, 4, "1m 1s"},
        {5, 4, "5s"},
        {60, 3, "1m"},
        {3599, 2, ""},
        {59, 3, ""},
        {3599, 1, ""},
        {172800, 3, "2d 0h 0m"},
        {86400 + 59, 3, "1d 0h 0m"},
        {7322, 4, "2h 2m 2s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeTools::localizedDurationStringFor(c.seconds, c.precision), QString::fromUtf8(c.text))
            << c.seconds << " p" << c.precision;
    for (int precision = 1; precision <= 5; ++precision)
        EXPECT_EQ(TimeTools::localizedDurationStringFor(0, precision), QStringLiteral("\u2013"));
}

TEST(TimeTools, DurationUnitsFollowTheInterfaceLanguage)
{
    struct Case {
        const char* locale;
        const char* text;
    };
    const Case cases[] = {
        {"de_DE", "1S 2M 3S"},        {"de_AT", "1S 2M 3S"}, {"fr_FR", "1h 2m 3s"}, {"ja_JP", "1時間 2分 3秒"},
        {"ko_KR", "1시간 2분 3초"},   {"ru_RU", "1ч 2м 3с"}, {"uk_UA", "1г 2х 3с"}, {"zh_TW", "1小時 2分鐘 3秒"},
        {"zh_CN", "1小时 2分钟 3秒"}, {"es_ES", "1h 2m 3s"},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(TimeTools::localizedDurationStringFor(3723, 4), QString::fromUtf8(c.text)) << c.locale;
    }
    ScopedLocale german("de_DE");
    EXPECT_EQ(TimeTools::localizedDurationStringFor(2 * 86400, 1), QStringLiteral("2T"));
    ScopedLocale french("fr_FR");
    EXPECT_EQ(TimeTools::localizedDurationStringFor(2 * 86400, 1), QStringLiteral("2j"));
}

TEST(TimeTools, ClockTexts)
{
    EXPECT_EQ(TimeTools::durationClockStringHM(35999), QStringLiteral("09:59"));
    EXPECT_EQ(TimeTools::durationClockStringHM(36000), QStringLiteral("10:00"));
    EXPECT_EQ(TimeTools::durationClockStringHM(90000), QStringLiteral("25:00"));
    EXPECT_EQ(TimeTools::durationClockStringHM(0), QStringLiteral("00:00"));
    EXPECT_EQ(TimeTools::durationClockStringHMS(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(TimeTools::durationClockStringHMS(360000), QStringLiteral("100:00:00"));
}

TEST(TimeTools, TimeOfDayTextsInTheLocaleClockStyle)
{
    const qint64 afternoon = 13 * 3600 + 5 * 60 + 9;
    struct Case {
        const char* locale;
        bool trimSeconds, trimAmPm;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", false, false, "1:05:09 PM"}, {"en_US", true, false, "1:05 PM"}, {"en_US", false, true, "1:05:09"},
        {"en_US", true, true, "1:05"},         {"de_DE", true, false, "13:05"},   {"de_DE", false, true, "13:05:09"},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        EXPECT_EQ(TimeTools::timeStringFromSeconds(afternoon, c.trimSeconds, c.trimAmPm), QString::fromUtf8(c.text))
            << c.locale << c.trimSeconds << c.trimAmPm;
    }
    {
        ScopedLocale locale("en_US");
        EXPECT_EQ(TimeTools::timeStringFromSeconds(5 * 60, true, true), QStringLiteral("12:05"));
        EXPECT_EQ(TimeTools::timeStringFromSeconds(5 * 60, true, false), QStringLiteral("12:05 AM"));
    }
    ScopedLocale locale("de_DE");
    EXPECT_EQ(TimeTools::timeStringFromSeconds(5 * 60, true, true), QStringLiteral("00:05"));
}

TEST(TimeTools, TwentyFourHourDetection)
{
    EXPECT_FALSE(TimeTools::is24hLocale(QLocale(QStringLiteral("en_US"))));
    EXPECT_FALSE(TimeTools::is24hLocale(QLocale(QStringLiteral("ko_KR"))));
    EXPECT_TRUE(TimeTools::is24hLocale(QLocale(QStringLiteral("de_DE"))));
    EXPECT_TRUE(TimeTools::is24hLocale(QLocale(QStringLiteral("en_GB"))));
    {
        ScopedLocale locale("de_DE");
        EXPECT_TRUE(TimeTools::is24hLocale());
    }
    EXPECT_FALSE(TimeTools::is24hLocale());
    // Without AM and PM texts there is no 12-hour clock (an empty text is in every text).
    EXPECT_TRUE(TimeTools::isTimeTextIn24hClock(QStringLiteral("13:00"), QString(), QString()));
    EXPECT_TRUE(TimeTools::isTimeTextIn24hClock(QStringLiteral("13:00"), QStringLiteral("AM"), QString()));
    EXPECT_FALSE(TimeTools::isTimeTextIn24hClock(QStringLiteral("1:00 PM"), QString(), QStringLiteral("PM")));
}
