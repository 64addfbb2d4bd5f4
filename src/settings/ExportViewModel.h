#pragma once

#include "shell/base/CommonViewModel.h"

// The export pane's view model. Not built yet: it only carries the Model link of its base.
class ExportViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
