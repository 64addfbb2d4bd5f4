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

// The popover that adds a container (a name and a category) or renames, refiles or deletes one. It
// stores nothing: what the user did is reported once the popover has gone, with the old and the
// new container (no old: add; no new: delete; both: change) and the picker model, whose picks the
// owner saves. Its button adds or deletes and closes; closing it any other way reports a change of
// an edited container, and nothing when adding.
class ContainerEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const std::optional<ActivityRecord>& oldRecord,
                                              const std::optional<ActivityRecord>& newRecord,
                                              const std::shared_ptr<CategorySelectionViewModel>& picker)>;

    explicit ContainerEditingPopoverController(QWidget* parent = nullptr);
    ~ContainerEditingPopoverController() override;

    // Before each showing: the edited container (none to add one), a new picker model and the
    // application that owns containers. A record that is not a container is refused (logged) and
    // the popover adds instead.
    void setupContainer(const std::optional<ActivityRecord>& container,
                        std::shared_ptr<CategorySelectionViewModel> picker, const std::optional<AppRecord>& app);
    void setOnContainerChanged(ChangeCallback callback) { m_onContainerChanged = std::move(callback); }

    const std::optional<ActivityRecord>& container() const { return m_container; }
    // A container from the fields: the edited one's id (-1 when adding), the typed name, the owning
    // application and the chosen category (0 when none); none for an empty name.
    std::optional<ActivityRecord> createContainerFromInput() const;
    // Whether closing now reports a change: only for an edited container, not after the button,
    // and only when the name (letter case counts) or the category differs.
    bool settingsWereChanged() const;

    void onAddDeleteBtn();

    StyledTextField* containerNameField() const { return m_nameField; }
    CategorySelectionController* categoryController() const { return m_categoryController; }
    StyledButton* addDeleteBtn() const { return m_addDeleteBtn; }

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    qint32 selectedCategoryId() const;
    // Adding needs a name that is not blank and a category.
    void updateAddButton();

    std::optional<ActivityRecord> m_container;
    std::shared_ptr<CategorySelectionViewModel> m_picker;
    std::optional<AppRecord> m_app;
    std::optional<std::pair<std::optional<ActivityRecord>, std::optional<ActivityRecord>>> m_buttonRequest;
    ChangeCallback m_onContainerChanged;

    StyledTextField* m_nameField;
    CategorySelectionController* m_categoryController;
    StyledButton* m_addDeleteBtn;
};
