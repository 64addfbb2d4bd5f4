#pragma once

#include "settings/ExportViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Advanced section's export pane. Not built yet: it shows its title and keeps its view model.
class ExportController : public PlaceholderPaneOf<ExportViewModel> {
    Q_OBJECT
public:
    explicit ExportController(const ScreenServices& services, QWidget* parent = nullptr);
};
