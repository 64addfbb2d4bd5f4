#pragma once

#include "shell/base/CommonViewModel.h"
#include "timesheet/TimesheetTab.h"

// The view model of the minute timeline with its chronological list and notes. Not built yet: it carries the Model link
// of its base and the section's shared day model.
class TimelineViewModel : public CommonViewModel, public TimesheetTab {
    Q_OBJECT
public:
    using CommonViewModel::CommonViewModel;
};
