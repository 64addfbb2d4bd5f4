#pragma once

#include "shell/base/ScreenServices.h"
#include "timesheet/JournalViewModel.h"
#include "timesheet/TimesheetTabPlaceholder.h"

// The timesheet section's tab of the journal, an outline of the day's history. Not built yet: it shows its title and
// the displayed day, keeps its view model and takes the section's refresh.
class JournalController : public TimesheetTabPlaceholder<JournalViewModel> {
    Q_OBJECT
public:
    explicit JournalController(const ScreenServices& services, QWidget* parent = nullptr);
};
