#pragma once

#include "core/TimeRange.h"
#include "core/records/ActivityRecord.h"

#include <QDate>
#include <QList>

class ModelBuilder;

// Tracked time at every day start of a run of user days, to show which day holds each second. At the
// start B of each day of the run and of the day after it: the minute before B and, over it, a span of
// the last second before B (both the day's before, 61 s), and from B on 60 s for the first day of the
// run, 120 s for the second and so on. The days are TimeTools' user days of the zone in force: 23 or
// 25 hours long where the clocks change.
class DayBoundarySpans {
public:
    DayBoundarySpans(const QDate& firstDay, int dayCount, qint64 dayStartShift);

    // Each day of the run from its start to its last second, and the whole run so.
    const QList<TimeRange>& days() const { return m_days; }
    TimeRange whole() const;

    // Writes the spans of the activity on the project (-1 none); false when one could not be stored.
    bool write(ModelBuilder& build, const ActivityRecord& activity, int projectId = -1) const;

    // The seconds the day of that index holds, and the whole run.
    qint64 secondsOfDay(int index) const;
    qint64 totalSeconds() const;

private:
    QList<TimeRange> m_days;
};
