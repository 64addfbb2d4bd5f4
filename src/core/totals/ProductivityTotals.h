#pragma once

#include "core/records/CategoryRecord.h"
#include "core/records/SingleHistoryRecord.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

// The totals of one time frame [startTime, endTime) of a report: seconds by productivity and by project,
// the frame's detailed spans and its focus breaks. Once sealed, the sums and spans no longer change.
class ProductivityTotals {
public:
    ProductivityTotals(qint64 startTime, qint64 duration);

    qint64 startTime() const { return m_startTime; }
    qint64 endTime() const { return m_endTime; }
    qint64 frameLength() const { return m_endTime - m_startTime; }

    qint64 productive() const { return m_productive; }
    qint64 neutral() const { return m_neutral; }
    qint64 distractive() const { return m_distractive; }
    // Ignored once sealed.
    void setProductive(qint64 seconds);
    void setNeutral(qint64 seconds);
    void setDistractive(qint64 seconds);
    qint64 sum() const { return m_productive + m_neutral + m_distractive; }

    // Fractions (0..1) of the sum; 0 when the sum is not above 0.
    float productivePercent() const { return fractionOfSum(m_productive); }
    float neutralPercent() const { return fractionOfSum(m_neutral); }
    float distractivePercent() const { return fractionOfSum(m_distractive); }

    // Project id -> seconds of the frame assigned to it; time of no project has no entry.
    const QHash<int, qint64>& projectSums() const { return m_projectSums; }
    qint64 sumForProjectId(int projectId) const { return m_projectSums.value(projectId, 0); }
    qint64 allProjectsSum() const;
    float allProjectsPercent() const { return fractionOfSum(allProjectsSum()); }
    // Ignores project -1; still counts after sealing.
    void addDuration(qint64 seconds, int projectId);

    // The frame's detailed spans in time order (only for detailed queries).
    const QList<SingleHistoryRecord>& history() const { return m_history; }
    // Appends a span and counts a focus break when a distracting span starts less than 30 s after a
    // span that was not distracting. Productivities come from the spans' categories (missing: neutral).
    void addHistory(const SingleHistoryRecord& span, const QHash<int, CategoryRecord>& categories);
    qint64 focusCount() const { return m_focusCount; }

    bool sealed() const { return m_sealed; }
    // Freezes the sums and spans and computes the average focus.
    void seal();
    // Productive plus neutral seconds per focus break (all of them without a break); valid once sealed.
    qint64 averageFocus() const { return m_averageFocus; }

private:
    float fractionOfSum(qint64 part) const;

    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    qint64 m_productive = 0;
    qint64 m_neutral = 0;
    qint64 m_distractive = 0;
    QList<SingleHistoryRecord> m_history;
    QHash<int, qint64> m_projectSums;
    qint64 m_focusCount = 0;
    bool m_sealed = false;
    qint64 m_averageFocus = 0;
};
