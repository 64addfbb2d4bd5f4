#pragma once

#include "core/TimeRange.h"
#include "timesheet/ProjectManagerViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ProjectManagerTableModel;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QModelIndex;
class QTableView;
class StyledButton;

// One half of the project manager, "left" or "right": the activities of the list it shows, a click
// on its header to choose the list, the day buttons of a project list, and the moves of activities
// to the other half by drag and drop or double click.
class ProjectManagerTableController : public QWidget {
    Q_OBJECT
public:
    ProjectManagerTableController(const QString& dragId, QWidget* parent = nullptr);

    void setViewModel(ProjectManagerViewModel* viewModel);
    const QString& dragId() const { return m_dragId; }

    // Shows the list of the half's tag again: its rows (none and the hint for tag 0) and title.
    void reloadData();
    void updateActivityColumnTitle();
    // The menu of the lists this half may show (never the other half's).
    void onHeaderClicked(const QPoint& globalPosition);
    void onListModeSelected(QAction* action);
    void onPrevDayBtn();
    void onNextDayBtn();
    // Moves the clicked row's activity to the other half; nothing outside the rows.
    void onDoubleClick(const QModelIndex& index);
    // Moves the dragged activities onto this half's project in one call; false when nothing moved.
    bool acceptDrop(const QMimeData* data);

    // -1 for unassigned time, 0 while no list is shown.
    int projectId() const;
    QTableView* tableView() const { return m_table; }
    ProjectManagerTableModel* tableModel() const { return m_model; }
    QLabel* noProjectHint() const { return m_noProjectHint; }
    StyledButton* prevDayBtn() const { return m_prevDayBtn; }
    StyledButton* nextDayBtn() const { return m_nextDayBtn; }
    QMenu* headerMenu() const { return m_headerMenu; }
    QString activityColumnTitle() const;

    std::function<void()> onActivitiesSorted;
    std::function<void(const TimeRange&)> onDayChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 tag() const;
    qint64 otherTag() const;
    void placeOverlays();
    void goToProjectDay(bool next);

    QString m_dragId;
    QPointer<ProjectManagerViewModel> m_viewModel;
    QWidget* m_holder;
    QTableView* m_table;
    ProjectManagerTableModel* m_model;
    QLabel* m_noProjectHint;
    StyledButton* m_prevDayBtn;
    StyledButton* m_nextDayBtn;
    QMenu* m_headerMenu;
};
