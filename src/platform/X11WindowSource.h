#pragma once

#include "platform/WindowSource.h"
#include "platform/X11Connection.h"
#include "platform/X11EventWatcher.h"

#include <QHash>
#include <QVector>

// The window source of an X11 desktop. The active window comes from the window manager's
// _NET_ACTIVE_WINDOW (without a window manager: the input focus); a dedicated connection watches that
// property and reports a switch at once. The window list is _NET_CLIENT_LIST_STACKING, front to back;
// the list and its windows' owners are kept between calls until the window manager changes the list.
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
    QList<WindowInfo> readWindows(const QVector<xcb_window_t>& windows, const ReadOptions& options);
    // The stacking list, front to back, from the cache when no change was reported since it was read.
    std::optional<QVector<xcb_window_t>> stackingFrontToBack();
    // The windows of the list that belong to the process, from the owners cache where it knows them.
    QVector<xcb_window_t> windowsOwnedBy(const QVector<xcb_window_t>& windows, qint64 processId);

    X11Connection m_queries;
    X11Connection m_events;
    X11EventWatcher m_watcher;
    bool m_stackingKnown = false;
    std::optional<QVector<xcb_window_t>> m_stacking;
    // Owners of listed windows; a window's owner does not change while it stays listed.
    QHash<xcb_window_t, qint64> m_owners;
};
