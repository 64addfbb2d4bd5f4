#pragma once

#include <QAbstractTableModel>

#include <functional>

// The base of a table over a view model's list: the table keeps the row count it read last, and
// shows the list again after every change run through reloadWith.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The row count is given at once (readRows() is not yet callable here).
    explicit ListTableModel(int rows, QObject* parent = nullptr);

    // Runs a change of the view model's list and shows the list after it.
    void reloadWith(const std::function<void()>& change);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    int rows() const { return m_rows; }
    // Reads what the table shows of the list after a change; answers the row count.
    virtual int readRows() = 0;

private:
    int m_rows = 0;
};
