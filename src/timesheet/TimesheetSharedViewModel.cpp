/*
 * Keeps the timesheet's displayed day in the report period stored in the Model's State, and the
 * data every tab reads about it. loadDay stores a checked day and then calls reloadData, which
 * rebuilds one totals snapshot per hour of shownDay() and the project tables; until the first
 * reload the accessors return empty lists. History assign and delete requests are sorted by start
 * and passed to the Model. The alerts are built from localized strings and project titles out of
 * the tables filled by reloadData.
 */
#include "timesheet/TimesheetSharedViewModel.h"

#include "core/Localizer.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/Tools.h"
#include "shell/ColorConversion.h"
#include "tracking/Model.h"

#include <algorithm>

namespace {

constexpr qint64 defaultDayStartTime = 18000;
// The projects-list sorting mode under which allProjectsSorted orders by position.
constexpr quint64 projectsInUserOrder = 1;

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

TimesheetSharedViewModel::TimesheetSharedViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
}

void TimesheetSharedViewModel::changeTimeRange(const TimeRange& range)
{
    // Without a State the range is not stored, and currentTimeRange falls back as if nothing were
    // stored.
    if (State* state = model().state())
        state->uiState().setTimeRange(range);
}

TimeRange TimesheetSharedViewModel::currentTimeRange() const
{
    const State* state = model().state();
    const TimeRange stored = state ? state->uiState().timeRange() : TimeRange{0, 0, 0, 0, 0};
    // A stored period longer than the longest day, such as a week or month, is not overwritten;
    // today is answered instead.
    if (stored.end - stored.start <= TimeTools::longestDay)
        return stored;
    return todayRange();
}

qint64 TimesheetSharedViewModel::dayStartTime() const
{
    const State* state = model().state();
    return state ? state->dayStartTime() : defaultDayStartTime;
}

TimeRange TimesheetSharedViewModel::todayRange() const
{
    return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStartTime(), clock());
}

TimeRange TimesheetSharedViewModel::dayOrToday(const TimeRange& range) const
{
    // A day counts only when its hour interval covers every second, 0 to secondsPerDay - 1, with
    // no hour filter.
    const bool wholeDays = range.hourIntervalStart == 0 && range.hourIntervalEnd == TimeTools::secondsPerDay - 1;
    if (TimeTools::isValidTimeRange(range, clock()) && wholeDays)
        return range;
    return todayRange();
}

TimeRange TimesheetSharedViewModel::shownDay() const
{
    // Only the stored start is used; the end is recomputed, so a stored end of any length gives a
    // full user day.
    return dayStartingAt(currentTimeRange().start, dayStartTime());
}

TimeRange TimesheetSharedViewModel::dayStartingAt(qint64 dayStart, qint64 dayStartShift)
{
    // The end is the day's last second: a day 86400 s long from S ends at S + 86399.
    return TimeRange{dayStart, dayStart + TimeTools::userDayLengthFrom(dayStart, dayStartShift) - 1,
                     DisplayPeriod::customDay, 0, TimeTools::secondsPerDay - 1};
}

TimeRange TimesheetSharedViewModel::loadDay(const TimeRange& range)
{
    const TimeRange day = dayOrToday(range);
    // Stored first, because reloadData reads the day back through shownDay() from the State.
    changeTimeRange(day);
    reloadData();
    return day;
}

void TimesheetSharedViewModel::reloadData()
{
    m_totalsSnapshotsForEachHour.clear();
    const TimeRange day = shownDay();
    // A 23-hour day from S ends at S + 82799, so start takes S, S + 3600, …, S + 79200 and there
    // are 23 snapshots; a 25-hour day gives 25.
    for (qint64 start = day.start; start <= day.end; start += hourLength) {
        // Where the clocks change by half an hour, the last hour of the day is half an hour long.
        const TimeRange range{start, qMin(start + hourLength - 1, day.end), DisplayPeriod::customRange, 0,
                              TimeTools::secondsPerDay - 1};
        m_totalsSnapshotsForEachHour.append(model().calcIndividualTotalsSnapshot(range, hourLength));
    }

    m_allProjects.clear();
    m_projectColors.clear();
    m_activeProjects = model().findActiveProjects(true);
    // Both tables are keyed by id, so a project returned by both queries keeps the record and
    // colour read last.
    const auto keep = [this](const ProjectRecord& project) {
        m_allProjects.insert(project.databaseId(), project);
        m_projectColors.insert(project.databaseId(), ColorConversion::toQColor(project.color()));
    };
    for (const ProjectRecord& project : std::as_const(m_activeProjects))
        keep(project);
    for (const ProjectRecord& project : model().findActiveProjects(false))
        keep(project);
}

