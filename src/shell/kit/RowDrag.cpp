#include "shell/kit/RowDrag.h"

#include <QMimeData>
#include <QTableView>

#include <memory>

namespace RowDrag {

QMimeData* mimeDataForRow(const char* type, int row)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(type), QByteArray::number(row));
    return data.release();
}

int draggedRow(const QMimeData* data, const char* type)
{
    if (!data || !data->hasFormat(QString::fromLatin1(type)))
        return -1;
    bool ok = false;
    const int row = data->data(QString::fromLatin1(type)).toInt(&ok);
    return ok ? row : -1;
}

void allowMovesBetweenRows(QTableView& table)
{
    table.setDragEnabled(true);
    table.setAcceptDrops(true);
    table.setDropIndicatorShown(true);
    table.setDragDropMode(QAbstractItemView::DragDrop);
    table.setDefaultDropAction(Qt::MoveAction);
    table.setDragDropOverwriteMode(false);
}

} // namespace RowDrag
