#pragma once

#include <QAbstractTableModel>

class ManualTimeViewModel;

// The manual activities to book time to, one column "activity": the name, with a small swatch in
// the colour of the activity's productivity beside the manual-activity icon.
class ManualTimeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int columns = 1;
    static constexpr int swatchWidth = 4;
    static constexpr int iconSize = 16;

    explicit ManualTimeTableModel(ManualTimeViewModel& viewModel, QObject* parent = nullptr);

    // Reads the view model's lists again and shows them.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ManualTimeViewModel& m_viewModel;
    int m_rows = 0;
};
