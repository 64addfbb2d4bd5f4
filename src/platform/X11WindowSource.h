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
//
// What a tracking pass asks every few seconds costs no request while nothing changes: the active
// window's id is kept until the window manager names another, and that window's facts (owner, class,
// title, bounds) until the window reports a change of one of them, through the events the dedicated
// connection receives.
//
// Each report of a change of the active window carries the server's time, so how long the window
// manager named no window active is known by the server's clock, also when this process reads the
// reports late.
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
    void handleRootProperty(const xcb_property_notify_event_t& notify);
    // The server hands the ids of a program that quit to the next one that starts, and a window
    // manager may still name a window gone as the active one (openbox does, when no window is left to
    // take the focus): a window found gone is known to be gone only until the window manager changes
    // its windows or names the active one again, as it does for a new window under that id.
    void forgetVanishedWindow();
    void forgetActiveWindowFacts();
    std::optional<xcb_window_t> activeWindowId();
    // Takes the reports of a change of the active window that the server sent before it answered the
    // read of that number; the time of the last of them, when it sent one.
    std::optional<quint32> takeReportsAnsweredBy(unsigned int readSequence);
    xcb_window_t focusedTopLevelWindow() const;
    // Follows changes of the window's facts from now on (and no longer those of the one before).
    void follow(xcb_window_t window);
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
    // The window manager's active window, while no change of it was reported. Only kept when the window
    // manager publishes it: the input focus of a desktop without one changes without a word.
    bool m_activeIdKnown = false;
    std::optional<xcb_window_t> m_activeId;
    // Reports of a change of the active window not yet matched with a read: when the server made the
    // change (its clock, ms) and the number of this connection's last request it had taken then.
    struct ActiveWindowReport {
        xcb_timestamp_t at = 0;
        uint16_t sequence = 0;
    };
    QVector<ActiveWindowReport> m_activeReports;
    // The window whose facts are followed, and those facts while none of them changed (none: the window
    // is gone).
    xcb_window_t m_followed = XCB_WINDOW_NONE;
    bool m_followedKnown = false;
    std::optional<WindowInfo> m_followedInfo;
};
