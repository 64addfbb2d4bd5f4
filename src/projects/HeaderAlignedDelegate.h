#pragma once

#include "shell/kit/CustomTableRow.h"

#include <QPointer>

class CustomTableHeaderView;

// Draws rows the program's table way, with each cell's text moved right as far as its column's
// title is moved in the header, so every text stands under its title.
class HeaderAlignedDelegate : public CustomTableRowDelegate {
    Q_OBJECT
public:
    explicit HeaderAlignedDelegate(QObject* parent = nullptr);

    void setHeader(const CustomTableHeaderView* header) { m_header = header; }
    // A column whose text the view places itself (the first column of an outline, indented).
    void setUnshiftedColumn(int column) { m_unshiftedColumn = column; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QPointer<const CustomTableHeaderView> m_header;
    int m_unshiftedColumn = -1;
};
