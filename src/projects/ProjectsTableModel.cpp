/*
 * Presents the view model's grouped rows to a one-column Qt view and turns drags into moves of the
 * view model's projects. Row indexes here are the view model's row indexes, headings included.
 * readRows, canDragRow and moveDraggedRow override hooks of ReorderableTableModel and answer from
 * the view model. The Archived heading's row is cached beside the row count, so the data and drop
 * checks can use it without scanning the rows.
 */
#include "projects/ProjectsTableModel.h"

#include "core/Localizer.h"
#include "projects/ProjectsViewModel.h"
#include "shell/ColorConversion.h"
#include "shell/kit/CustomTableRow.h"
#include "shell/kit/ThemeManager.h"

// The row count and the heading row are read once here. Call reload after the view model's rows
// change so that both match the rows again.
ProjectsTableModel::ProjectsTableModel(ProjectsViewModel& viewModel, QObject* parent)
    : ReorderableTableModel(dragType, int(viewModel.rowsCount()), parent), m_viewModel(viewModel),
      m_secondGroupTitleRow(int(viewModel.secondGroupTitleRow()))
{
}

void ProjectsTableModel::reload()
{
    // The view model's rows are rebuilt inside the base class's reloadWith step.
    reloadWith([this] { m_viewModel.reloadData(); });
}

int ProjectsTableModel::readRows()
{
    // The cached heading row is refreshed together with the count, so the striping in data and the
    // check in canDropMimeData both use the new rows.
    m_secondGroupTitleRow = int(m_viewModel.secondGroupTitleRow());
    return int(m_viewModel.rowsCount());
}

int ProjectsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ProjectsTableModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and indexes with a parent get nothing, because the list is flat.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::optional<ProjectRecord> project = m_viewModel.recordForRow(index.row());
    // A row without a project is a heading: row 0 is the Active heading, and any other such row is
    // the Archived one.
    if (!project) {
        if (role == CustomTableRow::GroupRowRole)
            return true;
        if (role == Qt::DisplayRole) {
            return Localizer::text(index.row() == 0 ? QStringLiteral("projects.projects-table.groups.active")
                                                    : QStringLiteral("projects.projects-table.groups.archived"));
        }
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return project->title();
    case SubtitleRole:
        return m_viewModel.subtitleForProject(*project);
    case SwatchColorRole:
        return ColorConversion::toQColor(project->color());
    case CustomTableRow::GroupRowRole:
        return false;
    case Qt::BackgroundRole: {
        // Archived rows at odd indexes are striped; the active ones alternate from a plain first
        // row. Every other row answers no colour, so a reused row never keeps a stripe.
        const bool striped = index.row() > m_secondGroupTitleRow ? index.row() % 2 == 1 : index.row() % 2 == 0;
        return striped ? QVariant(ThemeManager::sharedInstance().stripe()) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ProjectsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the single column's horizontal title has text; vertical headers and other roles get
    // nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != 0)
        return {};
    return Localizer::text(QStringLiteral("projects.projects-table.titles.projects"));
}

Qt::ItemFlags ProjectsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (!m_viewModel.isProjectRow(index.row()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isManualOrder())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

bool ProjectsTableModel::isManualOrder() const
{
    return m_viewModel.sortingMode() == ProjectsViewModel::manualSorting;
}

bool ProjectsTableModel::canDragRow(int row) const
{
    return isManualOrder() && m_viewModel.isProjectRow(row);
}

bool ProjectsTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                                         const QModelIndex& parent) const
{
    // Only between rows: a drop onto a row comes with an invalid row and the row as parent.
    if (action != Qt::MoveAction || parent.isValid() || row <= 0 || row > rows() || !isManualOrder())
        return false;
    const int from = draggedRow(data);
    // The line at the heading's own row is refused: once the project is taken out the heading
    // moves up one, so inserting there would put an active project below it.
    if (!m_viewModel.isProjectRow(from) || row == from || row == m_secondGroupTitleRow)
        return false;
    // The view model then checks that both rows lie in one group.
    return m_viewModel.canMoveProjectFromRow(from, row);
}

bool ProjectsTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    // projectMoved is emitted only for a drop the base class accepted.
    if (!ReorderableTableModel::dropMimeData(data, action, row, column, parent))
        return false;
    emit projectMoved();
    return true;
}

bool ProjectsTableModel::moveDraggedRow(int from, int to)
{
    // Always reports success: the view model itself ignores a source that is not a project and
    // clamps a target past the end.
    m_viewModel.moveProjectFromRow(from, to);
    return true;
}
