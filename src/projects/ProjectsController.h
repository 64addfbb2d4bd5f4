#pragma once

#include "projects/ProjectsViewModel.h"
#include "shell/base/PlaceholderPane.h"
#include "shell/base/ScreenServices.h"

// The Advanced section's projects pane. Not built yet: it shows its title, keeps its view model and
// says when it was asked to bring itself up to date.
class ProjectsController : public PlaceholderPaneOf<ProjectsViewModel> {
    Q_OBJECT
public:
    explicit ProjectsController(const ScreenServices& services, QWidget* parent = nullptr);

    void refresh();

signals:
    void refreshed();
};
