#pragma once

#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/CustomTableRow.h"

// The projects list's column header: its title under "projects.projects-table.titles.", moved
// right by 15 pixels for the projects column.
class ProjectsTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit ProjectsTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// Draws the projects list's rows: a heading in the table header's text colour and semibold 11-pixel
// font, or a project as its colour swatch (rounded by 3 pixels), its title and its rule count.
class ProjectsTableCellDelegate : public CustomTableRowDelegate {
    Q_OBJECT
public:
    static constexpr int groupRowHeight = 27;
    static constexpr int projectRowHeight = 40;
    static constexpr int textLeft = 15;
    static constexpr int swatchSize = 12;

    explicit ProjectsTableCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
