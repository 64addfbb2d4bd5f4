#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <optional>

// How the rows of the program's tables look: selected rows in the pale selection colour (only
// when the table shows a selection at all), group rows in the header colour, odd rows striped.
// Selected rows keep their ordinary text colours.
class CustomTableRow {
public:
    // A model answers true under this role for a row that heads a group.
    static constexpr int GroupRowRole = Qt::UserRole + 0x4700;

    struct RowState {
        int row = 0;
        bool groupRow = false;
        bool selected = false;
        bool selectionShown = true;
        bool striped = true;
        QColor ownBackground; // a colour the model gives the row, if any
    };
    // The colour a row's background is filled with, or none for the table's own background.
    static std::optional<QColor> backgroundFor(const RowState& state);
};

// Paints cells the CustomTableRow way, then their content as if unselected.
class CustomTableRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CustomTableRowDelegate(QObject* parent = nullptr);

    void setStriped(bool striped) { m_striped = striped; }
    bool isStriped() const { return m_striped; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The colour the cell's row is filled with, or none for the table's own background.
    std::optional<QColor> rowBackground(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    bool m_striped = true;
};

class QTableView;

// A row delegate for a table whose header moves its titles right (CustomTableHeaderCell's shift):
// each cell's content moves as far, so the texts stand under their titles.
class HeaderAlignedRowDelegate : public CustomTableRowDelegate {
    Q_OBJECT
public:
    // The table's header must be a CustomTableHeaderView.
    explicit HeaderAlignedRowDelegate(QTableView* table);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QTableView* m_table;
};
