#pragma once

#include "core/Alert.h"
#include "core/TimeRange.h"
#include "core/database/DatabaseHistory.h"
#include "core/records/ProjectRecord.h"
#include "core/totals/TotalsSnapshot.h"
#include "shell/base/CommonTableViewModel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The day every tab of the timesheet section shows, and what the tabs share about it: its hourly
// totals (24, or 23 or 25 on a day the clocks change), the project tables, and the operations that
// move history ranges to a project or delete them, with the alerts that confirm them. The section
// makes one and hands it to every tab's view model; it lives as long as the section.
//
// The day itself is the report period of SavedUIState, the one the other report screens use too.
// Every tab refreshes the same way: loadDay(currentTimeRange()) (or the day the user picked), show
// the day it answers in the tab's period selector, then rebuild the tab's rows from
// totalsSnapshotsForEachHour() and the project tables.
//
// A history range is [start, start + length) in Unix seconds; all ranges of one call lie within the
// day that begins at the earliest of them.
class TimesheetSharedViewModel : public CommonTableViewModel {
    Q_OBJECT
public:
    static constexpr qint64 hourLength = 3600;

    explicit TimesheetSharedViewModel(Model& model, QObject* parent = nullptr);

    // Stores the range as the displayed day (the report period shared by the report screens).
    void changeTimeRange(const TimeRange& range);
    // The displayed day: the stored report period when it spans at most a day (25 hours on the day the
    // clocks go back), else today (a week or month chosen on another screen is left stored as it is).
    TimeRange currentTimeRange() const;
    // The user's day-start shift in seconds after midnight.
    qint64 dayStartTime() const;
    // Today's range, from the day start on.
    TimeRange todayRange() const;
    // The range when it is a valid day over all of its hours, else today.
    TimeRange dayOrToday(const TimeRange& range) const;
    // Every second of the displayed day, from its start to its last second (TimeTools' user day, 23 or
    // 25 hours long where the clocks change), whatever end the stored range was given: what the tabs
    // read and what a move of the day's time takes.
    TimeRange shownDay() const;
    // The whole user day that begins at the moment (86400 s when no day begins there), ending at its
    // last second.
    static TimeRange dayStartingAt(qint64 dayStart, qint64 dayStartShift);

    // The refresh every tab runs: dayOrToday(range) becomes the displayed day and is reloaded.
    // Answers the day shown.
    TimeRange loadDay(const TimeRange& range);
    // Rebuilds the hourly totals of the displayed day (24 of them; 23 or 25 on a day the clocks
    // change) and the project tables.
    void reloadData();

    // Gives the project (-1: no project) to every history record lying wholly inside one of the
    // ranges. Answers the Model's result: false for no ranges, or when the database refused a
    // change (nothing changes then).
    bool assignHistoryRanges(const QList<HistoryDayRange>& ranges, int projectId);
    // Deletes every history record lying wholly inside one of the ranges; false for no ranges or
    // when the database refused.
    bool deleteHistoryRanges(const QList<HistoryDayRange>& ranges);

    // The project's title; empty for -1, none for an id the tables do not hold.
    std::optional<QString> projectNameForId(int projectId) const;
    // Active and archived projects, by position while the projects list keeps the user's order,
    // else by title.
    QList<ProjectRecord> allProjectsSorted() const;
    // "No project" (tag -1), then each active project (tag = its id) with its coloured dot.
    QList<ProjectPopupItem> createProjectPopupMenu() const;

    // Confirmations, not yet shown; the caller acts only on the first button (the action).
    Alert createDeleteAlert() const;
    // For a selection that holds time of those projects and is about to lose it (at least one id).
    Alert createUnassignAlert(const QList<int>& projectIds) const;
    // For a selection that holds time of other projects than the target (at least one id).
    Alert createReassignAlertForProject(int projectId, const QList<int>& overlappedProjects) const;

    // One per hour of the day after a reload (23 or 25 on a day the clocks change), element k
    // covering day start + 3600 k to its last second, day start + 3600 (k + 1) - 1, and the last
    // ending at the day's last second; empty before the first reload.
    const QList<TotalsSnapshot>& totalsSnapshotsForEachHour() const { return m_totalsSnapshotsForEachHour; }
    // Active projects in the order the projects list shows them.
    const QList<ProjectRecord>& activeProjects() const { return m_activeProjects; }
    // Active and archived projects by id, and their colours.
    const QHash<int, ProjectRecord>& allProjects() const { return m_allProjects; }
    const QHash<int, QColor>& projectColors() const { return m_projectColors; }

private:
    static QList<HistoryDayRange> sortedByStart(QList<HistoryDayRange> ranges);
    QString projectTitle(int projectId) const;

    QList<TotalsSnapshot> m_totalsSnapshotsForEachHour;
    QList<ProjectRecord> m_activeProjects;
    QHash<int, ProjectRecord> m_allProjects;
    QHash<int, QColor> m_projectColors;
};
