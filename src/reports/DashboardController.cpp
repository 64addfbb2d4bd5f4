#include "shell/window/sections/DashboardController.h"

DashboardController::DashboardController(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("toolbar.dashboard.btn"), QStringLiteral("dashboard-root-view"), QSize(900, 620),
                        parent)
{
}

DashboardController::~DashboardController() = default;

void DashboardController::setViewModel(std::unique_ptr<DashboardViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
}
