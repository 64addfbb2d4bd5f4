#pragma once

#include "core/TimeRange.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/SectionController.h"

#include <QPointer>

#include <memory>
#include <optional>

class HrTimesheetController;
class JournalController;
class ProjectManagerController;
class TimelineController;
class TimesheetSharedViewModel;

// The timesheet section: one day at a time in four tabs, the hours timesheet, the minute timeline,
// the project manager and the journal. When it first loads it makes the one shared day model that
// every tab's view model works with; each tab is made on the first choice of its tab, with a view
// model of its own over the root view model's Model and the shared day model, and kept for as
// long as the section lives.
class TimesheetController : public SectionController {
    Q_OBJECT
public:
    enum Segment { hoursTimesheetSegment = 0, timelineSegment = 1, projectManagerSegment = 2, journalSegment = 3 };

    explicit TimesheetController(const ScreenServices& services, QWidget* parent = nullptr);
    ~TimesheetController() override;

    // Refreshes the tab shown; nothing when none is.
    void refresh();
    // Makes the day that starts at the time (t up to the second before the next day's start: 86400 s,
    // or 23 or 25 hours across a change of the clocks; a custom day over all hours) the displayed day;
    // today for a time that makes no valid day. Asked before the section has loaded, it keeps the day
    // for the shared day model the loading makes. Nothing is reloaded: the tab picks the day up when it
    // next refreshes (the window shows the section next).
    void switchToTimestamp(qint64 timestamp);

    // None before the section has loaded.
    TimesheetSharedViewModel* timesheetSharedViewModel() const { return m_shared.get(); }
    // The tabs, each made on first request; none while the section has not loaded.
    HrTimesheetController* hoursTimesheet();
    TimelineController* timeline();
    ProjectManagerController* projectManager();
    JournalController* journal();

protected:
    void viewDidLoad() override;
    QWidget* controllerFromSelectedSegment(int segment) override;
    int segmentFromViewID(const QString& identifier) const override;

private:
    template <typename Tab, typename ViewModel> Tab* tab(QPointer<Tab>& slot);

    ScreenServices m_services;
    std::unique_ptr<TimesheetSharedViewModel> m_shared;
    // A day asked for before the shared day model existed.
    std::optional<TimeRange> m_firstLaunchCachedTimeRange;
    QPointer<HrTimesheetController> m_hoursTimesheet;
    QPointer<TimelineController> m_timeline;
    QPointer<ProjectManagerController> m_projectManager;
    QPointer<JournalController> m_journal;
};
