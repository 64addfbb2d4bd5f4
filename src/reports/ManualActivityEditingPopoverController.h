#pragma once

#include "shell/base/NamedActivityEditingPopoverController.h"

class Clock;

// The popover that adds, renames, refiles or deletes a manual activity. A change is stamped with
// the clock's now as the activity's latest use.
class ManualActivityEditingPopoverController : public NamedActivityEditingPopoverController {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    // The clock must outlive the popover.
    explicit ManualActivityEditingPopoverController(const Clock& clock, QWidget* parent = nullptr);

    void setupManualActivity(const std::optional<ActivityRecord>& record,
                             std::shared_ptr<CategorySelectionViewModel> picker, const std::optional<AppRecord>& app)
    {
        setup(record, std::move(picker), app);
    }
    void setOnManualActivityChanged(ChangeCallback callback) { setOnChanged(std::move(callback)); }
    void setOnAddCategoryCallback(Callback callback) { m_onAddCategoryCallback = std::move(callback); }

    const std::optional<ActivityRecord>& manualActivityRecord() const { return record(); }
    std::optional<ActivityRecord> createManualActivityFromInput() const { return createFromInput(); }
    StyledTextField* manualActivityNameField() const { return nameField(); }

    // The picker asked to create a category.
    void onAddCategory();

protected:
    void prepareChange(ActivityRecord& changed) const override;

private:
    const Clock& m_clock;
    Callback m_onAddCategoryCallback;
};
