/*
 * Turns one hour's totals snapshot into what an hours timesheet row shows: lazily built minute
 * slots for the strip, which of the six 10-minute blocks hold time, block start labels, summary
 * texts from the snapshot's first productivity frame, and list items per mode. listLinesForMode
 * then fits a mode's items into a fixed number of lines, folding any overflow into the last one.
 * Category records decide the swatch colour of each line.
 */
#include "timesheet/HrTimesheetRowViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/MinuteSlotWalk.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr int durationPrecision = 4;

QString durationText(qint64 seconds)
{
    return TimeTools::localizedDurationStringFor(seconds, durationPrecision);
}

QString percent(float fraction)
{
    // Rounded to a whole percent: 0.456 gives 46%.
    return QStringLiteral("%1%").arg(qRound(fraction * 100.0F));
}

ProductivityTotals firstFrame(const TotalsSnapshot& snapshot)
{
    const TimeRange& range = snapshot.timeRange();
    // Frame 0 of the snapshot; when it is missing, an empty frame covers the whole range with an
    // inclusive end, so 3600..7199 gives a length of 3600 s.
    return snapshot.productivityByTimeFrame().value(0, ProductivityTotals(range.start, range.end - range.start + 1));
}

HrTimesheetListItem itemForNode(const TotalHistoryRecord& node)
{
    return {node.activityRecord().title().text(), node.time().allDurations(), node.activityRecord().categoryId()};
}

QList<HrTimesheetListItem> itemsForNodes(const QList<TotalHistoryRecord>& nodes)
{
    QList<HrTimesheetListItem> items;
    items.reserve(nodes.size());
    for (const TotalHistoryRecord& node : nodes)
        items.append(itemForNode(node));
    return items;
}

// Largest first; equal seconds by name, so the order never depends on a hash table's.
void sortLargestFirst(QList<HrTimesheetListItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const HrTimesheetListItem& a, const HrTimesheetListItem& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
}

} // namespace

HrTimesheetRowViewModel::HrTimesheetRowViewModel(const TotalsSnapshot& totalsSnapshot,
                                                 const QMap<int, CategoryRecord>& categories)
    : m_totalsSnapshot(totalsSnapshot), m_frame(firstFrame(totalsSnapshot)), m_categories(categories)
{
}

const std::vector<HrTimelineSlot>& HrTimesheetRowViewModel::timelineData() const
{
    // Built on the first call and cached; later calls return the same vector, coloured with the
    // project colours held at that first call.
    if (!m_timelineData) {
        m_timelineData = MinuteSlotWalk::fill<HrTimelineSlot>(
            m_frame.history(), m_frame.startTime(),
            [](HrTimelineSlot& slot, const SingleHistoryRecord& record, qint64 seconds) {
                // Each history record's seconds in the minute go to its project; project -1 and
                // non-positive seconds are logged and dropped by the slot.
                slot.addProjectDuration(seconds, record.projectDatabaseId());
            },
            [this](HrTimelineSlot& slot) { slot.sealWithProjectColors(m_projectColors); });
    }
    return *m_timelineData;
}

std::array<bool, HrTimesheetRowViewModel::detailBlockCount> HrTimesheetRowViewModel::enabledDetailButtons() const
{
    std::array<bool, detailBlockCount> enabled{};
    for (const HrTimelineSlot& slot : timelineData()) {
        if (slot.isTouched())
            enabled.at(std::size_t(slot.number() / 10)) = true;
    }
    return enabled;
}

QString HrTimesheetRowViewModel::timestampForRow(int block) const
{
    // The local clock time of the moment itself, so blocks after a daylight-saving change read the
    // time the clock showed.
    const QTime time = QDateTime::fromSecsSinceEpoch(startTime() + detailBlockLength * block).time();
    const bool wholeHour = time.minute() == 0 && time.second() == 0;
    // Seconds since local midnight: 14:10 gives 51000.
    return TimeTools::timeStringFromSeconds(time.msecsSinceStartOfDay() / 1000, true, !wholeHour);
}

QColor HrTimesheetRowViewModel::productivityColorForCategory(int categoryId) const
{
    // A category that is gone draws as neutral; an unknown rank draws nothing.
    const auto found = m_categories.constFind(categoryId);
    const int productivity = found == m_categories.constEnd() ? 0 : found->productivity();
    // An invalid QColor stands for a productivity the theme has no colour for.
    return ThemeManager::sharedInstance().colorForProductivity(productivity).value_or(QColor());
}

QString HrTimesheetRowViewModel::totalTime() const
{
    return durationText(m_frame.sum());
}

