#pragma once

#include "core/TimeRange.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "timesheet/ProjectManagerViewModel.h"

#include <QTimer>
#include <QWidget>

class HorizontalResizeHandleView;
class PeriodSelectorController;
class ProjectManagerTableController;
class StyledCheckbox;
class StyledTextField;

// The project manager tab: a day chosen with a period selector and two lists side by side, each the
// day's unassigned time or one project's time by activity. Activities move between the lists by
// drag and drop or double click. A search field and three productivity boxes filter the rows; a
// handle between the lists sets the left one's width. The tab refreshes whenever it appears and
// every 180 s while it is shown.
class ProjectManagerController : public QWidget, public KeepsViewModel<ProjectManagerViewModel> {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 180 * 1000;
    static constexpr int leftHolderMinimumWidth = 180;

    explicit ProjectManagerController(const ScreenServices& services, QWidget* parent = nullptr);
    ~ProjectManagerController() override;

    // Takes the view model (its shared day model already set) and builds what depends on it.
    void setViewModel(std::unique_ptr<ProjectManagerViewModel> viewModel);

    // Shows the shared model's day again and re-arms the 180 s refresh.
    void refresh();
    // Shows the day (today when it is not a valid whole day) and reloads both lists.
    void updateDisplayedDuration(const TimeRange& range);
    // Rebuilds the view model's rows and both lists.
    void reloadData();
    // The left list's width for the handle at that fraction of its way.
    void resizeHolders(float fraction);
    void onSearchFieldUse(const QString& text);
    void onProductivitySelectionChanged();

    ProjectManagerTableController* leftSortingTableController() const { return m_left; }
    ProjectManagerTableController* rightSortingTableController() const { return m_right; }
    PeriodSelectorController* periodSelector() const { return m_periodSelector; }
    HorizontalResizeHandleView* handleView() const { return m_handle; }
    StyledTextField* searchField() const { return m_searchField; }
    StyledCheckbox* productiveBox() const { return m_productive; }
    StyledCheckbox* neutralBox() const { return m_neutral; }
    StyledCheckbox* distractiveBox() const { return m_distractive; }
    const QTimer& refreshTimer() const { return m_refreshTimer; }
    int leftHolderWidth() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_topBar;
    StyledTextField* m_searchField;
    StyledCheckbox* m_productive;
    StyledCheckbox* m_neutral;
    StyledCheckbox* m_distractive;
    ProjectManagerTableController* m_left;
    HorizontalResizeHandleView* m_handle;
    ProjectManagerTableController* m_right;
    PeriodSelectorController* m_periodSelector = nullptr;
    QTimer m_refreshTimer;
};
