#pragma once

#include "settings/AlertsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"

#include <memory>

class AlertEditingPopoverController;
class AlertsTableModel;
class CustomPopover;
class EventEditorWindowController;
class ReminderEditingPopoverController;
class StyledButton;

// Header cells of the alerts table: titles under "alerts.table.titles.", the type's moved right by
// 20 pixels, the others by 3.
class AlertsTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit AlertsTableHeaderCell(const QString& identifier);

    int determineShift() const override;
    Qt::Alignment determineAlignment() const override { return Qt::AlignLeft; }
};

// The Settings section's alerts pane: every alert and reminder in one table (type, rule, days,
// events), sorted by a click on a header. The two add buttons and a click on a row open the alert or
// reminder popover (after an open one has gone); the alert popover leads on to the event editor
// window, made once and kept. Every change goes through the view model to the Model, then the table
// is read again.
class AlertsController : public TableContainerController {
    Q_OBJECT
public:
    explicit AlertsController(const ScreenServices& services, QWidget* parent = nullptr);
    ~AlertsController() override;

    void setViewModel(std::unique_ptr<AlertsViewModel> viewModel);
    AlertsViewModel* viewModel() const { return m_viewModel.get(); }

    void viewWillAppear();
    void reloadData();

    // The user's actions.
    void onAddAlertBtn();
    void onAddReminderBtn();
    void showAlertEditingPopoverNearButton();
    void showReminderEditingPopoverNearButton();
    void showPopover(int row);
    void onAlertSettingsChanged(const std::optional<AlertRecord>& oldRecord,
                                const std::optional<AlertRecord>& newRecord);
    void onReminderSettingsChanged(const std::optional<ReminderRecord>& oldRecord,
                                   const std::optional<ReminderRecord>& newRecord);
    void showEventEditorWindowWithRecord(const std::optional<AlertRecord>& alert);

    StyledButton* addAlertBtn() const { return m_addAlertBtn; }
    StyledButton* addReminderBtn() const { return m_addReminderBtn; }
    AlertEditingPopoverController* alertEditingPopoverController() const { return m_alertEditingPopoverController; }
    CustomPopover* alertEditingPopover() const { return m_alertEditingPopover.get(); }
    ReminderEditingPopoverController* reminderEditingPopoverController() const
    {
        return m_reminderEditingPopoverController;
    }
    CustomPopover* reminderEditingPopover() const { return m_reminderEditingPopover.get(); }
    EventEditorWindowController* eventEditorWindowController() const { return m_eventEditorWindowController; }
    AlertsTableModel* tableModel() const { return m_tableModel.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onRowSelected();
    void onSortIndicatorChanged(int column, Qt::SortOrder order);
    // Runs the opening now, or after the popover that is open has gone.
    void requestEditingPopover(DelayedPopoverCall::Call opening);

    std::unique_ptr<AlertsViewModel> m_viewModel;
    std::unique_ptr<AlertsTableModel> m_tableModel;
    StyledButton* m_addAlertBtn;
    StyledButton* m_addReminderBtn;
    AlertEditingPopoverController* m_alertEditingPopoverController;
    std::unique_ptr<CustomPopover> m_alertEditingPopover;
    ReminderEditingPopoverController* m_reminderEditingPopoverController;
    std::unique_ptr<CustomPopover> m_reminderEditingPopover;
    // A window of its own, owned by the pane.
    EventEditorWindowController* m_eventEditorWindowController = nullptr;
    // The last sortable column the header showed, to go back to when a column that does not sort
    // is clicked.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
