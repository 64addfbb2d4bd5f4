#pragma once

#include "core/money/InvoiceRecord.h"
#include "shell/base/CommonTableViewModel.h"

#include <QList>

// The stored invoices of one project, in the store's order, optionally only the unpaid ones.
// The records are snapshots: a change is seen after the next reload.
class InvoicesTableViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    explicit InvoicesTableViewModel(Model& model, QObject* parent = nullptr);

    qint32 currentProjectId() const { return m_currentProjectId; }
    void reloadDataForProject(qint32 projectId);
    void reloadDataForCurrentProject();

    qsizetype invoicesCount() const { return m_invoices.size(); }
    std::optional<InvoiceRecord> recordForRow(qsizetype row) const;
    const QList<InvoiceRecord>& invoices() const { return m_invoices; }

    // Takes effect at the next reload.
    bool showOnlyUnpaid() const { return m_showOnlyUnpaid; }
    void setShowOnlyUnpaid(bool onlyUnpaid) { m_showOnlyUnpaid = onlyUnpaid; }

    // Writes the paid flag of an invoice of the current list; an id not in it is ignored. The list
    // itself is not changed.
    bool setInvoiceWithIdToPaidState(qint32 invoiceId, bool paid);
    // Deletes the invoice with its billed days and items, then reloads; false when the store
    // refused (the list is then as it was).
    bool removeInvoice(const InvoiceRecord& record);

    // The total as the invoice prints it, in its currency ("€ 1,234.50").
    QString formattedTotalFromInvoice(const InvoiceRecord& record) const;
    // Unpaid, and now is past the start (local midnight) of the due day.
    bool isOverdue(const InvoiceRecord& record) const;

private:
    qint32 m_currentProjectId = -1;
    QList<InvoiceRecord> m_invoices;
    bool m_showOnlyUnpaid = false;
};
