/*
 * Backs the project manager's two side-by-side lists with the day's activities, the lists' titles
 * and menu choices, and the moves of time between projects. refilterData merges the shared day
 * model's hourly flat activities into one record per activity and clears the per-project cache
 * that sortedTotalsForProject fills lazily before applying the search text and productivity flags
 * to a copy. The list tags are read from the stored UI state and checked against the day's
 * projects on every read. reassignRecords takes the source from whichever list is not the target,
 * checks both projects in the database, moves the time through the Model, then reloads the shared
 * day and refilters.
 */
#include "timesheet/ProjectManagerViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "reports/DetailedHistoryViewModel.h"
#include "shell/kit/ThemeManager.h"
#include "tracking/Model.h"

#include <QLocale>

namespace {

// The precision used for a list's total in its title and menu entries.
constexpr int durationPrecisionHoursMinutes = 5;

// Activities merged over the day's hours; the stand-in of an application without an activity row
// (id -1) is told apart by its application.
QString mergeKey(const ActivityRecord& activity)
{
    if (activity.databaseId() != -1)
        return QString::number(activity.databaseId());
    return QStringLiteral("app:") + (activity.app() ? activity.app()->bundleId() : QString());
}

QString upperText(const char* key)
{
    // Upper-cased by the current locale's rules, after localizing.
    return QLocale().toUpper(Localizer::text(QString::fromLatin1(key)));
}

} // namespace

ProjectManagerViewModel::ProjectManagerViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent) {}

int ProjectManagerViewModel::projectIdFromTag(qint64 tag)
{
    // 99 gives -1 and 105 gives 5; 0 and tags 1 to 98 are logged and give 0.
    if (tag == unassignedTag)
        return -1;
    if (tag >= projectTagBase)
        return int(tag - projectTagBase);
    Log::error(QStringLiteral("Can't get project id from wrong timesheet list mode: %1").arg(tag));
    return 0;
}

qint64 ProjectManagerViewModel::tagFromProjectId(int projectId)
{
    if (projectId == -1)
        return unassignedTag;
    // -1 gives 99 and 5 gives 105; 0 and other negative ids are logged and give the no-list tag.
    if (projectId >= 1)
        return projectId + projectTagBase;
    Log::error(QStringLiteral("Can't get timesheet list mode from wrong project id: %1").arg(projectId));
    return noListTag;
}

void ProjectManagerViewModel::refilterData()
{
    m_dayFlatActivities.clear();
    // The cached per-project lists are built from m_dayFlatActivities, so they must go whenever it
    // is rebuilt.
    m_dayFlatActivityTops.clear();
    QHash<QString, qsizetype> positions;
    if (const TimesheetSharedViewModel* day = shared()) {
        // positions maps each merge key to its row; an activity seen in the 9:00 and 10:00 hours
        // becomes one row holding both hours' time per project.
        for (const TotalsSnapshot& hour : day->totalsSnapshotsForEachHour()) {
            for (const TotalHistoryRecord& record : hour.flatActivities()) {
                const QString key = mergeKey(record.activityRecord());
                auto found = positions.constFind(key);
                if (found == positions.constEnd()) {
                    found = positions.insert(key, m_dayFlatActivities.size());
                    // The new row is built from the activity alone, so its time starts empty and
                    // grows only through the addition below.
                    m_dayFlatActivities.append(TotalHistoryRecord(record.activityRecord()));
                }
                m_dayFlatActivities[*found].mutableTime().addProjectDurationFromRecord(record.time());
            }
        }
    }
    // Categories are read again so the productivity filter and colours follow category changes.
    m_categories = model().findAllCategories();
}

QList<TotalHistoryRecord> ProjectManagerViewModel::sortedTotalsForProject(int projectId)
{
    // The cache keeps the unfiltered top list per project; the filters below work on a copy, so
    // changing them needs no rebuild.
    auto cached = m_dayFlatActivityTops.constFind(projectId);
    if (cached == m_dayFlatActivityTops.constEnd())
        cached = m_dayFlatActivityTops.insert(projectId,
                                              TotalsSnapshot::flatActivitiesTopFrom(m_dayFlatActivities, projectId));
    QList<TotalHistoryRecord> rows = *cached;
    if (m_searchFilter && !m_searchFilter->isEmpty()) {
        // Both the search text and each title pass through the same searchKey, and a row stays
        // when its key contains the wanted one.
        const QString wanted = DetailedHistoryViewModel::searchKey(*m_searchFilter);
        rows.removeIf([&wanted](const TotalHistoryRecord& row) {
            return !DetailedHistoryViewModel::searchKey(row.activityRecord().title().unicodeText()).contains(wanted);
        });
    }
    if (!(m_showProductive && m_showNeutral && m_showDistractive)) {
        rows.removeIf([this](const TotalHistoryRecord& row) {
            const auto category = m_categories.constFind(row.activityRecord().categoryId());
            // Once any productivity kind is hidden, rows with an unknown category or a
            // productivity other than 1, 0 or -1 are hidden too.
            if (category == m_categories.constEnd())
                return true;
            switch (category->productivity()) {
            case 1:
                return !m_showProductive;
            case 0:
                return !m_showNeutral;
            case -1:
                return !m_showDistractive;
            default:
                return true;
            }
        });
    }
    return rows;
}

