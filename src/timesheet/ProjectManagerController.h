#pragma once

#include "shell/base/ScreenServices.h"
#include "timesheet/ProjectManagerViewModel.h"
#include "timesheet/TimesheetTabPlaceholder.h"

// The timesheet section's tab of the project manager, which moves a day's activities between projects. Not built yet:
// it shows its title and the displayed day, keeps its view model and takes the section's refresh.
class ProjectManagerController : public TimesheetTabPlaceholder<ProjectManagerViewModel> {
    Q_OBJECT
public:
    explicit ProjectManagerController(const ScreenServices& services, QWidget* parent = nullptr);
};
