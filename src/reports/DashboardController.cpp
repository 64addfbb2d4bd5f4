#include "reports/DashboardController.h"

DashboardController::DashboardController(const ScreenServices& /*services*/, QWidget* parent)
    : PlaceholderScreenOf(QStringLiteral("toolbar.dashboard.btn"), QStringLiteral("dashboard-root-view"),
                          QSize(900, 620), parent)
{
}
