#include "core/totals/TotalTimeRecord.h"

#include "core/Log.h"

namespace {

void addAll(QHash<int, qint64>& into, const QHash<int, qint64>& from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into[it.key()] += it.value();
}

} // namespace

void TotalTimeRecord::addDuration(qint64 seconds, int productivity, int projectId, bool fromChildren)
{
    if (seconds > 0) {
        switch (productivity) {
        case 1:
            m_productive += seconds;
            break;
        case 0:
            m_neutral += seconds;
            break;
        case -1:
            m_distractive += seconds;
            break;
        default:
            Log::error(QStringLiteral("Wrong productivity for time record duration"));
            break;
        }
    }
    m_projectDurations[projectId] += seconds;
    if (fromChildren)
        m_childProjectDurations[projectId] += seconds;
}

void TotalTimeRecord::addProjectDurationFromRecord(const TotalTimeRecord& other)
{
    addAll(m_projectDurations, other.m_projectDurations);
    addAll(m_childProjectDurations, other.m_childProjectDurations);
}

qint64 TotalTimeRecord::durationForProductivity(int productivity) const
{
    switch (productivity) {
    case 1:
        return m_productive;
    case 0:
        return m_neutral;
    case -1:
        return m_distractive;
    default:
        return 0;
    }
}

qint64 TotalTimeRecord::durationWithoutChildrenForProject(int projectId) const
{
    return m_projectDurations.value(projectId, 0) - m_childProjectDurations.value(projectId, 0);
}
