#pragma once

#include "core/TimeRange.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"
#include "timesheet/HrTimesheetViewModel.h"

#include <QPointer>
#include <QTimer>

class HrTimesheetTableModel;
class PeriodSelectorController;
class QAction;
class QMenu;
class StyledCheckbox;
class TimesheetPopupTableHeaderCell;

// The hours timesheet tab: a day chosen with a period selector and a table with one row per hour
// that holds time. Each row shows the hour's minute strip with its six 10-minute toggles, a summary
// of the hour (or of the chosen block) and two lists whose content the user picks from a menu in
// the column's header. Rows cannot be selected. The tab refreshes whenever it appears and every
// 180 s while it is shown.
class HrTimesheetController : public TableContainerController, public KeepsViewModel<HrTimesheetViewModel> {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 180 * 1000;
    static constexpr int rowHeight = 160;

    explicit HrTimesheetController(const ScreenServices& services, QWidget* parent = nullptr);
    ~HrTimesheetController() override;

    // Takes the view model (its shared day model already set) and builds what depends on it.
    void setViewModel(std::unique_ptr<HrTimesheetViewModel> viewModel);

    // Shows the shared model's day again and re-arms the 180 s refresh.
    void refresh();
    // Shows the day (today when it is not a valid whole day) and reloads the table.
    void updateDisplayedDuration(const TimeRange& range);

    // A 10-minute toggle of a row changed: the row's summary and lists follow.
    void onDetailLevelChanged(int level, const HrTimesheetRowViewModel* rowViewModel);
    // A click on a column's header: a list column opens its mode menu at the position.
    void onHeaderClicked(int column, const QPoint& globalPosition);
    // A mode chosen in the header menu for the column the menu was opened for.
    void onListModeSelected(QAction* action);
    void updateColumn(const QString& identifier);
    void updateTitleOfListColumn(const QString& identifier);

    PeriodSelectorController* periodSelector() const { return m_periodSelector; }
    StyledCheckbox* projectTimelineToggle() const { return m_projectTimelineToggle; }
    QMenu* headerMenu() const { return m_headerMenu; }
    HrTimesheetTableModel* tableModel() const { return m_tableModel; }
    const QTimer& refreshTimer() const { return m_refreshTimer; }
    const TimesheetPopupTableHeaderCell* headerCell(int column) const;
    // The cell view over a table cell, none while the row does not exist.
    QWidget* cellView(int row, int column) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeaderMenu();
    void styleTable();
    void reloadTable();
    void makeCellViews(int row);
    void setupCell(int row, int column);

    QWidget* m_topBar;
    PeriodSelectorController* m_periodSelector = nullptr;
    StyledCheckbox* m_projectTimelineToggle;
    QMenu* m_headerMenu;
    HrTimesheetTableModel* m_tableModel;
    QTimer m_refreshTimer;
};
