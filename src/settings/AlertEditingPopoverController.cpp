/*
 * Edits one alert inside a popover. setupAlert stores the record and the picker model for the next
 * showing, and viewWillAppear fills the controls from them, or from defaults for a new alert.
 * While the user edits, the signal handlers keep a last-60-minutes threshold capped. The two
 * buttons only record what they asked for in m_pending and then close the popover.
 * viewWillDisappear then uses m_pending and settingsWereChanged to decide whether to report an
 * add, a delete or a change through m_onAlertChanged, and whether to open the event editor through
 * m_onAddEditEvents.
 */
#include "settings/AlertEditingPopoverController.h"

#include "core/Localizer.h"
#include "settings/SettingsControls.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

// Looks up the localized text for a Latin-1 key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

AlertEditingPopoverController::AlertEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_actionTitle(SettingsControls::formLabel({}, this, 15)),
      m_categoryController(new CategorySelectionController(this)),
      m_alertTreshold(SettingsControls::makeTimePicker(this)), m_periodTypes(new StyledSegmentedControl(this)),
      m_alertDaysBtns(SettingsControls::makeDayCheckboxes(this, true)), m_addEditEventBtn(new StyledButton(this)),
      m_saveDeleteAlertBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("alert-editing-popover"));
    m_categoryController->setShowGeneralProductivityOption(true);
    m_categoryController->setShowCategoryAdding(false);
    // Segment 0 is today and segment 1 the last 60 minutes; every later read of selectedSegment
    // maps the index back to a period in this order.
    m_periodTypes->setLabels(
        {text("alerts.table.edit.popover.period.today"), text("alerts.table.edit.popover.period.60min")});
    m_periodTypes->setSelectedSegment(0);
    m_alertTreshold->setFixedWidth(70);

    QVBoxLayout* layout = SettingsControls::popoverColumn(*this, m_actionTitle);
    layout->addWidget(m_categoryController);
    QHBoxLayout* rule = SettingsControls::leftAlignedRow(
        {SettingsControls::formLabel(text("alerts.table.edit.popover.more-than"), this), m_alertTreshold,
         m_periodTypes});
    // Adds 8 px at item index 2 of the rule row, after the label and the threshold picker.
    rule->insertSpacing(2, 8);
    layout->addLayout(rule);
    layout->addLayout(SettingsControls::leftAlignedRow(m_alertDaysBtns));
    // The event button sits on the left and the save/delete button on the right, pushed apart by
    // the stretch.
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_addEditEventBtn);
    buttons->addStretch();
    buttons->addWidget(m_saveDeleteAlertBtn);
    layout->addLayout(buttons);

    // Both handlers run checkTreshhold, so picking the 60-minute period or raising the time past
    // the hour pulls the threshold back to longestSixtyMinuteThreshold.
    connect(m_alertTreshold, &QDateTimeEdit::timeChanged, this, &AlertEditingPopoverController::onAlertTresholdChanged);
    connect(m_periodTypes, &StyledSegmentedControl::segmentClicked, this,
            &AlertEditingPopoverController::onPeriodTypeChanged);
    connect(m_addEditEventBtn, &QAbstractButton::clicked, this, &AlertEditingPopoverController::onAddEditEventBtn);
    connect(m_saveDeleteAlertBtn, &QAbstractButton::clicked, this,
            &AlertEditingPopoverController::onSaveDeleteAlertBtn);
}

void AlertEditingPopoverController::setupAlert(const std::optional<AlertRecord>& alert,
                                               std::shared_ptr<CategorySelectionViewModel> categories)
{
    // Only stored here; viewWillAppear fills the controls from these, so this must be called
    // before the popover is shown.
    m_alertRecord = alert;
    m_categorySelectionViewModel = std::move(categories);
}

void AlertEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    // Clears any request left from an earlier showing so it is not reported when this one closes.
    m_pending = Pending::none;
    m_pendingNewRecord.reset();
    if (m_categorySelectionViewModel) {
        // A new alert starts with the category selection ignored, so the picker works on
        // productivity. A category alert selects its category and lets the selection count, and a
        // productivity alert restores its productivity and ignores categories.
        if (!m_alertRecord) {
            m_categorySelectionViewModel->setIgnoreCategorySelection(true);
        } else if (m_alertRecord->isSpecificCategory()) {
            m_categorySelectionViewModel->selectCategory(m_alertRecord->categoryId());
            m_categorySelectionViewModel->setIgnoreCategorySelection(false);
        } else {
            m_categorySelectionViewModel->setSelectedProductivity(m_alertRecord->productivity());
            m_categorySelectionViewModel->setIgnoreCategorySelection(true);
        }
    }
    m_categoryController->setupWithViewModel(m_categorySelectionViewModel);

    // Blocks timeChanged while the threshold is filled in, so loading a record does not run
    // checkTreshhold; the block ends with the method.
    const QSignalBlocker blockThreshold(m_alertTreshold);
    if (m_alertRecord) {
        m_actionTitle->setText(text("alerts.table.edit.popover.alert.title.edit"));
        SettingsControls::showSeconds(*m_alertTreshold, m_alertRecord->thresholdSec());
        // periodLastSixtyMinutes shows segment 1; any other period shows today.
        m_periodTypes->setSelectedSegment(m_alertRecord->periodType() == AlertRecord::periodLastSixtyMinutes ? 1 : 0);
        SettingsControls::showMask(m_alertDaysBtns, m_alertRecord->daysMask());
        m_addEditEventBtn->setVisible(true);
        // The event button reads edit when the alert already has events and add otherwise; for an
        // existing alert the main button deletes.
        m_addEditEventBtn->setTitle(m_alertRecord->hasEvents()
                                        ? text("alerts.table.edit.popover.alerts.edit-events.btn")
                                        : text("alerts.table.edit.popover.alerts.add-events.btn"));
        m_saveDeleteAlertBtn->setTitle(text("alerts.table.edit.popover.alerts.delete.btn"));
    } else {
        m_actionTitle->setText(text("alerts.table.edit.popover.alert.title.add"));
        // A new alert starts at defaultThreshold (3600 s), today, on all seven days, and hides the
        // event button because there is no stored alert to attach events to.
        SettingsControls::showSeconds(*m_alertTreshold, defaultThreshold);
        m_periodTypes->setSelectedSegment(0);
        SettingsControls::showMask(m_alertDaysBtns, QStringLiteral("1111111"));
        m_addEditEventBtn->setVisible(false);
        m_saveDeleteAlertBtn->setTitle(text("alerts.table.edit.popover.alerts.add.btn"));
    }
    adjustSize();
}

qint64 AlertEditingPopoverController::tresholdValue() const
{
    // The threshold in seconds, as SettingsControls reads it from the picker.
    return SettingsControls::secondsOf(*m_alertTreshold);
}

void AlertEditingPopoverController::checkTreshhold()
{
    // Only the last-60-minutes segment caps. For example, 3600 s with segment 1 becomes 3540 s,
    // while 3599 s, or any value in the today segment, stays. The blocker keeps the rewrite from
    // reaching this method again through timeChanged.
    if (m_periodTypes->selectedSegment() == 1 && tresholdValue() > 3599) {
        const QSignalBlocker block(m_alertTreshold);
        SettingsControls::showSeconds(*m_alertTreshold, longestSixtyMinuteThreshold);
    }
}

void AlertEditingPopoverController::onAlertTresholdChanged()
{
    checkTreshhold();
}

void AlertEditingPopoverController::onPeriodTypeChanged()
{
    checkTreshhold();
}

