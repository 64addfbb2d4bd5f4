#include "timesheet/JournalController.h"

JournalController::JournalController(const ScreenServices& /*services*/, QWidget* parent)
    : TimesheetTabPlaceholder(QStringLiteral("timesheet.tab.journal"), QStringLiteral("journal-root-view"), parent)
{
}
