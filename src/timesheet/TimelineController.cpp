#include "timesheet/TimelineController.h"

TimelineController::TimelineController(const ScreenServices& /*services*/, QWidget* parent)
    : TimesheetTabPlaceholder(QStringLiteral("timesheet.tab.timeline"), QStringLiteral("timeline-root-view"), parent)
{
}
