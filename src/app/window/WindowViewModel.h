#pragma once

#include "shell/base/CommonViewModel.h"

#include <memory>

class AlertsViewModel;
class ContainersViewModel;
class DashboardViewModel;
class DetailedHistoryViewModel;
class ExportViewModel;
class ManualTimeViewModel;
class ProjectsViewModel;
class RulesViewModel;
class SettingsManualTimeViewModel;
class SettingsViewModel;

// The root view model of the main window: the one place that makes the view model of every screen
// and pane the window and its sections build, each over the window's Model. The caller owns what it
// gets. A section of a feature library makes its own tabs' view models over the root view model's
// Model, since it cannot reach this layer.
class WindowViewModel : public CommonViewModel {
    Q_OBJECT
public:
    explicit WindowViewModel(Model& model, QObject* parent = nullptr);
    ~WindowViewModel() override;

    std::unique_ptr<DashboardViewModel> createDashboardViewModel() const;
    std::unique_ptr<DetailedHistoryViewModel> createDetailedHistoryViewModel() const;
    std::unique_ptr<ProjectsViewModel> createProjectsViewModel() const;
    std::unique_ptr<RulesViewModel> createRulesViewModel() const;
    std::unique_ptr<ContainersViewModel> createContainersViewModel() const;
    std::unique_ptr<ExportViewModel> createExportViewModel() const;
    std::unique_ptr<SettingsViewModel> createSettingsViewModel() const;
    std::unique_ptr<AlertsViewModel> createAlertsViewModel() const;
    std::unique_ptr<SettingsManualTimeViewModel> createSettingsManualTimeViewModel() const;
    std::unique_ptr<ManualTimeViewModel> createManualTimeViewModel() const;

    // Backs the database up and removes the history that lies after now; false when the backup
    // failed and nothing was removed.
    bool removeHistoryFromFuture() const;
    // Tells the user through a desktop notification that the clock went back behind the latest stored
    // start, that no time is recorded until the clock passes it, and that the main window offers the
    // choice: for a jump the window cannot show while it is out of sight.
    void tellClockWentBack(qint64 latestStoredStart) const;
};
