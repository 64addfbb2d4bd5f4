/*
 * Presents the view model's combined list of alerts and reminders as a flat Qt table. Row counts
 * and cell texts come straight from the view model. Header titles are localized keys built from
 * the column identifiers. Sorting is handed to the view model inside a model reset, so every
 * attached view reads the list again.
 */
#include "settings/AlertsTableModel.h"

#include "core/Localizer.h"
#include "settings/AlertsViewModel.h"

AlertsTableModel::AlertsTableModel(AlertsViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel)
{
}

// Built once on the first call. The order matches the view model's column numbers, so header
// section i maps to identifier i.
const QStringList& AlertsTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("type"), QStringLiteral("rule"), QStringLiteral("days"),
                                         QStringLiteral("events")};
    return identifiers;
}

void AlertsTableModel::reloadWith(const std::function<void()>& change)
{
    // The reset brackets the change, so views drop their cached rows before the list is reordered
    // or replaced and query rowCount and data again afterwards.
    beginResetModel();
    change();
    endResetModel();
}

int AlertsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_viewModel.recordsCount();
}

int AlertsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AlertsViewModel::columnCount;
}

QVariant AlertsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // recordForRow gives none for a row out of range, so an index left over from before a reset
    // yields an empty cell.
    const std::optional<AlertOrReminder> record = m_viewModel.recordForRow(index.row());
    if (!record)
        return {};
    return m_viewModel.textForCell(*record, index.column());
}

QVariant AlertsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A first click on a header sorts ascending.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return static_cast<int>(Qt::AscendingOrder);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnIdentifiers().size())
        return {};
    return Localizer::text(QStringLiteral("alerts.table.titles.") + columnIdentifiers().at(section));
}

void AlertsTableModel::sort(int column, Qt::SortOrder order)
{
    // A column that does not sort, such as 3 (events), returns before any reset, so the list, the
    // order and the views stay as they were.
    if (column >= 0 && !AlertsViewModel::comparatorForColumn(column))
        return;
    reloadWith([&] {
        if (column >= 0) {
            m_viewModel.sortRecords(AlertsViewModel::Sorting{column, order});
            return;
        }
        // Clearing the sorting alone would keep the current order, so the list is read again from
        // the Model to get back its stored order.
        m_viewModel.sortRecords(std::nullopt);
        m_viewModel.reloadData();
    });
}
