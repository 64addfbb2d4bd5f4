#include "projects/HeaderAlignedDelegate.h"

#include "shell/kit/CustomTableHeader.h"

namespace {

// A header title starts this much further in than a cell's text does before any shift.
constexpr int titleInsetOverText = 1;

} // namespace

HeaderAlignedDelegate::HeaderAlignedDelegate(QObject* parent) : CustomTableRowDelegate(parent) {}

void HeaderAlignedDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    CustomTableRowDelegate::initStyleOption(option, index);
    if (!m_header || index.column() == m_unshiftedColumn)
        return;
    if (const CustomTableHeaderCell* cell = m_header->headerCell(index.column()))
        option->rect.adjust(cell->determineShift() + titleInsetOverText, 0, 0, 0);
}
