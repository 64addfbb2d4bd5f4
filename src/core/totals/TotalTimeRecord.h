#pragma once

#include <QHash>
#include <QtGlobal>

// The seconds of one node of the activity tree, by productivity and by project. Every sum includes the
// node's children; what came from children is kept apart so a node's own share can be read too.
class TotalTimeRecord {
public:
    // Positive seconds go to the productivity sum (1, 0 or -1; any other value is logged and adds
    // nothing there). The project entry changes in every case, also by 0 or negative seconds.
    void addDuration(qint64 seconds, int productivity, int projectId, bool fromChildren);
    // Adds the other record's project seconds (own and from children); productivity sums stay.
    void addProjectDurationFromRecord(const TotalTimeRecord& other);

    qint64 productiveDuration() const { return m_productive; }
    qint64 neutralDuration() const { return m_neutral; }
    qint64 distractiveDuration() const { return m_distractive; }
    qint64 allDurations() const { return m_productive + m_neutral + m_distractive; }
    // 0 for a productivity other than 1, 0 or -1.
    qint64 durationForProductivity(int productivity) const;

    // Project id -> seconds, children included; -1 collects time of no project.
    const QHash<int, qint64>& projectDurations() const { return m_projectDurations; }
    const QHash<int, qint64>& childProjectDurations() const { return m_childProjectDurations; }
    // The node's own seconds for a project (not clamped).
    qint64 durationWithoutChildrenForProject(int projectId) const;

private:
    qint64 m_productive = 0;
    qint64 m_neutral = 0;
    qint64 m_distractive = 0;
    QHash<int, qint64> m_projectDurations;
    QHash<int, qint64> m_childProjectDurations;
};
