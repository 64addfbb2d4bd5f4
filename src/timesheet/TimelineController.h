#pragma once

#include "core/TimeRange.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"
#include "timesheet/TimelineViewModel.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class ChronoTableController;
class CustomPopover;
class DelayedPopoverCall;
class NoteEditingPopoverController;
class PeriodSelectorController;
class QLabel;
class QLineEdit;
class StyledButton;
class StyledPopUpButton;
class TimelineRowViewModel;
class TimelineTrackingTableView;

// The timeline tab: the displayed day as hour rows of minute strips (24, or 23 or 25 on a day the
// clocks change) with the hours' notes, and beside it the day's chronological list. The user
// selects time by clicking or dragging over the strips or by selecting rows of the list, and each
// selection is shown by the other; the Assign button gives the selected list rows to the project
// chosen in the pop-up. A search text narrows the list and, while it is typed, the strips take no
// gestures. The tab refreshes when it appears, when the section asks and every 180 s from its first
// showing on.
class TimelineController : public QWidget, public KeepsViewModel<TimelineViewModel> {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 180 * 1000;
    // A press and release less than a minute of timeline apart are a click.
    static constexpr qint64 dragThreshold = 60;

    explicit TimelineController(const ScreenServices& services, QWidget* parent = nullptr);
    ~TimelineController() override;

    // Takes the view model (its shared day model already set) and builds what depends on it.
    void setViewModel(std::unique_ptr<TimelineViewModel> viewModel);

    // Drops the selection, shows the shared model's day again and re-arms the 180 s refresh.
    void refresh();
    // Shows the day (today when it is not a valid whole day) and reloads the rows and the list.
    void updateDisplayedDuration(const TimeRange& range);
    void reloadData();
    // Scrolls to the first hour that holds time; nothing on a day without any.
    void scrollToDayStart();

    // Mouse gestures over the strips, with the second under the pointer.
    void onMouseDown(qint64 timestamp);
    void onMouseUp(qint64 timestamp);
    void onMouseDragged(qint64 timestamp);
    void onMouseMoved(qint64 timestamp);
    // The list's selection changed (by the user): its rows' ranges, possibly none.
    void onChronoSelectionChanged(const QList<TimeRange>& ranges);

    void onSearchFieldUse();
    void onProjectSelectionChanged();
    void onAssignBtn();
    // Assign is enabled exactly while rows of the list are selected.
    void updateAssignBtn();

    // The note button of a row: opens the note popover now, or once the open one has closed.
    void onEditNoteBtn(QWidget* button, const TimelineRowViewModel* rowViewModel);
    void showNoteEditingPopover(QWidget* button, const TimelineRowViewModel* rowViewModel);
    // The note popover has gone: notes and row heights follow its stored edit; a refused one opens
    // it again.
    void onNoteEditingPopoverViewDisappeared();

    const std::optional<QList<TimeRange>>& selectedRanges() const { return m_selectedRanges; }
    bool searchFilterIsOn() const;

    TimelineTrackingTableView* tableView() const { return m_tableView; }
    QLineEdit* searchField() const { return m_searchField; }
    QLabel* hint() const { return m_hint; }
    StyledPopUpButton* projectPopup() const { return m_projectPopup; }
    StyledButton* assignBtn() const { return m_assignBtn; }
    QWidget* chronoTableHolder() const { return m_chronoTableHolder; }
    ChronoTableController* chronoTableController() const { return m_chronoTableController; }
    PeriodSelectorController* periodSelector() const { return m_periodSelector; }
    NoteEditingPopoverController* noteEditingPopoverController() const { return m_noteEditingPopoverController; }
    CustomPopover* noteEditingPopover() const { return m_noteEditingPopover; }
    const QTimer& refreshTimer() const { return m_refreshTimer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadTable();
    // Shows a new selection on the strips and in the list.
    void selectOnTimeline(const QList<TimeRange>& ranges, qint64 scrollTarget);
    void clearSelection();

    ScreenServices m_services;
    QWidget* m_topBar;
    QLabel* m_hint;
    QLineEdit* m_searchField;
    StyledPopUpButton* m_projectPopup;
    StyledButton* m_assignBtn;
    QWidget* m_timelineTableHolder;
    TimelineTrackingTableView* m_tableView;
    QWidget* m_chronoTableHolder;
    ChronoTableController* m_chronoTableController = nullptr;
    PeriodSelectorController* m_periodSelector = nullptr;
    NoteEditingPopoverController* m_noteEditingPopoverController;
    CustomPopover* m_noteEditingPopover;
    // The note button the popover was last opened at.
    QPointer<QWidget> m_noteAnchor;
    DelayedPopoverCall* m_delayedPopoverCall;
    QTimer m_refreshTimer;
    bool m_firstAppearance = true;
    qint64 m_mouseDownTimestamp = 0;
    std::optional<QList<TimeRange>> m_selectedRanges;
};
