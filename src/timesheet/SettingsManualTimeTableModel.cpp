#include "timesheet/SettingsManualTimeTableModel.h"

#include "core/Localizer.h"
#include "shell/kit/RowDrag.h"
#include "timesheet/SettingsManualTimeViewModel.h"

#include <QMimeData>
#include <QPixmap>

namespace {

constexpr int manualSource = 999;
constexpr int iconSize = 16;

QPixmap smallIcon(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

SettingsManualTimeTableModel::SettingsManualTimeTableModel(SettingsManualTimeViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_rows(viewModel.recordsCount())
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

void SettingsManualTimeTableModel::reloadWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    m_rows = m_viewModel.recordsCount();
    endResetModel();
}

int SettingsManualTimeTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SettingsManualTimeTableModel::columnCount(const QModelIndex& parent) const
{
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
        return nameColumnAsked ? record->title().text()
                               : m_viewModel.categoryNameForId(record->categoryId()).value_or(QString());
    }
    if (role == Qt::DecorationRole) {
        return nameColumnAsked ? smallIcon(m_viewModel.activityIconForSource(manualSource, QString()))
                               : smallIcon(m_viewModel.categoryIconForId(record->categoryId()));
    }
    return {};
}

QVariant SettingsManualTimeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return Localizer::text(QStringLiteral("settings.manual-time.table.titles.") + columnIdentifiers().at(section));
}

Qt::ItemFlags SettingsManualTimeTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList SettingsManualTimeTableModel::mimeTypes() const
{
    return {QString::fromLatin1(dragType)};
}

QMimeData* SettingsManualTimeTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    return RowDrag::mimeDataForRow(dragType, indexes.first().row());
}

int SettingsManualTimeTableModel::draggedRow(const QMimeData* data)
{
    return RowDrag::draggedRow(data, dragType);
}

bool SettingsManualTimeTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                                   int /*column*/, const QModelIndex& parent) const
{
    return action == Qt::MoveAction && !parent.isValid() && row >= 0 && row < m_rows && draggedRow(data) >= 0;
}

bool SettingsManualTimeTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                                const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = draggedRow(data);
    bool moved = false;
    reloadWith([&] { moved = m_viewModel.moveManualActivityFromRow(from, row); });
    return moved;
}
