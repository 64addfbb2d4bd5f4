/*
 * Splits a run of user days at TimeTools' day starts and writes three spans around each day start,
 * and around the start of the day after the run. secondsOfDay derives each day's total from the
 * same constants, so write and secondsOfDay must change together.
 */
#include "DayBoundarySpans.h"

#include "ModelBuilder.h"

#include "core/TimeTools.h"

namespace {

constexpr qint64 minute = 60;
// The day's before: its last minute and, over it, its last second.
constexpr qint64 secondsBeforeADayStart = minute + 1;

} // namespace

DayBoundarySpans::DayBoundarySpans(const QDate& firstDay, int dayCount, qint64 dayStartShift)
{
    for (int index = 0; index < dayCount; ++index) {
        // Each day ends one second before the next day's start, so a 23- or 25-hour day keeps its
        // true length.
        const qint64 start = TimeTools::userDayStart(firstDay.addDays(index), dayStartShift);
        const qint64 next = TimeTools::userDayStart(firstDay.addDays(index + 1), dayStartShift);
        m_days.append(TimeRange::withBounds(start, next - 1));
    }
}

TimeRange DayBoundarySpans::whole() const
{
    return TimeRange::withBounds(m_days.constFirst().start, m_days.constLast().end);
}

bool DayBoundarySpans::write(ModelBuilder& build, const ActivityRecord& activity, int projectId) const
{
    QList<qint64> dayStarts;
    for (const TimeRange& day : m_days)
        dayStarts.append(day.start);
    // The start of the day after the run gets spans too, so the run's last day also gains its 61 s
    // before that start.
    dayStarts.append(m_days.constLast().end + 1);
    for (int index = 0; index < dayStarts.size(); ++index) {
        const qint64 start = dayStarts.at(index);
        // For dayStarts index i: a minute ending at the start, a one-second span over that
        // minute's last second, and 60·(i+1) s from the start on. For the extra start, i equals
        // the day count, and its after-span lies outside the run.
        if (!build.historySpan(activity, start - minute, minute, projectId) ||
            !build.historySpan(activity, start - 1, 1, projectId) ||
            !build.historySpan(activity, start, minute * (index + 1), projectId))
            return false;
    }
    return true;
}

qint64 DayBoundarySpans::secondsOfDay(int index) const
{
    // For example, day 0 holds its own 60 s after its start plus the 61 s before the next start,
    // which is 121 s. Day 1 holds 120 + 61 = 181 s.
    return minute * (index + 1) + secondsBeforeADayStart;
}

qint64 DayBoundarySpans::totalSeconds() const
{
    qint64 total = 0;
    for (int index = 0; index < m_days.size(); ++index)
        total += secondsOfDay(index);
    return total;
}
