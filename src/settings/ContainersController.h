#pragma once

#include "core/Alert.h"
#include "settings/ContainersViewModel.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"

#include <memory>

class ContainerEditingPopoverController;
class ContainersTableModel;
class CustomPopover;
class Dialogs;
class StyledButton;

// Header cells of the containers table: titles under "containers.table.titles.", moved right by
// 20 pixels for the rules and 11 for the name and the category.
class ContainersTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit ContainersTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The Advanced section's containers pane: every container with the number of rules that point to
// it and its category, sorted by a click on a header. The add button and a click on a row open the
// container popover (after an open one has gone); a new name another container has is refused
// with an alert, a deletion is asked first (it takes the container's rules and time with it), and an
// edit the database refuses is told.
class ContainersController : public TableContainerController, public KeepsViewModel<ContainersViewModel> {
    Q_OBJECT
public:
    explicit ContainersController(const ScreenServices& services, QWidget* parent = nullptr);
    ~ContainersController() override;

    void setViewModel(std::unique_ptr<ContainersViewModel> viewModel);

    void viewWillAppear();
    void onContainerSettingsChanged(const std::optional<ActivityRecord>& oldRecord,
                                    const std::optional<ActivityRecord>& newRecord);

    StyledButton* addContainerBtn() const { return m_addContainerBtn; }
    ContainerEditingPopoverController* containerEditingPopoverController() const { return m_popoverController; }
    CustomPopover* containerEditingPopover() const { return m_popover.get(); }
    ContainersTableModel* tableModel() const { return m_tableModel.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The popover for the row's container, or for a new one without a row.
    bool setupEditor(std::optional<int> row);
    // A refused edit is told; one the database refused, as a failure.
    void refuse(const QString& messageKey, const QString& descriptionKey, AlertStyle style = AlertStyle::informational);

    Dialogs& m_dialogs;
    std::unique_ptr<ContainersTableModel> m_tableModel;
    StyledButton* m_addContainerBtn;
    ContainerEditingPopoverController* m_popoverController;
    std::unique_ptr<CustomPopover> m_popover;
};
