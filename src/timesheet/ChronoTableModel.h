#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class ChronoTableRowViewModel;
class ChronoTableViewModel;

// The chronological list as its table reads it: one row per entry of the view model, in the
// columns "duration" and "activity". Only activity rows can be selected; headers and idle rows
// cannot, so a selection never holds idle time.
class ChronoTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { durationColumn = 0, activityColumn = 1, columns = 2 };
    // What an entry is, and so which cell the table shows for it.
    enum class Kind { section, idle, manual, windowTitle, activity };
    static constexpr int KindRole = Qt::UserRole + 1;
    // The productivity colour of the row's category, if it has one.
    static constexpr int ProductivityColorRole = Qt::UserRole + 2;
    // The colour of the row's project, if it has one.
    static constexpr int ProjectColorRole = Qt::UserRole + 3;
    // The part of the activity text (from this character on) drawn in the quieter colour.
    static constexpr int SecondaryFromRole = Qt::UserRole + 4;

    // Row heights by kind.
    static constexpr int sectionHeight = 21;
    static constexpr int idleHeight = 32;
    static constexpr int manualHeight = 24;
    static constexpr int activityHeight = 21;

    explicit ChronoTableModel(QObject* parent = nullptr);

    void setViewModel(ChronoTableViewModel* viewModel);
    // The view model's entries changed wholesale.
    void reload();

    static const QStringList& columnIdentifiers();
    static Kind kindOf(const ChronoTableRowViewModel& row);
    // The kind of the entry at the row; a header outside the list.
    Kind kindAt(int row) const;
    static int heightFor(Kind kind);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool holds(const QModelIndex& index) const;
    QVariant durationData(const ChronoTableRowViewModel& row, int role) const;
    QVariant activityData(const ChronoTableRowViewModel& row, int role) const;

    QPointer<ChronoTableViewModel> m_viewModel;
};
