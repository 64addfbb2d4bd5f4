/*
 * Exposes the view model's outline items as a three-column Qt tree. Each index carries its item as
 * the internal pointer, parents come from the item's back pointer, and rows are found by scanning
 * the siblings. A reset wraps both the change of view model and every rebuild, and data seals an
 * item the first time any role is asked of it.
 */
#include "timesheet/JournalOutlineModel.h"

#include "timesheet/JournalOutlineProjectCellView.h"

JournalOutlineModel::JournalOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

const QStringList& JournalOutlineModel::columnIdentifiers()
{
    static const QStringList identifiers = {QStringLiteral("time"), QStringLiteral("activity"),
                                            QStringLiteral("project")};
    return identifiers;
}

void JournalOutlineModel::setViewModel(JournalViewModel* viewModel)
{
    // A reset around the pointer change makes views drop every index into the old items.
    beginResetModel();
    m_viewModel = viewModel;
    endResetModel();
}

void JournalOutlineModel::rebuild(const std::function<void()>& change)
{
    beginResetModel();
    // The change runs inside the reset, so the items can be replaced while no view reads them.
    if (change)
        change();
    endResetModel();
}

JournalViewModel::Item* JournalOutlineModel::itemForIndex(const QModelIndex& index) const
{
    // An index made by another model yields no item.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<JournalViewModel::Item*>(index.internalPointer());
}

int JournalOutlineModel::rowOf(const JournalViewModel::Item* item) const
{
    // Top-level items have no parent and are looked up among the root items. The caller has
    // already checked that the view model is set.
    const auto& siblings = item->parent() ? item->parent()->children() : m_viewModel->outlineRootItems();
    for (int row = 0; row < siblings.size(); ++row)
        if (siblings.at(row).get() == item)
            return row;
    return -1;
}

QModelIndex JournalOutlineModel::indexForItem(const JournalViewModel::Item* item, int column) const
{
    if (!item || !m_viewModel)
        return {};
    const int row = rowOf(item);
    // -1 means the item is not among its siblings, so it has no index.
    return row == -1 ? QModelIndex() : createIndex(row, column, item);
}

QModelIndex JournalOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_viewModel || row < 0 || column < 0 || column >= columns)
        return {};
    // Only column 0 has children; this matches rowCount.
    if (parent.isValid() && parent.column() != 0)
        return {};
    const JournalViewModel::Item* parentItem = itemForIndex(parent);
    const auto& children = parentItem ? parentItem->children() : m_viewModel->outlineRootItems();
    if (row >= children.size())
        return {};
    return createIndex(row, column, children.at(row).get());
}

QModelIndex JournalOutlineModel::parent(const QModelIndex& child) const
{
    const JournalViewModel::Item* item = itemForIndex(child);
    // A top-level item has the invalid root as its parent.
    if (!item || !item->parent())
        return {};
    return indexForItem(item->parent());
}

int JournalOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!m_viewModel)
        return 0;
    if (!parent.isValid())
        return int(m_viewModel->outlineRootItems().size());
    if (parent.column() != 0)
        return 0;
    const JournalViewModel::Item* item = itemForIndex(parent);
    return item ? int(item->children().size()) : 0;
}

int JournalOutlineModel::columnCount(const QModelIndex& /*parent*/) const
{
    return columns;
}

bool JournalOutlineModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant JournalOutlineModel::data(const QModelIndex& index, int role) const
{
    JournalViewModel::Item* item = itemForIndex(index);
    if (!item || !m_viewModel)
        return {};
    // Sealed lazily, so a summary is built only for rows the view actually asks about.
    item->seal();
    if (role == ItemRole)
        return QVariant::fromValue(quintptr(item));
    const int column = index.column();
    if (column == timeColumn && role == Qt::DisplayRole)
        return item->timeString();
    if (column == activityColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return item->activityLongName().value_or(item->activityName());
    if (column == projectColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const JournalOutlineProjectCellView cell = JournalOutlineProjectCellView::forItem(*item, *m_viewModel);
        if (role == Qt::DisplayRole)
            return cell.text;
        // An empty tooltip returns no value, so no tooltip is shown.
        return cell.toolTip.isEmpty() ? QVariant() : QVariant(cell.toolTip);
    }
    return {};
}

QVariant JournalOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header text is the column identifier; anything else gets no value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return columnIdentifiers().at(section);
}
