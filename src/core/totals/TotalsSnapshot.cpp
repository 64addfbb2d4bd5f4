#include "core/totals/TotalsSnapshot.h"

#include <algorithm>

namespace {

constexpr qint64 sixtyMinutes = 3600;

// Equal totals are ordered by row id, then title, then application, so the same data always lists the same.
bool identityBefore(const TotalHistoryRecord& a, const TotalHistoryRecord& b)
{
    const ActivityRecord& x = a.activityRecord();
    const ActivityRecord& y = b.activityRecord();
    if (x.databaseId() != y.databaseId())
        return x.databaseId() < y.databaseId();
    if (x.title().text() != y.title().text())
        return x.title().text() < y.title().text();
    return (x.app() ? x.app()->bundleId() : QString()) < (y.app() ? y.app()->bundleId() : QString());
}

// Sorts by the key, largest first, equal keys in identity order.
QList<TotalHistoryRecord> sortedByKey(QList<TotalHistoryRecord> nodes,
                                      const std::function<qint64(const TotalHistoryRecord&)>& key)
{
    std::sort(nodes.begin(), nodes.end(), [&key](const TotalHistoryRecord& a, const TotalHistoryRecord& b) {
        const qint64 ka = key(a);
        const qint64 kb = key(b);
        return ka != kb ? ka > kb : identityBefore(a, b);
    });
    return nodes;
}

// Sorted by the project seconds, cut before the first node without any.
QList<TotalHistoryRecord> projectTop(const QList<TotalHistoryRecord>& nodes,
                                     const std::function<qint64(const TotalHistoryRecord&)>& projectSeconds)
{
    QList<TotalHistoryRecord> sorted = sortedByKey(nodes, projectSeconds);
    const auto firstWithout =
        std::find_if(sorted.begin(), sorted.end(), [&](const TotalHistoryRecord& n) { return projectSeconds(n) == 0; });
    sorted.erase(firstWithout, sorted.end());
    return sorted;
}

bool holdsSelected(const TotalTimeRecord& time, bool productive, bool neutral, bool distractive)
{
    return (productive && time.productiveDuration() > 0) || (neutral && time.neutralDuration() > 0) ||
           (distractive && time.distractiveDuration() > 0);
}

bool isSelected(int productivity, bool productive, bool neutral, bool distractive)
{
    return (productive && productivity == 1) || (neutral && productivity == 0) || (distractive && productivity == -1);
}

qint64 percentOf(qint64 part, qint64 total)
{
    return total <= 0 ? 0 : part * 100 / total;
}

} // namespace

TotalsSnapshot::TotalsSnapshot(const QList<TotalHistoryRecord>& treeTotals, const QList<TotalHistoryRecord>& flatTotals,
                               const QHash<QString, TotalHistoryRecord>& apps,
                               const QHash<int, CategoryRecord>& categories, const TimeRange& timeRange,
                               qint64 frameLength, const QList<ProductivityTotals>& productivityByTimeFrame,
                               const Clock& clock)
    : m_timeRange(timeRange), m_frameLength(frameLength), m_apps(apps), m_categories(categories),
      m_flatActivities(flatTotals), m_productivityByTimeFrame(productivityByTimeFrame), m_clock(&clock)
{
    m_allTop = sortedByKey(treeTotals, [](const TotalHistoryRecord& n) { return n.time().allDurations(); });
    for (const TotalHistoryRecord& node : std::as_const(m_allTop)) {
        const bool p = node.time().productiveDuration() > 0;
        const bool n = node.time().neutralDuration() > 0;
        const bool d = node.time().distractiveDuration() > 0;
        if (p)
            m_productiveTop.append(node);
        if (n)
            m_neutralTop.append(node);
        if (d)
            m_distractiveTop.append(node);
        if (p || n)
            m_productiveAndNeutralTop.append(node);
        if (n || d)
            m_neutralAndDistractiveTop.append(node);
        if (d || p)
            m_distractiveAndProductiveTop.append(node);
    }
    for (const ProductivityTotals& frame : productivityByTimeFrame) {
        m_productiveDurationsSum += frame.productive();
        m_neutralDurationsSum += frame.neutral();
        m_distractiveDurationsSum += frame.distractive();
    }
}

std::optional<QList<TotalHistoryRecord>> TotalsSnapshot::activitiesTopForProductive(bool productive, bool neutral,
                                                                                    bool distractive) const
{
    const int selected = int(productive) + int(neutral) + int(distractive);
    if (selected == 0)
        return std::nullopt;
    if (selected == 3)
        return m_allTop;
    if (selected == 1)
        return productive ? m_productiveTop : neutral ? m_neutralTop : m_distractiveTop;
    if (!distractive)
        return m_productiveAndNeutralTop;
    if (!productive)
        return m_neutralAndDistractiveTop;
    return m_distractiveAndProductiveTop;
}

QList<TotalHistoryRecord> TotalsSnapshot::activitiesTopForProjectId(int projectId) const
{
    return projectTop(m_allTop, [projectId](const TotalHistoryRecord& node) {
        return node.time().projectDurations().value(projectId, 0);
    });
}

QList<TotalHistoryRecord> TotalsSnapshot::flatActivitiesTopFrom(const QList<TotalHistoryRecord>& nodes, int projectId)
{
    return projectTop(nodes, [projectId](const TotalHistoryRecord& node) {
        return node.time().durationWithoutChildrenForProject(projectId);
    });
}

