#pragma once

#include "settings/SettingsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Settings section's Tracking pane (idle minutes, day start, observed days and hours). Not built yet: it shows its
// title and uses the view model the section shares with its sibling pane.
class SettingsTrackingController : public PlaceholderPaneSharing<SettingsViewModel> {
    Q_OBJECT
public:
    explicit SettingsTrackingController(const ScreenServices& services, QWidget* parent = nullptr);
};
