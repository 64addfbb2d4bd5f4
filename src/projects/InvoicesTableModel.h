#pragma once

#include "shell/base/ListTableModel.h"

#include <QPointer>
#include <QStringList>

class InvoicesTableViewModel;

// The invoice list as a table: number, issue day, due day (in the warning colour once an unpaid
// invoice is overdue), total and whether it is paid. The rows are the view model's, taken on
// reload().
class InvoicesTableModel : public ListTableModel {
    Q_OBJECT
public:
    enum Column { numberColumn = 0, issueDayColumn, payDueDayColumn, totalColumn, paidColumn };
    static constexpr int columns = 5;

    explicit InvoicesTableModel(InvoicesTableViewModel& viewModel, QObject* parent = nullptr);

    // "number", "issue-day", "pay-due-day", "total", "paid".
    static const QStringList& columnIdentifiers();

    // Reloads the view model's list and shows it.
    void reload();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    int readRows() override;

private:
    InvoicesTableViewModel& m_viewModel;
};
