#pragma once

#include "core/TimeRange.h"
#include "core/records/ProjectRecord.h"
#include "shell/base/CommonTableViewModel.h"
#include "timesheet/JournalOutlineItemViewModel.h"
#include "timesheet/TimesheetTab.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

// The journal: the displayed day's history as an outline of 10-minute blocks that hold tracked
// time, the minutes of each block that hold time, and below each minute the pieces of the history
// spans that fall into it. Item objects are recycled through a pool between rebuilds.
//
// The blocks and minutes the user expanded are remembered by their keys (start and end), not by
// item object: after a rebuild an object may stand for another item, and a key always names the
// same block. A remembered key whose block is gone after a rebuild is forgotten; a new day forgets
// them all.
class JournalViewModel : public CommonTableViewModel, public TimesheetTab {
    Q_OBJECT
public:
    using Item = JournalOutlineItemViewModel;
    using ItemPointer = std::shared_ptr<JournalOutlineItemViewModel>;

    explicit JournalViewModel(Model& model, QObject* parent = nullptr);

    // Re-reads the day's history and the projects, then rebuilds the outline.
    void reloadData();
    // Rebuilds the outline from the history the Model holds for the range.
    void refilterData();
    // Gives every item of the outline back to the pool and empties it.
    void returnOutlineItemsToPool();
    // Remembers (or forgets) an expanded block or minute by its key; activity items are ignored.
    void setItem(const Item& item, bool expanded);

    // The displayed day as the report period holds it: the stored period when it spans at most a
    // day (a named one, such as today, stays named), else today. Reading it changes nothing stored.
    TimeRange currentTimeRange() const;
    // Every second of the displayed day, from its start to its last second: what the outline reads.
    TimeRange shownDay() const;
    qint64 dayStartTime() const;

    const QList<ItemPointer>& outlineRootItems() const { return m_outlineRootItems; }
    const QSet<QString>& expandedTenMinuteKeys() const { return m_expandedTenMinuteKeys; }
    const QSet<QString>& expandedMinuteKeys() const { return m_expandedMinuteKeys; }
    // The items of the current outline to show expanded: 10-minute blocks first, then minutes.
    QList<Item*> expandedItems() const;
    // Active projects, then archived ones, by id.
    const QHash<int, ProjectRecord>& allProjects() const { return m_allProjects; }
    // Their ids, active ones first, each group in the projects list's order.
    const QList<int>& sortedProjectIds() const { return m_sortedProjectIds; }
    // Item objects made since the last reload.
    qsizetype pooledObjectCount() const { return m_madeItems; }

private:
    ItemPointer takeItem();
    ItemPointer newWrapper(qint64 time, qint64 length);
    ItemPointer newPiece(const SingleHistoryRecord& span, const Item& minute);
    void returnToPool(const ItemPointer& item);

    // Items given back by the last rebuild, taken again before new ones are made.
    QList<ItemPointer> m_freeItems;
    qsizetype m_madeItems = 0;
    QList<ItemPointer> m_outlineRootItems;
    QHash<QString, Item*> m_wrappersByKey;
    QSet<QString> m_expandedTenMinuteKeys;
    QSet<QString> m_expandedMinuteKeys;
    std::optional<TimeRange> m_previousRange;
    QHash<int, ProjectRecord> m_allProjects;
    QList<int> m_sortedProjectIds;
};
