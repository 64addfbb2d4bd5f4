#pragma once

#include "core/records/CategoryRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class State;
class StyledButton;
class StyledCheckbox;
class StyledSegmentedControl;

// The popover of a category: creates one (with its add button), or changes or deletes the one shown.
// A built-in category keeps its name and cannot be deleted. It writes nothing: once it has gone it
// reports the old and the new record to its owner, none for old when creating, none for new when
// deleting; a change is reported only when something differs.
class CategoryEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<CategoryRecord>& oldRecord,
                                              const std::optional<CategoryRecord>& newRecord)>;

    // Content heights with and without the add or delete button.
    static constexpr int heightWithButton = 222;
    static constexpr int heightWithoutButton = 192;

    explicit CategoryEditingPopoverController(QWidget* parent = nullptr);
    ~CategoryEditingPopoverController() override;

    // The settings: the idle minutes the hint names.
    void setState(const State* state);
    void setOnCategorySettingsChanged(ChangeCallback callback) { m_onCategorySettingsChanged = std::move(callback); }

    // Called by the owner before each showing: the category, or none to create one.
    void setupCategory(const std::optional<CategoryRecord>& category);
    const std::optional<CategoryRecord>& categoryRecord() const { return m_categoryRecord; }

    // 1 productive (segment 0), 0 neutral (segment 1), -1 distracting (any other).
    qint32 selectedProductivity() const;
    // The record the fields describe: the shown category's id and internal name (-1 and none when
    // creating), the name typed (a built-in category keeps its own) and the three settings.
    CategoryRecord createCategoryFromInput() const;
    bool settingsWereChanged() const;

    void viewWillAppear() override;
    void viewWillDisappear() override;

    void onSaveDeleteBtn();

    QLabel* actionTitle() const { return m_actionTitle; }
    QLineEdit* editableName() const { return m_editableName; }
    QLabel* uneditableName() const { return m_uneditableName; }
    StyledSegmentedControl* productivityType() const { return m_productivityType; }
    StyledCheckbox* isHiddenBtn() const { return m_isHiddenBtn; }
    StyledCheckbox* alwaysTrackTimeBtn() const { return m_alwaysTrackTimeBtn; }
    QLabel* trackingHint() const { return m_trackingHint; }
    StyledButton* saveDeleteBtn() const { return m_saveDeleteBtn; }

private:
    void updateElementStates();
    bool showsButton() const { return !m_categoryRecord || !m_categoryRecord->isDefault(); }

    QPointer<const State> m_state;
    std::optional<CategoryRecord> m_categoryRecord;
    bool m_buttonPressed = false;
    ChangeCallback m_onCategorySettingsChanged;

    QLabel* m_actionTitle;
    QLineEdit* m_editableName;
    QLabel* m_uneditableName;
    StyledSegmentedControl* m_productivityType;
    StyledCheckbox* m_isHiddenBtn;
    StyledCheckbox* m_alwaysTrackTimeBtn;
    QLabel* m_trackingHint;
    StyledButton* m_saveDeleteBtn;
};
