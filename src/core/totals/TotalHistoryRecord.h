#pragma once

#include "core/records/ActivityRecord.h"
#include "core/totals/TotalTimeRecord.h"

#include <QList>
#include <QString>

// A node of the activity tree: an activity (for an application node, the application's own activity or a
// stand-in with id -1), its seconds, and the window activities listed under it.
class TotalHistoryRecord {
public:
    explicit TotalHistoryRecord(const ActivityRecord& activityRecord) : m_activityRecord(activityRecord) {}

    const ActivityRecord& activityRecord() const { return m_activityRecord; }

    const TotalTimeRecord& time() const { return m_time; }
    TotalTimeRecord& mutableTime() { return m_time; }
    void setTime(const TotalTimeRecord& time) { m_time = time; }

    const QList<TotalHistoryRecord>& windowRecords() const { return m_windowRecords; }
    QList<TotalHistoryRecord>& mutableWindowRecords() { return m_windowRecords; }
    void setWindowRecords(const QList<TotalHistoryRecord>& windowRecords) { m_windowRecords = windowRecords; }

    // Debug text.
    QString description() const;

private:
    ActivityRecord m_activityRecord;
    TotalTimeRecord m_time;
    QList<TotalHistoryRecord> m_windowRecords;
};
