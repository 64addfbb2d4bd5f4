#pragma once

#include "shell/base/CommonViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class StyledSegmentedControl;

// The base of the tabbed sections: a segmented control of tabs above one pane at a time. A tab
// click swaps the pane and tells the owner how much shorter the new pane is than the old one, so
// the window can resize; the new pane is attached when the section next appears. Subclasses make
// the panes and say which tab shows which pane (panes carry their view identifier in the
// "identifier" property).
//
// The section loads when it is first shown (or asked to load), after its owner gave it the root
// view model: only then is the selected tab's pane made.
class SectionController : public QWidget {
    Q_OBJECT
public:
    explicit SectionController(QWidget* parent = nullptr);

    CommonViewModel* rootViewModel() const { return m_rootViewModel.data(); }
    void assignRootViewModel(CommonViewModel* viewModel) { m_rootViewModel = viewModel; }

    StyledSegmentedControl* tabSelection() const { return m_tabSelection; }
    QWidget* currentController() const { return m_currentController.data(); }
    QWidget* delayedController() const { return m_delayedController.data(); }

    // Loads the section once: viewDidLoad. Showing it does the same.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    // Called with the old pane's height minus the new one's after a tab click.
    void setOnTabWasChanged(std::function<void(int)> callback) { m_onTabWasChanged = std::move(callback); }

    // Swaps in the pane of the selected tab when it is not the one shown; gives the old height minus
    // the new one (0 when nothing changed).
    virtual int updateTabs();

protected:
    // The first load: chooses the selected tab's pane. Subclasses that override it call it first.
    virtual void viewDidLoad();

    // The section's column: the tab control first, the pane below it; a subclass may add rows
    // under the pane.
    QVBoxLayout* sectionLayout() const { return m_layout; }

    // The pane for a tab, or none; the subclass keeps the panes alive.
    virtual QWidget* controllerFromSelectedSegment(int segment);
    // The tab that shows the pane with that identifier, or -1.
    virtual int segmentFromViewID(const QString& identifier) const;

    void showEvent(QShowEvent* event) override;

private:
    void attachDelayedController();
    void onTabClicked();

    QPointer<CommonViewModel> m_rootViewModel;
    StyledSegmentedControl* m_tabSelection;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_currentController;
    QPointer<QWidget> m_delayedController;
    std::function<void(int)> m_onTabWasChanged;
    bool m_viewLoaded = false;
};
