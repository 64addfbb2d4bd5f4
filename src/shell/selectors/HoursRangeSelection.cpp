#include "shell/selectors/HoursRangeSelection.h"

#include "core/Log.h"
#include "core/TimeTools.h"

void HoursRangeSelection::setup(qint64 duration, qint64 shiftFromMidnight, qint64 step, bool trimSeconds,
                                qint64 leftTime, qint64 rightTime)
{
    m_duration = duration;
    if (m_duration > TimeTools::secondsPerDay) {
        m_duration = TimeTools::secondsPerDay;
        Log::error(QStringLiteral("Incorrect range selector duration: %1").arg(m_duration));
    }
    m_shiftFromMidnight = shiftFromMidnight;
    if (m_shiftFromMidnight > TimeTools::secondsPerDay) {
        m_shiftFromMidnight = TimeTools::secondsPerDay;
        Log::error(QStringLiteral("Incorrect range selector shift: %1").arg(m_shiftFromMidnight));
    }
    m_step = step;
    if (m_step <= 0) {
        // A grid needs a positive step; whole seconds are the finest there is.
        m_step = 1;
        Log::error(QStringLiteral("Incorrect range selector step: %1").arg(step));
    }
    m_trimSeconds = trimSeconds;
    m_leftTime = leftTime;
    if (m_leftTime < m_shiftFromMidnight) {
        m_leftTime = m_shiftFromMidnight;
        Log::error(QStringLiteral("Incorrect range selector left time: %1").arg(m_leftTime));
    }
    m_rightTime = rightTime;
    const qint64 spanEnd = m_shiftFromMidnight + m_duration;
    if (m_rightTime > spanEnd) {
        m_rightTime = spanEnd;
        Log::error(QStringLiteral("Incorrect range selector right time: %1").arg(m_rightTime));
    }
    if (m_leftTime > m_rightTime) {
        Log::error(
            QStringLiteral("Incorrect range where left time > right time: %1 > %2").arg(m_leftTime).arg(m_rightTime));
        m_leftTime = m_rightTime;
    }
}

void HoursRangeSelection::handleMoved(Handle handle, qint64 position)
{
    const qint64 offset = qBound<qint64>(0, position, m_duration);
    if (handle == Handle::left)
        m_leftTime = m_shiftFromMidnight + m_step * ((offset + m_step - 1) / m_step);
    else
        m_rightTime = m_shiftFromMidnight + m_step * (offset / m_step);
}

qint64 HoursRangeSelection::rightTime() const
{
    if (!m_includeLastSecond && m_rightTime == m_shiftFromMidnight + m_duration)
        return m_rightTime - 1;
    return m_rightTime;
}

QString HoursRangeSelection::labelText() const
{
    return intervalText(leftTime(), rightTime(), m_trimSeconds);
}

QString HoursRangeSelection::intervalText(qint64 start, qint64 end, bool trimSeconds)
{
    return QStringLiteral("%1 \u2013 %2")
        .arg(TimeTools::timeStringFromSeconds(start, trimSeconds, false),
             TimeTools::timeStringFromSeconds(end, trimSeconds, false));
}

TimeRange HoursRangeSelection::rangeWithHours(const TimeRange& range, qint64 leftTime, qint64 rightTime)
{
    TimeRange result = range;
    const qint64 span = range.end - range.start;
    if (range.period == DisplayPeriod::customRange && (span == 86400 || span == 86399))
        result.period = DisplayPeriod::customDay;
    result.hourIntervalEnd = (rightTime > leftTime && rightTime < TimeTools::secondsPerDay) ? rightTime : 86399;
    result.hourIntervalStart = leftTime;
    return result;
}
