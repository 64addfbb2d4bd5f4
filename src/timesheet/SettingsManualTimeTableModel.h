#pragma once

#include "shell/base/ReorderableTableModel.h"

#include <QStringList>

class SettingsManualTimeViewModel;

// The manual activities as a table of two columns, "name" (with the manual-activity icon) and
// "category" (with the category's icon). Rows are dragged to a new place: a drag carries the row
// index as decimal text under "com.pelinor.zentalo.manual-activities", and a drop is taken only
// on the line above a row.
class SettingsManualTimeTableModel : public ReorderableTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn = 0, categoryColumn };
    static constexpr int columns = 2;
    static constexpr const char* dragType = "com.pelinor.zentalo.manual-activities";

    explicit SettingsManualTimeTableModel(SettingsManualTimeViewModel& viewModel, QObject* parent = nullptr);

    // "name", "category".
    static const QStringList& columnIdentifiers();

    // Reads the view model's list again and shows it.
    void reload();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Only on the line above one of the rows: never on a row, nor below the last one.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;

protected:
    int readRows() override;
    // Moves the dragged row to the drop line and stores the new order.
    bool moveDraggedRow(int from, int to) override;

private:
    SettingsManualTimeViewModel& m_viewModel;
};
