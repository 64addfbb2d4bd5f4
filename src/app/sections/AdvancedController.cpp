#include "app/sections/AdvancedController.h"

#include "app/window/WindowViewModel.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "projects/ProjectsController.h"
#include "settings/ContainersController.h"
#include "settings/ExportController.h"
#include "settings/RulesController.h"
#include "shell/kit/StyledSegmentedControl.h"

namespace {

// Pane root view identifiers by segment.
const QString identifiers[] = {QStringLiteral("projects-root-view"), QStringLiteral("rules-root-view"),
                               QStringLiteral("containers-root-view"), QStringLiteral("export-root-view")};

} // namespace

AdvancedController::AdvancedController(const ScreenServices& services, QWidget* parent)
    : SectionController(parent), m_services(services)
{
    tabSelection()->setLabels({Localizer::text(QStringLiteral("advanced.tab.projects")),
                               Localizer::text(QStringLiteral("advanced.tab.rules")),
                               Localizer::text(QStringLiteral("advanced.tab.containers")),
                               Localizer::text(QStringLiteral("advanced.tab.export"))});
    tabSelection()->setSelectedSegment(projectsSegment);
    resize(900, 580);
}

AdvancedController::~AdvancedController() = default;

template <typename Pane, typename MakeViewModel>
Pane* AdvancedController::pane(QPointer<Pane>& slot, MakeViewModel makeViewModel)
{
    if (slot)
        return slot;
    const auto* root = qobject_cast<const WindowViewModel*>(rootViewModel());
    if (!root) {
        Log::error(QStringLiteral("Advanced section without its root view model - no pane made"));
        return nullptr;
    }
    slot = new Pane(m_services, this);
    slot->hide();
    slot->setViewModel(makeViewModel(*root));
    return slot;
}

ProjectsController* AdvancedController::projectsController()
{
    return pane(m_projectsController, [](const WindowViewModel& root) { return root.createProjectsViewModel(); });
}

RulesController* AdvancedController::rulesController()
{
    return pane(m_rulesController, [](const WindowViewModel& root) { return root.createRulesViewModel(); });
}

ContainersController* AdvancedController::containersController()
{
    return pane(m_containersController, [](const WindowViewModel& root) { return root.createContainersViewModel(); });
}

ExportController* AdvancedController::exportController()
{
    return pane(m_exportController, [](const WindowViewModel& root) { return root.createExportViewModel(); });
}

QWidget* AdvancedController::controllerFromSelectedSegment(int segment)
{
    switch (segment) {
    case projectsSegment:
        return projectsController();
    case rulesSegment:
        return rulesController();
    case containersSegment:
        return containersController();
    case exportSegment:
        return exportController();
    default:
        return nullptr;
    }
}

int AdvancedController::segmentFromViewID(const QString& identifier) const
{
    for (int segment = 0; segment < int(std::size(identifiers)); ++segment) {
        if (identifiers[segment] == identifier)
            return segment;
    }
    return -1;
}

void AdvancedController::refresh()
{
    if (m_projectsController && currentController() == m_projectsController)
        m_projectsController->refresh();
}
