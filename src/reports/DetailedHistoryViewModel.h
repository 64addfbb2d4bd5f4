#pragma once

#include "shell/base/CommonTableViewModel.h"

// The detailed history's view model. Not built yet: it only carries the Model link of its base.
class DetailedHistoryViewModel : public CommonTableViewModel {
public:
    using CommonTableViewModel::CommonTableViewModel;
};
