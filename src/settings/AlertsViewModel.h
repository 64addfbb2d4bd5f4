#pragma once

#include "shell/base/CommonViewModel.h"

// The alerts pane's view model. Not built yet: it only carries the Model link of its base.
class AlertsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
