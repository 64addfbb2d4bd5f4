#include "core/totals/TotalTimeRecord.h"

#include "core/Log.h"

#include <algorithm>

namespace {

qint64 notBelowZero(qint64 value)
{
    return std::max<qint64>(value, 0);
}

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
            if (fromChildren)
                m_childProductive += seconds;
            break;
        case 0:
            m_neutral += seconds;
            if (fromChildren)
                m_childNeutral += seconds;
            break;
        case -1:
            m_distractive += seconds;
            if (fromChildren)
                m_childDistractive += seconds;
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

qint64 TotalTimeRecord::productiveDurationWithoutChildren() const
{
    return notBelowZero(m_productive - m_childProductive);
}

qint64 TotalTimeRecord::neutralDurationWithoutChildren() const
{
    return notBelowZero(m_neutral - m_childNeutral);
}

qint64 TotalTimeRecord::distractiveDurationWithoutChildren() const
{
    return notBelowZero(m_distractive - m_childDistractive);
}

qint64 TotalTimeRecord::allDurationsWithoutChildren() const
{
    return notBelowZero(allDurations() - (m_childProductive + m_childNeutral + m_childDistractive));
}

qint64 TotalTimeRecord::durationWithoutChildrenForProject(int projectId) const
{
    return m_projectDurations.value(projectId, 0) - m_childProjectDurations.value(projectId, 0);
}

int TotalTimeRecord::leadingProductivity() const
{
    if (m_productive > m_neutral && m_productive > m_distractive)
        return 1;
    if (m_distractive > m_productive && m_distractive > m_neutral)
        return -1;
    return 0;
}
