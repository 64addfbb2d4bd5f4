/*
 * Builds the journal outline from the Model's history totals for the shown day, reusing item
 * objects through a free list. reloadData has the Model recompute totals for the day and reloads
 * the projects, then calls refilterData. refilterData returns the old outline to the pool, walks
 * the history spans in order and nests pieces under minutes under 10-minute blocks, registering
 * each wrapper under its key. Expanded keys live in two sets: a changed range clears them, keys
 * without a wrapper are dropped, and expandedItems maps the rest back to items.
 */
#include "timesheet/JournalViewModel.h"

#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"
#include "tracking/Model.h"

#include <algorithm>

namespace {

constexpr qint64 hourFrame = 3600;

bool sameRange(const TimeRange& a, const TimeRange& b)
{
    // The period code does not count: the same day chosen another way keeps what is expanded.
    return a.start == b.start && a.end == b.end && a.hourIntervalStart == b.hourIntervalStart &&
           a.hourIntervalEnd == b.hourIntervalEnd;
}

} // namespace

JournalViewModel::JournalViewModel(Model& model, QObject* parent) : CommonTableViewModel(model, parent) {}

TimeRange JournalViewModel::currentTimeRange() const
{
    if (const TimesheetSharedViewModel* day = shared())
        return day->currentTimeRange();
    // Without a shared day view model the journal shows today, cut at the default day start below.
    return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStartTime(), clock());
}

TimeRange JournalViewModel::shownDay() const
{
    if (const TimesheetSharedViewModel* day = shared())
        return day->shownDay();
    return TimesheetSharedViewModel::dayStartingAt(currentTimeRange().start, dayStartTime());
}

qint64 JournalViewModel::dayStartTime() const
{
    constexpr qint64 defaultDayStartTime = 18000;
    if (const TimesheetSharedViewModel* day = shared())
        return day->dayStartTime();
    return defaultDayStartTime;
}

void JournalViewModel::reloadData()
{
    returnOutlineItemsToPool();
    // The free list is emptied after the outline is given back, so a reload starts with no pooled
    // objects and m_madeItems counts afresh.
    m_freeItems.clear();
    m_madeItems = 0;
    model().updateHistoryTotalsFor(shownDay(), hourFrame);

    m_allProjects.clear();
    m_sortedProjectIds.clear();
    // Active projects are listed first and archived ones after, which fixes the bar and tool-tip
    // order in the project cells.
    for (const bool active : {true, false}) {
        for (const ProjectRecord& project : model().findActiveProjects(active)) {
            m_allProjects.insert(project.databaseId(), project);
            m_sortedProjectIds.append(project.databaseId());
        }
    }
    refilterData();
}

void JournalViewModel::returnToPool(const ItemPointer& item)
{
    // Children go in before their parent, so the whole subtree reaches the free list.
    for (const ItemPointer& child : item->children())
        returnToPool(child);
    m_freeItems.append(item);
}

void JournalViewModel::returnOutlineItemsToPool()
{
    for (const ItemPointer& block : std::as_const(m_outlineRootItems))
        returnToPool(block);
    m_outlineRootItems.clear();
    m_wrappersByKey.clear();
}

JournalViewModel::ItemPointer JournalViewModel::takeItem()
{
    if (!m_freeItems.isEmpty())
        return m_freeItems.takeLast();
    ++m_madeItems;
    return std::make_shared<JournalOutlineItemViewModel>();
}

JournalViewModel::ItemPointer JournalViewModel::newWrapper(qint64 time, qint64 length)
{
    ItemPointer item = takeItem();
    item->setupWithStartTime(time, length);
    m_wrappersByKey.insert(item->key(), item.get());
    return item;
}

JournalViewModel::ItemPointer JournalViewModel::newPiece(const SingleHistoryRecord& span, const Item& minute)
{
    ItemPointer item = takeItem();
    item->setupWithRecord(span, minute.startTime());
    return item;
}

