#pragma once

#include "core/TimeRange.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

#include <limits>

// Keeps the moments whose local wall-clock time of day lies within a range's hour interval
// (hourIntervalStart <= seconds since local midnight <= hourIntervalEnd, both ends included).
// The time of day is read off the clock in the zone, so 17:00 is 17:00 also on a day that
// daylight saving made 23 or 25 hours long. The zone's UTC offset is remembered until its next
// transition: moments that come in time order cost no calendar work.
class HoursOfDayFilter {
public:
    explicit HoursOfDayFilter(const TimeRange& range, const QTimeZone& zone = QTimeZone::systemTimeZone());

    // False when the interval is the whole day (0 to 86399): every moment is kept.
    bool isActive() const { return m_active; }
    bool accepts(qint64 time);

    // Seconds since local midnight shown by the zone's clock at the moment (0 to 86399).
    qint64 wallClockSecondsOfDay(qint64 time);

private:
    // The first moment after this one at which the zone's offset may change.
    qint64 offsetChangeAfter(const QDateTime& moment) const;

    qint64 m_intervalStart = 0;
    qint64 m_intervalEnd = 86399;
    bool m_active = false;
    QTimeZone m_zone;
    // The offset holds for moments in [m_offsetFrom, m_offsetUntil).
    qint64 m_offsetFrom = std::numeric_limits<qint64>::max();
    qint64 m_offsetUntil = std::numeric_limits<qint64>::min();
    qint64 m_offset = 0;
};
