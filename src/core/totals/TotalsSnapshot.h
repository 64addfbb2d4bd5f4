#pragma once

#include "core/Clock.h"
#include "core/TimeRange.h"
#include "core/records/CategoryRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "core/totals/ProductivityTotals.h"
#include "core/totals/TotalHistoryRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The totals of one time range cut into frames, ready for every screen that shows figures: the activity
// tree ordered by time with its top lists, the application nodes, the categories with their seconds, one
// node per activity, the frames and the grand sums. Only the caches change after construction; the
// 60-minute figures and the focus run describe the moment they were first asked for.
class TotalsSnapshot {
public:
    // The clock gives "now" for the 60-minute figures; it must outlive the snapshot.
    TotalsSnapshot(const QList<TotalHistoryRecord>& treeTotals, const QList<TotalHistoryRecord>& flatTotals,
                   const QHash<QString, TotalHistoryRecord>& apps, const QHash<int, CategoryRecord>& categories,
                   const TimeRange& timeRange, qint64 frameLength,
                   const QList<ProductivityTotals>& productivityByTimeFrame, const Clock& clock = Clock::system());

    const TimeRange& timeRange() const { return m_timeRange; }
    // False when some history of the range could not be read (logged): the figures leave it out.
    bool everyRowRead() const { return m_everyRowRead; }
    void markRowsUnread() { m_everyRowRead = false; }
    qint64 frameLength() const { return m_frameLength; }
    // Category id -> category whose total duration is its seconds in the range (all categories).
    const QHash<int, CategoryRecord>& categories() const { return m_categories; }
    // Sealed frames in time order, the first starting at the range start.
    const QList<ProductivityTotals>& productivityByTimeFrame() const { return m_productivityByTimeFrame; }
    // One node per activity met; an application's own activity is its application node.
    const QList<TotalHistoryRecord>& flatActivities() const { return m_flatActivities; }
    // Application bundle id -> application node.
    const QHash<QString, TotalHistoryRecord>& apps() const { return m_apps; }

    // Top nodes by total seconds, largest first, holding seconds of a selected productivity; all nodes
    // when all three are selected, none when nothing is selected.
    std::optional<QList<TotalHistoryRecord>> activitiesTopForProductive(bool productive, bool neutral,
                                                                        bool distractive) const;
    // Top nodes with seconds in the project (children included), largest first.
    QList<TotalHistoryRecord> activitiesTopForProjectId(int projectId) const;
    // Flat nodes with seconds of their own in the project, largest first.
    static QList<TotalHistoryRecord> flatActivitiesTopFrom(const QList<TotalHistoryRecord>& nodes, int projectId);
    // The nodes by total seconds, largest first, equal ones in the fixed order the top lists use.
    static QList<TotalHistoryRecord> sortedByAllDurations(const QList<TotalHistoryRecord>& nodes);

    // Application nodes holding seconds of a selected productivity (all of them when all are selected).
    QList<TotalHistoryRecord> appsForProductive(bool productive, bool neutral, bool distractive) const;
    // Categories of a selected productivity, whatever their seconds (all of them when all are selected).
    QList<CategoryRecord> categoriesForProductive(bool productive, bool neutral, bool distractive) const;

    // The detailed spans of every frame, frame after frame (empty unless the query was detailed).
    QList<SingleHistoryRecord> history() const;
    // The first frame's start (the range start when there is no frame).
    qint64 startTime() const;

    qint64 productiveDurationsSum() const { return m_productiveDurationsSum; }
    qint64 neutralDurationsSum() const { return m_neutralDurationsSum; }
    qint64 distractiveDurationsSum() const { return m_distractiveDurationsSum; }
    qint64 allDurationsSum() const
    {
        return m_productiveDurationsSum + m_neutralDurationsSum + m_distractiveDurationsSum;
    }
    // Whole percents of the grand sum, truncated; 0 when the sum is not above 0.
    qint64 productivityPercent() const;
    qint64 neutralPercent() const;

    // Seconds of the last 60 minutes by productivity, computed on first call and kept.
    qint64 sixtyMinProductiveDurationsSum() const;
    qint64 sixtyMinNeutralDurationsSum() const;
    qint64 sixtyMinDistractiveDurationsSum() const;
    qint64 sixtyMinAllDurationsSum() const;
    qint64 sixtyMinProductivityPercent() const;
    // Uncached: the spans of the productivity that started within the last 3600 s, walked from the newest
    // back to the first older span of that productivity.
    qint64 productivityDurationInLastSixtyMinutes(int productivity) const;
    // The same walk for one category.
    qint64 categoryDurationInLastSixtyMinutes(int categoryId) const;

    // Seconds since the last distracting span (all spans when there was none); computed once.
    qint64 lastFocusDuration() const;

private:
    qint64 durationInLastSixtyMinutes(const std::function<bool(const SingleHistoryRecord&)>& matches) const;
    // Calls visit with each span, newest first, until it returns false.
    void visitSpansNewestFirst(const std::function<bool(const SingleHistoryRecord&)>& visit) const;
    qint64 cachedSixtyMinSum(qint64& cache, int productivity) const;

    TimeRange m_timeRange;
    qint64 m_frameLength = 0;
    QList<TotalHistoryRecord> m_allTop;
    QList<TotalHistoryRecord> m_productiveTop;
    QList<TotalHistoryRecord> m_neutralTop;
    QList<TotalHistoryRecord> m_distractiveTop;
    QList<TotalHistoryRecord> m_productiveAndNeutralTop;
    QList<TotalHistoryRecord> m_neutralAndDistractiveTop;
    QList<TotalHistoryRecord> m_distractiveAndProductiveTop;
    QHash<QString, TotalHistoryRecord> m_apps;
    QHash<int, CategoryRecord> m_categories;
    QList<TotalHistoryRecord> m_flatActivities;
    QList<ProductivityTotals> m_productivityByTimeFrame;
    qint64 m_productiveDurationsSum = 0;
    qint64 m_neutralDurationsSum = 0;
    qint64 m_distractiveDurationsSum = 0;
    const Clock* m_clock;
    bool m_everyRowRead = true;

    mutable qint64 m_sixtyMinProductiveDurationsSum = -1;
    mutable qint64 m_sixtyMinNeutralDurationsSum = -1;
    mutable qint64 m_sixtyMinDistractiveDurationsSum = -1;
    mutable qint64 m_lastFocusDuration = -1;
};