QString HrTimesheetRowViewModel::totalProjectsTime() const
{
    return durationText(m_frame.allProjectsSum());
}

QString HrTimesheetRowViewModel::totalProjectsPercent() const
{
    return percent(m_frame.allProjectsPercent());
}

QString HrTimesheetRowViewModel::productiveTime() const
{
    return durationText(m_frame.productive());
}

QString HrTimesheetRowViewModel::productivePercent() const
{
    return percent(m_frame.productivePercent());
}

QString HrTimesheetRowViewModel::neutralTime() const
{
    return durationText(m_frame.neutral());
}

QString HrTimesheetRowViewModel::neutralPercent() const
{
    return percent(m_frame.neutralPercent());
}

QString HrTimesheetRowViewModel::distractingTime() const
{
    return durationText(m_frame.distractive());
}

QString HrTimesheetRowViewModel::distractingPercent() const
{
    return percent(m_frame.distractivePercent());
}

QString HrTimesheetRowViewModel::averageFocus() const
{
    return durationText(m_frame.averageFocus());
}

std::optional<QList<HrTimesheetListItem>> HrTimesheetRowViewModel::listDataForMode(qint64 mode) const
{
    namespace ListMode = HrTimesheetListMode;
    switch (mode) {
    case ListMode::activities:
    case ListMode::productive:
    case ListMode::neutral:
    case ListMode::distracting: {
        // Activities asks for all three productivity kinds, each other mode for its one; the
        // snapshot's order is kept and a missing answer becomes an empty list.
        const auto nodes =
            m_totalsSnapshot.activitiesTopForProductive(mode == ListMode::activities || mode == ListMode::productive,
                                                        mode == ListMode::activities || mode == ListMode::neutral,
                                                        mode == ListMode::activities || mode == ListMode::distracting);
        return itemsForNodes(nodes.value_or(QList<TotalHistoryRecord>()));
    }
    case ListMode::apps: {
        // Apps and categories come back unsorted here, so they are sorted by this row itself.
        QList<HrTimesheetListItem> items = itemsForNodes(m_totalsSnapshot.appsForProductive(true, true, true));
        sortLargestFirst(items);
        return items;
    }
    case ListMode::categories: {
        QList<HrTimesheetListItem> items;
        for (const CategoryRecord& category : m_totalsSnapshot.categoriesForProductive(true, true, true)) {
            // Categories without time are left out; a category without a display name shows its
            // name.
            if (category.totalDuration() > 0)
                items.append({category.displayName().value_or(category.name()), category.totalDuration(),
                              category.databaseId()});
        }
        sortLargestFirst(items);
        return items;
    }
    // Mode 0 logs twice, once here and once below, then gives no list.
    case 0:
        Log::error(QStringLiteral("Wrong timesheet list mode!"));
        [[fallthrough]];
    default:
        Log::error(QStringLiteral("Wrong list mode: %1").arg(mode));
        return std::nullopt;
    }
}

std::optional<QList<HrTimesheetListLine>> HrTimesheetRowViewModel::listLinesForMode(qint64 mode, int lineCount) const
{
    const std::optional<QList<HrTimesheetListItem>> items = listDataForMode(mode);
    if (!items) {
        Log::error(QStringLiteral("Can't get list data for mode: %1").arg(mode));
        return std::nullopt;
    }
    QList<HrTimesheetListLine> lines;
    // With more items than lines the last line sums the rest: 7 items in 5 lines show items 0–3,
    // then one line totalling items 4–6 that counts 3 more.
    const bool overflows = items->size() > lineCount;
    for (int index = 0; index < lineCount; ++index) {
        HrTimesheetListLine line;
        if (index >= items->size()) {
            // Lines past the items still appear, showing only a dash, so the list always has
            // lineCount lines; a lineCount below 1 gives an empty list.
            line.time = QStringLiteral("\u2013");
        } else if (overflows && index == lineCount - 1) {
            qint64 rest = 0;
            for (qsizetype each = index; each < items->size(); ++each)
                rest += items->at(each).seconds;
            line.kind = HrTimesheetListLine::Kind::overflow;
            line.time = durationText(rest);
            line.name = Localizer::text(QStringLiteral("hr.timesheet.table.summary.n-more")).arg(items->size() - index);
            line.swatch = ThemeManager::sharedInstance().border();
        } else {
            const HrTimesheetListItem& item = items->at(index);
            line.kind = HrTimesheetListLine::Kind::item;
            line.time = durationText(item.seconds);
            line.name = item.name;
            line.swatch = productivityColorForCategory(item.categoryId);
        }
        lines.append(line);
    }
    return lines;
}
