#pragma once

#include "core/TimeRange.h"
#include "core/records/CategoryRecord.h"
#include "core/totals/TotalHistoryRecord.h"
#include "shell/base/CommonTableViewModel.h"
#include "timesheet/TimesheetTab.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The project manager: for the displayed day, two lists side by side, each the day's unassigned
// time or the day's time of one project, by activity. Moving an activity from one list to the
// other gives its time of that day to the other list's project.
//
// Each list is named by a tag: 99 for unassigned time, 100 + id for a project, 0 for nothing. The
// tags are kept in the settings. A list whose project was deleted meanwhile shows no project (the
// left list unassigned time, the right one the first active project), and time is never moved to
// or from a project that no longer exists.
class ProjectManagerViewModel : public CommonTableViewModel, public TimesheetTab {
    Q_OBJECT
public:
    static constexpr qint64 noListTag = 0;
    static constexpr qint64 unassignedTag = 99;
    static constexpr qint64 projectTagBase = 100;
    // Characters of a list title shown whole; a longer one is cut to one less and "…".
    static constexpr int longestTitle = 22;

    // An entry of a list's menu: the list's title with its time, and its tag.
    struct ListChoice {
        QString title;
        qint64 tag = 0;
        friend bool operator==(const ListChoice&, const ListChoice&) = default;
    };

    explicit ProjectManagerViewModel(Model& model, QObject* parent = nullptr);

    // Rebuilds the day's activities from the shared day model's hourly totals (reloaded by the
    // caller), empties the per-list cache and re-reads the categories.
    void refilterData();
    // The rows of the list of that project (-1: unassigned time), largest first, filtered by the
    // search text and the productivity flags.
    QList<TotalHistoryRecord> sortedTotalsForProject(int projectId);
    void changeSearchFilter(const QString& text);

    // Moves the day's time of the activities from the other list's project to the target (the
    // project of one of the two lists). False, with nothing changed, for a target of 0, a target
    // that neither list shows, a source of 0 or equal to the target, a project deleted meanwhile,
    // or when the database refuses.
    bool reassignRecords(const QList<int>& activityIds, int targetProjectId);
    // Moves one activity out of the list of that project into the other list.
    bool reassignRecord(int activityId, int fromProjectId);

    // The project's title; none for an id the day's projects do not hold.
    std::optional<QString> titleForProject(int projectId) const;
    // The productivity colour of the category; none for an unknown category or productivity.
    std::optional<QColor> productivityColorForCategory(int categoryId) const;

    // The day before (after) the displayed one that holds time of the project, made the displayed
    // day; the empty range {0, 0, 0, 0, 86399} (nothing changed) when there is none.
    TimeRange goToPrevProjectDay(int projectId);
    TimeRange goToNextProjectDay(int projectId);

    // The left list: the stored tag, or unassigned time when none is stored or its project is gone.
    qint64 leftListsTag() const;
    void setLeftListsTag(qint64 tag);
    // The right list: the stored tag while it names unassigned time or an active project, else the
    // first active project, else nothing.
    qint64 rightListsTag() const;
    void setRightListsTag(qint64 tag);

    // The day's hours and minutes of the list (filters aside); none for tag 0.
    std::optional<QString> durationStringForTag(qint64 tag) const;
    // What the list's header shows: its name (upper-cased for unassigned time and nothing, cut
    // after 22 characters for a project) and its time.
    QString listTitleForTag(qint64 tag) const;
    // "title (hours and minutes of the list)", "–" in place of the time for tag 0.
    QString addDurationToTitle(const QString& title, qint64 tag) const;
    // Whether the list shows a project (and so offers the day buttons).
    static bool isProjectTag(qint64 tag) { return tag >= projectTagBase; }
    // What the header menu of one side offers: unassigned time unless the other side shows it,
    // then every active project that the other side does not show, in the projects list's order.
    QList<ListChoice> listChoicesBesides(qint64 otherSideTag) const;

    static int projectIdFromTag(qint64 tag);
    static qint64 tagFromProjectId(int projectId);

    bool showProductive() const { return m_showProductive; }
    void setShowProductive(bool show) { m_showProductive = show; }
    bool showNeutral() const { return m_showNeutral; }
    void setShowNeutral(bool show) { m_showNeutral = show; }
    bool showDistractive() const { return m_showDistractive; }
    void setShowDistractive(bool show) { m_showDistractive = show; }
    const std::optional<QString>& searchFilter() const { return m_searchFilter; }
    const QList<TotalHistoryRecord>& dayFlatActivities() const { return m_dayFlatActivities; }

private:
    bool projectExists(int projectId) const;
    bool storedProjectStillExists(int projectId);
    TimeRange showDayHolding(qint64 time);
    static TimeRange emptyRange();

    QList<TotalHistoryRecord> m_dayFlatActivities;
    QHash<int, QList<TotalHistoryRecord>> m_dayFlatActivityTops;
    QMap<int, CategoryRecord> m_categories;
    std::optional<QString> m_searchFilter;
    bool m_showProductive = true;
    bool m_showNeutral = true;
    bool m_showDistractive = true;
};
