#pragma once

#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"
#include "timesheet/SettingsManualTimeViewModel.h"

// The Settings section's pane of manual activities. Not built yet: it shows its title and keeps
// its view model.
class SettingsManualTimeController : public PlaceholderPaneOf<SettingsManualTimeViewModel> {
    Q_OBJECT
public:
    explicit SettingsManualTimeController(const ScreenServices& services, QWidget* parent = nullptr);
};
