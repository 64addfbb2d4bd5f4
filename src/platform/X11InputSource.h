#pragma once

#include "platform/InputSource.h"
#include "platform/X11Connection.h"
#include "platform/X11EventWatcher.h"

#include <QStringList>

#include <xcb/screensaver.h>

// The input source of an X11 desktop: idle time and screen-saver state from the MIT-SCREEN-SAVER
// extension, the pointer from the root window, key releases from XInput2 raw events read on a
// dedicated connection. Asked at every pass and every idle check whether the user cannot be at work,
// it answers without a request while nothing changed: the screen saver reports when it starts and
// stops, and the answer whether a screen locker is in front is kept until a top-level window is
// mapped, unmapped, restacked, made or destroyed.
class X11InputSource final : public InputSource {
    Q_OBJECT
public:
    // An empty display name means the DISPLAY variable.
    explicit X11InputSource(const QString& displayName = {}, QObject* parent = nullptr);

    double secondsSinceLastInput() const override;
    std::optional<QPoint> pointerLocation() const override;
    bool isAlwaysIdle() const override;

    // Whether key releases are being watched (false without XInput2, or once the server went away).
    bool isWatchingKeys() const { return m_watcher.isWatching(); }

private:
    bool isScreenSaverActive() const;
    // None without the extension or the connection.
    XcbReply<xcb_screensaver_query_info_reply_t> screenSaverInfo() const;
    bool isScreenLockerInFront() const;
    bool findScreenLockerInFront() const;
    bool selectRawKeyReleases();
    void selectScreenSaverAndStackingChanges();
    void handleEvent(const xcb_generic_event_t& event);

    X11Connection m_queries;
    X11Connection m_events;
    // Mutable: answering a question first takes in the changes reported so far.
    mutable X11EventWatcher m_watcher;
    bool m_hasScreenSaver = false;
    uint8_t m_inputOpcode = 0;
    // The first event code of the screen-saver extension on the events connection; 0 without it.
    uint8_t m_screenSaverEvent = 0;
    // The screen saver's state as last reported, when it reports.
    bool m_screenSaverActive = false;
    // Whether a locker is in front, while no top-level window changed since it was looked for.
    mutable bool m_lockerKnown = false;
    mutable bool m_lockerInFront = false;
};
