#pragma once

#include "shell/base/ReorderableTableModel.h"

class ProjectsViewModel;

// The projects list as one column of rows: the Active heading, the active projects, the Archived
// heading, the archived projects. Headings can be neither selected nor dragged.
//
// In manual order a project is dragged to a new place within its own group: a drag carries the row
// as decimal text under "com.pelinor.zentalo.projects", and a drop is taken only on the line above a
// row (or below the last one) of the same group, never on the headings' lines nor on the dragged
// row's own. In alphabetical order nothing is dragged.
class ProjectsTableModel : public ReorderableTableModel {
    Q_OBJECT
public:
    static constexpr const char* dragType = "com.pelinor.zentalo.projects";
    // The project's rule-count line under its title.
    static constexpr int SubtitleRole = Qt::UserRole + 1;
    // The project's colour, for its swatch.
    static constexpr int SwatchColorRole = Qt::UserRole + 2;

    explicit ProjectsTableModel(ProjectsViewModel& viewModel, QObject* parent = nullptr);

    // Reads the view model's rows again and shows them.
    void reload();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Headings are neither selected nor dragged; in alphabetical order no project is dragged.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Moves the dragged project to the drop line, stores the new order and shows it; then tells
    // projectMoved.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    void projectMoved();

protected:
    int readRows() override;
    // Nothing for a heading or in alphabetical order.
    bool canDragRow(int row) const override;
    bool moveDraggedRow(int from, int to) override;

private:
    bool isManualOrder() const;

    ProjectsViewModel& m_viewModel;
    int m_secondGroupTitleRow = 1;
};
