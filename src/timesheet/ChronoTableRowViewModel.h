#pragma once

#include "core/TimeRange.h"
#include "core/records/SingleHistoryRecord.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the chronological list: an uninterrupted run of history records of one activity on one
// project, or a stretch without any recorded time (an idle row). An activity row is filled record by
// record and sealed when the run ends; from then on it never changes. Clock texts are made from the
// absolute seconds, so a row after midnight, or after a clock change, reads the time the clock showed.
class ChronoTableRowViewModel {
public:
    // An idle row of [start, start + seconds), sealed at once.
    static ChronoTableRowViewModel idle(qint64 start, qint64 seconds);
    // An empty activity row; a project id of -1 means no project.
    ChronoTableRowViewModel(int categoryId, int projectId, const std::optional<QString>& projectName);

    // Adds a record's time to the row (ignored once sealed); the first record sets the start.
    void addRecord(const SingleHistoryRecord& record);
    // Ends the row at its last record's end and takes the activity of that record. Once only.
    void seal();

    bool isIdle() const { return m_isIdle; }
    bool isSealed() const { return m_isSealed; }
    qint64 startTime() const { return m_startTime; }
    // The first second after the row.
    qint64 endTime() const { return m_endTime; }
    // Seconds of recorded time (the sum of the records; for idle rows the stretch's length).
    qint64 duration() const { return m_duration; }
    // The row's stretch as a selection range: [start, end) with the period its length gives.
    TimeRange timeRange() const { return TimeRange::withBounds(m_startTime, m_endTime); }

    // None for idle rows.
    std::optional<int> activityId() const { return m_activityId; }
    const QString& activityName() const { return m_activityName; }
    int activitySource() const { return m_activitySource; }
    const QString& appName() const { return m_appName; }
    const QString& appBundleId() const { return m_appBundleId; }
    std::optional<int> categoryId() const { return m_categoryId; }
    // None for no project (and for idle rows).
    std::optional<int> projectId() const { return m_projectId; }
    const std::optional<QString>& projectName() const { return m_projectName; }
    const QList<SingleHistoryRecord>& historyRecords() const { return m_historyRecords; }

    // The duration; for an idle row also the stretch's clock times on a second line.
    const QString& durationString() const;
    // The clock times with seconds and the project's name; none for idle rows.
    const std::optional<QString>& durationTooltip() const;

    // The local clock time of a moment, as the list shows it.
    static QString clockString(qint64 timestamp, bool trimSeconds);

private:
    ChronoTableRowViewModel() = default;

    bool m_isIdle = false;
    bool m_isSealed = false;
    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    qint64 m_duration = 0;
    std::optional<int> m_activityId;
    QString m_activityName;
    int m_activitySource = 0;
    QString m_appName;
    QString m_appBundleId;
    std::optional<int> m_categoryId;
    std::optional<int> m_projectId;
    std::optional<QString> m_projectName;
    QList<SingleHistoryRecord> m_historyRecords;
    mutable std::optional<QString> m_durationString;
    mutable std::optional<std::optional<QString>> m_durationTooltip;
};
