#pragma once

#include <QObject>

#include <functional>

// Keeps back the opening of a popover while another one is still on screen. A request made while
// the open popover's content is active is kept (at most one; a newer one replaces it) and runs on
// the next turn of the event loop after that popover has gone; a request made when nothing is
// open runs at once. When a popover goes with nothing kept, the owner's clean-up runs instead.
class DelayedPopoverCall : public QObject {
    Q_OBJECT
public:
    using Call = std::function<void()>;

    explicit DelayedPopoverCall(QObject* parent = nullptr);

    // Runs the opening now, or keeps it while a popover is active.
    void request(Call opening, bool popoverActive);
    // The open popover has gone: queues the kept opening, or runs onNothingPending.
    void onPopoverViewDisappeared();

    bool hasPendingCall() const { return static_cast<bool>(m_pending); }
    void setPendingCall(Call call) { m_pending = std::move(call); }
    void setOnNothingPending(Call call) { m_onNothingPending = std::move(call); }

private:
    Call m_pending;
    Call m_onNothingPending;
};
