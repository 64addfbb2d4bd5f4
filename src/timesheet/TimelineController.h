#pragma once

#include "shell/base/ScreenServices.h"
#include "timesheet/TimelineViewModel.h"
#include "timesheet/TimesheetTabPlaceholder.h"

// The timesheet section's tab of the minute timeline with its chronological list and notes. Not built yet: it shows its
// title and the displayed day, keeps its view model and takes the section's refresh.
class TimelineController : public TimesheetTabPlaceholder<TimelineViewModel> {
    Q_OBJECT
public:
    explicit TimelineController(const ScreenServices& services, QWidget* parent = nullptr);
};
