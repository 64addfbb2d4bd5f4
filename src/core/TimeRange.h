#pragma once

#include <QMetaType>
#include <QtGlobal>

// A span of Unix seconds [start, end] (end inclusive), tagged with the display period it was made
// from and limited to an interval of seconds after local midnight within each day.
struct TimeRange {
    qint64 start = 0;
    qint64 end = 0;
    qint64 period = 0;
    qint64 hourIntervalStart = 0;
    qint64 hourIntervalEnd = 86399;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

Q_DECLARE_METATYPE(TimeRange)
