#pragma once

#include "shell/base/CommonTableViewModel.h"
#include "timesheet/TimesheetTab.h"

// The view model of the project manager, which moves a day's activities between projects. Not built yet: it carries the
// Model link of its base and the section's shared day model.
class ProjectManagerViewModel : public CommonTableViewModel, public TimesheetTab {
    Q_OBJECT
public:
    using CommonTableViewModel::CommonTableViewModel;
};
