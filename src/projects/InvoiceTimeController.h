#pragma once

#include "core/money/InvoiceItem.h"
#include "shell/kit/CustomTableHeader.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class HoursFormatter;
class InvoiceItemsTableModel;
class InvoiceWindowViewModel;
class OnlyDigitsFormatter;
class ProjectHistoryController;
class ProjectHistoryViewModel;
class QLabel;
class QPushButton;
class QTableView;
class StyledButton;
class StyledCheckbox;
class TableContainerController;

// Header cells of the invoice items: titles under "invoice.time.items-table.titles.", moved right
// so they stand over their texts.
class InvoiceItemsTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit InvoiceItemsTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The invoice window's time tab: the project's days on the left, where the days to bill are
// chosen, and the invoice items on the right, filled in per day (autofill) or typed by the user.
// It reads edited rows back into the shared view model and says whether the days or the items
// differ from the invoice it started from.
class InvoiceTimeController : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceTimeController(QWidget* parent = nullptr);
    ~InvoiceTimeController() override;

    // The shared view model (owned by the window).
    void setViewModel(InvoiceWindowViewModel* viewModel);
    // Run at the end of every updateView().
    void setOnItemsChanged(std::function<void()> callback) { m_onItemsChanged = std::move(callback); }

    // Shows the days of the invoice being set up: a finalized invoice's billed days, read-only, or
    // the project's days not invoiced yet with the invoice's days selected. None for an invoice
    // without a project.
    void setupWithProjectHistoryViewModel(std::unique_ptr<ProjectHistoryViewModel> viewModel);
    // Reads the history again, then updateView().
    void refresh();
    // Makes the items from the selected days when autofilling, shows them, and updates the headers,
    // columns and hints.
    void updateView();
    void updateHistoryHeader();
    void updateItemsHeader();
    void updateItemColumns();
    void updateBottomHint();

    // One range per selected day for a project invoice; none otherwise.
    std::optional<QList<InvoiceRange>> selectedRanges() const;
    // Hands the rows as the table holds them to the view model.
    void saveEditedItemRows();
    // The first row whose rate text the invoice does not use; none when every rate is used (a
    // finalized invoice bills its own rates).
    std::optional<int> firstUnusableRateRow() const;
    // Scrolls a row's rate into view.
    void revealRate(int row);
    // Opens the row's rate for typing, its text selected, in view.
    void focusRate(int row);
    bool canEditItems() const;
    // Whether the selected days or the items differ from the starting invoice's.
    bool settingsWereChanged();

    void onAutofillBtn(bool on);
    void onAddItemBtn();
    void onRemoveItemAtRow(int row);

    ProjectHistoryController* projectHistoryController() const { return m_history; }
    QTableView* invoiceItemsTable() const;
    InvoiceItemsTableModel* itemsModel() const { return m_itemsModel; }
    StyledCheckbox* autofillBtn() const { return m_autofillBtn; }
    StyledButton* addItemBtn() const { return m_addItemBtn; }
    QLabel* historyHeader() const { return m_historyHeader; }
    QLabel* itemsHeader() const { return m_itemsHeader; }
    QLabel* noRecordsHint() const { return m_noRecordsHint; }
    QLabel* bottomHint() const { return m_bottomHint; }
    const OnlyDigitsFormatter& rateFormatter() const { return *m_rateFormatter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadTable();

    InvoiceWindowViewModel* m_viewModel = nullptr;
    QMetaObject::Connection m_renamedItems;
    HoursFormatter* m_hoursFormatter;
    OnlyDigitsFormatter* m_rateFormatter;
    QLabel* m_historyHeader;
    QLabel* m_itemsHeader;
    ProjectHistoryController* m_history;
    TableContainerController* m_itemsTable;
    InvoiceItemsTableModel* m_itemsModel;
    QLabel* m_noRecordsHint;
    StyledCheckbox* m_autofillBtn;
    StyledButton* m_addItemBtn;
    QLabel* m_bottomHint;
    std::function<void()> m_onItemsChanged;
};
