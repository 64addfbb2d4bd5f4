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
    std::optional<QList<WindowInfo>> windowList(std::optional<qint64> ownerProcessId = std::nullopt) override;

    // Whether switches are still being watched (false once the server went away).
    bool isWatching() const { return m_watcher.isWatching(); }

private:
    void handleEvent(const xcb_generic_event_t& event);
    std::optional<xcb_window_t> activeWindowId() const;
    xcb_window_t focusedTopLevelWindow() const;
    struct ReadOptions {
        // Only this process's windows.
        std::optional<qint64> ownerProcessId;
        bool viewableOnly = false;
    };
    // Reads the windows with a few pipelined batches of requests, keeping their order. Windows that
    // vanished are left out.
    QList<WindowInfo> readWindows(const QVector<xcb_window_t>& windows, const ReadOptions& options) const;

    X11Connection m_queries;
    X11Connection m_events;
    X11EventWatcher m_watcher;
};
