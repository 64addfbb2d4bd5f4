/*
 * Builds the journal's project cell for one outline item and paints its bar. forItem picks the
 * setup: a wrapper (block or minute) gets its seconds per project laid over its tracked seconds,
 * while any other item gets the one project found by id, or the "none" text. Each setup clears the
 * parts and the tool tip first, so calling a setup again on the same cell keeps nothing from
 * before. barRects turns the parts into widths in proportion to their seconds, and paintBar fills
 * the background and then those rectangles inside a rounded clip.
 */
#include "timesheet/JournalOutlineProjectCellView.h"

#include "core/Localizer.h"
#include "core/TimeTools.h"
#include "shell/ColorConversion.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

JournalOutlineProjectCellView JournalOutlineProjectCellView::forItem(const JournalViewModel::Item& item,
                                                                     const JournalViewModel& viewModel)
{
    JournalOutlineProjectCellView cell;
    if (item.isWrapper()) {
        cell.setupWrapperWithProjects(viewModel.allProjects(), viewModel.sortedProjectIds(),
                                      item.projectDurations().value_or(QHash<int, qint64>()), item.trackedDuration());
        return cell;
    }
    const auto found = viewModel.allProjects().constFind(item.projectId());
    // An id the project map lacks shows as no project, on the border colour.
    cell.setupItemWithProject(found == viewModel.allProjects().constEnd() ? std::nullopt
                                                                          : std::optional<ProjectRecord>(*found));
    return cell;
}

void JournalOutlineProjectCellView::setupItemWithProject(const std::optional<ProjectRecord>& project)
{
    parts.clear();
    toolTip.clear();
    // With trackedDuration at 0, barRects returns nothing, so a piece's bar is its background
    // alone: the project's colour fills all of it.
    trackedDuration = 0;
    if (project) {
        text = project->title();
        background = ColorConversion::toQColor(project->color());
    } else {
        text = Localizer::text(QStringLiteral("min.timesheet.table.projects.none"));
        background = ThemeManager::sharedInstance().border();
    }
}

void JournalOutlineProjectCellView::setupWrapperWithProjects(const QHash<int, ProjectRecord>& projects,
                                                             const QList<int>& sortedProjectIds,
                                                             const QHash<int, qint64>& durations,
                                                             qint64 trackedDuration)
{
    parts.clear();
    toolTip.clear();
    background = ThemeManager::sharedInstance().border();
    this->trackedDuration = trackedDuration;
    // Keeps the order of sortedProjectIds and only ids that have a duration; for example ids [3,
    // 1, 7] with durations for 7 and 3 give [3, 7]. Ids that appear only in the durations map are
    // dropped.
    QList<int> shown;
    for (const int projectId : sortedProjectIds)
        if (durations.contains(projectId))
            shown.append(projectId);
    if (shown.isEmpty()) {
        text = Localizer::text(QStringLiteral("min.timesheet.table.projects.none"));
        return;
    }
    if (shown.size() == 1) {
        text = projects.value(shown.first()).title();
        toolTip = TimeTools::localizedDurationStringFor(durations.value(shown.first()), 4);
    } else {
        text = Localizer::text(QStringLiteral("min.timesheet.table.projects.multiple"));
        QStringList entries;
        for (const int projectId : std::as_const(shown))
            entries << projects.value(projectId).title() + QStringLiteral(": ") +
                           TimeTools::localizedDurationStringFor(durations.value(projectId), 4);
        toolTip = entries.join(QStringLiteral(", "));
    }
    // Projects with zero seconds still count in the text and tool tip but get no bar part.
    for (const int projectId : std::as_const(shown)) {
        const qint64 seconds = durations.value(projectId);
        if (seconds > 0)
            parts.append({ColorConversion::toQColor(projects.value(projectId).color()), seconds});
    }
}

QList<QRectF> JournalOutlineProjectCellView::barRects(const QSizeF& size) const
{
    QList<QRectF> rects;
    if (trackedDuration <= 0)
        return rects;
    double offset = 0;
    for (const BarPart& part : parts) {
        // Example: width 24, tracked 600 s, parts of 300 s and 150 s give widths 12 and 6; the
        // last 6 pixels keep the background colour.
        const double width = size.width() * double(part.seconds) / double(trackedDuration);
        rects.append(QRectF(offset, 0, width, size.height()));
        offset += width;
    }
    return rects;
}

void JournalOutlineProjectCellView::paintBar(QPainter& painter, const QRectF& bar) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(bar, barRadius, barRadius);
    // The clip rounds off the square corners of the parts as well as the background.
    painter.setClipPath(clip);
    painter.fillRect(bar, background);
    const QList<QRectF> rects = barRects(bar.size());
    for (qsizetype index = 0; index < rects.size(); ++index)
        painter.fillRect(rects.at(index).translated(bar.topLeft()), parts.at(index).color);
    painter.restore();
}
