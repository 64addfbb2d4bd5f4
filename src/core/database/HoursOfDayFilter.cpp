#include "core/database/HoursOfDayFilter.h"

#include "core/TimeTools.h"

#include <QDateTime>

#include <algorithm>

HoursOfDayFilter::HoursOfDayFilter(const TimeRange& range, const QTimeZone& zone)
    : m_intervalStart(range.hourIntervalStart), m_intervalEnd(range.hourIntervalEnd),
      m_active(!(range.hourIntervalStart == 0 && range.hourIntervalEnd == TimeTools::secondsPerDay - 1)),
      m_zone(zone.isValid() ? zone : QTimeZone::utc())
{
}

qint64 HoursOfDayFilter::offsetChangeAfter(const QDateTime& moment) const
{
    const qint64 time = moment.toSecsSinceEpoch();
    if (m_zone.hasTransitions()) {
        const QTimeZone::OffsetData next = m_zone.nextTransition(moment);
        if (!next.atUtc.isValid())
            return std::numeric_limits<qint64>::max();
        return std::max(next.atUtc.toSecsSinceEpoch(), time + 1);
    }
    // A zone that cannot list its changes is asked again for every moment, unless it never changes.
    return m_zone.hasDaylightTime() ? time + 1 : std::numeric_limits<qint64>::max();
}

bool HoursOfDayFilter::accepts(qint64 time)
{
    if (!m_active)
        return true;
    const qint64 offset = wallClockSecondsOfDay(time);
    return m_intervalStart <= offset && offset <= m_intervalEnd;
}

qint64 HoursOfDayFilter::wallClockSecondsOfDay(qint64 time)
{
    if (time < m_offsetFrom || time >= m_offsetUntil) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
        m_offset = m_zone.offsetFromUtc(moment);
        m_offsetFrom = time;
        m_offsetUntil = offsetChangeAfter(moment);
    }
    const qint64 local = time + m_offset;
    const qint64 secondsOfDay = local % TimeTools::secondsPerDay;
    return secondsOfDay < 0 ? secondsOfDay + TimeTools::secondsPerDay : secondsOfDay;
}
