#pragma once

#include "shell/base/ListTableModel.h"

#include <QStringList>

class ContainersViewModel;

// The containers as a table of three columns: "rules" (how many rules file time under each),
// "name" (with the container icon) and "category" (with the category's icon). Every column sorts;
// a column below 0 goes back to the stored order.
class ContainersTableModel : public ListTableModel {
    Q_OBJECT
public:
    explicit ContainersTableModel(ContainersViewModel& viewModel, QObject* parent = nullptr);

    // "rules", "name", "category".
    static const QStringList& columnIdentifiers();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    int readRows() override;

private:
    ContainersViewModel& m_viewModel;
};
