/*
 * Runs the Advanced section's four tabs: projects, rules, containers and export.
 * controllerFromSelectedSegment maps a segment to its pane, and each pane accessor goes through
 * paneMadeOnce with the QPointer field that holds that pane, passing a lambda that gives the pane
 * its own view model from the root view model. segmentFromViewID maps a pane's root view
 * identifier back to its segment by its place in the identifier list.
 */
#include "app/sections/AdvancedController.h"

#include "app/sections/SectionPanes.h"
#include "core/Localizer.h"
#include "projects/ProjectsController.h"
#include "settings/ContainersController.h"
#include "settings/ExportController.h"
#include "settings/RulesController.h"
#include "shell/kit/StyledSegmentedControl.h"

namespace {

// Pane root view identifiers by segment.
const QStringList identifiers = {QStringLiteral("projects-root-view"), QStringLiteral("rules-root-view"),
                                 QStringLiteral("containers-root-view"), QStringLiteral("export-root-view")};

} // namespace

AdvancedController::AdvancedController(const ScreenServices& services, QWidget* parent)
    : SectionController(parent), m_services(services)
{
    // The labels go in the order of the Segment values, so a label's index and its segment agree.
    tabSelection()->setLabels({Localizer::text(QStringLiteral("advanced.tab.projects")),
                               Localizer::text(QStringLiteral("advanced.tab.rules")),
                               Localizer::text(QStringLiteral("advanced.tab.containers")),
                               Localizer::text(QStringLiteral("advanced.tab.export"))});
    // The projects tab is the one selected at first.
    tabSelection()->setSelectedSegment(projectsSegment);
    resize(900, 580);
}

AdvancedController::~AdvancedController() = default;

ProjectsController* AdvancedController::projectsController()
{
    // The lambda sets, on the pane passed to it, the projects view model that the root view model
    // creates.
    return paneMadeOnce(m_projectsController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createProjectsViewModel());
    });
}

RulesController* AdvancedController::rulesController()
{
    return paneMadeOnce(m_rulesController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createRulesViewModel());
    });
}

ContainersController* AdvancedController::containersController()
{
    return paneMadeOnce(m_containersController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createContainersViewModel());
    });
}

ExportController* AdvancedController::exportController()
{
    return paneMadeOnce(m_exportController, *this, m_services, [](auto& made, const WindowViewModel& root) {
        made.setViewModel(root.createExportViewModel());
    });
}

QWidget* AdvancedController::controllerFromSelectedSegment(int segment)
{
    // Any segment outside the four gives no pane.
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
    // The position in the identifier list is the segment; for example, "rules-root-view" gives 1,
    // and an unknown identifier gives -1.
    return int(identifiers.indexOf(identifier));
}

void AdvancedController::refresh()
{
    // The pointer is checked first because the pane may not be made yet. Only the pane currently
    // shown is refreshed.
    if (m_projectsController && currentController() == m_projectsController)
        m_projectsController->refresh();
}
