/*
 * Builds an hour row's minute slots from its totals' history, and gives the local clock time of
 * any minute in the row.
 */
#include "timesheet/TimelineRowViewModel.h"

#include "core/TimeTools.h"
#include "timesheet/MinuteSlotWalk.h"

#include <QDateTime>

TimelineRowViewModel::TimelineRowViewModel(const TotalsSnapshot& hourTotalsSnapshot,
                                           const QHash<int, ProjectRecord>& projects)
    : m_hourTotalsSnapshot(hourTotalsSnapshot), m_projects(projects)
{
}

void TimelineRowViewModel::createTimelineData()
{
    // The walk passes each slot the records that touch it. The first lambda marks the record's
    // project, found by id; an unknown id passes no project, which adds no mark. The second lambda
    // seals each slot once it is filled.
    m_drawingData = MinuteSlotWalk::fill<TimelineChartSlot>(
        m_hourTotalsSnapshot.history(), startTime(),
        [this](TimelineChartSlot& slot, const SingleHistoryRecord& record, qint64 seconds) {
            const auto project = m_projects.constFind(record.projectDatabaseId());
            slot.addProjectDuration(seconds, project == m_projects.constEnd() ? std::optional<ProjectRecord>()
                                                                              : std::optional<ProjectRecord>(*project));
        },
        [](TimelineChartSlot& slot) { slot.seal(); });
}

QString TimelineRowViewModel::timestampStringForMinute(int minute) const
{
    // The moment is converted to local time first, so the seconds since local midnight come from
    // the clock, not from an offset in the row.
    const QTime time = QDateTime::fromSecsSinceEpoch(startTime() + qint64(minute) * MinuteSlot::slotDuration).time();
    return TimeTools::timeStringFromSeconds(time.msecsSinceStartOfDay() / 1000, true, false);
}
