#include "projects/ProjectsController.h"

ProjectsController::ProjectsController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderPaneOf(QStringLiteral("advanced.tab.projects"), QStringLiteral("projects-root-view"), QSize(900, 540),
                        parent)
{
}

void ProjectsController::refresh()
{
    emit refreshed();
}
