/*
 * Shows the selected project's history or its invoices in one holder, chosen by the view model's
 * panel mode, with tabs and a new-invoice button on top and a filter checkbox and info label below
 * whose title and text follow the shown mode. refresh is the one redraw path: it calls showHistory
 * or showInvoices and then syncs the tab, with m_lockFilterBtns set so its own checkbox changes
 * don't loop back through onFiltersChanged. The history filter is kept by this panel and applied
 * to each new history view model; the invoices filter lives in the invoices table's view model.
 * Opened and deleted invoices go outward through callbacks.
 */
#include "projects/ProjectsPanelController.h"

#include "core/Localizer.h"
#include "projects/InvoicesTableController.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectsViewModel.h"
#include "shell/base/ThemedLabel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

ProjectsPanelController::ProjectsPanelController(ProjectsViewModel& viewModel, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_tabSelection(new StyledSegmentedControl(this)),
      m_newInvoiceBtn(new StyledButton(this)), m_tableHolder(new QWidget(this)),
      m_projectHistoryController(new ProjectHistoryController(m_tableHolder)),
      m_invoicesTableController(new InvoicesTableController(dialogs, m_tableHolder)),
      m_negativeFilterBtn(new StyledCheckbox(this)), m_infoLabel(new QLabel(this))
{
    setProperty("identifier", QStringLiteral("projects-panel"));
    // Starts in history mode to match segment 0 below and the history controller being the visible
    // one.
    m_viewModel.changePanelMode(ProjectsViewModel::historyPanelMode);
    m_tabSelection->setLabels(
        {text("projects.project-panel.tabs.history"), text("projects.project-panel.tabs.invoices")});
    m_tabSelection->setSelectedSegment(0);
    m_newInvoiceBtn->setIdentifier(QStringLiteral("projects.project-panel.new-invoice.btn"));
    ThemedLabel::style(*m_infoLabel, 13, ThemeManager::sharedInstance().secondaryText());
    m_infoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The invoices table gets its view model once here; showInvoices only reloads it for the
    // selected project.
    m_invoicesTableController->setViewModel(m_viewModel.createInvoicesTableViewModel());

    auto* holderLayout = new QVBoxLayout(m_tableHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_projectHistoryController);
    holderLayout->addWidget(m_invoicesTableController);
    // Both controllers share the holder; the hide/show pairs in showHistory and showInvoices keep
    // just one visible.
    m_invoicesTableController->hide();

    auto* top = new QHBoxLayout();
    top->addWidget(m_tabSelection);
    top->addStretch(1);
    top->addWidget(m_newInvoiceBtn);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(m_negativeFilterBtn);
    bottom->addStretch(1);
    bottom->addWidget(m_infoLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(m_tableHolder, 1);
    layout->addLayout(bottom);

    // The lambdas capture a QPointer rather than this, so a call arriving after the panel is
    // destroyed finds it null and does nothing.
    QPointer<ProjectsPanelController> self(this);
    m_invoicesTableController->setOnInvoiceOpened([self](const InvoiceRecord& invoice) {
        if (self && self->m_onSavedInvoiceRequested)
            self->m_onSavedInvoiceRequested(invoice);
    });
    m_invoicesTableController->setOnInvoiceDeleted([self](const InvoiceRecord& invoice) {
        if (!self)
            return;
        // The amounts line counts the invoice no more.
        self->refresh();
        if (self->m_onInvoiceDeleted)
            self->m_onInvoiceDeleted(invoice);
    });
    connect(m_tabSelection, &StyledSegmentedControl::segmentClicked, this, &ProjectsPanelController::onTabClicked);
    connect(m_negativeFilterBtn, &QAbstractButton::toggled, this, &ProjectsPanelController::onFiltersChanged);
    connect(m_newInvoiceBtn, &QAbstractButton::clicked, this, &ProjectsPanelController::onNewInvoiceBtn);
}

void ProjectsPanelController::refresh()
{
    // setChecked in showHistory and showInvoices emits toggled; the lock makes onFiltersChanged
    // return at once instead of calling refresh again.
    m_lockFilterBtns = true;
    if (m_viewModel.panelMode() == ProjectsViewModel::invoicesPanelMode)
        showInvoices();
    else
        showHistory();
    m_tabSelection->setSelectedSegment(m_viewModel.panelMode() == ProjectsViewModel::invoicesPanelMode ? 1 : 0);
    m_lockFilterBtns = false;
}

void ProjectsPanelController::showHistory()
{
    m_invoicesTableController->hide();
    m_projectHistoryController->show();
    // The view model may be null; the history controller then gets null, the label is emptied and
    // the checkbox unchecked.
    std::unique_ptr<ProjectHistoryViewModel> history = m_viewModel.createProjectHistoryViewModel();
    if (history) {
        // A fresh view model is made on every refresh, so the remembered filter is set on each
        // one.
        history->setMode(m_showOnlyUninvoiced ? ProjectHistoryViewModel::uninvoicedMode
                                              : ProjectHistoryViewModel::allTimeMode);
    }
    m_projectHistoryController->setViewModel(std::move(history));
    m_projectHistoryController->refresh();
    const ProjectHistoryViewModel* shown = m_projectHistoryController->viewModel();
    m_infoLabel->setText(shown ? shown->totalDurationString() : QString());
    m_negativeFilterBtn->setTitle(text("projects.project-panel.filters.uninvoiced"));
    // Checked from the model's actual mode, not from m_showOnlyUninvoiced, so it matches what is
    // shown.
    m_negativeFilterBtn->setChecked(shown && shown->mode() == ProjectHistoryViewModel::uninvoicedMode);
}

void ProjectsPanelController::showInvoices()
{
    m_projectHistoryController->hide();
    m_invoicesTableController->show();
    m_invoicesTableController->reloadDataForProject(m_viewModel.selectedProjectId());
    // The total uses the same unpaid filter as the table, so the label sums exactly the listed
    // invoices.
    const bool unpaidOnly = m_invoicesTableController->viewModel()->showOnlyUnpaid();
    m_infoLabel->setText(m_viewModel.totalInvoicedAmountForSelectedProject(unpaidOnly));
    m_negativeFilterBtn->setTitle(text("projects.project-panel.filters.unpaid"));
    m_negativeFilterBtn->setChecked(unpaidOnly);
}

void ProjectsPanelController::onTabClicked(int segment)
{
    // Segment 0 becomes mode 1 and segment 1 mode 2; the panel redraws only when changePanelMode
    // reports a change, so clicking the current tab does nothing.
    if (m_viewModel.changePanelMode(quint64(segment) + 1))
        refresh();
}

void ProjectsPanelController::onFiltersChanged()
{
    if (m_lockFilterBtns)
        return;
    const bool on = m_negativeFilterBtn->isChecked();
    // The one checkbox means unpaid-only in invoices mode and uninvoiced-only in history mode.
    if (m_viewModel.panelMode() == ProjectsViewModel::invoicesPanelMode)
        m_invoicesTableController->viewModel()->setShowOnlyUnpaid(on);
    else
        m_showOnlyUninvoiced = on;
    // Rebuilds the history model with the new filter, or reloads the invoices and their total.
    refresh();
}

void ProjectsPanelController::onNewInvoiceBtn()
{
    if (m_onNewInvoiceRequested)
        m_onNewInvoiceRequested();
}
