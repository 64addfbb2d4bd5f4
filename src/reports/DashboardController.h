#pragma once

#include "reports/DashboardViewModel.h"
#include "shell/base/PlaceholderScreen.h"
#include "shell/base/ScreenServices.h"

// The dashboard screen. Not built yet: it shows its title, keeps its view model and says when it
// was asked to bring itself up to date.
class DashboardController : public PlaceholderScreenOf<DashboardViewModel> {
    Q_OBJECT
public:
    explicit DashboardController(const ScreenServices& services, QWidget* parent = nullptr);
};
