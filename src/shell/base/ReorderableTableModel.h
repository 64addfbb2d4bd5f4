#pragma once

#include "shell/base/ListTableModel.h"

// The base of a table over a view model's list whose rows the user puts in order by dragging them
// (see RowDrag): a drag carries one row under the table's own type, and a drop the table takes
// moves that row to the drop line.
class ReorderableTableModel : public ListTableModel {
    Q_OBJECT
public:
    ReorderableTableModel(const char* dragType, int rows, QObject* parent = nullptr);

    // Every row is dragged; the space between rows takes drops.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    // Nothing for an invalid index or a row that canDragRow() refuses.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // Moves the dragged row to the drop line and shows the list after it, when canDropMimeData takes
    // the drop; false too when moveDraggedRow moved nothing.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    // The row a drag carries; -1 when the data holds none.
    int draggedRow(const QMimeData* data) const;

    virtual bool canDragRow(int /*row*/) const { return true; }
    // Moves the row of the view model's list and stores the new order; false when nothing moved.
    virtual bool moveDraggedRow(int from, int to) = 0;

private:
    const char* m_dragType;
};
