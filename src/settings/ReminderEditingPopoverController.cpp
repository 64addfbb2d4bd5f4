/*
 * Builds the reminder form and keeps the record shown in it. setupReminder stores the record, and
 * viewWillAppear fills the controls from it or from defaults. The button records its request and
 * closes the popover, and viewWillDisappear then calls m_onReminderChanged once, either with that
 * request or with an edit found by settingsWereChanged.
 */
#include "settings/ReminderEditingPopoverController.h"

#include "core/Localizer.h"
#include "settings/SettingsControls.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledTextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

ReminderEditingPopoverController::ReminderEditingPopoverController(QWidget* parent)
    : DelayedPopoverController(parent), m_actionTitle(SettingsControls::formLabel({}, this, 15)),
      m_reminderName(new StyledTextField(this)), m_reminderInterval(SettingsControls::makeTimePicker(this)),
      m_reminderDaysBtns(SettingsControls::makeDayCheckboxes(this, true)),
      m_saveDeleteReminderBtn(new StyledButton(this))
{
    setProperty("identifier", QStringLiteral("reminder-editing-popover"));
    m_reminderName->setPlaceholderText(text("alerts.table.edit.popover.reminder.name.placeholder"));
    m_reminderInterval->setFixedWidth(70);

    QVBoxLayout* layout = SettingsControls::popoverColumn(*this, m_actionTitle);
    layout->addWidget(m_reminderName);
    layout->addLayout(SettingsControls::leftAlignedRow(
        {SettingsControls::formLabel(text("alerts.table.edit.popover.reminder.every"), this), m_reminderInterval}));
    layout->addLayout(SettingsControls::leftAlignedRow(m_reminderDaysBtns));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_saveDeleteReminderBtn);
    layout->addLayout(buttons);

    connect(m_saveDeleteReminderBtn, &QAbstractButton::clicked, this,
            &ReminderEditingPopoverController::onSaveDeleteReminderBtn);
}

void ReminderEditingPopoverController::setupReminder(const std::optional<ReminderRecord>& reminder)
{
    m_reminderRecord = reminder;
}

void ReminderEditingPopoverController::viewWillAppear()
{
    DelayedPopoverController::viewWillAppear();
    // Cleared on each showing, so a report from an earlier showing cannot be repeated.
    m_buttonReport = false;
    m_pendingNewRecord.reset();
    if (m_reminderRecord) {
        m_actionTitle->setText(text("alerts.table.edit.popover.reminder.title.edit"));
        m_reminderName->setText(m_reminderRecord->name());
        SettingsControls::showSeconds(*m_reminderInterval, m_reminderRecord->intervalSec());
        SettingsControls::showMask(m_reminderDaysBtns, m_reminderRecord->daysMask());
        m_saveDeleteReminderBtn->setTitle(text("alerts.table.edit.popover.reminder.delete.btn"));
    } else {
        m_actionTitle->setText(text("alerts.table.edit.popover.reminder.title.add"));
        m_reminderName->clear();
        // 10800 seconds is shown as 3 hours.
        SettingsControls::showSeconds(*m_reminderInterval, defaultInterval);
        // One character per day checkbox; all seven days start checked.
        SettingsControls::showMask(m_reminderDaysBtns, QStringLiteral("1111111"));
        m_saveDeleteReminderBtn->setTitle(text("alerts.table.edit.popover.reminder.add.btn"));
    }
    adjustSize();
}

qint64 ReminderEditingPopoverController::intervalValue() const
{
    return SettingsControls::wholeMinutesOf(*m_reminderInterval);
}

ReminderRecord ReminderEditingPopoverController::createReminderFromInput() const
{
    // -1 stands for the database id of a reminder not yet stored.
    return ReminderRecord(m_reminderRecord ? m_reminderRecord->databaseId() : -1, intervalValue(),
                          m_reminderName->text(), SettingsControls::maskFromCheckboxes(m_reminderDaysBtns));
}

bool ReminderEditingPopoverController::settingsWereChanged() const
{
    // No edit report when the button closed the popover, since that path reports separately, when
    // no reminder is shown, since a new one is added only by the button, or when the name is empty
    // or the interval zero.
    if (wasClosedWithButton() || !m_reminderRecord || m_reminderName->text().isEmpty() || intervalValue() == 0)
        return false;
    if (m_reminderName->text() != m_reminderRecord->name() || intervalValue() != m_reminderRecord->intervalSec())
        return true;
    return SettingsControls::maskFromCheckboxes(m_reminderDaysBtns) != m_reminderRecord->daysMask();
}

void ReminderEditingPopoverController::onSaveDeleteReminderBtn()
{
    switchToDummyField();
    // With a shown reminder the button deletes it: the pending record stays empty, so the report
    // is (old, none).
    if (m_reminderRecord) {
        m_buttonReport = true;
    } else if (!m_reminderName->text().isEmpty() && intervalValue() > 0) {
        m_buttonReport = true;
        // Kept until disappearance, so the report becomes (none, new), an add.
        m_pendingNewRecord = createReminderFromInput();
    }
    closeWithButton();
}

void ReminderEditingPopoverController::viewWillDisappear()
{
    DelayedPopoverController::viewWillDisappear();
    // Without a callback the flags stay set until the next viewWillAppear clears them.
    if (!m_onReminderChanged)
        return;
    // Reported only now that the popover has gone.
    if (std::exchange(m_buttonReport, false))
        m_onReminderChanged(m_reminderRecord, std::exchange(m_pendingNewRecord, std::nullopt));
    else if (settingsWereChanged())
        m_onReminderChanged(m_reminderRecord, createReminderFromInput());
}
