/*
 * Shows one project's invoices in a table and opens an editing popover for the selected row. The
 * controller owns the view model and the table model built over it, and setViewModel replaces both
 * and sets up the header cells and column widths. Changes made in the popover, such as the paid
 * flag or a deletion, run inside the table model's reloadWith. That way the view model's list and
 * the table's rows change together. A hint over the viewport shows whenever there is no model or
 * no rows, and it is refreshed on the model's reset signal.
 */
#include "projects/InvoicesTableController.h"

#include "core/Localizer.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "projects/HeaderAlignedDelegate.h"
#include "projects/InvoiceEditingPopoverController.h"
#include "projects/InvoicesTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/EmptyTableHint.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace {

// Fixed widths in pixels for the two day columns, the total and the paid column; the number column
// stretches over whatever width is left.
constexpr int dayColumnWidth = 96;
constexpr int totalColumnWidth = 120;
constexpr int paidColumnWidth = 60;
// Row height handed to useSingleRowSelection, which fixes the height of every row.
constexpr int rowHeight = 24;

} // namespace

InvoicesTableHeaderCell::InvoicesTableHeaderCell(const QString& identifier)
    : CustomTableHeaderCell(identifier, QStringLiteral("projects.invoices-table.titles."))
{
}

int InvoicesTableHeaderCell::determineShift() const
{
    return identifier() == QStringLiteral("number") ? 20 : 3;
}

InvoicesTableController::InvoicesTableController(Dialogs& dialogs, QWidget* parent)
    : TableContainerController(parent), m_dialogs(dialogs), m_popoverController(new InvoiceEditingPopoverController()),
      m_popover(std::make_unique<CustomPopover>(m_popoverController)),
      m_noRecordsHint(new EmptyTableHint(tableView()->viewport()))
{
    setProperty("identifier", QStringLiteral("invoices-table-view"));
    applyDefaultTableStyle();
    // The delegate is parented to the table view, so the view deletes it; it is given the header
    // that setViewModel later fills with InvoicesTableHeaderCell objects.
    auto* delegate = new HeaderAlignedDelegate(tableView());
    // The static_cast is only valid while the table's horizontal header is a
    // CustomTableHeaderView.
    delegate->setHeader(static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader()));
    tableView()->setItemDelegate(delegate);
    useSingleRowSelection(rowHeight);

    m_noRecordsHint->setText(Localizer::text(QStringLiteral("projects.invoices-table.hint.no-invoices")));

    attachEditor(m_popoverController);
    // The callbacks capture a QPointer rather than this, so a callback that fires after the
    // controller is destroyed finds self null and does nothing.
    QPointer<InvoicesTableController> self(this);
    m_popoverController->setOnInvoicePaidStateChanged([self](const InvoiceRecord& invoice, bool isPaid) {
        if (self)
            self->onInvoicePaidStateChanged(invoice, isPaid);
    });
    // Opening only forwards to the owner's callback; nothing is reloaded and the list is
    // unchanged.
    m_popoverController->setOnInvoiceOpened([self](const InvoiceRecord& invoice) {
        if (self && self->m_onInvoiceOpened)
            self->m_onInvoiceOpened(invoice);
    });
    m_popoverController->setOnInvoiceDeleted([self](const InvoiceRecord& invoice) {
        if (self)
            self->onInvoiceDeleted(invoice);
    });
    // No model is set yet, so the hint is visible from the start.
    updateHint();
}

InvoicesTableController::~InvoicesTableController()
{
    // The table stops showing the model before the model goes.
    tableView()->setModel(nullptr);
}

