#pragma once

#include "projects/InvoicesTableViewModel.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"

#include <functional>
#include <memory>

class CustomPopover;
class Dialogs;
class InvoiceEditingPopoverController;
class InvoicesTableModel;
class QLabel;

// Header cells of the invoice list: titles under "projects.invoices-table.titles.", the number's
// moved right by 20 pixels and the others by 3.
class InvoicesTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit InvoicesTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The invoice list of the selected project. A click on a row opens the row's popover (after an open
// one has gone), where the invoice is marked paid or unpaid, opened or deleted; deleting asks first.
class InvoicesTableController : public TableContainerController {
    Q_OBJECT
public:
    using RecordCallback = std::function<void(const InvoiceRecord& invoice)>;

    explicit InvoicesTableController(Dialogs& dialogs, QWidget* parent = nullptr);
    ~InvoicesTableController() override;

    void setViewModel(std::unique_ptr<InvoicesTableViewModel> viewModel);
    InvoicesTableViewModel* viewModel() const { return m_viewModel.get(); }
    // Open the invoice in the invoice window.
    void setOnInvoiceOpened(RecordCallback callback) { m_onInvoiceOpened = std::move(callback); }
    // An invoice was deleted (an invoice window showing it should close).
    void setOnInvoiceDeleted(RecordCallback callback) { m_onInvoiceDeleted = std::move(callback); }

    // Lists the project's invoices.
    void reloadDataForProject(qint32 projectId);
    // Lists the current project's invoices again (after the unpaid filter changed, say).
    void reloadData();

    void showPopover(int row);
    void onInvoicePaidStateChanged(const InvoiceRecord& invoice, bool isPaid);
    void onInvoiceDeleted(const InvoiceRecord& invoice);

    QLabel* noRecordsHint() const { return m_noRecordsHint; }
    InvoiceEditingPopoverController* invoiceEditingPopoverController() const { return m_popoverController; }
    CustomPopover* invoiceEditingPopover() const { return m_popover.get(); }
    InvoicesTableModel* tableModel() const { return m_tableModel.get(); }

private:
    void onRowSelected();
    void updateHint();

    Dialogs& m_dialogs;
    std::unique_ptr<InvoicesTableViewModel> m_viewModel;
    std::unique_ptr<InvoicesTableModel> m_tableModel;
    InvoiceEditingPopoverController* m_popoverController;
    std::unique_ptr<CustomPopover> m_popover;
    QLabel* m_noRecordsHint;
    RecordCallback m_onInvoiceOpened;
    RecordCallback m_onInvoiceDeleted;
};
