/*
 * Exposes the hours timesheet view model to a table view: rows come from the view model's record
 * count, the four columns from a fixed identifier list. Cell views paint the cells, so data
 * answers only accessible text, and reload, rowChanged and columnChanged tell views what changed.
 */
#include "timesheet/HrTimesheetTableModel.h"

#include "core/Localizer.h"
#include "timesheet/HrTimesheetViewModel.h"

#include <QLocale>

HrTimesheetTableModel::HrTimesheetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void HrTimesheetTableModel::setViewModel(HrTimesheetViewModel* viewModel)
{
    // The reset brackets the swap so views never see the row count change without being told.
    beginResetModel();
    m_viewModel = viewModel;
    endResetModel();
}

void HrTimesheetTableModel::reload()
{
    // Nothing changes here; the empty reset makes views drop everything and ask rowCount again,
    // which reads the view model's new rows.
    beginResetModel();
    endResetModel();
}

void HrTimesheetTableModel::rowChanged(int row, int fromColumn)
{
    if (row < 0 || row >= rowCount())
        return;
    // Covers fromColumn through the last column, so a change in the summary also refreshes both
    // list columns.
    emit dataChanged(index(row, fromColumn), index(row, columnCount() - 1));
}

void HrTimesheetTableModel::columnChanged(int column)
{
    if (rowCount() == 0 || column < 0 || column >= columnCount())
        return;
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

const QStringList& HrTimesheetTableModel::columnIdentifiers()
{
    static const QStringList identifiers = {QStringLiteral("timeline"), QStringLiteral("summary"),
                                            QStringLiteral("left"), QStringLiteral("right")};
    return identifiers;
}

int HrTimesheetTableModel::columnForIdentifier(const QString& identifier)
{
    return int(columnIdentifiers().indexOf(identifier));
}

bool HrTimesheetTableModel::holds(const QModelIndex& index) const
{
    // Checking the row against the current count turns away indexes kept from before a reload that
    // shrank the rows.
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < columnCount();
}

int HrTimesheetTableModel::rowCount(const QModelIndex& parent) const
{
    // QPointer turns null when the view model is destroyed, so the table then has no rows.
    return parent.isValid() || !m_viewModel ? 0 : m_viewModel->recordsCount();
}

int HrTimesheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant HrTimesheetTableModel::data(const QModelIndex& index, int role) const
{
    // Only for assistive tools: the cell views draw everything a person sees.
    if (!holds(index) || role != Qt::AccessibleTextRole)
        return {};
    const auto& hour = m_viewModel->rowData().at(index.row());
    switch (index.column()) {
    case timelineColumn:
        // Block 0's time is the hour's start; both answers come from the whole hour row, whatever
        // detail level is chosen.
        return hour->timestampForRow(0);
    case summaryColumn:
        return hour->totalTime();
    default:
        return {};
    }
}

QVariant HrTimesheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    const QString& identifier = columnIdentifiers().at(section);
    // List column titles follow the column's current mode, upper-cased for the locale.
    if (m_viewModel && section == leftColumn)
        return QLocale().toUpper(HrTimesheetViewModel::nameForMode(m_viewModel->leftListsTag()));
    if (m_viewModel && section == rightColumn)
        return QLocale().toUpper(HrTimesheetViewModel::nameForMode(m_viewModel->rightListsTag()));
    return Localizer::text(QStringLiteral("hr.timesheet.table.titles.") + identifier);
}

Qt::ItemFlags HrTimesheetTableModel::flags(const QModelIndex& index) const
{
    // Rows show figures only: nothing to select or edit.
    return holds(index) ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
