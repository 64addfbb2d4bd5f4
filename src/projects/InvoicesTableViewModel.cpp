/*
 * Keeps a snapshot of the current project's invoices read from the Model, filtered to unpaid ones
 * when asked. It answers row lookups, formats totals and decides whether an invoice is overdue.
 * reloadDataForProject stores the project id and refetches; the other writers work on the current
 * id. The paid-flag write goes straight to the Model and leaves the list as it is; removeInvoice
 * reloads the list after a successful delete.
 */
#include "projects/InvoicesTableViewModel.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/money/CurrencyManager.h"
#include "tracking/Model.h"

#include <QDate>

#include <algorithm>

InvoicesTableViewModel::InvoicesTableViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent) {}

void InvoicesTableViewModel::reloadDataForProject(qint32 projectId)
{
    // The id starts at -1 until this is first called.
    m_currentProjectId = projectId;
    reloadDataForCurrentProject();
}

void InvoicesTableViewModel::reloadDataForCurrentProject()
{
    QList<InvoiceRecord> invoices = model().invoicesForProject(m_currentProjectId);
    if (m_showOnlyUnpaid)
        invoices.removeIf([](const InvoiceRecord& invoice) { return invoice.isPaid(); });
    m_invoices = invoices;
}

std::optional<InvoiceRecord> InvoicesTableViewModel::recordForRow(qsizetype row) const
{
    // Negative or too-large rows give nullopt instead of failing inside at().
    if (row < 0 || row >= m_invoices.size())
        return std::nullopt;
    return m_invoices.at(row);
}

bool InvoicesTableViewModel::setInvoiceWithIdToPaidState(qint32 invoiceId, bool paid)
{
    // Only ids in the current list are written; any other id returns false without reaching the
    // store.
    const bool listed = std::any_of(m_invoices.cbegin(), m_invoices.cend(), [invoiceId](const InvoiceRecord& invoice) {
        return invoice.databaseId() == invoiceId;
    });
    if (!listed)
        return false;
    return model().setInvoiceWithId(invoiceId, paid);
}

bool InvoicesTableViewModel::removeInvoice(const InvoiceRecord& record)
{
    // Passing nullopt as the new record is the delete; on failure the list is not reloaded.
    if (!model().overwriteInvoiceRecord(record, std::nullopt))
        return false;
    reloadDataForCurrentProject();
    return true;
}

QString InvoicesTableViewModel::formattedTotalFromInvoice(const InvoiceRecord& record) const
{
    CurrencyManager* currencies = model().currencyManager();
    if (!currencies)
        return record.calcTotal(std::nullopt).toString();
    const Decimal total = record.calcTotal(currencies->decimalHandlerForCurrency(record.currencyCode()));
    return currencies->displayStringFromDecimal(total, record.currencyCode(), record.useCurrencySpace());
}

bool InvoicesTableViewModel::isOverdue(const InvoiceRecord& record) const
{
    if (record.isPaid())
        return false;
    // A due day that does not parse as an ISO date is never overdue. The comparison is in seconds
    // since the epoch, so an unpaid invoice counts as overdue from one second after local midnight
    // at the start of its due day.
    const QDate dueDay = QDate::fromString(record.payDueDay(), Qt::ISODate);
    if (!dueDay.isValid())
        return false;
    return clock().now() > dueDay.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}
