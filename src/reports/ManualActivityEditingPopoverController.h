#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <memory>
#include <optional>

class CategorySelectionController;
class Clock;
class StyledButton;
class StyledTextField;

// The popover that adds a manual activity (a name and a category) or renames, refiles or deletes
// one. It stores nothing: what the user did is reported once the popover has gone, with the old
// and the new record (no old record: add; no new record: delete; both: change) and the picker
// model, whose picks the owner saves. Its button adds or deletes and closes; closing it any other
// way reports a change of an edited record, and nothing when adding.
class ManualActivityEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<ActivityRecord>& oldRecord,
                                              const std::optional<ActivityRecord>& newRecord,
                                              const std::shared_ptr<CategorySelectionViewModel>& picker)>;
    using Callback = std::function<void()>;

    // A change is stamped with the clock's now; the clock must outlive the popover.
    explicit ManualActivityEditingPopoverController(const Clock& clock, QWidget* parent = nullptr);
    ~ManualActivityEditingPopoverController() override;

    // Before each showing: the edited record (none to add one), a new picker model and the
    // application that owns manual activities. A record that is not a manual activity is refused
    // (logged) and the popover adds instead.
    void setupManualActivity(const std::optional<ActivityRecord>& record,
                             std::shared_ptr<CategorySelectionViewModel> picker, const std::optional<AppRecord>& app);

    void setOnManualActivityChanged(ChangeCallback callback) { m_onManualActivityChanged = std::move(callback); }
    void setOnAddCategoryCallback(Callback callback) { m_onAddCategoryCallback = std::move(callback); }

    const std::optional<ActivityRecord>& manualActivityRecord() const { return m_record; }
    // A new record from the fields: the edited record's id (-1 when adding), the typed name as a
    // manual title, the owning application and the chosen category (0 when none).
    std::optional<ActivityRecord> createManualActivityFromInput() const;
    // Whether closing now reports a change: only for an edited record, not after the button, and
    // only when the name (letter case counts) or the category differs.
    bool settingsWereChanged() const;

    // The add or delete button.
    void onAddDeleteBtn();
    // The picker asked to create a category.
    void onAddCategory();

    StyledTextField* manualActivityNameField() const { return m_nameField; }
    CategorySelectionController* categoryController() const { return m_categoryController; }
    StyledButton* addDeleteBtn() const { return m_addDeleteBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    // The category id the picker shows; 0 when none.
    qint32 selectedCategoryId() const;
    // Adding needs a name that is not blank and a category.
    void updateAddButton();

    const Clock& m_clock;
    std::optional<ActivityRecord> m_record;
    std::shared_ptr<CategorySelectionViewModel> m_picker;
    std::optional<AppRecord> m_app;
    // What the button asked for, reported once the popover has gone.
    std::optional<std::pair<std::optional<ActivityRecord>, std::optional<ActivityRecord>>> m_buttonRequest;
    ChangeCallback m_onManualActivityChanged;
    Callback m_onAddCategoryCallback;

    StyledTextField* m_nameField;
    CategorySelectionController* m_categoryController;
    StyledButton* m_addDeleteBtn;
};
