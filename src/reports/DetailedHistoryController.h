#pragma once

#include "core/TimeRange.h"
#include "reports/DetailedHistoryViewModel.h"
#include "reports/MultipleActivitiesEditingPopoverController.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "shell/base/TableContainerController.h"

#include <QFont>
#include <QTimer>

#include <memory>

class ActivityEditingPopoverController;
class CategoryEditingPopoverController;
class CustomPopover;
class DetailedHistoryTableModel;
class DetailedTableCellDelegate;
class EmptyTableHint;
class PeriodSelectorController;
class QLabel;
class QLineEdit;
class StyledButton;
class StyledCheckbox;
class StyledSegmentedControl;

// The detailed history section of the main window: the report period's activities, uncategorized
// items, categories, applications or ignored items in one table, with the period control shared
// with the other report screens, a mode control, productivity switches, a search field and, in the
// activities mode, the windows of one application (drill-down, left with Back).
//
// While shown it re-reads the period every 60 s; a period of a day or less is rebuilt each time,
// a longer one only when its totals are a day old, else the totals the Model holds are refiltered.
//
// Clicking a row opens its editing popover (the category's in the categories mode, else the
// activity's); releasing Ctrl with several uncategorized rows selected opens the popover that files
// them together. A popover asked for while another is open waits until that one has gone. The
// popovers write nothing: they report their edits here, where deletions are confirmed first and
// everything is stored through the Model's overwrite methods, keeping the selection.
class DetailedHistoryController : public TableContainerController, public KeepsViewModel<DetailedHistoryViewModel> {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 60000;
    // Segment index + 1 is the table mode.
    static constexpr int modeCount = 5;

    explicit DetailedHistoryController(const ScreenServices& services, QWidget* parent = nullptr);
    ~DetailedHistoryController() override;

    // Keeps the view model and connects the screen to it.
    void setViewModel(std::unique_ptr<DetailedHistoryViewModel> viewModel);

    // Brings the screen up to date and re-arms the 60 s timer.
    void refresh();
    // Shows the range (today's when it is not valid any more), makes it the shared period and
    // rebuilds its totals.
    void updateDisplayedDuration(const TimeRange& range);
    // Reloads the table, keeping the selected row where it can.
    void reloadData();
    // Sorts every mode by its first column's rule again.
    void updateSortDescriptors();

    // The user's actions.
    void onHeaderClicked(int column);
    void onTypeSelectionChanged(int segment);
    void onViewAppWindowList(const QString& bundleId);
    void onBackBtn();
    void onSearchFieldUse();
    void onProductivitySelectionChanged();
    void onTableClick(Qt::KeyboardModifiers modifiers);
    void onModifierKeysChanged();
    void onAddCustomCategoryBtn();
    // The create-category entry of an editing popover's picker: shows the categories and starts a
    // new one.
    void onAddCategoryFromPopover();
    // Opens the web domain of a row's title in the browser, when it is a valid host name.
    void onLinkBtn(const QString& text);

    // Where the editing popovers open: on the one selected row, on several selected rows, and for a
    // new category next to its button.
    void showSingleRowPopover();
    void showMultipleRowsPopover();
    void showCategoryEditingPopoverNearButton();

    // The popovers' reports: an activity changed (none: deleted, after confirmation), an
    // application changed, several rows filed (none: deleted, after confirmation), a category
    // created, changed or deleted (after confirmation).
    void onActivitySettingsChanged(const ActivityRecord& oldRecord, const std::optional<ActivityRecord>& newRecord,
                                   bool submit);
    void onAppSettingsChanged(const AppRecord& oldRecord, const AppRecord& newRecord, bool submit);
    void onMultipleActivitiesAndAppsSettingsChanged(const QList<ActivityRecord>& oldRecords,
                                                    const std::optional<QList<ActivityOrAppRecord>>& newRecords);
    void onCategorySettingsChanged(const std::optional<CategoryRecord>& oldRecord,
                                   const std::optional<CategoryRecord>& newRecord);

    void onUncategorizedCountUpdate(qint64 count);
    // The uncategorized category's name ("[Uncategorized]" without one) and id (-1 without one).
    QString findUncategorizedName();
    int findUncategorizedId();

    // The row an edit may have taken out of the list, so the selection after the reload moves up.
    qint64 removedRow() const { return m_removedRow; }
    void setRemovedRow(qint64 row) { m_removedRow = row; }
    qint64 previousTableMode() const { return m_previousTableMode; }