QList<HistoryDayRange> TimesheetSharedViewModel::sortedByStart(QList<HistoryDayRange> ranges)
{
    // std::sort is not stable: ranges with equal starts may come out in either order.
    std::sort(ranges.begin(), ranges.end(),
              [](const HistoryDayRange& a, const HistoryDayRange& b) { return a.start < b.start; });
    return ranges;
}

bool TimesheetSharedViewModel::assignHistoryRanges(const QList<HistoryDayRange>& ranges, int projectId)
{
    // An empty list is refused here, without asking the Model.
    if (ranges.isEmpty())
        return false;
    return model().assignHistoryDayRanges(sortedByStart(ranges), projectId);
}

bool TimesheetSharedViewModel::deleteHistoryRanges(const QList<HistoryDayRange>& ranges)
{
    if (ranges.isEmpty())
        return false;
    return model().removeHistoryDayRanges(sortedByStart(ranges));
}

std::optional<QString> TimesheetSharedViewModel::projectNameForId(int projectId) const
{
    // -1 answers an empty title, which callers can tell apart from none for an id the tables do
    // not hold.
    if (projectId == -1)
        return QString();
    const auto found = m_allProjects.constFind(projectId);
    if (found == m_allProjects.constEnd())
        return std::nullopt;
    return found->title();
}

QString TimesheetSharedViewModel::projectTitle(int projectId) const
{
    // Unknown ids and -1 both become an empty title.
    return projectNameForId(projectId).value_or(QString());
}

QList<ProjectRecord> TimesheetSharedViewModel::allProjectsSorted() const
{
    QList<ProjectRecord> projects = m_allProjects.values();
    const State* state = model().state();
    // Position order applies only when a State exists and its mode is projectsInUserOrder;
    // otherwise titles decide.
    const bool byPosition = state && state->uiState().projectsListSortingMode() == projectsInUserOrder;
    // The id settles equal keys, so the order never depends on the table's.
    std::sort(projects.begin(), projects.end(), [byPosition](const ProjectRecord& a, const ProjectRecord& b) {
        if (byPosition && a.position() != b.position())
            return a.position() < b.position();
        if (!byPosition && a.title() != b.title())
            return a.title() < b.title();
        return a.databaseId() < b.databaseId();
    });
    return projects;
}

QList<ProjectPopupItem> TimesheetSharedViewModel::createProjectPopupMenu() const
{
    // Built from the active projects only, so projects held only in m_allProjects never appear in
    // the menu.
    return CommonViewModel::createProjectPopupMenu(m_activeProjects, noProjectMode);
}

Alert TimesheetSharedViewModel::createDeleteAlert() const
{
    return Tools::createProtectiveAlert(text("timesheet.delete.alert.message"),
                                        text("timesheet.delete.alert.description"), text("common.delete.alert.ok"),
                                        text("common.alert.cancel"));
}

Alert TimesheetSharedViewModel::createUnassignAlert(const QList<int>& projectIds) const
{
    // An empty list is not single, so it takes the counted message with a count of 0.
    const bool single = projectIds.size() == 1;
    const QString message =
        single ? text("timesheet.unassign.alert.message.single").arg(projectTitle(projectIds.first()))
               : Localizer::counted(QStringLiteral("timesheet.unassign.alert.message.multiple"), projectIds.size());
    const QString description = single ? text("timesheet.unassign.alert.description.single")
                                       : text("timesheet.unassign.alert.description.multiple");
    return Tools::createProtectiveAlert(message, description, text("timesheet.unassign.alert.unassign"),
                                        text("common.alert.cancel"));
}

Alert TimesheetSharedViewModel::createReassignAlertForProject(int projectId, const QList<int>& overlappedProjects) const
{
    const bool single = overlappedProjects.size() == 1;
    // Both messages take the target project's title; only the description names the overlapped
    // project, and only when there is exactly one.
    const QString message =
        (single ? text("timesheet.reassign.alert.message.single") : text("timesheet.reassign.alert.message.multiple"))
            .arg(projectTitle(projectId));
    const QString description =
        single ? text("timesheet.reassign.alert.description.single").arg(projectTitle(overlappedProjects.first()))
               : Localizer::counted(QStringLiteral("timesheet.reassign.alert.description.multiple"),
                                    overlappedProjects.size());
    return Tools::createProtectiveAlert(message, description, text("timesheet.reassign.alert.reassign"),
                                        text("common.alert.cancel"));
}
