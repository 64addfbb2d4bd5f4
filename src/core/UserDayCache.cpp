#include "core/UserDayCache.h"

TimeTools::UserDay UserDayCache::holding(qint64 timestamp, qint64 shift)
{
    const QByteArray zoneId = TimeTools::systemZone().id();
    const bool known =
        m_day && shift == m_shift && zoneId == m_zoneId && timestamp >= m_day->start && timestamp < m_day->nextStart();
    if (!known) {
        m_day = TimeTools::userDayHolding(timestamp, shift);
        m_shift = shift;
        m_zoneId = zoneId;
    }
    return *m_day;
}
