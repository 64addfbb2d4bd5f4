#pragma once

#include "shell/base/CommonTableViewModel.h"
#include "timesheet/TimesheetTab.h"

// The view model of the journal, an outline of the day's history. Not built yet: it carries the Model link of its base
// and the section's shared day model.
class JournalViewModel : public CommonTableViewModel, public TimesheetTab {
    Q_OBJECT
public:
    using CommonTableViewModel::CommonTableViewModel;
};