void ProjectManagerViewModel::changeSearchFilter(const QString& text)
{
    m_searchFilter = text;
    // This rebuilds from the shared day as it stands; the shared day itself is not reloaded.
    refilterData();
}

bool ProjectManagerViewModel::projectExists(int projectId) const
{
    // Judged by the projects the shared day model read, not by the database.
    return shared() && shared()->allProjects().contains(projectId);
}

bool ProjectManagerViewModel::storedProjectStillExists(int projectId)
{
    // Unassigned time (-1) always exists; projects are looked up in the database among both active
    // and inactive ones.
    if (projectId == -1)
        return true;
    for (const bool active : {true, false})
        for (const ProjectRecord& project : model().findActiveProjects(active))
            if (project.databaseId() == projectId)
                return true;
    return false;
}

bool ProjectManagerViewModel::reassignRecords(const QList<int>& activityIds, int targetProjectId)
{
    if (targetProjectId == 0) {
        Log::error(QStringLiteral("Wrong target project ID to assign records."));
        return false;
    }
    // With the left list on tag 99 (-1) and the right on 105 (5): target 5 takes time from -1,
    // target -1 takes it from 5.
    const int left = projectIdFromTag(leftListsTag());
    const int right = projectIdFromTag(rightListsTag());
    int source = 0;
    if (targetProjectId == left) {
        source = right;
    } else if (targetProjectId == right) {
        source = left;
    } else {
        Log::error(QStringLiteral("Can't find source project ID!"));
        return false;
    }
    // The source is 0 when the other side shows no list, since the no-list tag converts to 0.
    if (source == 0) {
        Log::error(QStringLiteral("Source project ID is 0!"));
        return false;
    }
    // Equal ids happen when both sides show the same list; nothing would move.
    if (source == targetProjectId || !shared())
        return false;
    // The lists were drawn from an earlier read: a project deleted since must not get time back.
    if (!storedProjectStillExists(source) || !storedProjectStillExists(targetProjectId)) {
        Log::error(
            QStringLiteral("Project %1 or %2 no longer exists - nothing moved").arg(source).arg(targetProjectId));
        // Reloading drops the deleted project from the lists, so the user sees why nothing moved.
        shared()->reloadData();
        refilterData();
        return false;
    }
    // Every second of the day the lists show, however the day was chosen.
    if (!model().assignRecords(activityIds, shared()->shownDay(), source, targetProjectId))
        return false;
    // The shared day is reloaded first, because refilterData rebuilds from its hourly totals.
    shared()->reloadData();
    refilterData();
    return true;
}

bool ProjectManagerViewModel::reassignRecord(int activityId, int fromProjectId)
{
    const qint64 fromTag = tagFromProjectId(fromProjectId);
    // Any from-list that is not the left one sends the activity to the left list; with left 105,
    // fromProjectId 5 sends it right.
    const qint64 targetTag = fromTag == leftListsTag() ? rightListsTag() : leftListsTag();
    return reassignRecords({activityId}, projectIdFromTag(targetTag));
}

std::optional<QString> ProjectManagerViewModel::titleForProject(int projectId) const
{
    if (!shared())
        return std::nullopt;
    const auto found = shared()->allProjects().constFind(projectId);
    if (found == shared()->allProjects().constEnd())
        return std::nullopt;
    return found->title();
}

std::optional<QColor> ProjectManagerViewModel::productivityColorForCategory(int categoryId) const
{
    const auto category = m_categories.constFind(categoryId);
    if (category == m_categories.constEnd())
        return std::nullopt;
    return ThemeManager::sharedInstance().colorForProductivity(category->productivity());
}

TimeRange ProjectManagerViewModel::emptyRange()
{
    return TimeRange{0, 0, 0, 0, TimeTools::secondsPerDay - 1};
}

TimeRange ProjectManagerViewModel::showDayHolding(qint64 time)
{
    // A time of -1 stands for no such day: the shown day stays and the empty range comes back.
    if (time == -1 || !shared())
        return emptyRange();
    const qint64 dayStartShift = shared()->dayStartTime();
    // The day containing the time is found with the user's day start shift and then made the
    // shared day's range.
    const TimeRange day =
        TimesheetSharedViewModel::dayStartingAt(TimeTools::userDayStartTimeStamp(time, dayStartShift), dayStartShift);
    shared()->changeTimeRange(day);
    return day;
}

