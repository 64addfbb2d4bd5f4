/*
 * Shows ContainersViewModel's rows as a flat table. The row count comes from recordsCount, at
 * construction and through readRows. Each cell is asked of the view model by row and role. Header
 * titles are localized from the column identifiers, and sort hands the order to the view model
 * inside reloadWith.
 */
#include "settings/ContainersTableModel.h"

#include "core/Localizer.h"
#include "settings/ContainersViewModel.h"
#include "shell/kit/TableIcon.h"

namespace {

// The same number the container popover passes; it is handed to activityIconForSource.
constexpr int containerSource = 888;

} // namespace

ContainersTableModel::ContainersTableModel(ContainersViewModel& viewModel, QObject* parent)
    : ListTableModel(viewModel.recordsCount(), parent), m_viewModel(viewModel)
{
}

const QStringList& ContainersTableModel::columnIdentifiers()
{
    // Index i is the identifier of column i, both for the header cells and for headerData.
    static const QStringList identifiers{QStringLiteral("rules"), QStringLiteral("name"), QStringLiteral("category")};
    return identifiers;
}

int ContainersTableModel::readRows()
{
    return m_viewModel.recordsCount();
}

int ContainersTableModel::columnCount(const QModelIndex& parent) const
{
    // The table is flat, so an item has no child columns.
    return parent.isValid() ? 0 : ContainersViewModel::columnCount;
}

QVariant ContainersTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // A row the view model no longer has shows an empty cell.
    const std::optional<ActivityRecord> container = m_viewModel.recordForRow(index.row());
    if (!container)
        return {};
    switch (index.column()) {
    case ContainersViewModel::rulesColumn:
        // The count is worked out again on each call by scanning all rules.
        return role == Qt::DisplayRole ? QVariant(m_viewModel.rulesCountForContainer(*container)) : QVariant();
    case ContainersViewModel::nameColumn:
        if (role == Qt::DisplayRole)
            return container->title().text();
        if (role == Qt::DecorationRole) {
            // A container without an app gets an empty bundle id.
            return TableIcon::scaledToFit(m_viewModel.activityIconForSource(
                containerSource, container->app() ? container->app()->bundleId() : QString()));
        }
        return {};
    case ContainersViewModel::categoryColumn:
        // An unknown category shows as empty text.
        if (role == Qt::DisplayRole)
            return m_viewModel.categoryNameForId(container->categoryId()).value_or(QString());
        if (role == Qt::DecorationRole)
            return TableIcon::scaledToFit(m_viewModel.categoryIconForId(container->categoryId()));
        return {};
    default:
        return {};
    }
}

QVariant ContainersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A first click on a header sorts ascending.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return static_cast<int>(Qt::AscendingOrder);
    // Vertical headers and other roles give nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnIdentifiers().size())
        return {};
    return Localizer::text(QStringLiteral("containers.table.titles.") + columnIdentifiers().at(section));
}

void ContainersTableModel::sort(int column, Qt::SortOrder order)
{
    reloadWith([&] {
        // A sortable column orders the rows in place. For any other column, such as -1, the
        // sorting is cleared and the data re-read to restore the stored order.
        if (ContainersViewModel::columnSorts(column)) {
            m_viewModel.sortRecordsWithDescriptors(ContainersViewModel::Sorting{column, order});
            return;
        }
        m_viewModel.sortRecordsWithDescriptors(std::nullopt);
        m_viewModel.reloadData();
    });
}
