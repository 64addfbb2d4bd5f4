#include "shell/base/ListTableModel.h"

ListTableModel::ListTableModel(int rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows) {}

void ListTableModel::reloadWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    m_rows = readRows();
    endResetModel();
}

int ListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}
