#include "timesheet/SettingsManualTimeController.h"

SettingsManualTimeController::SettingsManualTimeController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("settings.tab.manual-time"), QStringLiteral("settings-manual-time-root-view"),
                        QSize(760, 460), parent)
{
}
