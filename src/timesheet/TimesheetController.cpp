/*
 * Hosts the timesheet's four tabs as segments of one section and makes each tab controller only
 * when its segment is first needed. viewDidLoad creates the shared day model from the root view
 * model's Model and applies any day requested before loading; tab() then gives each new tab
 * controller its own view model wired to that shared model. switchToTimestamp turns a moment into
 * a day and stores it on the shared model, or keeps it until the shared model exists. The
 * destructor deletes the tabs in its body, before the members, including m_shared, are destroyed.
 */
#include "timesheet/TimesheetController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/JournalController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimesheetSharedViewModel.h"
#include "tracking/Model.h"

namespace {

// Tab root view identifiers by segment.
const QStringList identifiers = {QStringLiteral("hours-timesheet-root-view"), QStringLiteral("timeline-root-view"),
                                 QStringLiteral("project-manager-root-view"), QStringLiteral("journal-root-view")};

// The day-start shift used when the Model has no State.
constexpr qint64 defaultDayStartTime = 18000;

} // namespace

TimesheetController::TimesheetController(const ScreenServices& services, QWidget* parent)
    : SectionController(parent), m_services(services)
{
    tabSelection()->setLabels({Localizer::text(QStringLiteral("timesheet.tab.hours-timesheet")),
                               Localizer::text(QStringLiteral("timesheet.tab.timeline")),
                               Localizer::text(QStringLiteral("timesheet.tab.project-manager")),
                               Localizer::text(QStringLiteral("timesheet.tab.journal"))});
    // The hours timesheet is the segment selected at construction.
    tabSelection()->setSelectedSegment(hoursTimesheetSegment);
    resize(1000, 660);
}

TimesheetController::~TimesheetController()
{
    // The tabs' view models work with the shared day model: they go first.
    delete m_hoursTimesheet.data();
    // data() is null for a tab never made or already destroyed elsewhere, since QPointer clears
    // itself, and deleting null does nothing.
    delete m_timeline.data();
    delete m_projectManager.data();
    delete m_journal.data();
}

void TimesheetController::viewDidLoad()
{
    if (CommonViewModel* root = rootViewModel()) {
        m_shared = std::make_unique<TimesheetSharedViewModel>(root->model());
        // A day requested before loading is applied once, then dropped; later requests go straight
        // to the shared model.
        if (m_firstLaunchCachedTimeRange)
            m_shared->changeTimeRange(*m_firstLaunchCachedTimeRange);
        m_firstLaunchCachedTimeRange.reset();
    } else {
        Log::error(QStringLiteral("TimesheetController without its root view model - no tabs made"));
    }
    // m_shared is set before the base load runs; any tab requested during it would otherwise come
    // back null from tab().
    SectionController::viewDidLoad();
}

template <typename Tab, typename ViewModel> Tab* TimesheetController::tab(QPointer<Tab>& slot)
{
    // An existing tab is reused, so each tab controller and its view model are made at most once
    // while they live.
    if (slot)
        return slot;
    // Null until viewDidLoad has made the shared day model, or while there is no root view model.
    if (!m_shared || !rootViewModel())
        return nullptr;
    auto viewModel = std::make_unique<ViewModel>(rootViewModel()->model());
    // The view model is wired to the shared day model before the tab receives it.
    viewModel->setShared(m_shared.get());
    // Parented to the section, and hidden until the segment logic shows it.
    slot = new Tab(m_services, this);
    slot->hide();
    slot->setViewModel(std::move(viewModel));
    return slot;
}

HrTimesheetController* TimesheetController::hoursTimesheet()
{
    return tab<HrTimesheetController, HrTimesheetViewModel>(m_hoursTimesheet);
}

TimelineController* TimesheetController::timeline()
{
    return tab<TimelineController, TimelineViewModel>(m_timeline);
}

ProjectManagerController* TimesheetController::projectManager()
{
    return tab<ProjectManagerController, ProjectManagerViewModel>(m_projectManager);
}

JournalController* TimesheetController::journal()
{
    return tab<JournalController, JournalViewModel>(m_journal);
}

QWidget* TimesheetController::controllerFromSelectedSegment(int segment)
{
    switch (segment) {
    case hoursTimesheetSegment:
        return hoursTimesheet();
    case timelineSegment:
        return timeline();
    case projectManagerSegment:
        return projectManager();
    case journalSegment:
        return journal();
    default:
        // An unknown segment has no tab.
        return nullptr;
    }
}

int TimesheetController::segmentFromViewID(const QString& identifier) const
{
    // The list order matches the Segment values, so the index is the segment; an unknown
    // identifier gives -1.
    return int(identifiers.indexOf(identifier));
}

void TimesheetController::refresh()
{
    // The tab made and shown now, if any; the others refresh when they next appear.
    const QWidget* shown = currentController();
    if (!shown)
        return;
    // A tab never made has a null pointer and so never matches the non-null shown widget.
    if (shown == m_hoursTimesheet)
        m_hoursTimesheet->refresh();
    else if (shown == m_timeline)
        m_timeline->refresh();
    else if (shown == m_projectManager)
        m_projectManager->refresh();
    else if (shown == m_journal)
        m_journal->refresh();
}

void TimesheetController::switchToTimestamp(qint64 timestamp)
{
    const CommonViewModel* root = rootViewModel();
    if (!root) {
        Log::error(QStringLiteral("Timesheet asked for a day without its root view model"));
        return;
    }
    const State* state = root->model().state();
    // Without a State the same default shift is used as in the shared day model.
    const qint64 dayStartShift = state ? state->dayStartTime() : defaultDayStartTime;
    TimeRange day = TimesheetSharedViewModel::dayStartingAt(timestamp, dayStartShift);
    // A day that TimeTools rejects under the root view model's clock is replaced by today's range
    // with the same shift.
    if (!TimeTools::isValidTimeRange(day, root->clock()))
        day = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStartShift, root->clock());
    // Before viewDidLoad there is no shared model, so the day is cached for it.
    if (m_shared)
        m_shared->changeTimeRange(day);
    else
        m_firstLaunchCachedTimeRange = day;
}
