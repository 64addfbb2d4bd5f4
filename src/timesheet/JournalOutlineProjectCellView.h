#pragma once

#include "core/records/ProjectRecord.h"
#include "timesheet/JournalViewModel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// What the journal's project column shows for an item: a small bar and a text with its tool tip.
// A piece shows its project (its colour fills the bar); a block or minute shows its projects' shares
// of its tracked time side by side, the rest of the bar in the border colour.
class JournalOutlineProjectCellView {
public:
    struct BarPart {
        QColor color;
        qint64 seconds = 0;
    };

    static constexpr int barWidth = 24;
    static constexpr int barHeight = 12;
    static constexpr int barRadius = 2;

    // The cell of an item of the journal's view model (sealed already).
    static JournalOutlineProjectCellView forItem(const JournalViewModel::Item& item, const JournalViewModel& viewModel);

    // A piece with its project, or none.
    void setupItemWithProject(const std::optional<ProjectRecord>& project);
    // A wrapper: its seconds by project (projects unknown to the map count as none) over its
    // tracked seconds; bar parts in the order of the ids.
    void setupWrapperWithProjects(const QHash<int, ProjectRecord>& projects, const QList<int>& sortedProjectIds,
                                  const QHash<int, qint64>& durations, qint64 trackedDuration);

    // The bar's parts as rectangles in a bar of that size, from the left.
    QList<QRectF> barRects(const QSizeF& size) const;
    void paintBar(QPainter& painter, const QRectF& bar) const;

    QString text;
    QString toolTip;
    QColor background;
    QList<BarPart> parts;
    qint64 trackedDuration = 0;
};
