#include "settings/AlertsController.h"

AlertsController::AlertsController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("settings.tab.alerts"), QStringLiteral("alerts-root-view"), QSize(760, 460),
                        parent)
{
}
