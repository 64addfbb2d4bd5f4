#include "app/window/WindowViewModel.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/UserNotifier.h"
#include "projects/ProjectsViewModel.h"
#include "reports/DashboardViewModel.h"
#include "reports/DetailedHistoryViewModel.h"
#include "settings/AlertsViewModel.h"
#include "settings/ContainersViewModel.h"
#include "settings/ExportViewModel.h"
#include "settings/RulesViewModel.h"
#include "settings/SettingsViewModel.h"
#include "shell/popovers/TimeJumpMessage.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/SettingsManualTimeViewModel.h"
#include "tracking/Model.h"

#include <QLocale>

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

void WindowViewModel::tellClockWentBack(qint64 latestStoredStart) const
{
    UserNotifier* notifier = model().userNotifier();
    if (!notifier) {
        Log::warn(QStringLiteral("No notifier tells of the stored history ahead of now (latest start %1)")
                      .arg(latestStoredStart));
        return;
    }
    notifier->deliver(Localizer::text(QStringLiteral("notifications.time-jump.title")),
                      TimeJumpMessage::filled(Localizer::text(QStringLiteral("notifications.time-jump.text")),
                                              clock().now(), latestStoredStart, QLocale()));
    Log::info(QStringLiteral("A desktop notification tells of the stored history ahead of now"));
}
