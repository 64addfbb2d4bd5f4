#pragma once

#include "core/TimeRange.h"
#include "core/database/DatabaseHistory.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "timesheet/JournalViewModel.h"

#include <QSet>
#include <QWidget>

class JournalOutlineModel;
class PeriodSelectorController;
class QModelIndex;
class QTreeView;
class StyledButton;
class StyledPopUpButton;

// The journal tab: a day chosen with a period selector and the day's history as an outline of
// 10-minute blocks, minutes and pieces of activities, with a delete button, a project pop-up and an
// assign button for the selected items. Blocks the user expands stay expanded over refreshes of the
// same day. The tab reloads whenever it appears, when a day is picked and when the section asks;
// it has no timer.
class JournalController : public QWidget, public KeepsViewModel<JournalViewModel> {
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;

    explicit JournalController(const ScreenServices& services, QWidget* parent = nullptr);
    ~JournalController() override;

    // Takes the view model (its shared day model already set) and builds what depends on it.
    void setViewModel(std::unique_ptr<JournalViewModel> viewModel);

    // Shows the displayed day again.
    void refresh();
    // Shows the day (today when it is not a valid whole day) and rebuilds the outline.
    void updateDisplayedDuration(const TimeRange& range);
    // Rebuilds the outline from the view model and expands the remembered blocks again.
    void reloadData();
    // Reloads the day and keeps the outline's scroll position.
    void reloadAndScroll();
    // Both buttons are enabled exactly when a row is selected.
    void updateBtns();
    // Puts the item's children into the selection in place of the item.
    void selectChildrenOf(const QModelIndex& index);
    // The projects (other than the pop-up's) that the item's time would leave: a collapsed
    // wrapper's pieces', a piece's own; none for an expanded wrapper.
    QSet<int> overlappingProjectsFromTimesheetItem(const QModelIndex& index) const;
    // The history ranges the selection stands for, in row order.
    QList<HistoryDayRange> selectedRanges() const;
    void adjustColumnWidths();

    void onDeleteBtn();
    void onAssignBtn();

    QTreeView* outline() const { return m_outline; }
    JournalOutlineModel* outlineModel() const { return m_outlineModel; }
    PeriodSelectorController* periodSelector() const { return m_periodSelector; }
    StyledButton* deleteBtn() const { return m_deleteBtn; }
    StyledButton* assignBtn() const { return m_assignBtn; }
    StyledPopUpButton* projectPopup() const { return m_projectPopup; }
    // The row of an item in the outline (column 0), none when it is not in it.
    QModelIndex indexForItem(const JournalViewModel::Item* item) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onItemExpanded(const QModelIndex& index);
    void onItemCollapsed(const QModelIndex& index);
    int selectedProjectTag() const;

    ScreenServices m_services;
    QWidget* m_topBar;
    QWidget* m_outlineHolder;
    QTreeView* m_outline;
    JournalOutlineModel* m_outlineModel;
    StyledButton* m_deleteBtn;
    StyledPopUpButton* m_projectPopup;
    StyledButton* m_assignBtn;
    PeriodSelectorController* m_periodSelector = nullptr;
    bool m_autoExpanding = false;
};
