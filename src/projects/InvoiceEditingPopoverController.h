#pragma once

#include "core/money/InvoiceRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <optional>

class StyledButton;
class StyledCheckbox;

// The popover of one row of the invoice list: a check box that marks the invoice paid or unpaid,
// and buttons that open it in the invoice window or delete it. What the user chose is reported
// once the popover has gone: first a changed paid state, then the button's action.
class InvoiceEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using RecordCallback = std::function<void(const InvoiceRecord& invoice)>;
    using PaidCallback = std::function<void(const InvoiceRecord& invoice, bool isPaid)>;

    explicit InvoiceEditingPopoverController(QWidget* parent = nullptr);

    void setupWithInvoice(const InvoiceRecord& invoice);
    const std::optional<InvoiceRecord>& invoiceRecord() const { return m_invoiceRecord; }

    void setOnInvoicePaidStateChanged(PaidCallback callback) { m_onInvoicePaidStateChanged = std::move(callback); }
    void setOnInvoiceOpened(RecordCallback callback) { m_onInvoiceOpened = std::move(callback); }
    void setOnInvoiceDeleted(RecordCallback callback) { m_onInvoiceDeleted = std::move(callback); }

    StyledCheckbox* paidBtn() const { return m_paidBtn; }
    StyledButton* viewButton() const { return m_viewButton; }
    StyledButton* deleteButton() const { return m_deleteButton; }

    void onViewInvoiceBtn();
    void onDeleteInvoiceBtn();

    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    enum class Action { none, open, remove };

    std::optional<InvoiceRecord> m_invoiceRecord;
    StyledCheckbox* m_paidBtn;
    StyledButton* m_viewButton;
    StyledButton* m_deleteButton;
    Action m_chosenAction = Action::none;
    PaidCallback m_onInvoicePaidStateChanged;
    RecordCallback m_onInvoiceOpened;
    RecordCallback m_onInvoiceDeleted;
};
