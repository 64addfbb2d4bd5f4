#include "shell/kit/CustomTableRow.h"

#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/ThemeManager.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTableView>

std::optional<QColor> CustomTableRow::backgroundFor(const RowState& state)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    if (state.selected && state.selectionShown)
        return theme.tableRowSelection();
    if (state.groupRow)
        return theme.tableHeaderBackground();
    if (state.ownBackground.isValid())
        return state.ownBackground;
    if (state.striped && state.row % 2 == 1)
        return theme.stripe();
    return std::nullopt;
}

CustomTableRowDelegate::CustomTableRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

std::optional<QColor> CustomTableRowDelegate::rowBackground(const QStyleOptionViewItem& option,
                                                            const QModelIndex& index) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    CustomTableRow::RowState state;
    state.row = index.row();
    state.groupRow = index.data(CustomTableRow::GroupRowRole).toBool();
    state.selected = (option.state & QStyle::State_Selected) != 0;
    state.selectionShown = view == nullptr || view->selectionMode() != QAbstractItemView::NoSelection;
    state.striped = m_striped;
    state.ownBackground = index.data(Qt::BackgroundRole).value<QColor>();
    return CustomTableRow::backgroundFor(state);
}

void CustomTableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (const std::optional<QColor> background = rowBackground(option, index))
        painter->fillRect(option.rect, *background);

    QStyleOptionViewItem plain = option;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    plain.backgroundBrush = Qt::NoBrush;
    plain.palette.setColor(QPalette::Text, ThemeManager::sharedInstance().generalText());
    QStyledItemDelegate::paint(painter, plain, index);
}

HeaderAlignedRowDelegate::HeaderAlignedRowDelegate(QTableView* table) : CustomTableRowDelegate(table), m_table(table) {}

void HeaderAlignedRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    CustomTableRowDelegate::initStyleOption(option, index);
    const auto* header = qobject_cast<const CustomTableHeaderView*>(m_table->horizontalHeader());
    const CustomTableHeaderCell* cell = header ? header->headerCell(index.column()) : nullptr;
    if (cell)
        option->rect.adjust(cell->determineShift() + 1, 0, 0, 0);
}
