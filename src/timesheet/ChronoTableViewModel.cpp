/*
 * Turns the shown day's hourly history snapshots into the list's entries and answers lookups
 * between rows and times. refilterData walks the records in order and joins consecutive records of
 * the same activity and project into one row. A long gap, a new header, or a change of activity or
 * project starts a new row. Idle rows are inserted for long pauses, and headers at ten-minute
 * marks. refilterData also reloads the categories and clears the activity-text cache, so it must
 * run again after the shared model or the search changes.
 */
#include "timesheet/ChronoTableViewModel.h"

#include "core/Clock.h"
#include "core/Title.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/TimesheetSharedViewModel.h"
#include "tracking/Model.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The moment on the local clock, counted like Unix seconds: minute and ten-minute marks are taken
// where the local clock has them, also in zones whose offset from UTC is not whole hours.
qint64 localSeconds(qint64 timestamp)
{
    // The offset is taken at that moment, so a change of offset during the day moves the marks
    // with the local clock.
    return timestamp + QDateTime::fromSecsSinceEpoch(timestamp).offsetFromUtc();
}

// The first second of the local minute that holds the moment.
qint64 localMinuteStart(qint64 timestamp)
{
    // If the local seconds modulo 60 are 42, 42 seconds are taken off.
    return timestamp - localSeconds(timestamp) % 60;
}

} // namespace

ChronoTableViewModel::ChronoTableViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_attributes.font = theme.systemFontOfSize(11, 3).value_or(QFont());
    m_attributes.color = theme.generalText();
    m_attributes.detailColor = QColor(Qt::gray);
}

ChronoTableViewModel::~ChronoTableViewModel() = default;

bool ChronoTableViewModel::isOnSectionMark(qint64 timestamp)
{
    return localSeconds(timestamp) % sectionLength == 0;
}

bool ChronoTableViewModel::isOnMinute(qint64 timestamp)
{
    return localSeconds(timestamp) % 60 == 0;
}

void ChronoTableViewModel::changeSearchFilter(const QString& searchFilter)
{
    m_searchFilter = searchFilter;
    refilterData();
}

void ChronoTableViewModel::refilterData()
{
    // The rows are cleared before the early return, so without a shared view model the list is
    // empty.
    m_rowData.clear();
    m_categories = model().findAllCategories();
    m_cachedActivityStrings.clear();
    if (!m_shared)
        return;

    const TimeRange day = m_shared->shownDay();
    const QString filter = m_searchFilter.toLower();
    // Starting at the day's start means a first record that begins well into the day gets an idle
    // row before it.
    qint64 lastEnd = day.start;
    std::optional<SingleHistoryRecord> previous;
    std::optional<ChronoTableRowViewModel> current;

    const auto closeCurrent = [&] {
        if (!current)
            return;
        current->seal();
        m_rowData.emplace_back(std::move(*current));
        current.reset();
    };

    for (const TotalsSnapshot& hour : m_shared->totalsSnapshotsForEachHour()) {
        for (const SingleHistoryRecord& record : hour.history()) {
            if (!record.time())
                continue;
            const qint64 start = record.time()->start();
            const qint64 end = record.time()->end();
            const ActivityRecord& activity = record.activityRecord();
            if (!filter.isEmpty() && !activity.title().unicodeText().toLower().contains(filter)) {
                // A record hidden by the search still ends the pause before the next one shown.
                previous = record;
                lastEnd = end;
                continue;
            }
            // The gap is zero or negative when records touch or overlap; then no idle row is
            // added.
            const qint64 gap = start - lastEnd;
            // Example: the previous record ended at 10:09:30 and this one starts at 10:10:15. The
            // minute is 10:10:00, a mark, and the previous end's minute differs, so a header
            // opens. With an end of 10:10:05 and a start of 10:10:40, both lie in the same minute
            // and no header opens.
            const qint64 minute = localMinuteStart(start);
            // A record that starts within the minute in which the one before it ended continues
            // that minute and opens no header.
            const bool section = m_rowData.empty() || (isOnSectionMark(minute) &&
                                                       (isOnMinute(lastEnd) || localMinuteStart(lastEnd) != minute));
            // Any of these closes the current row: a long gap, a header, the first shown record,
            // or a change of project or activity.
            const bool newRow = gap > longestJoinedGap || section || !previous ||
                                record.projectDatabaseId() != previous->projectDatabaseId() ||
                                activity.databaseId() != previous->activityRecord().databaseId();
            if (newRow)
                closeCurrent();
            // The idle row [lastEnd, start) goes before the header, so it is listed above the
            // header's time.
            if (gap > longestJoinedGap)
                m_rowData.emplace_back(ChronoTableRowViewModel::idle(lastEnd, gap));
            if (section)
                m_rowData.emplace_back(ChronoTableSectionViewModel(minute));
            // A project id missing from allProjects leaves the row without a name, and its tooltip
            // without a project line.
            if (!current) {
                const int projectId = record.projectDatabaseId();
                std::optional<QString> projectName;
                if (const auto found = m_shared->allProjects().constFind(projectId);
                    found != m_shared->allProjects().constEnd())
                    projectName = found->title();
                current.emplace(activity.categoryId(), projectId, projectName);
            }
            current->addRecord(record);
            previous = record;
            lastEnd = end;
        }
    }
    // The last row is still open after the loop.
    closeCurrent();

    // While searching, no empty-day or trailing idle row is added.
    if (!m_searchFilter.isEmpty())
        return;
    if (m_rowData.empty()) {
        // Nothing was recorded, so lastEnd is still the day's start. The single idle row spans the
        // whole day, with +1 because the day's end is its last second.
        m_rowData.emplace_back(ChronoTableRowViewModel::idle(lastEnd, day.end + 1 - day.start));
        return;
    }
    // The trailing pause ends now for today, or at the day's end for a past day. It is added only
    // when it is longer than shortestTrailingIdle, so an end before lastEnd adds nothing.
    const qint64 end = std::min(clock().now(), day.end + 1);
    if (end - lastEnd > shortestTrailingIdle)
        m_rowData.emplace_back(ChronoTableRowViewModel::idle(lastEnd, end - lastEnd));
}

