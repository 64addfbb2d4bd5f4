#pragma once

#include "core/money/InvoiceRecord.h"

#include <QWidget>

#include <functional>

class Dialogs;
class InvoicesTableController;
class ProjectHistoryController;
class ProjectsViewModel;
class QLabel;
class StyledButton;
class StyledCheckbox;
class StyledSegmentedControl;

// The panel of the selected project beside the projects list: a switch between the project's
// history and its invoices, one filter box whose meaning follows the switch (only time not yet
// invoiced, or only unpaid invoices), a line with the tracked time or the invoiced amounts, and the
// new-invoice button. It shares the screen's view model, whose panel mode is the switch.
class ProjectsPanelController : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    using RecordCallback = std::function<void(const InvoiceRecord& invoice)>;

    // The view model and the dialogs must outlive the panel.
    ProjectsPanelController(ProjectsViewModel& viewModel, Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows the selected project in the panel's mode: a fresh history read from the store, or the
    // invoice list; and the filter box and the line that go with it.
    void refresh();
    void onTabClicked(int segment);
    void onFiltersChanged();
    void onNewInvoiceBtn();

    void setOnNewInvoiceRequested(Callback callback) { m_onNewInvoiceRequested = std::move(callback); }
    void setOnSavedInvoiceRequested(RecordCallback callback) { m_onSavedInvoiceRequested = std::move(callback); }
    void setOnInvoiceDeleted(RecordCallback callback) { m_onInvoiceDeleted = std::move(callback); }

    bool showOnlyUninvoiced() const { return m_showOnlyUninvoiced; }
    StyledSegmentedControl* tabSelection() const { return m_tabSelection; }
    StyledCheckbox* negativeFilterBtn() const { return m_negativeFilterBtn; }
    QLabel* infoLabel() const { return m_infoLabel; }
    StyledButton* newInvoiceBtn() const { return m_newInvoiceBtn; }
    ProjectHistoryController* projectHistoryController() const { return m_projectHistoryController; }
    InvoicesTableController* invoicesTableController() const { return m_invoicesTableController; }

private:
    void showHistory();
    void showInvoices();

    ProjectsViewModel& m_viewModel;
    bool m_showOnlyUninvoiced = false;
    bool m_lockFilterBtns = false;
    StyledSegmentedControl* m_tabSelection;
    StyledButton* m_newInvoiceBtn;
    QWidget* m_tableHolder;
    ProjectHistoryController* m_projectHistoryController;
    InvoicesTableController* m_invoicesTableController;
    StyledCheckbox* m_negativeFilterBtn;
    QLabel* m_infoLabel;
    Callback m_onNewInvoiceRequested;
    RecordCallback m_onSavedInvoiceRequested;
    RecordCallback m_onInvoiceDeleted;
};
