#pragma once

#include "platform/InputSource.h"
#include "platform/X11Connection.h"
#include "platform/X11EventWatcher.h"

#include <QStringList>

#include <xcb/screensaver.h>

// The input source of an X11 desktop: idle time and screen-saver state from the MIT-SCREEN-SAVER
// extension, the pointer from the root window, key releases from XInput2 raw events read on a
// dedicated connection.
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

    // Class hints (lower case) of the screen lockers recognised by their window in front.
    static const QStringList& screenLockerClasses();

private:
    bool isScreenSaverActive() const;
    // None without the extension or the connection.
    XcbReply<xcb_screensaver_query_info_reply_t> screenSaverInfo() const;
    bool isScreenLockerInFront() const;
    bool selectRawKeyReleases();
    void handleEvent(const xcb_generic_event_t& event);

    X11Connection m_queries;
    X11Connection m_events;
    X11EventWatcher m_watcher;
    bool m_hasScreenSaver = false;
    uint8_t m_inputOpcode = 0;
};
