#include "FakeClock.h"
#include "ScopedLocale.h"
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
        // The shift counts seconds from midnight, so on the days the clocks change the user day
        // begins an hour off the wall-clock time. Spring forward in Berlin (29 March, 02:00 becomes
        // 03:00): the day begins at 06:00 summer time.
        {3, 29, 5, 59, localTime(2026, 3, 28, 5)},
        {3, 29, 6, 0, localTime(2026, 3, 29, 6)},
        // Fall back (25 October, 03:00 becomes 02:00 again): the day begins at 04:00 winter time.
        {10, 25, 3, 59, localTime(2026, 10, 24, 5)},
        {10, 25, 4, 0, localTime(2026, 10, 25, 4)},
        {10, 26, 4, 59, localTime(2026, 10, 25, 4)},
        {10, 26, 5, 0, localTime(2026, 10, 26, 5)},
    };
    for (const Case& c : cases) {
        const FakeClock clock = clockAt(2026, c.month, c.dayOfMonth, c.hour, c.minute);
        const TimeRange range = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clock);
        EXPECT_EQ(range, wholeDays(c.expectedStart, c.expectedStart + 86399, DisplayPeriod::today))
            << c.month << "/" << c.dayOfMonth << " " << c.hour << ":" << c.minute;
        EXPECT_EQ(TimeTools::userDayStartTimeStamp(clock.now(), shift), c.expectedStart);
    }
    // A user day is counted as 86400 s even when the wall-clock day is shorter: the one that
    // holds the spring-forward night ends at 05:59:59 summer time.
    const TimeRange shortDay = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, shift, clockAt(2026, 3, 28, 12));
    EXPECT_EQ(shortDay.end, localTime(2026, 3, 29, 5, 59, 59));
}

TEST(TimeTools, TheUserDayAfterTheSpringForwardNightBeginsTheDayBefore)
{
    // Early on the Monday after the clocks went forward the user's day is still Sunday's, which
    // began at 06:00 summer time; 86400 s back from that moment would reach Saturday.
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(localTime(2026, 3, 30, 0, 30), shift), localTime(2026, 3, 29, 6));
    EXPECT_EQ(TimeTools::userDayStartTimeStamp(localTime(2026, 3, 30, 4, 59), shift), localTime(2026, 3, 29, 6));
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
        {3, 28, 12, localTime(2026, 3, 28, 5), day},
        // The spring-forward day runs from 06:00 to 05:00 summer time, the fall-back day from 04:00
        // to 05:00 winter time.
        {3, 29, 12, localTime(2026, 3, 29, 6), day - 3600},
        {3, 30, 3, localTime(2026, 3, 29, 6), day - 3600},
        {10, 25, 12, localTime(2026, 10, 25, 4), day + 3600},
        {10, 26, 4, localTime(2026, 10, 25, 4), day + 3600},
    };
    for (const Case& c : cases) {
        const TimeTools::UserDay userDay =
            TimeTools::userDayHolding(localTime(2026, c.month, c.dayOfMonth, c.hour), shift);
        EXPECT_EQ(userDay.start, c.expectedStart) << c.month << "/" << c.dayOfMonth << " " << c.hour;
        EXPECT_EQ(userDay.length, c.expectedLength) << c.month << "/" << c.dayOfMonth << " " << c.hour;
    }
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

    // Last month from 31 March is February (28 days); its length ignores the clock change.
    const FakeClock endOfMarch = clockAt(2026, 3, 31, 12);
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::lastMonth, shift, endOfMarch),
              wholeDays(localTime(2026, 2, 1, 5), localTime(2026, 2, 1, 5) + 28 * day - 1, DisplayPeriod::lastMonth));
    const TimeRange march = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisMonth, shift, endOfMarch);
    EXPECT_EQ(march.end, localTime(2026, 3, 1, 5) + 31 * day - 1);
    EXPECT_EQ(march.end, localTime(2026, 4, 1, 5, 59, 59));

    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisYear, shift, endOfMarch),
              wholeDays(localTime(2026, 1, 1, 5), localTime(2026, 1, 1, 5) + 365 * day - 1, DisplayPeriod::thisYear));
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
    // The week of the spring-forward Sunday: seven whole 86400-s days from Monday 05:00.
    ScopedLocale locale(ScopedLocale::mondayFirst);
    const TimeRange week = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, shift, clockAt(2026, 3, 27));
    EXPECT_EQ(week.start, localTime(2026, 3, 23, 5));
    EXPECT_EQ(week.end, localTime(2026, 3, 30, 5, 59, 59));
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
        {0, 3600},         {86399, 3600},           {86400, 3600},        {86401, 86400},
        {32 * day, 86400}, {32 * day + 1, 2678400}, {365 * day, 2678400}, {365 * day + 1, 31536000},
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
