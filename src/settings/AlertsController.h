#pragma once

#include "settings/AlertsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Settings section's alerts and reminders pane. Not built yet: it shows its title and keeps its view model.
class AlertsController : public PlaceholderPaneOf<AlertsViewModel> {
    Q_OBJECT
public:
    explicit AlertsController(const ScreenServices& services, QWidget* parent = nullptr);
};