QList<TotalHistoryRecord> TotalsSnapshot::sortedByAllDurations(const QList<TotalHistoryRecord>& nodes)
{
    return sortedByKey(nodes, [](const TotalHistoryRecord& n) { return n.time().allDurations(); });
}

QList<TotalHistoryRecord> TotalsSnapshot::appsForProductive(bool productive, bool neutral, bool distractive) const
{
    const bool all = productive && neutral && distractive;
    QList<TotalHistoryRecord> selected;
    for (const TotalHistoryRecord& app : m_apps) {
        if (all || holdsSelected(app.time(), productive, neutral, distractive))
            selected.append(app);
    }
    // Listed in a stable order although callers rely on none.
    return sortedByKey(selected, [](const TotalHistoryRecord& n) { return n.time().allDurations(); });
}

QList<CategoryRecord> TotalsSnapshot::categoriesForProductive(bool productive, bool neutral, bool distractive) const
{
    const bool all = productive && neutral && distractive;
    // Listed by id although callers rely on no order.
    QList<int> ids = m_categories.keys();
    std::sort(ids.begin(), ids.end());
    QList<CategoryRecord> selected;
    for (const int id : std::as_const(ids)) {
        const CategoryRecord& category = *m_categories.constFind(id);
        if (all || isSelected(category.productivity(), productive, neutral, distractive))
            selected.append(category);
    }
    return selected;
}

QList<SingleHistoryRecord> TotalsSnapshot::history() const
{
    QList<SingleHistoryRecord> spans;
    for (const ProductivityTotals& frame : m_productivityByTimeFrame)
        spans.append(frame.history());
    return spans;
}

qint64 TotalsSnapshot::startTime() const
{
    return m_productivityByTimeFrame.isEmpty() ? m_timeRange.start : m_productivityByTimeFrame.constFirst().startTime();
}

qint64 TotalsSnapshot::productivityPercent() const
{
    return percentOf(m_productiveDurationsSum, allDurationsSum());
}

qint64 TotalsSnapshot::neutralPercent() const
{
    return percentOf(m_neutralDurationsSum, allDurationsSum());
}

qint64 TotalsSnapshot::cachedSixtyMinSum(qint64& cache, int productivity) const
{
    if (cache < 0)
        cache = productivityDurationInLastSixtyMinutes(productivity);
    return cache;
}

qint64 TotalsSnapshot::sixtyMinProductiveDurationsSum() const
{
    return cachedSixtyMinSum(m_sixtyMinProductiveDurationsSum, 1);
}

qint64 TotalsSnapshot::sixtyMinNeutralDurationsSum() const
{
    return cachedSixtyMinSum(m_sixtyMinNeutralDurationsSum, 0);
}

qint64 TotalsSnapshot::sixtyMinDistractiveDurationsSum() const
{
    return cachedSixtyMinSum(m_sixtyMinDistractiveDurationsSum, -1);
}

qint64 TotalsSnapshot::sixtyMinAllDurationsSum() const
{
    return sixtyMinProductiveDurationsSum() + sixtyMinNeutralDurationsSum() + sixtyMinDistractiveDurationsSum();
}

qint64 TotalsSnapshot::sixtyMinProductivityPercent() const
{
    return percentOf(sixtyMinProductiveDurationsSum(), sixtyMinAllDurationsSum());
}

qint64 TotalsSnapshot::productivityDurationInLastSixtyMinutes(int productivity) const
{
    return durationInLastSixtyMinutes(
        [productivity](const SingleHistoryRecord& span) { return span.time()->productivity() == productivity; });
}

qint64 TotalsSnapshot::categoryDurationInLastSixtyMinutes(int categoryId) const
{
    return durationInLastSixtyMinutes(
        [categoryId](const SingleHistoryRecord& span) { return span.activityRecord().categoryId() == categoryId; });
}

qint64 TotalsSnapshot::durationInLastSixtyMinutes(const std::function<bool(const SingleHistoryRecord&)>& matches) const
{
    const qint64 cutoff = m_clock->now() - sixtyMinutes;
    qint64 total = 0;
    visitSpansNewestFirst([&](const SingleHistoryRecord& span) {
        if (!matches(span))
            return true;
        if (span.time()->start() < cutoff)
            return false;
        total += span.time()->duration();
        return true;
    });
    return total;
}

qint64 TotalsSnapshot::lastFocusDuration() const
{
    if (m_lastFocusDuration >= 0)
        return m_lastFocusDuration;
    qint64 total = 0;
    visitSpansNewestFirst([&](const SingleHistoryRecord& span) {
        if (span.time()->productivity() == -1)
            return false;
        total += span.time()->duration();
        return true;
    });
    m_lastFocusDuration = total;
    return total;
}

void TotalsSnapshot::visitSpansNewestFirst(const std::function<bool(const SingleHistoryRecord&)>& visit) const
{
    for (auto frame = m_productivityByTimeFrame.crbegin(); frame != m_productivityByTimeFrame.crend(); ++frame) {
        const QList<SingleHistoryRecord>& spans = frame->history();
        for (auto span = spans.crbegin(); span != spans.crend(); ++span) {
            // A span without time has nothing to count.
            if (span->time() && !visit(*span))
                return;
        }
    }
}
