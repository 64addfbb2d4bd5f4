#pragma once

#include "core/records/ProjectRecord.h"
#include "core/totals/TotalsSnapshot.h"
#include "timesheet/TimelineChartSlot.h"

#include <QHash>
#include <QString>

#include <vector>

// One hour row of the timeline: the hour's totals and its 60 minute slots, with their
// productivity colours and project marks.
class TimelineRowViewModel {
public:
    // The projects are every project by id (archived ones too), for the minutes' project marks.
    TimelineRowViewModel(const TotalsSnapshot& hourTotalsSnapshot, const QHash<int, ProjectRecord>& projects);

    // Fills and seals the hour's 60 slots from its history.
    void createTimelineData();

    const TotalsSnapshot& hourTotalsSnapshot() const { return m_hourTotalsSnapshot; }
    // The row's first second and the next row's first second.
    qint64 startTime() const { return m_hourTotalsSnapshot.timeRange().start; }
    qint64 endTime() const { return m_hourTotalsSnapshot.timeRange().end + 1; }
    bool contains(qint64 timestamp) const { return startTime() <= timestamp && timestamp < endTime(); }
    // Empty until createTimelineData.
    const std::vector<TimelineChartSlot>& drawingData() const { return m_drawingData; }

    // The local clock time of that minute of the row (seconds left out). It is read from the moment
    // itself, so rows after midnight and rows after a daylight-saving change read the clock's time.
    QString timestampStringForMinute(int minute) const;

private:
    TotalsSnapshot m_hourTotalsSnapshot;
    QHash<int, ProjectRecord> m_projects;
    std::vector<TimelineChartSlot> m_drawingData;
};