void InvoicesTableController::setViewModel(std::unique_ptr<InvoicesTableViewModel> viewModel)
{
    // The view is detached before either model is replaced, so it never points at a table model
    // while that model is being destroyed.
    tableView()->setModel(nullptr);
    m_viewModel = std::move(viewModel);
    // A null view model leaves no table model; the view stays empty, the header is left alone and
    // the hint shows.
    m_tableModel = m_viewModel ? std::make_unique<InvoicesTableModel>(*m_viewModel) : nullptr;
    tableView()->setModel(m_tableModel.get());
    if (!m_tableModel)
        return;
    auto* header = static_cast<CustomTableHeaderView*>(tableView()->horizontalHeader());
    // One header cell per column, taken in the order of columnIdentifiers, which matches the
    // Column enum.
    for (int column = 0; column < InvoicesTableModel::columns; ++column) {
        header->setHeaderCell(
            column, std::make_unique<InvoicesTableHeaderCell>(InvoicesTableModel::columnIdentifiers().at(column)));
    }
    // Stretching is moved from the last section to the number column so that the paid column,
    // which is last, keeps its fixed width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(InvoicesTableModel::numberColumn, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {{InvoicesTableModel::issueDayColumn, dayColumnWidth},
                                          {InvoicesTableModel::payDueDayColumn, dayColumnWidth},
                                          {InvoicesTableModel::totalColumn, totalColumnWidth},
                                          {InvoicesTableModel::paidColumn, paidColumnWidth}};
    for (const auto& [column, width] : widths) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width);
    }
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &InvoicesTableController::onRowSelected);
    connect(m_tableModel.get(), &QAbstractItemModel::modelReset, this, &InvoicesTableController::updateHint);
    updateHint();
}

void InvoicesTableController::reloadDataForProject(qint32 projectId)
{
    // Switching project runs inside reloadWith so the table's rows follow the view model's new
    // list; with no model this does nothing.
    if (m_tableModel)
        m_tableModel->reloadWith([&] { m_viewModel->reloadDataForProject(projectId); });
}

void InvoicesTableController::reloadData()
{
    if (m_tableModel)
        m_tableModel->reload();
}

void InvoicesTableController::onRowSelected()
{
    // Only one row can be selected, so the first entry is the row; a cleared selection opens no
    // popover.
    const QModelIndexList selected = tableView()->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // The row is captured by value because requestPopover may run the lambda later; showPopover
    // checks the row again at that point.
    requestPopover([this, row] { showPopover(row); }, m_popoverController);
}

void InvoicesTableController::showPopover(int row)
{
    // The list may have been reloaded between the selection and the showing, so an out-of-range
    // row yields nullopt and nothing is shown.
    const std::optional<InvoiceRecord> invoice = m_viewModel ? m_viewModel->recordForRow(row) : std::nullopt;
    if (!invoice || !m_tableModel)
        return;
    m_popoverController->setupWithInvoice(*invoice);
    m_popover->showRelativeToRect(popoverAnchorForRow(row), tableView()->viewport(), CustomPopover::Edge::right);
}

void InvoicesTableController::onInvoicePaidStateChanged(const InvoiceRecord& invoice, bool isPaid)
{
    if (!m_tableModel)
        return;
    // The flag is written first and the current project is reloaded after it, so the unpaid-only
    // filter sees the new state. For example, with only unpaid invoices shown, marking row 2 paid
    // drops it and the rows below move up one.
    m_tableModel->reloadWith([&] {
        m_viewModel->setInvoiceWithIdToPaidState(invoice.databaseId(), isPaid);
        m_viewModel->reloadDataForCurrentProject();
    });
}

void InvoicesTableController::onInvoiceDeleted(const InvoiceRecord& invoice)
{
    // The confirmation is asked before the model check, with the invoice number filled into the
    // message. Cancelling, or having no model, returns without touching the store.
    if (!m_dialogs.confirmDeletion(
            Localizer::text(QStringLiteral("projects.invoices-table.delete.alert.message")).arg(invoice.number()),
            Localizer::text(QStringLiteral("projects.invoices-table.delete.alert.description"))) ||
        !m_tableModel)
        return;
    bool removed = false;
    m_tableModel->reloadWith([&] { removed = m_viewModel->removeInvoice(invoice); });
    // The owner hears of the deletion only when the store actually removed the invoice; a refusal
    // leaves both the list and the owner untouched.
    if (removed && m_onInvoiceDeleted)
        m_onInvoiceDeleted(invoice);
}

void InvoicesTableController::updateHint()
{
    m_noRecordsHint->setVisible(!m_tableModel || m_tableModel->rowCount() == 0);
}
