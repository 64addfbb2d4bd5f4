#pragma once

#include "settings/SettingsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Settings section's App pane (icon mode, start at login, menu-bar figure, backups, shortcut). Not built yet: it
// shows its title and uses the view model the section shares with its sibling pane.
class SettingsAppController : public PlaceholderPaneSharing<SettingsViewModel> {
    Q_OBJECT
public:
    explicit SettingsAppController(const ScreenServices& services, QWidget* parent = nullptr);
};
