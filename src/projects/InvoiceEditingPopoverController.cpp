#include "projects/InvoiceEditingPopoverController.h"

#include "core/Localizer.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int margin = 12;
constexpr int spacing = 10;

} // namespace

InvoiceEditingPopoverController::InvoiceEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent),
      m_paidBtn(new StyledCheckbox(Localizer::text(QStringLiteral("projects.invoice-popover.paid")), this)),
      m_viewButton(new StyledButton(this)), m_deleteButton(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("invoice-editing-popover"));
    m_viewButton->setIdentifier(QStringLiteral("projects.invoice-popover.view.btn"));
    m_deleteButton->setIdentifier(QStringLiteral("projects.invoice-popover.delete.btn"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->addWidget(m_paidBtn);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(spacing);
    buttons->addWidget(m_viewButton);
    buttons->addWidget(m_deleteButton);
    layout->addLayout(buttons);

    connect(m_viewButton, &QAbstractButton::clicked, this, &InvoiceEditingPopoverController::onViewInvoiceBtn);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &InvoiceEditingPopoverController::onDeleteInvoiceBtn);
}

void InvoiceEditingPopoverController::setupWithInvoice(const InvoiceRecord& invoice)
{
    m_invoiceRecord = invoice;
}

void InvoiceEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    m_chosenAction = Action::none;
    m_paidBtn->setChecked(m_invoiceRecord && m_invoiceRecord->isPaid());
}

void InvoiceEditingPopoverController::onViewInvoiceBtn()
{
    m_chosenAction = Action::open;
    closeWithButton();
}

void InvoiceEditingPopoverController::onDeleteInvoiceBtn()
{
    m_chosenAction = Action::remove;
    closeWithButton();
}

void InvoiceEditingPopoverController::viewDidDisappear()
{
    // Reported only now, outside the closing pop-up: opening the invoice window or asking whether
    // to delete must not happen while the pop-up still holds the mouse.
    const Action action = std::exchange(m_chosenAction, Action::none);
    if (m_invoiceRecord) {
        InvoiceRecord invoice = *m_invoiceRecord;
        // The paid state is kept first, as a click outside keeps it: the invoice window opens on the
        // invoice as it now stands, and saving there keeps the state.
        if (m_paidBtn->isChecked() != invoice.isPaid()) {
            if (m_onInvoicePaidStateChanged)
                m_onInvoicePaidStateChanged(invoice, m_paidBtn->isChecked());
            invoice.setPaid(m_paidBtn->isChecked());
        }
        if (action == Action::open && m_onInvoiceOpened)
            m_onInvoiceOpened(invoice);
        else if (action == Action::remove && m_onInvoiceDeleted)
            m_onInvoiceDeleted(invoice);
    }
    DelayedPopoverController::viewDidDisappear();
}
