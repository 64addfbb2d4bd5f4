#pragma once

#include "shell/base/CommonViewModel.h"

// The containers pane's view model. Not built yet: it only carries the Model link of its base.
class ContainersViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