const ChronoTableEntry* ChronoTableViewModel::viewModelForRow(int row) const
{
    if (row < 0 || row >= recordsCount())
        return nullptr;
    return &m_rowData.at(std::size_t(row));
}

const ChronoTableRowViewModel* ChronoTableViewModel::rowViewModelAt(int row) const
{
    const ChronoTableEntry* entry = viewModelForRow(row);
    return entry ? std::get_if<ChronoTableRowViewModel>(entry) : nullptr;
}

const ChronoTableSectionViewModel* ChronoTableViewModel::sectionViewModelAt(int row) const
{
    const ChronoTableEntry* entry = viewModelForRow(row);
    return entry ? std::get_if<ChronoTableSectionViewModel>(entry) : nullptr;
}

int ChronoTableViewModel::rowForTimestamp(qint64 timestamp) const
{
    if (m_rowData.empty())
        return -1;
    for (int index = 0; index < recordsCount(); ++index) {
        const ChronoTableRowViewModel* row = rowViewModelAt(index);
        // When a header directly precedes the matching row, the header's index is returned, so
        // scrolling shows the header too. Idle rows match as well.
        if (row && row->startTime() <= timestamp && timestamp < row->endTime())
            return index > 0 && sectionViewModelAt(index - 1) ? index - 1 : index;
    }
    // A moment after every row, or in no row, gives the last entry.
    return recordsCount() - 1;
}

QSet<int> ChronoTableViewModel::rowsForRanges(const QList<TimeRange>& ranges) const
{
    QSet<int> rows;
    // The index is not reset between ranges, so the ranges must come in time order; a range
    // earlier than the one before finds nothing. A row is taken when it lies wholly inside the
    // range or starts before the range and runs into it. For the range [100, 200), the row [150,
    // 250) is not taken.
    int index = 0;
    for (const TimeRange& range : ranges) {
        for (; index < recordsCount(); ++index) {
            const ChronoTableRowViewModel* row = rowViewModelAt(index);
            if (!row || row->isIdle())
                continue;
            if (row->startTime() >= range.end)
                break;
            const bool inside = row->startTime() >= range.start && row->endTime() <= range.end;
            const bool runsIn = row->startTime() < range.start && row->endTime() > range.start;
            if (inside || runsIn)
                rows.insert(index);
        }
    }
    return rows;
}

// Example: the row [100, 160) is removed as the seconds 100 to 159.
bool ChronoTableViewModel::removeManualTime(int activityId, const TimeRange& range)
{
    // The row's range ends where its time ends; the Model's ranges end at their last second.
    return model().removeManualTime(activityId, TimeRange::withBounds(range.start, range.end - 1));
}

std::optional<ChronoActivityText> ChronoTableViewModel::attributedStringForRow(const ChronoTableRowViewModel& row)
{
    // Idle rows have no activity id and get no text. The cache is keyed by activity id, so every
    // row of one activity shows the app of the first row cached until the next refilter.
    if (!row.activityId())
        return std::nullopt;
    const int id = *row.activityId();
    if (const auto cached = m_cachedActivityStrings.constFind(id); cached != m_cachedActivityStrings.constEnd())
        return *cached;
    const ChronoActivityText text{row.activityName(), QStringLiteral(" (%1)").arg(row.appName())};
    m_cachedActivityStrings.insert(id, text);
    return text;
}

std::optional<QColor> ChronoTableViewModel::productivityColorForCategoryId(std::optional<int> categoryId) const
{
    const auto found = categoryId ? m_categories.constFind(*categoryId) : m_categories.constEnd();
    // A missing or unknown category counts as neutral (0); any productivity other than -1, 0 or 1
    // gives no colour.
    const int productivity = found == m_categories.constEnd() ? 0 : found->productivity();
    const ThemeManager& theme = ThemeManager::sharedInstance();
    switch (productivity) {
    case 1:
        return theme.productive();
    case 0:
        return theme.neutral();
    case -1:
        return theme.distractive();
    default:
        return std::nullopt;
    }
}

std::unique_ptr<ManualTimeViewModel> ChronoTableViewModel::createManualTimePopoverViewModel() const
{
    return std::make_unique<ManualTimeViewModel>(model());
}
