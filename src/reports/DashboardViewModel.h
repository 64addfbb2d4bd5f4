#pragma once

#include "shell/base/CommonViewModel.h"

// The dashboard's view model. Not built yet: it only carries the Model link of its base.
class DashboardViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