void JournalViewModel::refilterData()
{
    const TimeRange range = shownDay();
    // Expansion is cleared only when the day really changed; the first build always clears.
    if (!m_previousRange || !sameRange(*m_previousRange, range)) {
        m_expandedTenMinuteKeys.clear();
        m_expandedMinuteKeys.clear();
    }
    m_previousRange = range;
    // This also empties m_wrappersByKey, so the key pruning at the end sees only this build's
    // wrappers.
    returnOutlineItemsToPool();

    const std::shared_ptr<const TotalsSnapshot> totals = model().historyTotals();
    // Only the history of the displayed day: another screen may have asked for other totals since.
    const QList<SingleHistoryRecord> spans =
        totals && sameRange(totals->timeRange(), range) ? totals->history() : QList<SingleHistoryRecord>();

    ItemPointer block;
    ItemPointer minute;
    // Attaches the current minute to the current block only when it has no parent yet and starts
    // inside the block.
    const auto addMinuteToItsBlock = [&] {
        if (minute->parent() == nullptr && block->startTime() <= minute->startTime() &&
            minute->startTime() < block->endTime())
            block->addChild(minute);
    };
    const auto startBlock = [&](qint64 time) {
        block = newWrapper(time, Item::tenMinutes);
        m_outlineRootItems.append(block);
    };
    for (const SingleHistoryRecord& span : spans) {
        // Spans without a time or with no positive duration add nothing.
        if (!span.time() || span.time()->duration() <= 0)
            continue;
        const qint64 start = span.time()->start();
        const qint64 end = span.time()->end();
        // A block starts at the first span start at or past the previous block's end, so blocks
        // are not aligned to clock ten-minutes. Example, in seconds: a span 30–130 opens block
        // [30, 630) and minute [30, 90); 130 > 90 adds minute [90, 150) with a second piece.
        if (!block || start >= block->endTime()) {
            startBlock(start);
            if (minute)
                addMinuteToItsBlock();
        }
        // A following span 140–200 starts before 150, so it adds a piece to minute [90, 150) and
        // then continues into a new minute [150, 210).
        if (!minute || start >= minute->endTime()) {
            minute = newWrapper(start, Item::oneMinute);
            block->addChild(minute);
        }
        minute->addChild(newPiece(span, *minute));
        // A span longer than its minute gets one piece in each minute it reaches, each minute
        // starting where the last ended.
        while (end > minute->endTime()) {
            minute = newWrapper(minute->endTime(), Item::oneMinute);
            minute->addChild(newPiece(span, *minute));
            // A minute that starts past the block opens a new block exactly at the old block's
            // end, so blocks crossed by one span follow each other without gaps.
            if (minute->startTime() >= block->endTime())
                startBlock(block->endTime());
            addMinuteToItsBlock();
        }
    }

    // Keys whose block or minute is gone would otherwise come back with unrelated time later.
    const auto keepPresent = [this](QSet<QString>& keys) {
        // Drops keys of blocks or minutes that this build did not make.
        keys.removeIf([this](const QString& key) { return !m_wrappersByKey.contains(key); });
    };
    keepPresent(m_expandedTenMinuteKeys);
    keepPresent(m_expandedMinuteKeys);
}

void JournalViewModel::setItem(const Item& item, bool expanded)
{
    if (!item.isWrapper())
        return;
    // Any wrapper whose duration is not ten minutes counts as a minute.
    QSet<QString>& keys = item.duration() == Item::tenMinutes ? m_expandedTenMinuteKeys : m_expandedMinuteKeys;
    if (expanded)
        keys.insert(item.key());
    else
        keys.remove(item.key());
}

QList<JournalViewModel::Item*> JournalViewModel::expandedItems() const
{
    QList<Item*> items;
    for (const QSet<QString>* keys : {&m_expandedTenMinuteKeys, &m_expandedMinuteKeys}) {
        QList<Item*> group;
        // Keys without a wrapper in the current outline are skipped. Each group is sorted by
        // start, and blocks come before minutes.
        for (const QString& key : *keys)
            if (Item* item = m_wrappersByKey.value(key))
                group.append(item);
        std::sort(group.begin(), group.end(),
                  [](const Item* a, const Item* b) { return a->startTime() < b->startTime(); });
        items.append(group);
    }
    return items;
}
