/*
 * Collects the projects seen in a minute slot and, once the slot is sealed, fixes its idle state,
 * its colour and its project order.
 */
#include "timesheet/TimelineChartSlot.h"

#include "shell/ColorConversion.h"

#include <algorithm>

void TimelineChartSlot::addProjectDuration(qint64 /*seconds*/, const std::optional<ProjectRecord>& project)
{
    // After sealing the slot no longer changes; the seconds are not used.
    if (isSealed() || !project)
        return;
    const int id = project->databaseId();
    const bool marked = std::any_of(m_projects.cbegin(), m_projects.cend(),
                                    [id](const ProjectMark& mark) { return mark.projectId == id; });
    // Each project is marked once, in order of first appearance.
    if (!marked)
        m_projects.append({id, project->position(), ColorConversion::toQColor(project->color())});
}

void TimelineChartSlot::seal()
{
    // Sealing happens once; when markSealed answers false, nothing changes.
    if (!markSealed())
        return;
    m_isIdle = !isTouched();
    m_activityColor = activityColorOnSealing();
    // Stable, so projects with equal positions keep their order of first appearance; the strip
    // draws the first two.
    std::stable_sort(m_projects.begin(), m_projects.end(),
                     [](const ProjectMark& a, const ProjectMark& b) { return a.position < b.position; });
}
