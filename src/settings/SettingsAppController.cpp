#include "settings/SettingsAppController.h"

SettingsAppController::SettingsAppController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneSharing(QStringLiteral("settings.tab.app"), QStringLiteral("settings-app-root-view"),
                             QSize(760, 460), parent)
{
}
