#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class AlertsViewModel;

// The alerts and reminders as a table of four columns (type, rule, days, events). Sorting a column
// sorts the view model's list; the last column does not sort.
class AlertsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AlertsTableModel(AlertsViewModel& viewModel, QObject* parent = nullptr);

    // "type", "rule", "days", "events".
    static const QStringList& columnIdentifiers();

    // Runs a change of the view model's list and shows the list after it.
    void reloadWith(const std::function<void()>& change);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column below 0 goes back to the stored order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    AlertsViewModel& m_viewModel;
};
