#include "core/totals/ProjectTotals.h"

#include "core/TimeTools.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

constexpr int durationPrecisionSeconds = 4;

} // namespace

void ProjectTotals::addActivityTotalsFromRecord(const ProjectTotalTimeRecord& record)
{
    const auto existing = m_activityTotals.find(record.activityId());
    if (existing != m_activityTotals.end())
        existing->addDuration(record.duration());
    else
        m_activityTotals.insert(record.activityId(), ProjectTotalTimeRecord(record.activityId(), record.duration()));
}

qint64 ProjectTotals::duration() const
{
    qint64 total = 0;
    for (const ProjectTotalTimeRecord& record : m_activityTotals)
        total += record.duration();
    return total;
}

QString ProjectTotals::durationString() const
{
    return TimeTools::localizedDurationStringFor(duration(), durationPrecisionSeconds);
}

QString ProjectTotals::durationStringForCategory(int categoryId) const
{
    const qint64 seconds = m_categoryTotals ? m_categoryTotals->value(categoryId, 0) : 0;
    return TimeTools::localizedDurationStringFor(seconds, durationPrecisionSeconds);
}

QString ProjectTotals::longStartDateString() const
{
    if (!m_longStartDateString) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(m_startTime, QTimeZone::systemTimeZone());
        m_longStartDateString = QLocale().toString(start, QStringLiteral("dddd, MMM d, yyyy"));
    }
    return *m_longStartDateString;
}

void ProjectTotals::calcTopWithActivityCategories(const QHash<int, int>& activityCategories)
{
    QHash<int, qint64> totals;
    for (const ProjectTotalTimeRecord& record : std::as_const(m_activityTotals)) {
        const auto category = activityCategories.constFind(record.activityId());
        if (category != activityCategories.cend())
            totals[*category] += record.duration();
    }
    QList<int> top = totals.keys();
    // Largest first; equal seconds by category id, so the order never depends on hashing.
    std::sort(top.begin(), top.end(), [&totals](int a, int b) {
        const qint64 sa = totals.value(a);
        const qint64 sb = totals.value(b);
        return sa != sb ? sa > sb : a < b;
    });
    m_categoryTotals = std::move(totals);
    m_categoryIdsTop = std::move(top);
}
