/*
 * Presents the view model's shown rules as three columns and turns a dragged row into a move in
 * the view model. The row count comes from recordsCount, both at construction and in readRows.
 * data looks up each row's record again on every call, so a row outside the shown list gives an
 * empty cell.
 */
#include "settings/RulesTableModel.h"

#include "core/Localizer.h"
#include "settings/RulesViewModel.h"

#include "shell/kit/TableIcon.h"

RulesTableModel::RulesTableModel(RulesViewModel& viewModel, QObject* parent)
    : ReorderableTableModel(dragType, viewModel.recordsCount(), parent), m_viewModel(viewModel)
{
}

const QStringList& RulesTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("source"), QStringLiteral("rule"), QStringLiteral("target")};
    return identifiers;
}

int RulesTableModel::readRows()
{
    return m_viewModel.recordsCount();
}

int RulesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant RulesTableModel::data(const QModelIndex& index, int role) const
{
    // Only valid top-level indexes get data.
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
    // Only the target column has an icon, scaled down to the table's icon size.
    if (role == Qt::DecorationRole && index.column() == targetColumn)
        return TableIcon::shrunkToFit(m_viewModel.targetIconForRule(*rule));
    return {};
}

QVariant RulesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles for sections 0 to 2 are answered, localized from the prefix
    // plus the column's identifier.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return {};
    return Localizer::text(QStringLiteral("rules.table.titles.") + columnIdentifiers().at(section));
}

bool RulesTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int /*column*/,
                                      const QModelIndex& parent) const
{
    // A drop is taken only as a move at the top level (a drop onto a row would have a valid
    // parent), at a row of 0 or more, and only when the dragged row read from the data lies within
    // the current rows.
    return action == Qt::MoveAction && !parent.isValid() && row >= 0 && draggedRow(data) >= 0 &&
           draggedRow(data) < rows();
}

bool RulesTableModel::moveDraggedRow(int from, int to)
{
    // The view model checks the rows, reorders and stores; its answer is passed on.
    return m_viewModel.moveRuleFromRow(from, to);
}
