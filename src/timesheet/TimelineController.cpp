/*
 * Joins the hour strips, the day's chronological list, the day selector, the project pop-up with
 * Assign, and the note popover into one tab. The table view reports mouse gestures as seconds of
 * the day. Clicks and drags become selected ranges, split by hour, that are drawn on the strips
 * and pushed to the list. A selection made in the list comes back through onChronoSelectionChanged
 * and is joined for the strips only. The list and the day selector exist only once setViewModel
 * has run; until then every call that needs them does nothing for that part. Each callback holds a
 * QPointer to the controller and does nothing once it is gone.
 */
#include "timesheet/TimelineController.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/DelayedPopoverCall.h"
#include "shell/base/ProjectPopup.h"
#include "shell/kit/Cards.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledTextField.h"
#include "shell/kit/TableHolder.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/ChronoTableController.h"
#include "timesheet/DayPeriodSelector.h"
#include "timesheet/NoteEditingPopoverController.h"
#include "timesheet/TimelineCellView.h"
#include "timesheet/TimelineTrackingTableView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Looks a localised string up by its Latin-1 key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

// Every widget here is parented to this controller or to the top bar. The list and the day
// selector are not made here: they need the view model and are built in setViewModel.
TimelineController::TimelineController(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_topBar(new QWidget(this)), m_hint(new QLabel(m_topBar)),
      m_searchField(new StyledTextField(m_topBar)), m_projectPopup(new StyledPopUpButton(this)),
      m_assignBtn(new StyledButton(this)), m_timelineTableHolder(new QWidget(this)),
      m_tableView(new TimelineTrackingTableView(m_timelineTableHolder)), m_chronoTableHolder(new QWidget(this)),
      m_noteEditingPopoverController(new NoteEditingPopoverController),
      m_noteEditingPopover(new CustomPopover(m_noteEditingPopoverController, this)),
      m_delayedPopoverCall(new DelayedPopoverCall(this))
{
    setProperty("identifier", QStringLiteral("timeline-root-view"));
    FrameTools::applyClearBackground(*this);
    resize(1000, 600);
    const ThemeManager& theme = ThemeManager::sharedInstance();

    m_hint->setText(text("timeline.hint.regular"));
    // When the theme has no font of that size and weight, the label keeps its own font.
    m_hint->setFont(theme.systemFontOfSize(11, 3).value_or(font()));
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, theme.secondaryText());
    m_hint->setPalette(hintPalette);
    m_searchField->setPlaceholderText(text("timeline.search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setFixedWidth(180);
    auto* topLayout = new QHBoxLayout(m_topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the hint and the search field to the right end of the bar; the day
    // selector is added to this bar later.
    topLayout->addStretch(1);
    topLayout->addWidget(m_hint);
    topLayout->addSpacing(12);
    topLayout->addWidget(m_searchField);

    auto* timelineLayout = new QVBoxLayout(m_timelineTableHolder);
    timelineLayout->setContentsMargins(0, 0, 0, 0);
    timelineLayout->addWidget(m_tableView);
    TableHolder::styleTableHolder(m_timelineTableHolder);
    ShadowedCard::addShadow(m_timelineTableHolder);
    // The list brings its own bordered holder.
    auto* chronoLayout = new QVBoxLayout(m_chronoTableHolder);
    chronoLayout->setContentsMargins(0, 0, 0, 0);

    // The timeline holder takes the table view's fixed width. The list gets stretch 1, so it takes
    // all the width that is left.
    auto* tables = new QHBoxLayout;
    tables->setSpacing(16);
    tables->addWidget(m_timelineTableHolder);
    tables->addWidget(m_chronoTableHolder, 1);

    m_assignBtn->setTitle(text("timeline.assign"));
    m_projectPopup->setMinimumWidth(180);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(m_projectPopup);
    bottom->addWidget(m_assignBtn);

    auto* column = new QVBoxLayout(this);
    // The bottom margin is widened by the shadow offset, so the timeline card's shadow has room
    // under it.
    column->setContentsMargins(20, 4, 20, 20 + ShadowedCard::shadowOffset);
    column->setSpacing(12);
    column->addWidget(m_topBar);
    column->addLayout(tables, 1);
    column->addLayout(bottom);

    // The table view keeps these callbacks, so each one checks the pointer before it reaches the
    // controller.
    const QPointer<TimelineController> self(this);
    m_tableView->setOnMouseDown([self](qint64 t) {
        if (self)
            self->onMouseDown(t);
    });
    m_tableView->setOnMouseUp([self](qint64 t) {
        if (self)
            self->onMouseUp(t);
    });
    m_tableView->setOnMouseMoved([self](qint64 t) {
        if (self)
            self->onMouseMoved(t);
    });
    m_tableView->setOnMouseDragged([self](qint64 t) {
        if (self)
            self->onMouseDragged(t);
    });

    // Tells the popover whether the edit was stored. The answer is false when the controller or
    // its model is gone; otherwise it is whatever overwriteNoteRecord returns.
    m_noteEditingPopoverController->setOnNoteChanged(
        [self](const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord) {
            return self && self->viewModel() && self->viewModel()->overwriteNoteRecord(oldRecord, newRecord);
        });
    m_noteEditingPopoverController->setOnViewDidDisappear([self] {
        if (self)
            self->onNoteEditingPopoverViewDisappeared();
    });

    // The timer is single-shot and every refresh() starts it again. So it fires 180 s after the
    // latest refresh, and that refresh arms it once more. The first start comes from the refresh
    // in showEvent.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TimelineController::refresh);
    connect(m_searchField, &QLineEdit::textChanged, this, &TimelineController::onSearchFieldUse);
    connect(m_projectPopup, &QComboBox::currentIndexChanged, this, &TimelineController::onProjectSelectionChanged);
    connect(m_assignBtn, &QAbstractButton::clicked, this, &TimelineController::onAssignBtn);
    // No list exists yet, so Assign starts disabled.
    updateAssignBtn();
}

TimelineController::~TimelineController() = default;

void TimelineController::setViewModel(std::unique_ptr<TimelineViewModel> viewModel)
{
    KeepsViewModel::setViewModel(std::move(viewModel));
    TimelineViewModel* model = this->viewModel();
    // Only the first call that brings a model builds the selector and the list. A later call
    // replaces the model but keeps them, and the list keeps the view model it got from the first
    // model.
    if (!model || m_periodSelector)
        return;
    m_periodSelector = addDayPeriodSelector(*this, *model, *m_topBar);
    const QPointer<TimelineController> self(this);
    // A day picked opens at its first hour with time.
    m_periodSelector->setOnTimeRangeSelected([self](const TimeRange& range) {
        if (!self)
            return;
        self->updateDisplayedDuration(range);
        self->scrollToDayStart();
    });

    // The list's own view model comes from the timeline model, so the list can only be made here.
    m_chronoTableController = new ChronoTableController(m_services.dialogs, m_chronoTableHolder);
    m_chronoTableHolder->layout()->addWidget(m_chronoTableController);
    m_chronoTableController->setViewModel(model->createChronoTableViewModel());
    m_chronoTableController->setOnSelectionChanged([self](const QList<TimeRange>& ranges) {
        if (self)
            self->onChronoSelectionChanged(ranges);
    });
    // A change made through the list, such as an assignment, reloads the whole tab through
    // refresh.
    m_chronoTableController->setOnUpdated([self] {
        if (self)
            self->refresh();
    });
}

void TimelineController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    // Jumping to the first hour with time happens on the first showing only. Later showings keep
    // the user's scroll position.
    if (m_firstAppearance) {
        m_firstAppearance = false;
        scrollToDayStart();
    }
    // The chosen project is read before the pop-up is refilled. Refilling on every showing picks
    // up changed projects. If the remembered one is gone, the first item is chosen instead.
    const std::optional<qint64> remembered = m_projectPopup->selectedTag();
    if (const TimelineViewModel* model = viewModel(); model && model->shared())
        ProjectPopup::fill(*m_projectPopup, model->shared()->createProjectPopupMenu());
    if (!remembered || !m_projectPopup->selectItemWithTag(*remembered))
        m_projectPopup->setCurrentIndex(0);
    updateAssignBtn();
}

void TimelineController::refresh()
{
    TimelineViewModel* model = viewModel();
    // Without a model nothing is reloaded and the timer is not armed again, so periodic refreshes
    // stop until a later refresh succeeds.
    if (!model || !model->shared()) {
        Log::error(QStringLiteral("Timeline without its view model - nothing to show"));
        return;
    }
    updateDisplayedDuration(model->shared()->currentTimeRange());
    m_refreshTimer.start();
    updateAssignBtn();
}

void TimelineController::updateDisplayedDuration(const TimeRange& range)
{
    // When the day could not be loaded, the selection and the rows stay as they were.
    if (!loadAndShowDay(viewModel(), m_periodSelector, range))
        return;
    // Both sides drop their selection: the rows it stood for may be gone or of another day.
    clearSelection();
    reloadData();
    updateAssignBtn();
}

void TimelineController::reloadData()
{
    TimelineViewModel* model = viewModel();
    if (!model)
        return;
    // Refiltering comes first because reloadTable reads the model's row count and rows.
    model->refilterData();
    reloadTable();
    if (m_chronoTableController)
        m_chronoTableController->reloadData();
}

void TimelineController::reloadTable()
{
    const TimelineViewModel* model = viewModel();
    if (!model)
        return;
    const QPointer<TimelineController> self(this);
    // The setup function runs for each shown row during this call. A row without a view model gets
    // no note.
    m_tableView->reloadRows(model->recordsCount(), [model, self](TimelineCellView& cell, int row) {
        const std::shared_ptr<const TimelineRowViewModel> hour = model->viewModelForRow(row);
        cell.setupWithRowViewModel(hour, hour ? model->noteForRowViewModel(*hour) : std::nullopt);
        cell.setOnEditNote([self](QWidget* button, const TimelineRowViewModel* rowViewModel) {
            if (self)
                self->onEditNoteBtn(button, rowViewModel);
        });
    });
    // The rows are drawn anew: what is selected is shown again.
    m_tableView->drawSelections(m_selectedRanges);
}

void TimelineController::scrollToDayStart()
{
    const TimelineViewModel* model = viewModel();
    if (!model)
        return;
    for (int row = 0; row < model->recordsCount(); ++row) {
        // Example: on a day whose first tracked time is at 08:10, rows before 08:00 sum to 0 and
        // the row starting at 08:00 is scrolled to the top.
        if (model->viewModelForRow(row)->hourTotalsSnapshot().allDurationsSum() > 0) {
            m_tableView->scrollToRow(row);
            return;
        }
    }
}

bool TimelineController::searchFilterIsOn() const
{
    // The search text lives in the list's view model, so without a list the filter counts as off.
    const ChronoTableViewModel* list = m_chronoTableController ? m_chronoTableController->viewModel() : nullptr;
    return list && !list->searchFilter().isEmpty();
}

void TimelineController::onMouseDown(qint64 timestamp)
{
    // Kept so that onMouseDragged and onMouseUp can tell a click from a drag.
    m_mouseDownTimestamp = timestamp;
}

void TimelineController::selectOnTimeline(const QList<TimeRange>& ranges, qint64 scrollTarget)
{
    m_selectedRanges = ranges;
    m_tableView->drawSelections(m_selectedRanges);
    // The list follows without reporting back, so its own selection never comes round again.
    if (m_chronoTableController) {
        m_chronoTableController->selectRanges(m_selectedRanges);
        m_chronoTableController->scrollToTimestamp(scrollTarget);
    }
    updateAssignBtn();
}

void TimelineController::clearSelection()
{
    // The Assign button is not updated here; each caller does that.
    m_selectedRanges.reset();
    m_tableView->drawSelections(std::nullopt);
    if (m_chronoTableController)
        m_chronoTableController->selectRanges(std::nullopt);
}

void TimelineController::onMouseDragged(qint64 timestamp)
{
    const TimelineViewModel* model = viewModel();
    // Movement under the threshold keeps the gesture a click. Example: a press at 1000 and a drag
    // to 1030 differ by 30 < 60 and are ignored; a drag to 1075 gives the range 1000–1075 before
    // it is widened to minutes. Taking min and max lets a drag run backwards in time. The list
    // scrolls to the range's start.
    if (!model || std::abs(m_mouseDownTimestamp - timestamp) < dragThreshold || searchFilterIsOn())
        return;
    const TimeRange range = TimelineViewModel::expandTimeRangeToMinutes(
        TimeRange::withBounds(std::min(m_mouseDownTimestamp, timestamp), std::max(m_mouseDownTimestamp, timestamp)));
    selectOnTimeline(model->splitRangesByHour({range}), range.start);
}

void TimelineController::onMouseUp(qint64 timestamp)
{
    const TimelineViewModel* model = viewModel();
    // Only a click acts here: a drag's selection was already made while dragging. A click while
    // something is selected only clears the selection.
    if (!model || searchFilterIsOn() || std::abs(m_mouseDownTimestamp - timestamp) >= dragThreshold)
        return;
    if (m_selectedRanges) {
        clearSelection();
        updateAssignBtn();
        return;
    }
    // The clicked second is widened to its minute, then to the idle stretch around it, and the
    // result is split by hour.
    const TimeRange range = model->expandTimeRangeToIdle(
        TimelineViewModel::expandTimeRangeToMinutes(TimeRange::withBounds(timestamp, timestamp)));
    selectOnTimeline(model->splitRangesByHour({range}), range.start);
}

void TimelineController::onMouseMoved(qint64 timestamp)
{
    // Hovering scrolls the list to the second under the pointer. It does this only while nothing
    // is selected and no search is on, so a selection's list position is not lost.
    if (m_selectedRanges || searchFilterIsOn() || !m_chronoTableController)
        return;
    m_chronoTableController->scrollToTimestamp(timestamp);
}

void TimelineController::onChronoSelectionChanged(const QList<TimeRange>& ranges)
{
    // Only the strips follow: the list already shows what the user chose there.
    const TimelineViewModel* model = viewModel();
    // The list's ranges are joined for drawing; an empty list selection clears the strips.
    if (model && !ranges.isEmpty())
        m_selectedRanges = model->joinRangesForSelection(ranges);
    else
        m_selectedRanges.reset();
    m_tableView->drawSelections(m_selectedRanges);
    updateAssignBtn();
}

void TimelineController::onSearchFieldUse()
{
    // The strips' selection is dropped because the filtered list may no longer show those rows.
    m_selectedRanges.reset();
    m_tableView->drawSelections(std::nullopt);
    if (m_chronoTableController)
        m_chronoTableController->refilterData(m_searchField->text());
    // searchFilterIsOn is read after refilterData, so the hint follows the new text.
    m_hint->setText(text(searchFilterIsOn() ? "timeline.hint.search" : "timeline.hint.regular"));
    updateAssignBtn();
}

void TimelineController::onProjectSelectionChanged()
{
    updateAssignBtn();
}

void TimelineController::onAssignBtn()
{
    // Without a chosen project or a list, Assign does nothing; the tag is narrowed to int for the
    // list.
    const std::optional<qint64> projectId = m_projectPopup->selectedTag();
    if (!m_chronoTableController || !projectId)
        return;
    m_chronoTableController->onAssignBtn(int(*projectId));
}

void TimelineController::updateAssignBtn()
{
    // Only the list's selected rows count, not the strips' selection or the chosen project.
    m_assignBtn->setEnabled(m_chronoTableController && m_chronoTableController->hasSelectedRows());
}

void TimelineController::onEditNoteBtn(QWidget* button, const TimelineRowViewModel* rowViewModel)
{
    // The button may be destroyed before a delayed opening runs, so it is held by a QPointer.
    const QPointer<QWidget> anchor(button);
    // The row is looked up again by its start time in the current model. The shared pointer keeps
    // that row alive until the delayed call runs.
    const std::shared_ptr<const TimelineRowViewModel> row =
        rowViewModel && viewModel()
            ? viewModel()->viewModelForRow(viewModel()->rowForTimestamp(rowViewModel->startTime()))
            : nullptr;
    if (!row)
        return;
    const QPointer<TimelineController> self(this);
    // The second argument says whether the popover is open now; in that case the opening waits for
    // it to close.
    m_delayedPopoverCall->request(
        [self, anchor, row] {
            if (self && anchor)
                self->showNoteEditingPopover(anchor, row.get());
        },
        m_noteEditingPopoverController->active());
}

void TimelineController::showNoteEditingPopover(QWidget* button, const TimelineRowViewModel* rowViewModel)
{
    const TimelineViewModel* model = viewModel();
    if (!model || !button || !rowViewModel)
        return;
    m_noteEditingPopoverController->setupWithNote(model->noteForRowViewModel(*rowViewModel), rowViewModel->startTime());
    // Remembered so that a refused note can reopen the popover at the same button.
    m_noteAnchor = button;
    m_noteEditingPopover->showRelativeToRect(button->rect(), button, CustomPopover::Edge::below);
}

void TimelineController::onNoteEditingPopoverViewDisappeared()
{
    // The store refused the note: the popover comes back at once with the text, saying so, and an
    // opening asked for meanwhile is dropped. When the hour is out of sight, its next opening brings
    // the text back.
    if (m_noteEditingPopoverController->hasUnsavedText() && m_noteAnchor &&
        m_noteEditingPopover->showRelativeToRect(m_noteAnchor->rect(), m_noteAnchor, CustomPopover::Edge::below)) {
        m_delayedPopoverCall->setPendingCall(nullptr);
        return;
    }
    // The popover stays closed: notes are read again and the rows are set up again, so row heights
    // follow the stored note.
    if (TimelineViewModel* model = viewModel()) {
        model->reloadNotes();
        reloadTable();
    }
    // Hands control back to the delayed call, so an opening that was waiting can now run.
    m_delayedPopoverCall->onPopoverViewDisappeared();
}
