/*
 * Presents the view model's flat row list as a two-level tree. Month headings and days are
 * top-level items with internal id 0, and a day's categories are its children with internal id
 * equal to the day's row plus one. The rows are a copy taken on reload(), and a day's categories
 * are worked out into that copy the first time rowCount asks for them. The copy is marked mutable
 * so const model calls can fill it. Resets are the only change notification: setViewModel empties
 * the rows and reload takes new ones.
 */
#include "projects/ProjectHistoryOutlineModel.h"

#include "core/Localizer.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/ThemeManager.h"

namespace {

// Top-level items carry 0; a category carries its day's row + 1.
constexpr quintptr topLevel = 0;

constexpr double monthFontSize = 12;
constexpr int semibold = 5;

} // namespace

ProjectHistoryOutlineModel::ProjectHistoryOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

// Built once. The list order must match the Column enum, since headers and localization keys index
// it by column number.
const QStringList& ProjectHistoryOutlineModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("date-or-category"), QStringLiteral("duration"),
                                         QStringLiteral("open")};
    return identifiers;
}

void ProjectHistoryOutlineModel::setViewModel(ProjectHistoryViewModel* viewModel)
{
    // The reset makes views drop every index into the old rows before the pointer and rows change.
    beginResetModel();
    m_viewModel = viewModel;
    m_rows.clear();
    endResetModel();
}

void ProjectHistoryOutlineModel::reload()
{
    beginResetModel();
    // A null view model, or one destroyed since (the QPointer becomes null), yields an empty
    // outline.
    m_rows = m_viewModel ? m_viewModel->rows() : QList<ProjectHistoryRow>();
    endResetModel();
}

std::optional<ProjectTotals> ProjectHistoryOutlineModel::dayAt(const QModelIndex& index) const
{
    // The internal-id check rejects category children, which would otherwise be looked up by their
    // own row among the top-level rows.
    if (!index.isValid() || index.internalId() != topLevel || index.row() >= m_rows.size())
        return std::nullopt;
    if (const auto* day = std::get_if<ProjectTotals>(&m_rows[index.row()]))
        return *day;
    return std::nullopt;
}

const ProjectTotals* ProjectHistoryOutlineModel::dayOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // A category index carries its day's row plus one. For example, internal id 4 points at the
    // day in top-level row 3, while a top-level index uses its own row.
    const qsizetype row = index.internalId() == topLevel ? index.row() : qsizetype(index.internalId() - 1);
    return row < m_rows.size() ? std::get_if<ProjectTotals>(&m_rows[row]) : nullptr;
}

bool ProjectHistoryOutlineModel::daysUnfold() const
{
    return m_viewModel && m_viewModel->mode() != ProjectHistoryViewModel::snapshotMode;
}

// hasIndex checks the row and column against rowCount and columnCount for that parent. A child's
// id is the parent's row plus one, so the child of row 0 gets 1 and never collides with topLevel.
QModelIndex ProjectHistoryOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ProjectHistoryOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // The parent is always rebuilt in column 0, the only column that rowCount lets have children.
    return createIndex(int(child.internalId() - 1), 0, topLevel);
}

// Returns a reference into m_rows or into a static empty list. It stays valid only until the rows
// are replaced by a reset. Headings, out-of-range rows and a missing view model all get the empty
// list.
const QList<int>& ProjectHistoryOutlineModel::categoriesOf(const QModelIndex& dayIndex) const
{
    static const QList<int> none;
    if (dayIndex.row() >= m_rows.size())
        return none;
    auto* day = std::get_if<ProjectTotals>(&m_rows[dayIndex.row()]);
    if (!day || !m_viewModel)
        return none;
    // The view model fills in the day's categories directly on this model's copy, so the work is
    // done once per day per reload. If it leaves categoryIdsTop unset, the empty list is returned.
    if (!day->categoryIdsTop())
        m_viewModel->setupCategoriesInTotals(*day);
    return day->categoryIdsTop() ? *day->categoryIdsTop() : none;
}

int ProjectHistoryOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_rows.size());
    // Only column-0 top-level days unfold, and only outside snapshot mode; categories never have
    // children of their own.
    if (parent.column() != 0 || parent.internalId() != topLevel || !daysUnfold())
        return 0;
    // The first call here for a day is what triggers its category lookup.
    return int(categoriesOf(parent).size());
}

int ProjectHistoryOutlineModel::columnCount(const QModelIndex& /*parent*/) const
{
    return columns;
}

bool ProjectHistoryOutlineModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_rows.isEmpty();
    if (parent.column() != 0 || parent.internalId() != topLevel || !daysUnfold())
        return false;
    // A day shows that it unfolds before its categories are read.
    const ProjectTotals* day = dayOf(parent);
    // An unread day reports children so the view draws its arrow without looking up categories for
    // every visible day. Once read, a day with no categories stops showing one. Headings fail
    // dayOf's get_if and return false.
    return day && (!day->categoryIdsTop() || !day->categoryIdsTop()->isEmpty());
}

QVariant ProjectHistoryOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (index.internalId() != topLevel) {
        const ProjectTotals* day = dayOf(index);
        // Category rows read only lists already filled by rowCount; an index that arrives before
        // that, or past the list's end, shows nothing.
        if (!day || !day->categoryIdsTop() || index.row() >= day->categoryIdsTop()->size())
            return {};
        return categoryData(*day, day->categoryIdsTop()->at(index.row()), index.column(), role);
    }
    const ProjectHistoryRow& row = m_rows[index.row()];
    if (const auto* month = std::get_if<ProjectHistoryMonth>(&row))
        return monthData(*month, index.column(), role);
    // The variant holds either a heading or a day, so after the heading test std::get cannot fail.
    return dayData(std::get<ProjectTotals>(row), index.column(), role);
}

QVariant ProjectHistoryOutlineModel::monthData(const ProjectHistoryMonth& month, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // Only the first column shows the heading's text. The font and GroupRowRole below apply to
        // every column of the heading row.
        return column == dateOrCategoryColumn ? month.text : QString();
    case Qt::FontRole:
        if (const std::optional<QFont> font = ThemeManager::sharedInstance().systemFontOfSize(monthFontSize, semibold))
            return *font;
        return {};
    case CustomTableRow::GroupRowRole:
        return true;
    default:
        return {};
    }
}

QVariant ProjectHistoryOutlineModel::dayData(const ProjectTotals& day, int column, int role) const
{
    // The day's start second is returned under dayStartRole for every column, ahead of the
    // DisplayRole check.
    if (role == dayStartRole)
        return day.startTime();
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case dateOrCategoryColumn:
        return day.longStartDateString();
    case durationColumn:
        return day.durationString();
    default:
        return {};
    }
}

QVariant ProjectHistoryOutlineModel::categoryData(const ProjectTotals& day, int categoryId, int column, int role) const
{
    if (column == dateOrCategoryColumn && role == Qt::DisplayRole)
        return m_viewModel ? m_viewModel->nameForCategoryId(categoryId) : QString();
    if (column == dateOrCategoryColumn && role == Qt::DecorationRole && m_viewModel)
        return m_viewModel->iconForCategoryId(categoryId);
    if (column == durationColumn && role == Qt::DisplayRole)
        return day.durationStringForCategory(categoryId);
    return {};
}

QVariant ProjectHistoryOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    // Each header title is localized under the prefix followed by that column's identifier.
    return Localizer::text(QStringLiteral("project.history-table.titles.") + columnIdentifiers().at(section));
}

Qt::ItemFlags ProjectHistoryOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // Only day rows become selectable, and only while the view model allows selection; headings
    // and categories stay merely enabled.
    if (m_viewModel && m_viewModel->selectionEnabled() && dayAt(index))
        flags |= Qt::ItemIsSelectable;
    // An unread day still reports children (see hasChildren), so it never gets
    // ItemNeverHasChildren before its categories are known.
    if (!hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
