#pragma once

class QMimeData;
class QTableView;

// Reordering a table's rows by dragging: the drag carries the dragged row's index as decimal text
// under the table's own type, and drops land between rows.
namespace RowDrag {

// The drag of one row; the caller owns it.
QMimeData* mimeDataForRow(const char* type, int row);
// The row a drag carries under that type; -1 when it holds none.
int draggedRow(const QMimeData* data, const char* type);
// Rows are dragged and moved within the table, and a drop on a row is taken as one on the nearer line.
void allowMovesBetweenRows(QTableView& table);

} // namespace RowDrag