TimeRange ProjectManagerViewModel::goToPrevProjectDay(int projectId)
{
    if (!shared())
        return emptyRange();
    return showDayHolding(model().findProjectTimestampBefore(projectId, shared()->shownDay().start));
}

TimeRange ProjectManagerViewModel::goToNextProjectDay(int projectId)
{
    if (!shared())
        return emptyRange();
    // After the day's last second: time from the next day's first second on.
    return showDayHolding(model().findProjectTimestampAfter(projectId, shared()->shownDay().end));
}

qint64 ProjectManagerViewModel::leftListsTag() const
{
    const State* state = model().state();
    // Without a state or with nothing stored, the left list shows unassigned time.
    const qint64 stored = state ? state->uiState().timesheetProjectsLeftListsTag() : noListTag;
    if (stored == noListTag)
        return unassignedTag;
    // An archived project keeps its list; a deleted one leaves unassigned time in its place.
    const bool projectsRead = shared() && !shared()->totalsSnapshotsForEachHour().isEmpty();
    if (isProjectTag(stored) && projectsRead && !projectExists(projectIdFromTag(stored)))
        return unassignedTag;
    return stored;
}

void ProjectManagerViewModel::setLeftListsTag(qint64 tag)
{
    if (State* state = model().state())
        state->uiState().setTimesheetProjectsLeftListsTag(tag);
}

qint64 ProjectManagerViewModel::rightListsTag() const
{
    const State* state = model().state();
    const qint64 stored = state ? state->uiState().timesheetProjectsRightListsTag() : noListTag;
    // Any stored tag below 100 other than 0, unassigned time (99) among them, is kept as it is.
    if (stored != noListTag && stored < projectTagBase)
        return stored;
    // Unlike the left list, a project tag stays here only while the project is among the day's
    // projects and not archived.
    if (stored >= projectTagBase && shared()) {
        const auto found = shared()->allProjects().constFind(projectIdFromTag(stored));
        if (found != shared()->allProjects().constEnd() && !found->isArchived())
            return stored;
    }
    // With active projects of ids 3 and 8 first in that order, the fallback is tag 103.
    if (shared() && !shared()->activeProjects().isEmpty())
        return tagFromProjectId(shared()->activeProjects().constFirst().databaseId());
    return noListTag;
}

void ProjectManagerViewModel::setRightListsTag(qint64 tag)
{
    if (State* state = model().state())
        state->uiState().setTimesheetProjectsRightListsTag(tag);
}

std::optional<QString> ProjectManagerViewModel::durationStringForTag(qint64 tag) const
{
    if (tag == noListTag)
        return std::nullopt;
    const int projectId = projectIdFromTag(tag);
    qint64 seconds = 0;
    // Sums every activity of the day, so the total ignores the search text and productivity
    // filters.
    for (const TotalHistoryRecord& activity : m_dayFlatActivities)
        seconds += activity.time().durationWithoutChildrenForProject(projectId);
    return TimeTools::localizedDurationStringFor(seconds, durationPrecisionHoursMinutes);
}

QString ProjectManagerViewModel::listTitleForTag(qint64 tag) const
{
    QString title;
    if (tag == unassignedTag)
        title = upperText("project-manager.table.titles.popup.unassigned-time");
    else if (isProjectTag(tag))
        title = titleForProject(projectIdFromTag(tag)).value_or(upperText("hr.timesheet.table.titles.popup.none"));
    else
        title = upperText("hr.timesheet.table.titles.popup.none");
    // A 30-character title becomes its first 22 characters plus "…", 23 characters in all.
    if (title.size() > longestTitle)
        title = title.left(longestTitle) + QStringLiteral("\u2026");
    return addDurationToTitle(title, tag);
}

QString ProjectManagerViewModel::addDurationToTitle(const QString& title, qint64 tag) const
{
    // Tag 0 has no duration, so "–" stands in its place.
    return QStringLiteral("%1 (%2)").arg(title, durationStringForTag(tag).value_or(QStringLiteral("\u2013")));
}

QList<ProjectManagerViewModel::ListChoice> ProjectManagerViewModel::listChoicesBesides(qint64 otherSideTag) const
{
    QList<ListChoice> choices;
    // Unassigned time is offered unless the other side already shows it; here it is not
    // upper-cased, unlike in the header.
    if (otherSideTag != unassignedTag)
        choices.append(
            {addDurationToTitle(Localizer::text(QStringLiteral("project-manager.table.titles.popup.unassigned-time")),
                                unassignedTag),
             unassignedTag});
    if (!shared())
        return choices;
    for (const ProjectRecord& project : shared()->allProjectsSorted()) {
        const qint64 tag = tagFromProjectId(project.databaseId());
        // Archived projects and the other side's project are left out, so both sides are never
        // offered the same list.
        if (!project.isArchived() && tag != otherSideTag)
            choices.append({addDurationToTitle(project.title(), tag), tag});
    }
    return choices;
}