AlertRecord AlertEditingPopoverController::createAlertFromInput()
{
    // -1 marks a record not yet stored; an edited alert keeps its database id.
    const int id = m_alertRecord ? m_alertRecord->databaseId() : -1;
    const QString mask = SettingsControls::maskFromCheckboxes(m_alertDaysBtns);
    // The cap is applied before the threshold is read below, so a created last-60-minutes record
    // never holds more than 3599 s.
    checkTreshhold();
    const quint64 period =
        m_periodTypes->selectedSegment() == 1 ? AlertRecord::periodLastSixtyMinutes : AlertRecord::periodToday;
    // A selected category makes a category alert; without one, the alert watches the selected
    // productivity.
    if (const std::optional<CategoryRecord> category = m_categoryController->recordForSelectedCategory())
        return AlertRecord::categoryAlert(id, tresholdValue(), period, category->databaseId(), mask);
    return AlertRecord::productivityAlert(id, tresholdValue(), period, m_categoryController->selectedProductivity(),
                                          mask);
}

bool AlertEditingPopoverController::settingsWereChanged() const
{
    // Reports no change in three cases: after a button closed the popover (the button reports for
    // itself), for a new alert (there is nothing to compare) and with a zero threshold.
    if (wasClosedWithButton() || !m_alertRecord || tresholdValue() == 0)
        return false;
    // Compared field by field, returning on the first difference: threshold, period, what is
    // watched, then the day mask.
    if (tresholdValue() != m_alertRecord->thresholdSec())
        return true;
    const quint64 period =
        m_periodTypes->selectedSegment() == 1 ? AlertRecord::periodLastSixtyMinutes : AlertRecord::periodToday;
    if (period != m_alertRecord->periodType())
        return true;
    const std::optional<CategoryRecord> category = m_categoryController->recordForSelectedCategory();
    // A category alert has changed when the picker has no category or a different one. A
    // productivity alert has changed when a category is now picked or the productivity differs.
    if (m_alertRecord->isSpecificCategory()) {
        if (!category || category->databaseId() != m_alertRecord->categoryId())
            return true;
    } else if (category || m_categoryController->selectedProductivity() != m_alertRecord->productivity()) {
        return true;
    }
    return SettingsControls::maskFromCheckboxes(m_alertDaysBtns) != m_alertRecord->daysMask();
}

void AlertEditingPopoverController::onSaveDeleteAlertBtn()
{
    switchToDummyField();
    m_pending = Pending::report;
    // For an existing alert there is no new record, which the receiver reads as a delete. For a
    // new alert it is the record built from the controls, read as an add.
    m_pendingNewRecord = m_alertRecord ? std::nullopt : std::optional<AlertRecord>(createAlertFromInput());
    closeWithButton();
}

void AlertEditingPopoverController::onAddEditEventBtn()
{
    // Closed as a click outside closes it: what the user changed is saved before the editor opens.
    m_pending = Pending::events;
    // With Pending::events, viewWillDisappear first reports any change and then opens the editor.
    closePopover();
}

void AlertEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // Reported only now that the popover has gone, so a confirmation or a window the owner opens
    // never runs inside the closing pop-up.
    const Pending pending = std::exchange(m_pending, Pending::none);
    // A button report skips settingsWereChanged, which returns false after closeWithButton anyway.
    // The pending record is moved out, so it is sent only once.
    if (pending == Pending::report) {
        if (m_onAlertChanged)
            m_onAlertChanged(m_alertRecord, std::exchange(m_pendingNewRecord, std::nullopt),
                             m_categorySelectionViewModel);
        return;
    }
    // On a click outside or the event button, an existing alert is reported only when a control
    // differs from its record.
    std::optional<AlertRecord> shown = m_alertRecord;
    if (settingsWereChanged()) {
        shown = createAlertFromInput();
        if (m_onAlertChanged)
            m_onAlertChanged(m_alertRecord, shown, m_categorySelectionViewModel);
    }
    // The editor shows the alert as it now stands, with the events it has.
    if (pending == Pending::events && shown && m_onAddEditEvents) {
        // shown is set only when m_alertRecord is, because settingsWereChanged needs a record, so
        // the webhook and script read here exist. They are copied onto shown so a rebuilt record
        // carries the alert's events.
        shown->setupWebhook(m_alertRecord->webhook(), m_alertRecord->script());
        m_onAddEditEvents(*shown);
    }
}
