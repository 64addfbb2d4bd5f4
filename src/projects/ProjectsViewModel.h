#pragma once

#include "shell/base/CommonViewModel.h"

// The projects screen's view model. Not built yet: it only carries the Model link of its base.
class ProjectsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};
