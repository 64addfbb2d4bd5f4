#pragma once

#include "shell/base/CommonViewModel.h"
#include "shell/window/sections/SectionViewModels.h"

#include <memory>

class WindowModelAccess;

// The root view model of the main window: the one place that makes the view model of every screen
// and tab, each over the window's model. The caller owns what it gets.
class WindowViewModel : public CommonViewModel {
    Q_OBJECT
public:
    WindowViewModel(WindowModelAccess* model, const Clock& clock, QObject* parent = nullptr);

    std::unique_ptr<DashboardViewModel> createDashboardViewModel() const { return create<DashboardViewModel>(); }
    std::unique_ptr<DetailedHistoryViewModel> createDetailedHistoryViewModel() const
    {
        return create<DetailedHistoryViewModel>();
    }
    std::unique_ptr<TimesheetSharedViewModel> createTimesheetSharedViewModel() const
    {
        return create<TimesheetSharedViewModel>();
    }
    std::unique_ptr<HrTimesheetViewModel> createHoursTimesheetViewModel() const
    {
        return create<HrTimesheetViewModel>();
    }
    std::unique_ptr<TimelineViewModel> createTimelineViewModel() const { return create<TimelineViewModel>(); }
    std::unique_ptr<ProjectManagerViewModel> createProjectManagerViewModel() const
    {
        return create<ProjectManagerViewModel>();
    }
    std::unique_ptr<JournalViewModel> createJournalViewModel() const { return create<JournalViewModel>(); }
    std::unique_ptr<ProjectsViewModel> createProjectsViewModel() const { return create<ProjectsViewModel>(); }
    std::unique_ptr<ContainersViewModel> createContainersViewModel() const { return create<ContainersViewModel>(); }
    std::unique_ptr<RulesViewModel> createRulesViewModel() const { return create<RulesViewModel>(); }
    std::unique_ptr<AlertsViewModel> createAlertsViewModel() const { return create<AlertsViewModel>(); }
    std::unique_ptr<ExportViewModel> createExportViewModel() const { return create<ExportViewModel>(); }
    std::unique_ptr<SettingsViewModel> createSettingsViewModel() const { return create<SettingsViewModel>(); }
    std::unique_ptr<SettingsManualTimeViewModel> createSettingsManualTimeViewModel() const
    {
        return create<SettingsManualTimeViewModel>();
    }
    std::unique_ptr<ManualTimeViewModel> createManualTimeViewModel() const { return create<ManualTimeViewModel>(); }

    // Backs the database up and removes the history that lies after now; false when the backup
    // failed and nothing was removed, or when there is no model.
    bool removeHistoryFromFuture() const;

private:
    template <typename ViewModel> std::unique_ptr<ViewModel> create() const
    {
        return std::make_unique<ViewModel>(model(), clock());
    }

    WindowModelAccess* m_windowModel;
};
