#pragma once

#include "platform/WindowSource.h"
#include "platform/X11Connection.h"
#include "platform/X11EventWatcher.h"

#include <QVector>

// The window source of an X11 desktop. The active window comes from the window manager's
// _NET_ACTIVE_WINDOW (without a window manager: the input focus); a dedicated connection watches that
// property and reports a switch at once. The window list is _NET_CLIENT_LIST_STACKING, front to back.
class X11WindowSource final : public WindowSource {
    Q_OBJECT
public:
    // An empty display name means the DISPLAY variable.
    explicit X11WindowSource(const QString& displayName = {}, QObject* parent = nullptr);

    bool isAvailable() const override;
    std::optional<WindowInfo> activeWindow() override;
    std::optional<QList<WindowInfo>> windowList() override;

    // Whether switches are still being watched (false once the server went away).
    bool isWatching() const { return m_watcher.isWatching(); }

private:
    struct WindowRead {
        WindowInfo info;
        bool viewable = false;
    };

    void handleEvent(const xcb_generic_event_t& event);
    std::optional<xcb_window_t> activeWindowId() const;
    xcb_window_t focusedTopLevelWindow() const;
    // Reads the given windows with one batch of requests; a window that vanished gives none.
    QVector<std::optional<WindowRead>> readWindows(const QVector<xcb_window_t>& windows) const;

    X11Connection m_queries;
    X11Connection m_events;
    X11EventWatcher m_watcher;
};
