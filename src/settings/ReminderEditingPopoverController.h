#pragma once

#include "core/records/ReminderRecord.h"
#include "shell/base/DelayedPopoverController.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class StyledButton;
class StyledCheckbox;
class StyledDatePicker;
class StyledTextField;

// The popover that adds, changes and deletes one reminder: its text, its interval and its days. A
// change to a shown reminder is reported when the popover closes by a click outside, provided the
// name is not empty and the interval is not zero; the button adds the new reminder (under the same
// condition) or deletes the shown one. Reports come after the popover has gone.
class ReminderEditingPopoverController : public DelayedPopoverController {
    Q_OBJECT
public:
    // Old and new record: no old record means add, no new record delete.
    using ReminderChanged = std::function<void(const std::optional<ReminderRecord>& oldRecord,
                                               const std::optional<ReminderRecord>& newRecord)>;

    static constexpr qint64 defaultInterval = 10800;

    explicit ReminderEditingPopoverController(QWidget* parent = nullptr);

    void setupReminder(const std::optional<ReminderRecord>& reminder);
    void setOnReminderChanged(ReminderChanged callback) { m_onReminderChanged = std::move(callback); }

    ReminderRecord createReminderFromInput() const;
    bool settingsWereChanged() const;
    // Hours and minutes of the interval picker, in seconds.
    qint64 intervalValue() const;

    void onSaveDeleteReminderBtn();

    void viewWillAppear() override;
    void viewWillDisappear() override;

    QLabel* actionTitle() const { return m_actionTitle; }
    StyledTextField* reminderName() const { return m_reminderName; }
    StyledDatePicker* reminderInterval() const { return m_reminderInterval; }
    const QList<StyledCheckbox*>& reminderDaysBtns() const { return m_reminderDaysBtns; }
    StyledButton* saveDeleteReminderBtn() const { return m_saveDeleteReminderBtn; }

private:
    std::optional<ReminderRecord> m_reminderRecord;
    ReminderChanged m_onReminderChanged;
    // What the button asked for, reported once the popover has gone.
    bool m_buttonReport = false;
    std::optional<ReminderRecord> m_pendingNewRecord;

    QLabel* m_actionTitle;
    StyledTextField* m_reminderName;
    StyledDatePicker* m_reminderInterval;
    QList<StyledCheckbox*> m_reminderDaysBtns;
    StyledButton* m_saveDeleteReminderBtn;
};
