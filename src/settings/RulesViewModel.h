#pragma once

#include "shell/base/CommonViewModel.h"

// The rules pane's view model. Not built yet: it only carries the Model link of its base.
class RulesViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
