/*
 * Presents the view model's manual activities as a flat two-column Qt table and turns a drag
 * between rows into a stored reorder. Cell text and icons are read from the view model on each
 * data call, so once the view model has read its list again the table shows the new list. A drop
 * that canDropMimeData accepts reaches moveDraggedRow, which lets the view model store the order
 * and read it again.
 */
#include "timesheet/SettingsManualTimeTableModel.h"

#include "core/Localizer.h"
#include "shell/kit/TableIcon.h"
#include "timesheet/SettingsManualTimeViewModel.h"

namespace {

// Passed as the source when asking for the name column's icon, so every row shows the same icon
// whatever its record.
constexpr int manualSource = 999;

} // namespace

// The view model must already hold its list here: its row count is read once to size the base.
SettingsManualTimeTableModel::SettingsManualTimeTableModel(SettingsManualTimeViewModel& viewModel, QObject* parent)
    : ReorderableTableModel(dragType, viewModel.recordsCount(), parent), m_viewModel(viewModel)
{
}

const QStringList& SettingsManualTimeTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("name"), QStringLiteral("category")};
    return identifiers;
}

void SettingsManualTimeTableModel::reload()
{
    reloadWith([this] { m_viewModel.reloadData(); });
}

int SettingsManualTimeTableModel::readRows()
{
    // Answers from the view model's cached list, so the count is the one from its last reload.
    return m_viewModel.recordsCount();
}

int SettingsManualTimeTableModel::columnCount(const QModelIndex& parent) const
{
    // Cells have no children, which keeps the table flat.
    return parent.isValid() ? 0 : columns;
}

QVariant SettingsManualTimeTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<ActivityRecord> record = m_viewModel.recordForRow(index.row());
    if (!record)
        return {};
    const bool nameColumnAsked = index.column() == nameColumn;
    if (role == Qt::DisplayRole) {
        // An unknown category shows as an empty cell, while the name column still shows the title.
        return nameColumnAsked ? record->title().text()
                               : m_viewModel.categoryNameForId(record->categoryId()).value_or(QString());
    }
    if (role == Qt::DecorationRole) {
        return nameColumnAsked ? TableIcon::scaledToFit(m_viewModel.activityIconForSource(manualSource, QString()))
                               : TableIcon::scaledToFit(m_viewModel.categoryIconForId(record->categoryId()));
    }
    return {};
}

QVariant SettingsManualTimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    // Section 1, for example, looks up "settings.manual-time.table.titles.category".
    return Localizer::text(QStringLiteral("settings.manual-time.table.titles.") + columnIdentifiers().at(section));
}

bool SettingsManualTimeTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                                   int /*column*/, const QModelIndex& parent) const
{
    // Row -1 is refused, so a drop onto a row or past the last one is not taken; so are a copy and
    // a payload that yields no dragged row.
    return action == Qt::MoveAction && !parent.isValid() && row >= 0 && row < rows() && draggedRow(data) >= 0;
}

bool SettingsManualTimeTableModel::moveDraggedRow(int from, int to)
{
    return m_viewModel.moveManualActivityFromRow(from, to);
}
