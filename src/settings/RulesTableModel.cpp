#include "settings/RulesTableModel.h"

#include "core/Localizer.h"
#include "settings/RulesViewModel.h"

#include <QMimeData>
#include <QPixmap>

#include <memory>

namespace {

constexpr int iconSize = 16;

QPixmap shownIcon(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    // The project squares are drawn small on purpose; only larger pictures are scaled down.
    if (image.width() <= iconSize && image.height() <= iconSize)
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

RulesTableModel::RulesTableModel(RulesViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_rows(viewModel.recordsCount())
{
}

const QStringList& RulesTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("source"), QStringLiteral("rule"), QStringLiteral("target")};
    return identifiers;
}

void RulesTableModel::reloadWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    m_rows = m_viewModel.recordsCount();
    endResetModel();
}

int RulesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RulesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant RulesTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<RuleRecord> rule = m_viewModel.recordForRow(index.row());
    if (!rule)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case sourceColumn: {
            // An unknown source leaves the cell empty rather than showing a code.
            const QString name = RuleRecord::nameForSourceType(rule->sourceType());
            return name == QStringLiteral("<NO SOURCE>") ? QString() : name;
        }
        case ruleColumn:
            return m_viewModel.ruleDescriptionForRule(*rule);
        case targetColumn:
            return m_viewModel.targetNameForRule(*rule);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == targetColumn)
        return shownIcon(m_viewModel.targetIconForRule(*rule));
    return {};
}

QVariant RulesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return Localizer::text(QStringLiteral("rules.table.titles.") + columnIdentifiers().at(section));
}

Qt::ItemFlags RulesTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList RulesTableModel::mimeTypes() const
{
    return {QString::fromLatin1(dragType)};
}

QMimeData* RulesTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(dragType), QByteArray::number(indexes.first().row()));
    return data.release();
}

int RulesTableModel::draggedRow(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(dragType)))
        return -1;
    bool ok = false;
    const int row = data->data(QString::fromLatin1(dragType)).toInt(&ok);
    return ok ? row : -1;
}

bool RulesTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                                      const QModelIndex& parent) const
{
    return action == Qt::MoveAction && !parent.isValid() && row >= 0 && draggedRow(data) >= 0 &&
           draggedRow(data) < m_rows;
}

bool RulesTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const int from = draggedRow(data);
    bool moved = false;
    reloadWith([&] { moved = m_viewModel.moveRuleFromRow(from, row); });
    return moved;
}
