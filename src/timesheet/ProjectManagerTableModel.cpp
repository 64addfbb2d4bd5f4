/*
 * Presents one project manager list as a two-column Qt table and carries its rows across drags to
 * the other list. setRows replaces the whole row set inside a model reset, and project 0 empties
 * it. data() reads the stored records and asks the injected icon and colour callbacks only when
 * they are set. A drag packs the selected rows' activity database ids as newline-separated text
 * under mimeType, and activityIdsFrom reads them back on the dropping side.
 */
#include "timesheet/ProjectManagerTableModel.h"

#include "core/Log.h"
#include "core/TimeTools.h"

#include <QMimeData>

#include <algorithm>

const QString ProjectManagerTableModel::mimeType = QStringLiteral("com.pelinor.zentalo.timesheet.project-sorting");

ProjectManagerTableModel::ProjectManagerTableModel(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& ProjectManagerTableModel::columnIdentifiers()
{
    static const QStringList identifiers = {QStringLiteral("duration"), QStringLiteral("activity")};
    return identifiers;
}

void ProjectManagerTableModel::setRows(int projectId, const QList<TotalHistoryRecord>& rows)
{
    beginResetModel();
    m_projectId = projectId;
    // Project 0 means no list, so its rows are dropped at once and rowCount, data and mimeData all
    // agree that nothing is shown.
    m_rows = projectId == 0 ? QList<TotalHistoryRecord>() : rows;
    endResetModel();
}

QString ProjectManagerTableModel::durationText(qint64 seconds)
{
    constexpr qint64 hour = 3600;
    // Switches precision at exactly one hour: 3599 seconds are formatted with precision 4, 3600
    // seconds with 5.
    return TimeTools::localizedDurationStringFor(seconds, seconds >= hour ? 5 : 4);
}

int ProjectManagerTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children; project 0 gives 0 rows even if m_rows
    // were filled.
    return parent.isValid() || m_projectId == 0 ? 0 : int(m_rows.size());
}

int ProjectManagerTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ProjectManagerTableModel::data(const QModelIndex& index, int role) const
{
    // rowCount() is 0 for project 0, so this guard also turns away every index while no list is
    // set.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TotalHistoryRecord& row = m_rows.at(index.row());
    const ActivityRecord& activity = row.activityRecord();
    if (index.column() == durationColumn) {
        if (role == Qt::DisplayRole)
            return durationText(row.time().durationWithoutChildrenForProject(m_projectId));
        if (role == ProductivityColorRole && m_color)
            if (const std::optional<QColor> color = m_color(activity.categoryId()))
                return *color;
        return {};
    }
    if (index.column() != activityColumn)
        return {};
    const bool windowTitle = activity.title().source() == TitleSource::windowTitle;
    switch (role) {
    case Qt::DisplayRole:
        if (windowTitle)
            return QStringLiteral("%1 (%2)").arg(activity.title().unicodeText(),
                                                 activity.app() ? activity.app()->localizedName() : QString());
        return activity.title().text();
    case SecondaryFromRole:
        return windowTitle ? QVariant(int(activity.title().unicodeText().size())) : QVariant();
    case Qt::DecorationRole:
        return m_icon ? QVariant(m_icon(activity)) : QVariant();
    case Qt::ToolTipRole:
        return ActivityRecord::activitySourceDisplayName(activity.title().source()).value_or(QString());
    default:
        return {};
    }
}

QVariant ProjectManagerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return columnIdentifiers().at(section);
}

Qt::ItemFlags ProjectManagerTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ProjectManagerTableModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData* ProjectManagerTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (m_projectId == 0)
        return nullptr;
    QList<int> rows;
    // A row selection yields one index per column, so each row is kept once; sorting puts the ids
    // in the list's visible order.
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList ids;
    for (const int row : std::as_const(rows)) {
        // Rows past the end and activities without a database id (-1) are logged and left out, not
        // sent.
        const int id = row < m_rows.size() ? m_rows.at(row).activityRecord().databaseId() : -1;
        if (id == -1) {
            Log::error(QStringLiteral("Trying to drag'n'drop incorrect list rows!"));
            continue;
        }
        ids << QString::number(id);
    }
    // With no usable id no mime data is built, which ends the drag.
    if (ids.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Rows with ids 12 and 40 travel as "12\n40".
    data->setData(mimeType, ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QList<int> ProjectManagerTableModel::activityIdsFrom(const QMimeData* data)
{
    QList<int> ids;
    if (!data || !data->hasFormat(mimeType))
        return ids;
    // Blank lines, including a trailing newline, are skipped before parsing.
    const QStringList lines = QString::fromUtf8(data->data(mimeType)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Text that is no number reads as 0, as any other id below 1.
        const int id = line.trimmed().toInt();
        if (id < 1) {
            Log::error(QStringLiteral("Got wrong activity from timesheet drag'n'drop: %1").arg(id));
            continue;
        }
        ids.append(id);
    }
    return ids;
}

// The drop takes the time over itself and reloads both lists, so the drag never removes rows.
Qt::DropActions ProjectManagerTableModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ProjectManagerTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}
