#pragma once

#include "core/TimeRange.h"

#include <QString>

// The interval of a day chosen on the two-handle hours slider. The slider covers a span of the day
// (its duration from a shift after midnight); handle positions are whole seconds into that span.
// The left time rounds up and the right time rounds down to the step grid counted from the span's
// start, so the chosen interval never grows beyond what the handles show. Moving one handle
// recomputes that handle's time only; the other keeps its time exactly.
class HoursRangeSelection {
public:
    enum class Handle { left, right };

    // Stores the settings and times, correcting (with one log line each) a duration or shift above
    // a day, a left time before the span, a right time after it and a left time after the right.
    void setup(qint64 duration, qint64 shiftFromMidnight, qint64 step, bool trimSeconds, qint64 leftTime,
               qint64 rightTime);

    // The user moved a handle to that many seconds into the span.
    void handleMoved(Handle handle, qint64 position);

    // Where the handles stand, in seconds into the span.
    qint64 leftPosition() const { return m_leftTime - m_shiftFromMidnight; }
    qint64 rightPosition() const { return m_rightTime - m_shiftFromMidnight; }

    qint64 leftTime() const { return m_leftTime; }
    // The right time, one second less when it is the span's end (an end-inclusive range ends on
    // the span's last second) unless the last second is included.
    qint64 rightTime() const;

    bool includeLastSecond() const { return m_includeLastSecond; }
    void setIncludeLastSecond(bool include) { m_includeLastSecond = include; }

    qint64 duration() const { return m_duration; }
    qint64 shiftFromMidnight() const { return m_shiftFromMidnight; }
    qint64 step() const { return m_step; }
    bool trimSeconds() const { return m_trimSeconds; }

    // "start – end" as times of day.
    QString labelText() const;
    static QString intervalText(qint64 start, qint64 end, bool trimSeconds);

    // The range with the chosen hours: a chosen range of one day becomes a chosen day, and an end
    // that is not after the start (or beyond the day) becomes the day's last second.
    static TimeRange rangeWithHours(const TimeRange& range, qint64 leftTime, qint64 rightTime);

private:
    qint64 m_duration = 86400;
    qint64 m_shiftFromMidnight = 0;
    qint64 m_step = 1;
    bool m_trimSeconds = false;
    qint64 m_leftTime = 0;
    qint64 m_rightTime = 86400;
    bool m_includeLastSecond = false;
};
