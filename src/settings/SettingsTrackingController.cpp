#include "settings/SettingsTrackingController.h"

SettingsTrackingController::SettingsTrackingController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneSharing(QStringLiteral("settings.tab.tracking"), QStringLiteral("settings-tracking-root-view"),
                             QSize(760, 460), parent)
{
}
