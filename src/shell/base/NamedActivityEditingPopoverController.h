#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "shell/base/CategorySelectionViewModel.h"
#include "shell/base/DelayedPopoverController.h"

#include <functional>
#include <memory>
#include <optional>

class CategorySelectionController;
class StyledButton;
class StyledTextField;

// The popover that adds an activity the user names and files under a category (a manual activity,
// a container), or renames, refiles or deletes one. It stores nothing: what the user did is
// reported once the popover has gone, with the old and the new record (no old record: add; no new
// record: delete; both: change) and the picker model, whose picks the owner saves. Its button adds
// or deletes and closes; closing it any other way reports a change of an edited record, and nothing
// when adding.
class NamedActivityEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<ActivityRecord>& oldRecord,
                                              const std::optional<ActivityRecord>& newRecord,
                                              const std::shared_ptr<CategorySelectionViewModel>& picker)>;

    // What sets one kind of such activities apart.
    struct Kind {
        QString identifier;
        // The texts are this prefix followed by ".name", ".add.btn" and ".delete.btn".
        QString textKeyPrefix;
        // The title source every record of the kind has.
        qint32 source;
        // How the log names a record of the kind.
        QString recordName;
    };

    explicit NamedActivityEditingPopoverController(Kind kind, QWidget* parent = nullptr);
    ~NamedActivityEditingPopoverController() override;

    // Before each showing: the edited record (none to add one), a new picker model and the
    // application that owns such activities. A record of another source is refused (logged) and the
    // popover adds instead.
    void setup(const std::optional<ActivityRecord>& record, std::shared_ptr<CategorySelectionViewModel> picker,
               const std::optional<AppRecord>& app);
    void setOnChanged(ChangeCallback callback) { m_onChanged = std::move(callback); }

    const std::optional<ActivityRecord>& record() const { return m_record; }
    // A record from the fields: the edited record's id, application and ignored flag (-1, the owning
    // application and not ignored when adding), the typed name and the chosen category (when none is
    // chosen, the edited record's own, else 0); none for an empty name.
    std::optional<ActivityRecord> createFromInput() const;
    // Whether closing now reports a change: only for an edited record, not after the button, and
    // only when the name (letter case counts) or the category differs.
    bool settingsWereChanged() const;

    // The add or delete button.
    void onAddDeleteBtn();

    StyledTextField* nameField() const { return m_nameField; }
    CategorySelectionController* categoryController() const { return m_categoryController; }
    StyledButton* addDeleteBtn() const { return m_addDeleteBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

protected:
    // A change of an edited record, about to be reported, may be stamped further by the kind.
    virtual void prepareChange(ActivityRecord& changed) const;

private:
    // The category id the picker shows; when it shows none, the edited record's own (0 when adding).
    qint32 categoryToFile() const;
    // Deleting is always possible; adding needs a name that is not blank and a category.
    void updateAddButton();

    const Kind m_kind;
    std::optional<ActivityRecord> m_record;
    std::shared_ptr<CategorySelectionViewModel> m_picker;
    std::optional<AppRecord> m_app;
    // What the button asked for, reported once the popover has gone.
    std::optional<std::pair<std::optional<ActivityRecord>, std::optional<ActivityRecord>>> m_buttonRequest;
    ChangeCallback m_onChanged;

    StyledTextField* m_nameField;
    CategorySelectionController* m_categoryController;
    StyledButton* m_addDeleteBtn;
};
