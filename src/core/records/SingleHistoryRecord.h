#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/SingleTimeRecord.h"

#include <optional>

// One span of time spent in one activity, possibly assigned to a project.
class SingleHistoryRecord {
public:
    // No time yet and no project.
    explicit SingleHistoryRecord(const ActivityRecord& activityRecord) : m_activityRecord(activityRecord) {}

    const ActivityRecord& activityRecord() const { return m_activityRecord; }

    const std::optional<SingleTimeRecord>& time() const { return m_time; }
    void setTime(const SingleTimeRecord& time) { m_time = time; }
    // The span's time for growing it in place; nullptr while no time is set.
    SingleTimeRecord* mutableTime() { return m_time ? &*m_time : nullptr; }
    // Leaves out the span's seconds before the time (none when it starts then or later).
    void dropSecondsBefore(qint64 start)
    {
        if (!m_time || start <= m_time->start())
            return;
        SingleTimeRecord later(start);
        later.addDuration(m_time->end() - start);
        m_time = later;
    }

    // -1 for no project.
    int projectDatabaseId() const { return m_projectDatabaseId; }
    // 0 is not a project id and is kept as -1.
    void setProjectDatabaseId(int projectDatabaseId)
    {
        m_projectDatabaseId = projectDatabaseId == 0 ? -1 : projectDatabaseId;
    }

    // Debug text.
    QString description() const;

private:
    ActivityRecord m_activityRecord;
    std::optional<SingleTimeRecord> m_time;
    int m_projectDatabaseId = -1;
};
