#pragma once

#include "core/TimeRange.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/TableContainerController.h"
#include "timesheet/ChronoTableViewModel.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class ChronoTableModel;
class CustomPopover;
class Dialogs;
class ManualTimePopoverController;

// The chronological list of the timeline tab: the day's entries in the columns "duration" and
// "activity", with ten-minute headers, idle rows that offer to book manual time into the pause,
// manual-time rows that offer to remove it, and activity rows the user selects and assigns to a
// project. The owner mirrors the selection (selectRanges) without being called back for it, and
// refreshes the day when the list reports a change (onUpdated).
class ChronoTableController : public TableContainerController, public KeepsViewModel<ChronoTableViewModel> {
    Q_OBJECT
public:
    using SelectionCallback = std::function<void(const QList<TimeRange>& ranges)>;

    explicit ChronoTableController(Dialogs& dialogs, QWidget* parent = nullptr);
    ~ChronoTableController() override;

    // Takes the view model (its shared day model set) and shows its entries.
    void setViewModel(std::unique_ptr<ChronoTableViewModel> viewModel);
    // The user selected rows: their ranges in row order (empty when none is left).
    void setOnSelectionChanged(SelectionCallback callback) { m_onSelectionChanged = std::move(callback); }
    // The day's history changed here (time assigned, manual time added or removed).
    void setOnUpdated(std::function<void()> callback) { m_onUpdated = std::move(callback); }

    // Rebuilds the entries (after the shared model reloaded) and the table.
    void reloadData();
    // Clears the selection and shows the entries whose title holds the text (all for none).
    void refilterData(const QString& search);
    // Scrolls the row holding the second (or the header above it) to the top.
    void scrollToTimestamp(qint64 timestamp);
    // Selects exactly the rows lying in the ranges, or none; the selection callback stays silent.
    void selectRanges(const std::optional<QList<TimeRange>>& ranges);
    // Moves the selected rows to the project (-1: no project), confirming first when they hold
    // time of other projects. When the store refuses, the user is told and the list stays.
    void onAssignBtn(int projectId);
    bool hasSelectedRows() const;

    // An idle row's button: opens the manual-time popover at the button, or keeps the request while
    // a manual-time popover is open and opens it once that one has gone.
    void onAddManualEntryBtn(QWidget* sender, const TimeRange& range);
    void showManualTimePopoverNear(QWidget* view, const TimeRange& range);
    // A manual row's button: removes that stretch of manual time; when that fails, the user is told
    // and the list stays.
    void onRemoveManualEntryBtn(int activityId, const TimeRange& range);

    ChronoTableModel* tableModel() const { return m_tableModel; }
    ManualTimePopoverController* manualTimePopoverController() const { return m_manualTimePopoverController; }
    CustomPopover* manualTimePopover() const { return m_manualTimePopover; }

private:
    void styleTable();
    void reloadTable();
    void makeCellViews();
    void tableViewSelectionDidChange();
    QList<int> selectedRows() const;
    // Tells the user that a change was not made.
    void tellFailure(const QString& messageKey, const QString& descriptionKey);

    Dialogs& m_dialogs;
    ChronoTableModel* m_tableModel;
    ManualTimePopoverController* m_manualTimePopoverController;
    CustomPopover* m_manualTimePopover;
    SelectionCallback m_onSelectionChanged;
    std::function<void()> m_onUpdated;
    bool m_selectionCallbackIsBlocked = false;
};
