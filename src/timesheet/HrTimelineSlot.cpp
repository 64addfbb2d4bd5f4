/*
 * Totals each project's seconds within one minute of the hours strip and, when sealing, fixes the
 * minute's activity colour and the colour of its leading project.
 */
#include "timesheet/HrTimelineSlot.h"

#include "core/Log.h"
#include "shell/kit/ThemeManager.h"

void HrTimelineSlot::addProjectDuration(qint64 seconds, qint32 projectId)
{
    if (isSealed())
        return;
    if (seconds <= 0 || projectId == -1) {
        Log::error(QStringLiteral("Added incorrect time slot project duration: %1").arg(seconds));
        return;
    }
    for (auto& [id, total] : m_projectDurations) {
        if (id == projectId) {
            total += seconds;
            return;
        }
    }
    m_projectDurations.append({projectId, seconds});
}

void HrTimelineSlot::sealWithProjectColors(const QHash<int, QColor>& projectColors)
{
    if (!markSealed())
        return;
    const QColor& border = ThemeManager::sharedInstance().border();
    m_projectColor = border;
    m_activityColor = activityColorOnSealing();
    if (!isTouched() || m_projectDurations.isEmpty())
        return;
    qint32 leadingProject = -1;
    qint64 leadingSeconds = 0;
    for (const auto& [id, total] : m_projectDurations) {
        // Strictly greater, so of equal totals the first listed wins: {7: 30 s, 9: 30 s} picks
        // project 7.
        if (total > leadingSeconds) {
            leadingProject = id;
            leadingSeconds = total;
        }
    }
    // A project missing from the table yields a default, invalid QColor.
    m_projectColor = projectColors.value(leadingProject);
}
