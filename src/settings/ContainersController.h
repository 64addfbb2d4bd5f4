#pragma once

#include "settings/ContainersViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Advanced section's containers pane. Not built yet: it shows its title and keeps its view model.
class ContainersController : public PlaceholderPaneOf<ContainersViewModel> {
    Q_OBJECT
public:
    explicit ContainersController(const ScreenServices& services, QWidget* parent = nullptr);
};
