#pragma once

#include "core/TimeRange.h"
#include "shell/base/DelayedPopoverController.h"

#include <memory>

class ManualTimeController;
class ManualTimeViewModel;

// The manual-time entry in a popover, for a stretch the user chose in a list of the day. A booking
// closes it (as closed by its button); a refused one keeps it open with the reason shown.
class ManualTimePopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    explicit ManualTimePopoverController(QWidget* parent = nullptr);
    ~ManualTimePopoverController() override;

    // Before each showing: a new view model and the stretch, shown unchanged, all of it selected.
    void setupWithViewModel(std::unique_ptr<ManualTimeViewModel> viewModel, const TimeRange& range);

    ManualTimeController* manualTimeController() const { return m_manualTimeController; }

private:
    ManualTimeController* m_manualTimeController = nullptr;
};
