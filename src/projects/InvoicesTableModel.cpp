/*
 * Presents the view model's invoice snapshot as a flat table with five columns. The row count is
 * taken from the view model at construction and again through readRows. reload refetches the
 * current project inside reloadWith. Each cell looks up its record by row and formats one field of
 * it. The due-day cell also gets a foreground colour that depends on whether the invoice is
 * overdue.
 */
#include "projects/InvoicesTableModel.h"

#include "core/Localizer.h"
#include "projects/InvoicesTableViewModel.h"
#include "shell/kit/ThemeManager.h"

#include <QColor>

InvoicesTableModel::InvoicesTableModel(InvoicesTableViewModel& viewModel, QObject* parent)
    : ListTableModel(int(viewModel.invoicesCount()), parent), m_viewModel(viewModel)
{
}

const QStringList& InvoicesTableModel::columnIdentifiers()
{
    // The order must match the Column enum, because setViewModel and headerData look identifiers
    // up by column number.
    static const QStringList identifiers{QStringLiteral("number"), QStringLiteral("issue-day"),
                                         QStringLiteral("pay-due-day"), QStringLiteral("total"),
                                         QStringLiteral("paid")};
    return identifiers;
}

void InvoicesTableModel::reload()
{
    reloadWith([this] { m_viewModel.reloadDataForCurrentProject(); });
}

int InvoicesTableModel::readRows()
{
    return int(m_viewModel.invoicesCount());
}

int InvoicesTableModel::columnCount(const QModelIndex& parent) const
{
    // The table is flat: any valid parent has no columns, so no index has children.
    return parent.isValid() ? 0 : columns;
}

QVariant InvoicesTableModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes, and indexes that have a parent, get an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<InvoiceRecord> invoice = m_viewModel.recordForRow(index.row());
    if (!invoice)
        return {};
    // The colour is handled before the DisplayRole filter below, which would otherwise drop it;
    // the warning colour applies only to overdue invoices.
    if (role == Qt::ForegroundRole && index.column() == payDueDayColumn) {
        const ThemeManager& theme = ThemeManager::sharedInstance();
        return m_viewModel.isOverdue(*invoice) ? theme.warningText() : theme.generalText();
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case numberColumn:
        return invoice->number();
    case issueDayColumn:
        return invoice->issueDay();
    case payDueDayColumn:
        return invoice->payDueDay();
    case totalColumn:
        // The total is formatted in the invoice's own currency by the view model rather than shown
        // as a raw number.
        return m_viewModel.formattedTotalFromInvoice(*invoice);
    case paidColumn:
        return Localizer::text(invoice->isPaid() ? QStringLiteral("projects.invoices-table.paid.yes")
                                                 : QStringLiteral("projects.invoices-table.paid.no"));
    default:
        return {};
    }
}

QVariant InvoicesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and out-of-range sections get nothing; titles use the same key prefix as
    // InvoicesTableHeaderCell.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return Localizer::text(QStringLiteral("projects.invoices-table.titles.") + columnIdentifiers().at(section));
}
