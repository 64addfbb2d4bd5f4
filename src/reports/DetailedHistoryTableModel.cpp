/*
 * Hands the view model's rows to a Qt table view as a flat grid of cells, with a localized title
 * above each column. Every cell read goes through rowData, which asks the view model for a whole
 * row once and keeps it until a different row is asked for. reload must follow every change to the
 * view model's lists, because it both resets the view and drops that kept row. The header titles
 * follow the view model's current table mode, so a mode change needs a header refresh as well as a
 * reload.
 */
#include "reports/DetailedHistoryTableModel.h"

#include "core/Localizer.h"

#include <algorithm>

DetailedHistoryTableModel::DetailedHistoryTableModel(DetailedHistoryViewModel& viewModel, const QFont& mediumFont,
                                                     QObject* parent)
    : QAbstractTableModel(parent), m_viewModel(viewModel), m_mediumFont(mediumFont)
{
}

void DetailedHistoryTableModel::reload()
{
    beginResetModel();
    // The kept row is dropped inside the reset. The first read afterwards then asks the view model
    // again; otherwise a row number that now points at a different record would show the old
    // texts.
    m_cachedRow = -1;
    m_cachedData = {};
    endResetModel();
}

int DetailedHistoryTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The count is capped, so 25000 records show as 10000 rows, and records past the cap are never
    // drawn.
    return static_cast<int>(std::min<qint64>(m_viewModel.recordsCount(), maximumRows));
}

int DetailedHistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DetailedHistoryViewModel::columnCount;
}

const DetailedTableRowViewModel& DetailedHistoryTableModel::rowData(int row) const
{
    // A view reads several roles and columns of one row in a row, so fetching only when the row
    // changes builds each row's texts and icons once per run. Reads that alternate between rows
    // fetch every time.
    if (row != m_cachedRow) {
        m_cachedData = m_viewModel.dataForRow(row);
        m_cachedRow = row;
    }
    return m_cachedData;
}

QVariant DetailedHistoryTableModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and child indexes get nothing, since the table has no tree below its rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    // Tooltips repeat only the title and category texts; the share and time cells return no
    // tooltip.
    case Qt::ToolTipRole: {
        const DetailedTableRowViewModel& row = rowData(index.row());
        switch (column) {
        case DetailedHistoryViewModel::percentColumn:
            return role == Qt::DisplayRole ? QVariant(row.percent) : QVariant();
        case DetailedHistoryViewModel::totalTimeColumn:
            return role == Qt::DisplayRole ? QVariant(row.totalTime) : QVariant();
        case DetailedHistoryViewModel::activityColumn:
            return row.title;
        // The remaining column is the category column; in the categories mode the view model puts
        // the productivity type's name there.
        default:
            return row.categoryName;
        }
    }
    case Qt::DecorationRole: {
        if (column == DetailedHistoryViewModel::activityColumn) {
            const QImage& icon = rowData(index.row()).activityIcon;
            // A null image gives an empty value, so no icon is drawn rather than an empty one.
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        if (column == DetailedHistoryViewModel::categoryColumn) {
            const QImage& icon = rowData(index.row()).categoryIcon;
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return {};
    }
    case Qt::FontRole:
        if (column == DetailedHistoryViewModel::percentColumn || column == DetailedHistoryViewModel::totalTimeColumn)
            return m_mediumFont;
        return {};
    case Qt::TextAlignmentRole:
        if (column == DetailedHistoryViewModel::percentColumn)
            return QVariant::fromValue(Qt::AlignCenter);
        if (column == DetailedHistoryViewModel::totalTimeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case UseLinkRole:
        // False in every other column, even on a row whose useLink is set.
        return column == DetailedHistoryViewModel::activityColumn && rowData(index.row()).useLink;
    default:
        return {};
    }
}

QVariant DetailedHistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, roles other than display, and positions outside the four columns get no
    // title.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= DetailedHistoryViewModel::columnCount)
        return {};
    return columnTitle(section, m_viewModel.tableMode());
}

QString DetailedHistoryTableModel::columnTitle(int column, qint64 tableMode)
{
    // In the categories mode each row is a category, so the activity column is titled as the
    // category and the category column as its type.
    const bool categories = tableMode == DetailedHistoryViewModel::categoriesMode;
    switch (column) {
    case DetailedHistoryViewModel::percentColumn:
        return Localizer::text(QStringLiteral("detailed-history.table.titles.percent"));
    case DetailedHistoryViewModel::totalTimeColumn:
        return Localizer::text(QStringLiteral("detailed-history.table.titles.total-time"));
    case DetailedHistoryViewModel::activityColumn:
        return Localizer::text(categories ? QStringLiteral("detailed-history.table.titles.category")
                                          : QStringLiteral("detailed-history.table.titles.activity"));
    case DetailedHistoryViewModel::categoryColumn:
        return Localizer::text(categories ? QStringLiteral("detailed-history.table.titles.category-type")
                                          : QStringLiteral("detailed-history.table.titles.category"));
    default:
        return {};
    }
}
