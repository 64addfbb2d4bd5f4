#pragma once

#include "settings/RulesViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Advanced section's rules pane. Not built yet: it shows its title and keeps its view model.
class RulesController : public PlaceholderPaneOf<RulesViewModel> {
    Q_OBJECT
public:
    explicit RulesController(const ScreenServices& services, QWidget* parent = nullptr);
};
