/*
 * Builds a project's history from its time read in short fixed-length groups. Each group is filed
 * into the user day holding its first second, and in one ascending pass DayRowsBuilder assembles
 * two lists of days under month headings: all time, and time outside every invoiced range.
 * InvoicedRangeCursor decides which groups count as uninvoiced. A saved invoice gets a third list,
 * one row per billed range, with no headings. rows() chooses the list by mode, and per-day
 * category totals are filled on demand from an activity-to-category cache that is cleared on each
 * reload.
 */
#include "projects/ProjectHistoryViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/UserDayCache.h"
#include "tracking/Model.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <numeric>

namespace {

constexpr int hoursAndMinutes = 5;

// The length of the groups the project's time is read in: ProjectHistoryViewModel::groupFrameLength, or
// shorter for a day start off its quarter hours, so that no group holds time of two days. Groups are
// counted from the Unix epoch and every time zone is a whole number of quarter hours from UTC, so a
// day start falls on a group's first second whenever the length divides the day-start shift.
qint64 groupLength(qint64 dayStartShift)
{
    // For example, a day-start shift of 3600 gives gcd(900, 3600) = 900; a shift of 600 gives 300;
    // a shift of 0 gives gcd(900, 0) = 900.
    return std::gcd(ProjectHistoryViewModel::groupFrameLength, dayStartShift);
}

QDate monthOf(qint64 timestamp)
{
    // The date is taken in the system time zone, then pinned to the first of its month so days of
    // one month compare equal.
    const QDate date = QDateTime::fromSecsSinceEpoch(timestamp, QTimeZone::systemTimeZone()).date();
    return QDate(date.year(), date.month(), 1);
}

// Builds one list of day rows under month headings from the project's time groups, in ascending
// order. A heading gets its text (the month and the section's time) once its section is complete.
class DayRowsBuilder {
public:
    void add(const ProjectTotals& group, const TimeTools::UserDay& day)
    {
        // Groups arrive in ascending order, so all groups of one day are consecutive. A new day
        // row starts only when the day start changes, and a new heading only when that day falls
        // in another month.
        if (m_dayIndex < 0 || day.start != currentDay().startTime()) {
            const QDate month = monthOf(day.start);
            if (m_dayIndex < 0 || month != m_sectionMonth)
                openSection(month);
            // The row spans the user day's own length, which may differ from 24 hours across a
            // clock change.
            m_rows.append(ProjectTotals(day.start, day.length));
            m_dayIndex = m_rows.size() - 1;
        }
        currentDay().addActivityTotalsFromRecords(group.activityTotals());
        // Section seconds add up group durations, so a heading's time equals the sum of its days.
        m_sectionSeconds += group.duration();
    }

    QList<ProjectHistoryRow> finish()
    {
        // The last section still holds its placeholder heading until this fills it. A builder
        // given no groups has no open heading and returns an empty list.
        closeSection();
        return m_rows;
    }

private:
    ProjectTotals& currentDay() { return std::get<ProjectTotals>(m_rows[m_dayIndex]); }

    void openSection(const QDate& month)
    {
        closeSection();
        // An empty heading is appended as a placeholder and filled in by closeSection once the
        // month's total is known.
        m_rows.append(ProjectHistoryMonth{});
        m_headerIndex = m_rows.size() - 1;
        m_sectionMonth = month;
        m_sectionSeconds = 0;
    }

    void closeSection()
    {
        if (m_headerIndex < 0)
            return;
        const QString month = QLocale().toString(m_sectionMonth, QStringLiteral("MMM yyyy"));
        const QString duration = TimeTools::localizedDurationStringFor(m_sectionSeconds, hoursAndMinutes);
        // The heading text is the localized short month and year, an en dash, then the section's
        // duration.
        m_rows[m_headerIndex] = ProjectHistoryMonth{QStringLiteral("%1 \u2013 %2").arg(month, duration)};
        m_headerIndex = -1;
    }

    QList<ProjectHistoryRow> m_rows;
    qsizetype m_dayIndex = -1;
    qsizetype m_headerIndex = -1;
    QDate m_sectionMonth;
    qint64 m_sectionSeconds = 0;
};

// Walks the billed ranges (sorted by start) along ascending moments.
class InvoicedRangeCursor {
public:
    explicit InvoicedRangeCursor(const QList<InvoiceRange>& ranges) : m_ranges(ranges) {}

    // Ranges ending at or before the moment are skipped for good, which relies on the moments
    // ascending. For example, with one range starting at 1000 and lasting 900, moment 1000 is
    // invoiced and moment 1900 is not.
    bool isInvoiced(qint64 moment)
    {
        while (m_index < m_ranges.size() && m_ranges[m_index].startTime() + m_ranges[m_index].frameLength() <= moment)
            ++m_index;
        return m_index < m_ranges.size() && m_ranges[m_index].startTime() <= moment;
    }

private:
    // The cursor holds a reference, so the list must outlive it; reloadData keeps both as locals
    // in the same scope.
    const QList<InvoiceRange>& m_ranges;
    qsizetype m_index = 0;
};

} // namespace

ProjectHistoryViewModel::ProjectHistoryViewModel(Model& model, qint32 projectId, QObject* parent)
    : CommonTableViewModel(model, parent), m_projectId(projectId)
{
}

