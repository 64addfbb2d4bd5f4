#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class HrTimesheetViewModel;

// The hours timesheet's rows and columns for its table: one row per hour row of the view model,
// the columns "timeline", "summary", "left" and "right". The cells are drawn by cell views the
// screen places over them; the model answers the hour and its total as accessible text for tools
// that read the table.
class HrTimesheetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { timelineColumn = 0, summaryColumn = 1, leftColumn = 2, rightColumn = 3 };

    explicit HrTimesheetTableModel(QObject* parent = nullptr);

    void setViewModel(HrTimesheetViewModel* viewModel);
    // The rows changed wholesale (a reload of the day).
    void reload();
    // The cells of the row from the column on changed.
    void rowChanged(int row, int fromColumn);
    void columnChanged(int column);

    static const QStringList& columnIdentifiers();
    // The column of an identifier, -1 for none.
    static int columnForIdentifier(const QString& identifier);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The index is one of this model's cells now.
    bool holds(const QModelIndex& index) const;

    QPointer<HrTimesheetViewModel> m_viewModel;
};
