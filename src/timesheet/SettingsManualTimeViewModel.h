#pragma once

#include "shell/base/CommonViewModel.h"

// The manual activities pane's view model. Not built yet: it only carries the Model link of its base.
class SettingsManualTimeViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
