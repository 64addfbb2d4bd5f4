#include "shell/kit/StyledOutlineView.h"

#include "shell/kit/CustomTableRow.h"

#include <QPainter>

void StyledOutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    CustomTableRow::RowState state;
    state.groupRow = index.data(CustomTableRow::GroupRowRole).toBool();
    state.selected = selectionModel() && selectionModel()->isSelected(index);
    state.selectionShown = selectionMode() != QAbstractItemView::NoSelection;
    state.striped = false;
    if (const std::optional<QColor> background = CustomTableRow::backgroundFor(state))
        painter->fillRect(rect, *background);
    QTreeView::drawBranches(painter, rect, index);
}