void ProjectHistoryViewModel::reloadData()
{
    // In snapshot mode nothing is read, and the all-time and uninvoiced lists stay as they were.
    if (m_mode == snapshotMode)
        return;
    const State* state = model().state();
    // Without a state the day-start shift is 0, so days begin at local midnight.
    const qint64 dayStart = state ? state->dayStartTime() : 0;
    const QList<InvoiceRange> invoiced = findInvoicedRanges();
    InvoicedRangeCursor cursor(invoiced);
    DayRowsBuilder all;
    DayRowsBuilder uninvoiced;
    // The groups come in time order: each day is worked out once.
    UserDayCache days;
    for (const ProjectTotals& group : model().findGroupedDurationsForProjectId(m_projectId, groupLength(dayStart))) {
        const qint64 moment = group.startTime();
        const TimeTools::UserDay day = days.holding(moment, dayStart);
        all.add(group, day);
        // A group is counted by its first second alone: one starting inside a billed range is left
        // out of the uninvoiced days entirely.
        if (!cursor.isInvoiced(moment))
            uninvoiced.add(group, day);
    }
    m_allTotals = all.finish();
    m_uninvoicedTotals = uninvoiced.finish();
    m_categories = model().findAllCategories();
    // The rows are new and carry no categories yet, so the activity-to-category cache is emptied
    // and filled again as days unfold.
    m_activityCategories.clear();
}

QList<InvoiceRange> ProjectHistoryViewModel::findInvoicedRanges()
{
    QList<InvoiceRange> ranges;
    for (const InvoiceRecord& invoice : model().invoicesForProject(m_projectId))
        ranges.append(invoice.ranges());
    // The cursor needs ranges ascending by start; the stable sort keeps invoice order among ranges
    // with equal starts.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const InvoiceRange& a, const InvoiceRange& b) { return a.startTime() < b.startTime(); });
    return ranges;
}

void ProjectHistoryViewModel::createSnapshotTotalsFromRanges(const QList<InvoiceRange>& ranges)
{
    m_snapshotTotals.clear();
    for (const InvoiceRange& range : ranges) {
        // The row spans the range's frame length but holds only its billed seconds, as a single
        // record under activity id -1. No headings are added, so every snapshot row is a day.
        ProjectTotals billed(range.startTime(), range.frameLength());
        billed.addActivityTotalsFromRecord(ProjectTotalTimeRecord(-1, range.duration()));
        m_snapshotTotals.append(billed);
    }
}

QList<ProjectHistoryRow> ProjectHistoryViewModel::rows() const
{
    switch (m_mode) {
    case allTimeMode:
        return m_allTotals;
    case uninvoicedMode:
        return m_uninvoicedTotals;
    case snapshotMode:
        return m_snapshotTotals;
    // Reached by mode 0, which a new view model has until setMode is called.
    default:
        Log::error(QStringLiteral("Wrong project history mode!"));
        return {};
    }
}

// Headings are skipped, so only day rows add to the total.
qint64 ProjectHistoryViewModel::totalDuration() const
{
    qint64 total = 0;
    for (const ProjectHistoryRow& row : rows()) {
        if (const auto* day = std::get_if<ProjectTotals>(&row))
            total += day->duration();
    }
    return total;
}

QString ProjectHistoryViewModel::totalDurationString() const
{
    QString key;
    // Snapshot mode and unknown modes get the fixed placeholder text instead of a localized total.
    if (m_mode == allTimeMode)
        key = QStringLiteral("projects.project-panel.tracked.label.all");
    else if (m_mode == uninvoicedMode)
        key = QStringLiteral("projects.project-panel.tracked.label.uninvoiced");
    else
        return QStringLiteral("<incorrect duration string>");
    return Localizer::text(key).arg(TimeTools::localizedDurationStringFor(totalDuration(), hoursAndMinutes));
}

qsizetype ProjectHistoryViewModel::itemIndexForStartTime(qint64 startTime, qint64 duration) const
{
    // The index counts headings too, matching the outline's top-level rows, which are copied from
    // this same list.
    const QList<ProjectHistoryRow> shown = rows();
    for (qsizetype index = 0; index < shown.size(); ++index) {
        const auto* day = std::get_if<ProjectTotals>(&shown[index]);
        if (day && day->startTime() == startTime && day->duration() == duration)
            return index;
    }
    return -1;
}

QString ProjectHistoryViewModel::nameForCategoryId(int categoryId) const
{
    const auto category = m_categories.constFind(categoryId);
    // An unknown id, or a category without a display name, gives an empty string.
    return category == m_categories.cend() ? QString() : category->displayName().value_or(QString());
}

QImage ProjectHistoryViewModel::iconForCategoryId(int categoryId)
{
    const auto category = m_categories.constFind(categoryId);
    return categoryIconForRecord(category == m_categories.cend() ? std::nullopt
                                                                 : std::optional<CategoryRecord>(*category));
}

void ProjectHistoryViewModel::setupCategoriesInTotals(ProjectTotals& day)
{
    // A day whose category totals are already set is left alone, so a repeat call costs nothing.
    if (day.categoryTotals())
        return;
    QList<int> unknown;
    for (const ProjectTotalTimeRecord& activity : day.activityTotals()) {
        if (!m_activityCategories.contains(activity.activityId()))
            unknown.append(activity.activityId());
    }
    if (!unknown.isEmpty())
        m_activityCategories.insert(model().findCategoriesForActivityIds(unknown));
    day.calcTopWithActivityCategories(m_activityCategories);
}
