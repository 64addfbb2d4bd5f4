#pragma once

#include "reports/DetailedHistoryViewModel.h"

#include <QAbstractTableModel>
#include <QFont>

// The detailed history's rows as the table reads them: four columns (share, time, activity,
// category) over the view model's rows, at most 10000 of them. Texts and icons are made by the view
// model when a row is drawn; the row last asked for is kept until the next reload.
class DetailedHistoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int maximumRows = 10000;
    // True for a row whose title is a web domain the row offers to open.
    static constexpr int UseLinkRole = Qt::UserRole + 1;

    DetailedHistoryTableModel(DetailedHistoryViewModel& viewModel, const QFont& mediumFont, QObject* parent = nullptr);

    // The view model's rows changed.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column titles of the current mode, by position.
    static QString columnTitle(int column, qint64 tableMode);

private:
    const DetailedTableRowViewModel& rowData(int row) const;

    DetailedHistoryViewModel& m_viewModel;
    QFont m_mediumFont;
    mutable int m_cachedRow = -1;
    mutable DetailedTableRowViewModel m_cachedData;
};
