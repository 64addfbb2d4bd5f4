#pragma once

#include "shell/base/ReorderableTableModel.h"

#include <QStringList>

class RulesViewModel;

// The shown rules as a table of three columns: "source", "rule" (the match as text) and "target"
// (with the project's colour or the container icon). Rows are dragged to a new place: a drag
// carries the row index as decimal text under "com.pelinor.zentalo.rules", and a drop is taken
// only between rows (past the last row: at the end).
class RulesTableModel : public ReorderableTableModel {
    Q_OBJECT
public:
    enum Column { sourceColumn = 0, ruleColumn, targetColumn };
    static constexpr int columns = 3;
    static constexpr const char* dragType = "com.pelinor.zentalo.rules";

    explicit RulesTableModel(RulesViewModel& viewModel, QObject* parent = nullptr);

    // "source", "rule", "target".
    static const QStringList& columnIdentifiers();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Only between rows: never on a row, never on a negative row.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;

protected:
    int readRows() override;
    // Moves the dragged rule to the drop line and stores the new order.
    bool moveDraggedRow(int from, int to) override;

private:
    RulesViewModel& m_viewModel;
};