    ActivityEditingPopoverController* activityEditingPopoverController() const
    {
        return m_activityEditingPopoverController;
    }
    CustomPopover* activityEditingPopover() const { return m_activityEditingPopover; }
    MultipleActivitiesEditingPopoverController* multipleActivitiesEditingPopoverController() const
    {
        return m_multipleActivitiesEditingPopoverController;
    }
    CustomPopover* multipleActivitiesEditingPopover() const { return m_multipleActivitiesEditingPopover; }
    CategoryEditingPopoverController* categoryEditingPopoverController() const
    {
        return m_categoryEditingPopoverController;
    }
    CustomPopover* categoryEditingPopover() const { return m_categoryEditingPopover; }

    DetailedHistoryTableModel* tableModel() const { return m_tableModel; }
    StyledSegmentedControl* typeSelection() const { return m_typeSelection; }
    QLineEdit* searchField() const { return m_searchField; }
    StyledButton* addCustomCategoryBtn() const { return m_addCustomCategoryBtn; }
    StyledButton* backBtn() const { return m_backBtn; }
    QLabel* hint() const { return m_hint; }
    // Says why the table is empty; hidden while it has rows.
    EmptyTableHint* emptyTableHint() const { return m_emptyTableHint; }
    QLabel* drillDownTitle() const { return m_drillDownTitle; }
    PeriodSelectorController* periodSelectorController() const { return m_periodSelectorController; }
    StyledCheckbox* productiveSwitch() const { return m_productiveSwitch; }
    StyledCheckbox* neutralSwitch() const { return m_neutralSwitch; }
    StyledCheckbox* distractiveSwitch() const { return m_distractiveSwitch; }
    QTimer* refreshTodayTimer() { return &m_refreshTodayTimer; }
    // The column the sort indicator shows and the rules the table sorts by.
    int sortColumn() const { return m_sortColumn; }
    const QList<DetailedSortRule>& sortDescriptors() const { return m_sortDescriptors; }

signals:
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setupTable();
    void updateTableMode();
    void updateTypePopupButtonAndBackButton();
    void updateHeaderTitles();
    void showSortIndicator();
    void clearSearchField();
    QList<int> selectedRows() const;
    // Changes the mode by itself (drill-down and Back), resetting the sort when the categories or
    // ignored mode is entered or left.
    void switchTableMode(qint64 mode);
    void createPopovers();
    bool anyPopoverActive() const;
    // Runs the opening now, or keeps it until the open popover has gone.
    void openWhenNoPopoverIsActive(DelayedPopoverCall::Call opening, bool popoverActive);
    // Where a row's popover points: the row's category cell.
    QRect anchorForRow(int row) const;
    // Asks before a deletion; true for the first button only.
    bool confirmDeletion(const QString& message, const QString& description) const;
    void saveLastUsedPicks(CategorySelectionViewModel& picks);
    // Offers the category chosen for an application or web domain to the statistics service.
    void submitChoice(const QString& item, int categoryId, bool isDomain);

    ScreenServices m_services;
    QFont m_mediumFont;
    qint64 m_previousTableMode = DetailedHistoryViewModel::activitiesMode;
    qint64 m_removedRow = -1;
    // The row the one-row popover was opened on, -1 for none.
    qint64 m_editedRow = -1;
    int m_sortColumn = DetailedHistoryViewModel::percentColumn;
    QList<DetailedSortRule> m_sortDescriptors;
    QTimer m_refreshTodayTimer;

    ActivityEditingPopoverController* m_activityEditingPopoverController = nullptr;
    CustomPopover* m_activityEditingPopover = nullptr;
    MultipleActivitiesEditingPopoverController* m_multipleActivitiesEditingPopoverController = nullptr;
    CustomPopover* m_multipleActivitiesEditingPopover = nullptr;
    CategoryEditingPopoverController* m_categoryEditingPopoverController = nullptr;
    CustomPopover* m_categoryEditingPopover = nullptr;
    DetailedHistoryTableModel* m_tableModel = nullptr;
    DetailedTableCellDelegate* m_cellDelegate = nullptr;
    PeriodSelectorController* m_periodSelectorController = nullptr;
    QWidget* m_periodSelectorContainer;
    StyledSegmentedControl* m_typeSelection;
    QLineEdit* m_searchField;
    StyledButton* m_addCustomCategoryBtn;
    StyledButton* m_backBtn;
    StyledCheckbox* m_productiveSwitch;
    StyledCheckbox* m_neutralSwitch;
    StyledCheckbox* m_distractiveSwitch;
    QLabel* m_hint;
    QLabel* m_drillDownTitle;
    EmptyTableHint* m_emptyTableHint = nullptr;
};
