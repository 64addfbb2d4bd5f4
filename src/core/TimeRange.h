#pragma once

#include <QMetaType>
#include <QtGlobal>

// Display period codes (TimeRange::period). Days start at the user's day-start shift.
namespace DisplayPeriod {
inline constexpr qint64 today = 1;
inline constexpr qint64 thisWeek = 2;
inline constexpr qint64 lastWeek = 3;
inline constexpr qint64 thisMonth = 4;
inline constexpr qint64 lastMonth = 5;
inline constexpr qint64 thisYear = 6;
inline constexpr qint64 last7Days = 7;
inline constexpr qint64 last30Days = 8;
inline constexpr qint64 last365Days = 9;
inline constexpr qint64 customDay = 10;
inline constexpr qint64 customRange = 11;
} // namespace DisplayPeriod

// A span of Unix seconds [start, end] (end inclusive), tagged with the display period it was made
// from and limited to an interval of seconds after local midnight within each day.
// A start of 0 stands for no range at all. Held in a QVariant, a range round-trips unchanged.
struct TimeRange {
    qint64 start = 0;
    qint64 end = 0;
    qint64 period = 0;
    qint64 hourIntervalStart = 0;
    qint64 hourIntervalEnd = 86399;

    // A range made from its two bounds alone: one chosen day when it spans 86399 or 86400 seconds,
    // a chosen range otherwise; the whole of each day counts.
    static TimeRange withBounds(qint64 start, qint64 end)
    {
        const qint64 span = end - start;
        const qint64 period = (span == 86399 || span == 86400) ? DisplayPeriod::customDay : DisplayPeriod::customRange;
        return TimeRange{start, end, period, 0, 86399};
    }

    // Every second that a stored time can hold, to reach every monthly history table.
    static TimeRange allTime() { return TimeRange{0, 2147483647, DisplayPeriod::customRange, 0, 86399}; }

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

Q_DECLARE_METATYPE(TimeRange)
