#pragma once

#include "core/TimeRange.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

class Clock;

// Calendar operations on Unix seconds: the user's day with its day-start shift, display periods
// turned into ranges and recognised again, chart frame lengths, and durations and times of day as
// text. Stateless: every call works from its arguments, the system time zone (or the zone it is
// given) and the default locale of the moment.
class TimeTools {
public:
    static constexpr qint64 secondsPerDay = 86400;
    static constexpr qint64 secondsPerWeek = 604800;
    // The longest day the local clock makes: 25 hours, on the day the clocks go back.
    static constexpr qint64 longestDay = 90000;

    // The system time zone. Finding it out reads the system's zone files, so it is kept: while TZ names
    // the zone, until TZ changes; otherwise (the zone is the system's file) looked up again at most once
    // a minute, so a change of the system's zone takes effect within a minute.
    static QTimeZone systemZone();

    // Calendar primitives.
    static QDate yearMonthDayFromDate(const QDateTime& date, const QTimeZone& zone);
    // Unix seconds of the start of the day that the date names in the zone.
    static qint64 midnightTimestampFromComponents(const QDate& components, const QTimeZone& zone);
    // The user's day. It begins when the local clock shows the day-start time (seconds after
    // midnight) on its calendar day and lasts until the next one begins: 86400 s, but 23 or 25 hours
    // across a change of the clocks. Where the clock shows that time twice (the hour the clocks go
    // back) the day begins at the later showing; where it skips it (the hour they go forward), at the
    // first moment after the gap.
    struct UserDay {
        qint64 start = 0;
        qint64 length = 0;
        // The calendar day it begins on.
        QDate date;
        // The first second of the day after.
        qint64 nextStart() const { return start + length; }
    };
    // Unix seconds at which the user's day named by the calendar day begins.
    static qint64 userDayStart(const QDate& day, qint64 shift);
    static UserDay userDayHolding(qint64 timestamp, qint64 shift);
    // Unix seconds of the start of the user's day that holds the moment.
    static qint64 userDayStartTimeStamp(qint64 timestamp, qint64 shift);
    static qint64 userDayStartTimeStamp(const QDateTime& date, qint64 shift);
    // The length of the user's day that begins at the moment; 86400 s when no day begins there.
    static qint64 userDayLengthFrom(qint64 dayStart, qint64 shift);
    // Whole seconds since the start of the date's day in the zone, at most 86399 (a 25-hour day
    // does not give more).
    static qint64 secondsFromDayStart(const QDateTime& date, const QTimeZone& zone = systemZone());
    // The time of day that many seconds after midnight (wrapping at whole days).
    static QTime dateFromSecondsFromDayStart(qint64 seconds);

    // Ranges. Periods are made of whole user days, so a week or a month across a change of the clocks
    // is an hour shorter or longer. An unknown period code logs and gives the zero range
    // {0, 0, 0, 0, 86399}.
    static TimeRange rangeFromDisplayPeriod(qint64 period, qint64 dayStartShift, const Clock& clock);
    // The calendar month after (or before) the month of the range's start, from its first day at
    // the shift.
    static TimeRange rangeFromAdjacentMonthFor(const TimeRange& range, qint64 dayStartShift, bool isNextMonth);
    // A range of whole user days moved by its own number of days, later or earlier: its bounds stay
    // at day starts also where a day is 23 or 25 hours long. Its end is the last second of a day, or
    // the first second of the next; none for any other range.
    static std::optional<TimeRange> adjacentWholeDays(const TimeRange& range, qint64 dayStartShift, bool isNext);
    static bool rangeIsMonth(const TimeRange& range);
    // False for no range, and for a today range of an earlier day.
    static bool isValidTimeRange(const TimeRange& range, const Clock& clock);
    // Bounds and hour interval equal; the period does not count.
    static bool timeRangeIsEqualTo(const TimeRange& a, const TimeRange& b);
    // Frame length in seconds for charts and totals over the range's span: hours for a range of up to
    // a day (the longest, 25 hours, included).
    static qint64 timeFrameForRange(const TimeRange& range);
    static qint64 periodFromRangeStarting(qint64 start, qint64 end, qint64 dayStartShift, const Clock& clock);

    // Texts.
    // Compact duration in the interface language ("1h 5m"); "–" for zero. Precision 1 to 4 prints
    // days down to days, hours, minutes or seconds; 5 prints hours and minutes.
    static QString localizedDurationStringFor(qint64 seconds, int precision);
    // "HH:MM:SS" and "HH:MM", not wrapping at 24 hours.
    static QString durationClockStringHMS(qint64 seconds);
    static QString durationClockStringHM(qint64 seconds);
    // A time of day in the default locale's clock style.
    static QString timeStringFromSeconds(qint64 seconds, bool trimSeconds, bool trimAmPm);
    // The same for a clock time: "HH:mm(:ss)" on a 24-hour clock, else "h:mm(:ss) a" with the
    // locale's upper-case AM/PM mark ("2:00 PM"), which Qt's patterns spell "AP".
    static QString timeString(const QTime& time, bool trimSeconds, bool trimAmPm);
    static bool is24hLocale();
    static bool is24hLocale(const QLocale& locale);
    // Whether a formatted time of day shows a 24-hour clock: it holds neither the AM nor the PM text.
    // A locale without those texts has no 12-hour clock.
    static bool isTimeTextIn24hClock(const QString& timeText, const QString& amText, const QString& pmText);
};
