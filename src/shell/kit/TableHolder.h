#pragma once

class QTableView;
class QTreeView;
class QWidget;

// The table look of the program: a plain white table without grid or row numbers, the themed
// header and rows, inside a holder with rounded corners and the border colour.
class TableHolder {
public:
    static constexpr int cornerRadius = 5;

    static void styleTable(QTableView* table);
    // The same look for an outline: striped rows, the pale selection, no frame.
    static void styleOutline(QTreeView* outline);
    // Puts a new themed header (28 pixels high) in place of the table's header.
    static void styleTableHeader(QTableView* table);
    // Rounded one-pixel border over the holder's edge, drawn above its content.
    static void styleTableHolder(QWidget* holder);
};
