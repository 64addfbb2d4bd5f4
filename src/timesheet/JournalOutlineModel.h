#pragma once

#include "timesheet/JournalViewModel.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <functional>

// The journal's outline as the tree view reads it: 10-minute blocks at the top, their minutes
// below, the pieces below those, in the columns "time", "activity" and "project". An item is
// sealed the first time any of its cells is asked for.
class JournalOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { timeColumn = 0, activityColumn = 1, projectColumn = 2, columns = 3 };
    // The item's JournalOutlineItemViewModel pointer (as quintptr) under this role.
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit JournalOutlineModel(QObject* parent = nullptr);

    void setViewModel(JournalViewModel* viewModel);
    // Runs a change of the view model's outline inside one reset of the model.
    void rebuild(const std::function<void()>& change);

    static const QStringList& columnIdentifiers();
    JournalViewModel::Item* itemForIndex(const QModelIndex& index) const;
    QModelIndex indexForItem(const JournalViewModel::Item* item, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int rowOf(const JournalViewModel::Item* item) const;

    QPointer<JournalViewModel> m_viewModel;
};
