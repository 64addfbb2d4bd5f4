/*
 * Gives container-named wrappers over the generic named-activity popover. Each method forwards to
 * the base class's setup, setOnChanged, record, createFromInput or nameField, so all editing
 * behaviour comes from the base class.
 */
#pragma once

#include "shell/base/NamedActivityEditingPopoverController.h"

// The popover that adds, renames, refiles or deletes a container.
class ContainerEditingPopoverController : public NamedActivityEditingPopoverController {
    Q_OBJECT
public:
    explicit ContainerEditingPopoverController(QWidget* parent = nullptr);

    // With no container, the popover is set up to create a new one; the picker is handed over by
    // move.
    void setupContainer(const std::optional<ActivityRecord>& container,
                        std::shared_ptr<CategorySelectionViewModel> picker, const std::optional<AppRecord>& app)
    {
        setup(container, std::move(picker), app);
    }
    void setOnContainerChanged(ChangeCallback callback) { setOnChanged(std::move(callback)); }

    const std::optional<ActivityRecord>& container() const { return record(); }
    std::optional<ActivityRecord> createContainerFromInput() const { return createFromInput(); }
    StyledTextField* containerNameField() const { return nameField(); }
};
