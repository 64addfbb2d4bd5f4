#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class SettingsManualTimeViewModel;

// The manual activities as a table of two columns, "name" (with the manual-activity icon) and
// "category" (with the category's icon). Rows are dragged to a new place: a drag carries the row
// index as decimal text under "com.pelinor.zentalo.manual-activities", and a drop is taken only
// on the line above a row.
class SettingsManualTimeTableModel : public QAbstractTableModel {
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
    // Runs a change of the view model's list and shows the list after it.
    void reloadWith(const std::function<void()>& change);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    // Only on the line above one of the rows: never on a row, nor below the last one.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Moves the dragged row to the drop line and stores the new order.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    // The row a drag carries; -1 when the data holds none.
    static int draggedRow(const QMimeData* data);

    SettingsManualTimeViewModel& m_viewModel;
    int m_rows = 0;
};
