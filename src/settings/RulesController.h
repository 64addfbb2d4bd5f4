#pragma once

#include "settings/RulesViewModel.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"
#include "shell/kit/CustomTableHeader.h"

#include <memory>

class CustomPopover;
class Dialogs;
class RuleEditingPopoverController;
class RulesTableModel;
class StyledButton;
class StyledPopUpButton;

// Header cells of the rules table: titles under "rules.table.titles.", moved right by 20 pixels
// for the source, 3 for the rule and 11 for the target.
class RulesTableHeaderCell : public CustomTableHeaderCell {
public:
    explicit RulesTableHeaderCell(const QString& identifier);

    int determineShift() const override;
};

// The Advanced section's rules pane: the rules in the order the tracker tries them, narrowed by
// the filter pop-up, reordered by dragging a row between two others. The add button and a click on
// a row open the rule popover (after an open one has gone); every change goes through the view
// model to the Model, then the table and the filter are read again.
class RulesController : public TableContainerController, public KeepsViewModel<RulesViewModel> {
    Q_OBJECT
public:
    explicit RulesController(const ScreenServices& services, QWidget* parent = nullptr);
    ~RulesController() override;

    void setViewModel(std::unique_ptr<RulesViewModel> viewModel);

    void viewWillAppear();
    void populateFilterPopup();
    void onFilterChanged();
    void onRuleSettingsChanged(const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord);
    void onConsoleBtn();

    StyledButton* addRuleBtn() const { return m_addRuleBtn; }
    StyledButton* consoleBtn() const { return m_consoleBtn; }
    StyledPopUpButton* filterPopup() const { return m_filterPopup; }
    RuleEditingPopoverController* ruleEditingPopoverController() const { return m_popoverController; }
    CustomPopover* ruleEditingPopover() const { return m_popover.get(); }
    RulesTableModel* tableModel() const { return m_tableModel.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The popover for the row's rule, or for a new one without a row.
    bool setupEditor(std::optional<int> row);

    Dialogs& m_dialogs;
    std::unique_ptr<RulesTableModel> m_tableModel;
    StyledPopUpButton* m_filterPopup;
    StyledButton* m_consoleBtn;
    StyledButton* m_addRuleBtn;
    // The filter entries as the pop-up lists them, separators included.
    QList<RulesFilterItem> m_filterItems;
    RuleEditingPopoverController* m_popoverController;
    std::unique_ptr<CustomPopover> m_popover;
};
