#include "app/window/WindowViewModel.h"

#include "projects/ProjectsViewModel.h"
#include "reports/DashboardViewModel.h"
#include "reports/DetailedHistoryViewModel.h"
#include "settings/AlertsViewModel.h"
#include "settings/ContainersViewModel.h"
#include "settings/ExportViewModel.h"
#include "settings/RulesViewModel.h"
#include "settings/SettingsViewModel.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/SettingsManualTimeViewModel.h"
#include "tracking/Model.h"

WindowViewModel::WindowViewModel(Model& model, QObject* parent) : CommonViewModel(model, parent) {}

WindowViewModel::~WindowViewModel() = default;

std::unique_ptr<DashboardViewModel> WindowViewModel::createDashboardViewModel() const
{
    return std::make_unique<DashboardViewModel>(model());
}

std::unique_ptr<DetailedHistoryViewModel> WindowViewModel::createDetailedHistoryViewModel() const
{
    return std::make_unique<DetailedHistoryViewModel>(model());
}

std::unique_ptr<ProjectsViewModel> WindowViewModel::createProjectsViewModel() const
{
    return std::make_unique<ProjectsViewModel>(model());
}

std::unique_ptr<RulesViewModel> WindowViewModel::createRulesViewModel() const
{
    return std::make_unique<RulesViewModel>(model());
}

std::unique_ptr<ContainersViewModel> WindowViewModel::createContainersViewModel() const
{
    return std::make_unique<ContainersViewModel>(model());
}

std::unique_ptr<ExportViewModel> WindowViewModel::createExportViewModel() const
{
    return std::make_unique<ExportViewModel>(model());
}

std::unique_ptr<SettingsViewModel> WindowViewModel::createSettingsViewModel() const
{
    return std::make_unique<SettingsViewModel>(model());
}

std::unique_ptr<AlertsViewModel> WindowViewModel::createAlertsViewModel() const
{
    return std::make_unique<AlertsViewModel>(model());
}

std::unique_ptr<SettingsManualTimeViewModel> WindowViewModel::createSettingsManualTimeViewModel() const
{
    return std::make_unique<SettingsManualTimeViewModel>(model());
}

std::unique_ptr<ManualTimeViewModel> WindowViewModel::createManualTimeViewModel() const
{
    return std::make_unique<ManualTimeViewModel>(model());
}

bool WindowViewModel::removeHistoryFromFuture() const
{
    return model().removeHistoryFromFuture();
}
