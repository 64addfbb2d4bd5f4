#include "shell/base/ReorderableTableModel.h"

#include "shell/kit/RowDrag.h"

#include <QMimeData>

ReorderableTableModel::ReorderableTableModel(const char* dragType, int rows, QObject* parent)
    : ListTableModel(rows, parent), m_dragType(dragType)
{
}

Qt::ItemFlags ReorderableTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ReorderableTableModel::mimeTypes() const
{
    return {QString::fromLatin1(m_dragType)};
}

QMimeData* ReorderableTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid() || !canDragRow(indexes.first().row()))
        return nullptr;
    return RowDrag::mimeDataForRow(m_dragType, indexes.first().row());
}

int ReorderableTableModel::draggedRow(const QMimeData* data) const
{
    return RowDrag::draggedRow(data, m_dragType);
}

bool ReorderableTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = draggedRow(data);
    bool moved = false;
    reloadWith([&] { moved = moveDraggedRow(from, row); });
    return moved;
}
