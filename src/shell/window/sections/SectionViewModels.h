#pragma once

#include "shell/base/CommonTableViewModel.h"
#include "shell/base/CommonViewModel.h"

// The view models of the window's screens and their tabs. Each screen's feature gives its own view
// model its behaviour; until then they only carry the model link of their base.

class DashboardViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class DetailedHistoryViewModel : public CommonTableViewModel {
public:
    using CommonTableViewModel::CommonTableViewModel;
};

class TimesheetSharedViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class HrTimesheetViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class TimelineViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class ProjectManagerViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class JournalViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class ProjectsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class ContainersViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class RulesViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class AlertsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class ExportViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class SettingsViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class SettingsManualTimeViewModel : public CommonViewModel {
public:
    using CommonViewModel::CommonViewModel;
};

class ManualTimeViewModel : public CommonTableViewModel {
public:
    using CommonTableViewModel::CommonTableViewModel;
};
