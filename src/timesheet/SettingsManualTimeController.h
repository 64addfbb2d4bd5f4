#pragma once

#include "core/Alert.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"
#include "timesheet/SettingsManualTimeViewModel.h"

#include <memory>

class CustomPopover;
class ManualActivityEditingPopoverController;
class NumberTextField;
class QLabel;
class SettingsManualTimeTableModel;
class StyledButton;
class StyledCheckbox;
class StyledTextField;

// Header cells of the manual activities table: titles under "settings.manual-time.table.titles.",
// the name's moved right by 28 pixels and the category's by 11, left-aligned.
class SettingsManualTimeTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit SettingsManualTimeTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The Settings section's pane of manual activities: the user's manual activities in their own
// order (dragged to reorder), each with its category; the add button and a click on a row open the
// editing popover (after an open one has gone), whose edits are stored here (one the database
// refuses is told), a deletion only after the user confirmed it. Below the table, the settings of
// the window that offers manual time after idle time, written to the settings store as they change.
class SettingsManualTimeController : public TableContainerController,
                                     public KeepsViewModel<SettingsManualTimeViewModel> {
    Q_OBJECT
public:
    explicit SettingsManualTimeController(const ScreenServices& services, QWidget* parent = nullptr);
    ~SettingsManualTimeController() override;

    void setViewModel(std::unique_ptr<SettingsManualTimeViewModel> viewModel);

    // Reads the list again (also each time the pane appears).
    void reloadData();

    // What the popover reported.
    void onManualActivitySettingsChanged(const std::optional<ActivityRecord>& oldRecord,
                                         const std::optional<ActivityRecord>& newRecord);

    StyledButton* addManualActivityBtn() const { return m_addManualActivityBtn; }
    StyledCheckbox* showAfterIdleCheckbox() const { return m_showAfterIdle; }
    NumberTextField* idleMinutesField() const { return m_idleMinutes; }
    // The word after the idle minutes, in the form the number takes.
    QLabel* idleMinutesUnit() const { return m_idleMinutesUnit; }
    StyledCheckbox* showAfterNightCheckbox() const { return m_showAfterNight; }
    SettingsManualTimeTableModel* tableModel() const { return m_tableModel.get(); }
    ManualActivityEditingPopoverController* manualActivityEditingPopoverController() const
    {
        return m_popoverController;
    }
    CustomPopover* manualActivityEditingPopover() const { return m_popover.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPopover();
    // The popover for the row's activity, or for a new one without a row.
    bool setupEditor(std::optional<int> row);
    // A refused edit is told; one the database refused, as a failure.
    void refuse(const QString& messageKey, const QString& descriptionKey, AlertStyle style = AlertStyle::informational);
    QWidget* createSettingsControls();
    void showSettings();
    void onIdleMinutesEdited();

    Dialogs& m_dialogs;
    std::unique_ptr<SettingsManualTimeTableModel> m_tableModel;
    ManualActivityEditingPopoverController* m_popoverController = nullptr;
    std::unique_ptr<CustomPopover> m_popover;
    StyledButton* m_addManualActivityBtn;
    StyledCheckbox* m_showAfterIdle = nullptr;
    NumberTextField* m_idleMinutes = nullptr;
    QLabel* m_idleMinutesUnit = nullptr;
    StyledCheckbox* m_showAfterNight = nullptr;
};
