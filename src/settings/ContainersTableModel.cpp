#include "settings/ContainersTableModel.h"

#include "core/Localizer.h"
#include "settings/ContainersViewModel.h"

#include <QPixmap>

namespace {

constexpr int containerSource = 888;
constexpr int iconSize = 16;

QPixmap smallIcon(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

ContainersTableModel::ContainersTableModel(ContainersViewModel& viewModel, QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_rows(viewModel.recordsCount())
{
}

const QStringList& ContainersTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("rules"), QStringLiteral("name"), QStringLiteral("category")};
    return identifiers;
}

void ContainersTableModel::reloadWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    m_rows = m_viewModel.recordsCount();
    endResetModel();
}

int ContainersTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ContainersTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ContainersViewModel::columnCount;
}

QVariant ContainersTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<ActivityRecord> container = m_viewModel.recordForRow(index.row());
    if (!container)
        return {};
    switch (index.column()) {
    case ContainersViewModel::rulesColumn:
        return role == Qt::DisplayRole ? QVariant(m_viewModel.rulesCountForContainer(*container)) : QVariant();
    case ContainersViewModel::nameColumn:
        if (role == Qt::DisplayRole)
            return container->title().text();
        if (role == Qt::DecorationRole) {
            return smallIcon(m_viewModel.activityIconForSource(
                containerSource, container->app() ? container->app()->bundleId() : QString()));
        }
        return {};
    case ContainersViewModel::categoryColumn:
        if (role == Qt::DisplayRole)
            return m_viewModel.categoryNameForId(container->categoryId()).value_or(QString());
        if (role == Qt::DecorationRole)
            return smallIcon(m_viewModel.categoryIconForId(container->categoryId()));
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnIdentifiers().size())
        return {};
    return Localizer::text(QStringLiteral("containers.table.titles.") + columnIdentifiers().at(section));
}

void ContainersTableModel::sort(int column, Qt::SortOrder order)
{
    reloadWith([&] {
        if (ContainersViewModel::columnSorts(column)) {
            m_viewModel.sortRecordsWithDescriptors(ContainersViewModel::Sorting{column, order});
            return;
        }
        m_viewModel.sortRecordsWithDescriptors(std::nullopt);
        m_viewModel.reloadData();
    });
}
