#pragma once

#include "shell/base/PopoverContent.h"

#include <functional>

class Clock;
class QLabel;
class QLocale;
class StyledButton;

// The warning shown when the clock has gone back behind stored history: it names the present time
// and the start of the latest stored record, and offers to remove the history that lies in the
// future or to close. The owner carries out the removal.
class TimeJumpPopoverController : public PopoverContent {
    Q_OBJECT
public:
    explicit TimeJumpPopoverController(const Clock& clock, QWidget* parent = nullptr);

    qint64 lastRecordTimeStamp() const { return m_lastRecordTimeStamp; }
    void setLastRecordTimeStamp(qint64 timestamp) { m_lastRecordTimeStamp = timestamp; }
    void setOnRemoveHistoryCallback(std::function<void()> callback) { m_onRemoveHistoryCallback = std::move(callback); }

    QLabel* message() const { return m_message; }
    StyledButton* removeButton() const { return m_removeButton; }
    StyledButton* closeButton() const { return m_closeButton; }

    // Rebuilds the message, so it always names the latest time stamp.
    void viewWillAppear() override;
    // Closes, then asks the owner for the removal on the next turn of the event loop; the popover
    // stays closed whatever the owner decides.
    void onRemoveHistoryBtn();
    void onCloseBtn();

    // The message for a present time and a latest record time, in the locale's clock style.
    static QString messageText(qint64 now, qint64 lastRecordTimeStamp, const QLocale& locale);

private:
    const Clock& m_clock;
    qint64 m_lastRecordTimeStamp = 0;
    std::function<void()> m_onRemoveHistoryCallback;
    QLabel* m_message;
    StyledButton* m_removeButton;
    StyledButton* m_closeButton;
};
