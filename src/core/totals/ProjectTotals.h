#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The seconds of one activity within a project's frame.
class ProjectTotalTimeRecord {
public:
    ProjectTotalTimeRecord() = default;
    ProjectTotalTimeRecord(int activityId, qint64 duration) : m_activityId(activityId), m_duration(duration) {}

    int activityId() const { return m_activityId; }
    qint64 duration() const { return m_duration; }
    void addDuration(qint64 seconds) { m_duration += seconds; }

private:
    int m_activityId = -1;
    qint64 m_duration = 0;
};

// The totals of one project in one frame (a day of a project history): seconds per activity and, once
// computed, per category.
class ProjectTotals {
public:
    ProjectTotals(qint64 startTime, qint64 frameLength) : m_startTime(startTime), m_frameLength(frameLength) {}

    qint64 startTime() const { return m_startTime; }
    qint64 frameLength() const { return m_frameLength; }
    qint64 endTime() const { return m_startTime + m_frameLength; }

    // Activity id -> its seconds in the frame.
    const QHash<int, ProjectTotalTimeRecord>& activityTotals() const { return m_activityTotals; }
    // Adds the record's seconds to its activity's entry (a new entry holds a copy).
    void addActivityTotalsFromRecord(const ProjectTotalTimeRecord& record);
    // The same for every record of a Qt map (keys are not looked at).
    template <typename RecordMap> void addActivityTotalsFromRecords(const RecordMap& records)
    {
        for (const ProjectTotalTimeRecord& record : records)
            addActivityTotalsFromRecord(record);
    }

    // Seconds of all activities.
    qint64 duration() const;
    QString durationString() const;
    QString durationStringForCategory(int categoryId) const;
    // "Monday, Jan 5, 2026" in the system time zone and current locale; computed once.
    QString longStartDateString() const;

    // Category id -> seconds, and category ids by seconds (largest first); none until computed.
    const std::optional<QHash<int, qint64>>& categoryTotals() const { return m_categoryTotals; }
    const std::optional<QList<int>>& categoryIdsTop() const { return m_categoryIdsTop; }
    // Rebuilds both from activity id -> category id; activities missing from the map are skipped.
    void calcTopWithActivityCategories(const QHash<int, int>& activityCategories);

private:
    qint64 m_startTime = 0;
    qint64 m_frameLength = 0;
    QHash<int, ProjectTotalTimeRecord> m_activityTotals;
    std::optional<QHash<int, qint64>> m_categoryTotals;
    std::optional<QList<int>> m_categoryIdsTop;
    mutable std::optional<QString> m_longStartDateString;
};
