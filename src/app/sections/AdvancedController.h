#pragma once

#include "shell/base/ScreenServices.h"
#include "shell/base/SectionController.h"

#include <QPointer>

class ContainersController;
class ExportController;
class ProjectsController;
class RulesController;
class WindowViewModel;

// The Advanced section: projects, rules, containers and export, one pane per tab. Each pane is made
// on the first choice of its tab, given a view model of its own from the root view model, and kept
// for as long as the section lives.
class AdvancedController : public SectionController {
    Q_OBJECT
public:
    enum Segment { projectsSegment = 0, rulesSegment = 1, containersSegment = 2, exportSegment = 3 };

    explicit AdvancedController(const ScreenServices& services, QWidget* parent = nullptr);
    ~AdvancedController() override;

    // Refreshes the projects pane when it is the one shown; nothing otherwise.
    void refresh();

    // The panes, each made on first request; none while there is no root view model.
    ProjectsController* projectsController();
    RulesController* rulesController();
    ContainersController* containersController();
    ExportController* exportController();

protected:
    QWidget* controllerFromSelectedSegment(int segment) override;
    int segmentFromViewID(const QString& identifier) const override;

private:
    // Makes the pane once, with a view model from the root view model.
    template <typename Pane, typename MakeViewModel> Pane* pane(QPointer<Pane>& slot, MakeViewModel makeViewModel);

    ScreenServices m_services;
    QPointer<ProjectsController> m_projectsController;
    QPointer<RulesController> m_rulesController;
    QPointer<ContainersController> m_containersController;
    QPointer<ExportController> m_exportController;
};
