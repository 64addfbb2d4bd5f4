#pragma once

#include "settings/SettingsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

#include <QPointer>

// The Settings section's App pane (icon mode, start at login, menu-bar figure, backups, shortcut). Not built yet: it
// shows its title and keeps the view model it shares with its sibling pane.
class SettingsAppController : public PlaceholderPane {
    Q_OBJECT
public:
    explicit SettingsAppController(const ScreenServices& services, QWidget* parent = nullptr);

    // The section's own view model; the section keeps it.
    void setViewModel(SettingsViewModel* viewModel) { m_viewModel = viewModel; }
    SettingsViewModel* viewModel() const { return m_viewModel; }

private:
    QPointer<SettingsViewModel> m_viewModel;
};
