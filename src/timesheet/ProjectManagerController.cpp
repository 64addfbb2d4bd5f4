#include "timesheet/ProjectManagerController.h"

ProjectManagerController::ProjectManagerController(const ScreenServices& /*services*/, QWidget* parent)
    : TimesheetTabPlaceholder(QStringLiteral("timesheet.tab.project-manager"),
                              QStringLiteral("project-manager-root-view"), parent)
{
}
