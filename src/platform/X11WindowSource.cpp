#include "platform/X11WindowSource.h"

#include <algorithm>

namespace {

// Deep enough for any real widget tree between a focused child and its top-level window.
constexpr int maxTreeDepth = 64;

// What the followed window reports: changes of its properties, and of its size, place or presence.
constexpr uint32_t followedEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

} // namespace

X11WindowSource::X11WindowSource(const QString& displayName, QObject* parent)
    : WindowSource(parent), m_queries(displayName), m_events(displayName),
      m_watcher(m_events, QStringLiteral("the active window"),
                [this](const xcb_generic_event_t& event) { handleEvent(event); })
{
    connect(&m_watcher, &X11EventWatcher::stopped, this, [this] {
        forgetActiveWindowFacts();
        emit connectionLost();
    });
    if (!m_events.isConnected())
        return;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_events.handle(), m_events.root(), XCB_CW_EVENT_MASK, &mask);
    m_events.roundTrip();
    m_watcher.drain();
}

bool X11WindowSource::isAvailable() const
{
    return m_queries.isConnected() && m_watcher.isWatching();
}

void X11WindowSource::handleEvent(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == m_events.root()) {
            handleRootProperty(notify);
        } else if (notify.window == m_followed) {
            const X11Connection::Atoms& atoms = m_events.atoms();
            if (notify.atom == XCB_ATOM_WM_NAME || notify.atom == atoms.netWmName || notify.atom == XCB_ATOM_WM_CLASS ||
                notify.atom == atoms.netWmPid)
                m_followedKnown = false;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == m_followed)
            m_followedKnown = false;
        break;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window == m_followed)
            m_followedKnown = false;
        break;
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window == m_followed)
            m_followedKnown = false;
        break;
    case XCB_REPARENT_NOTIFY:
        if (reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window == m_followed)
            m_followedKnown = false;
        break;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_followed) {
            // Nothing is followed any more; the next read finds the window gone.
            m_followed = XCB_WINDOW_NONE;
            m_followedKnown = false;
        }
        break;
    default:
        // Errors of requests about windows that vanished meanwhile (following one that is gone) need
        // no answer.
        break;
    }
}

void X11WindowSource::handleRootProperty(const xcb_property_notify_event_t& notify)
{
    if (notify.atom == m_events.atoms().netClientListStacking) {
        m_stackingKnown = false;
        m_owners.clear();
        forgetVanishedWindow();
    } else if (notify.atom == m_events.atoms().netActiveWindow) {
        m_activeIdKnown = false;
        m_activeReports.append({notify.time, notify.sequence});
        forgetVanishedWindow();
        // Queued: events are also read in the middle of a query, where listeners must not run.
        QMetaObject::invokeMethod(this, &WindowSource::activeWindowChanged, Qt::QueuedConnection);
    }
}

void X11WindowSource::forgetVanishedWindow()
{
    if (!m_followedKnown || m_followedInfo)
        return;
    // Nothing of ours was selected on a window that came under the id since: it is followed afresh.
    m_followed = XCB_WINDOW_NONE;
    m_followedKnown = false;
}

void X11WindowSource::forgetActiveWindowFacts()
{
    m_activeIdKnown = false;
    m_followedKnown = false;
    m_activeReports.clear();
    noteActiveWindow(false, std::nullopt);
}

std::optional<WindowInfo> X11WindowSource::activeWindow()
{
    if (!isAvailable())
        return std::nullopt;
    // Reported changes may wait unread in the socket.
    m_watcher.drain();
    const std::optional<xcb_window_t> window = activeWindowId();
    if (!window)
        return std::nullopt;
    if (m_followed == *window && m_followedKnown)
        return m_followedInfo;
    follow(*window);
    const QList<WindowInfo> read = readWindows({*window}, ReadOptions{});
    if (!m_queries.isConnected())
        return std::nullopt;
    m_followedInfo = read.isEmpty() ? std::nullopt : std::optional(read.front());
    m_followedKnown = m_followed == *window;
    return m_followedInfo;
}

void X11WindowSource::follow(xcb_window_t window)
{
    if (m_followed == window)
        return;
    xcb_connection_t* connection = m_events.handle();
    if (m_followed != XCB_WINDOW_NONE) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection, m_followed, XCB_CW_EVENT_MASK, &none);
    }
    m_followed = XCB_WINDOW_NONE;
    m_followedKnown = false;
    // The root's own events are selected for the active window and the stacking list; they stay as they are.
    if (window == m_events.root())
        return;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &followedEvents);
    m_followed = window;
    // The facts are read on the other connection: once the server has taken the request to report
    // changes, no change after the read can go unreported.
    m_events.roundTrip();
    m_watcher.drain();
}

std::optional<xcb_window_t> X11WindowSource::activeWindowId()
{
    if (m_activeIdKnown)
        return m_activeId;
    // Read on the connection that receives the reports: the server sends the answer after every report
    // of a change it made before, so the report of the change that set the window read is known, and
    // with it when the change happened.
    xcb_connection_t* connection = m_events.handle();
    const xcb_get_property_cookie_t read =
        X11Property::request(connection, m_events.root(), m_events.atoms().netActiveWindow, XCB_ATOM_WINDOW);
    const auto reply = X11Property::reply(connection, read);
    // The reports that came with the answer wait in xcb's queue.
    m_watcher.drain();
    if (!reply)
        return std::nullopt;
    const std::optional<quint32> changedAt = takeReportsAnsweredBy(read.sequence);
    if (reply->type == XCB_ATOM_NONE) {
        // No window manager publishes the active window: the window with the input focus stands in.
        noteActiveWindow(false, std::nullopt);
        const xcb_window_t focused = focusedTopLevelWindow();
        return focused == XCB_WINDOW_NONE ? std::nullopt : std::optional(focused);
    }
    const std::optional<uint32_t> active = X11Property::firstValue(reply.get(), XCB_ATOM_WINDOW);
    m_activeId = !active || *active == XCB_WINDOW_NONE ? std::nullopt : std::optional<xcb_window_t>(*active);
    // A report of a later change: the window read may be gone from the front already.
    m_activeIdKnown = m_activeReports.isEmpty();
    noteActiveWindow(m_activeId.has_value(), changedAt);
    return m_activeId;
}

std::optional<quint32> X11WindowSource::takeReportsAnsweredBy(unsigned int readSequence)
{
    // Each report carries the number (its last 16 bits) of this connection's last request the server had
    // taken when it sent the report: one sent before the read carries an earlier number than the read's.
    const auto answered = [readSequence](const ActiveWindowReport& report) {
        return static_cast<int16_t>(static_cast<uint16_t>(report.sequence - static_cast<uint16_t>(readSequence))) < 0;
    };
    std::optional<quint32> changedAt;
    for (const ActiveWindowReport& report : std::as_const(m_activeReports)) {
        if (answered(report))
            changedAt = report.at;
    }
    m_activeReports.removeIf(answered);
    return changedAt;
}

xcb_window_t X11WindowSource::focusedTopLevelWindow() const
{
    xcb_connection_t* connection = m_queries.handle();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_INPUT_FOCUS_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == m_queries.root())
        return XCB_WINDOW_NONE;
    // The focus may sit on a child widget: climb to the first window with a class hint, at the latest
    // to the child of the root.
    xcb_window_t window = focus->focus;
    for (int depth = 0; depth < maxTreeDepth; ++depth) {
        const auto classCookie = X11Property::request(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        const auto treeCookie = xcb_query_tree(connection, window);
        const auto classReply = X11Property::reply(connection, classCookie);
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeCookie, nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (X11Property::classHint(classReply.get()) || tree->parent == m_queries.root() ||
            tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
    return window;
}

QList<WindowInfo> X11WindowSource::readWindows(const QVector<xcb_window_t>& windows, const ReadOptions& options)
{
    // Every request is pipelined per batch, and every reply is collected even after an error, so none
    // stays queued. Requests cost more than waiting for a batch, so only what is needed is asked.
    xcb_connection_t* connection = m_queries.handle();
    const X11Connection::Atoms& atoms = m_queries.atoms();

    const QVector<xcb_window_t> chosen =
        options.ownerProcessId ? windowsOwnedBy(windows, *options.ownerProcessId) : windows;

    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t classHint;
        xcb_get_property_cookie_t netName;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    QVector<Cookies> cookies;
    cookies.reserve(chosen.size());
    for (const xcb_window_t window : chosen) {
        cookies.append({xcb_get_window_attributes(connection, window),
                        X11Property::request(connection, window, atoms.netWmPid, XCB_ATOM_CARDINAL),
                        X11Property::request(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                        X11Property::request(connection, window, atoms.netWmName, atoms.utf8String),
                        xcb_get_geometry(connection, window),
                        xcb_translate_coordinates(connection, window, m_queries.root(), 0, 0)});
    }
    QList<WindowInfo> read;
    QVector<qsizetype> untitled;
    for (qsizetype index = 0; index < chosen.size(); ++index) {
        const Cookies& cookie = cookies[index];
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie.attributes, nullptr));
        const auto pid = X11Property::reply(connection, cookie.pid);
        const auto classHint = X11Property::reply(connection, cookie.classHint);
        const auto netName = X11Property::reply(connection, cookie.netName);
        const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, cookie.geometry, nullptr));
        const XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(connection, cookie.origin, nullptr));
        // A window that vanished in the meantime is left out.
        if (!attributes || !classHint || !geometry || !origin)
            continue;
        if (options.viewableOnly && attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        WindowInfo info;
        info.windowId = chosen[index];
        info.processId = X11Property::firstValue(pid.get(), XCB_ATOM_CARDINAL).value_or(0);
        if (const auto hint = X11Property::classHint(classHint.get())) {
            info.hasClassHint = true;
            info.classInstance = hint->instance;
            info.className = hint->className;
        }
        if (X11Property::hasUtf8Title(netName.get(), atoms))
            info.title = X11Property::text(netName.get(), atoms).value_or(QString());
        else
            untitled.append(read.size());
        info.bounds = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        read.append(info);
    }

    // Windows without a UTF-8 title may still have the older one, in whichever encoding it was written.
    QVector<xcb_get_property_cookie_t> nameCookies;
    nameCookies.reserve(untitled.size());
    for (const qsizetype index : untitled)
        nameCookies.append(X11Property::request(connection, read[index].windowId, XCB_ATOM_WM_NAME));
    for (qsizetype step = 0; step < untitled.size(); ++step) {
        const auto name = X11Property::reply(connection, nameCookies[step]);
        read[untitled[step]].title = X11Property::text(name.get(), atoms).value_or(QString());
    }
    return read;
}

QVector<xcb_window_t> X11WindowSource::windowsOwnedBy(const QVector<xcb_window_t>& windows, qint64 processId)
{
    xcb_connection_t* connection = m_queries.handle();
    QVector<xcb_window_t> unknown;
    QVector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t window : windows) {
        if (!m_owners.contains(window)) {
            unknown.append(window);
            cookies.append(X11Property::request(connection, window, m_queries.atoms().netWmPid, XCB_ATOM_CARDINAL));
        }
    }
    for (qsizetype index = 0; index < unknown.size(); ++index) {
        const auto pid = X11Property::reply(connection, cookies[index]);
        // A window that has not told its owner yet may still do so: only known owners are kept.
        if (const auto owner = X11Property::firstValue(pid.get(), XCB_ATOM_CARDINAL); owner && *owner != 0)
            m_owners.insert(unknown[index], *owner);
    }
    QVector<xcb_window_t> owned;
    for (const xcb_window_t window : windows) {
        if (m_owners.value(window, 0) == processId)
            owned.append(window);
    }
    return owned;
}

std::optional<QVector<xcb_window_t>> X11WindowSource::stackingFrontToBack()
{
    // Reported changes may wait unread in the socket.
    m_watcher.drain();
    if (m_stackingKnown)
        return m_stacking;
    xcb_connection_t* connection = m_queries.handle();
    const auto reply =
        X11Property::reply(connection, X11Property::request(connection, m_queries.root(),
                                                            m_queries.atoms().netClientListStacking, XCB_ATOM_WINDOW));
    if (!reply)
        return std::nullopt; // the connection broke: nothing to remember
    m_stackingKnown = true;
    m_stacking.reset();
    if (reply->type != XCB_ATOM_WINDOW || reply->format != 32)
        return std::nullopt;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The property runs bottom to top; callers want the front first.
    m_stacking.emplace(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    std::reverse(m_stacking->begin(), m_stacking->end());
    return m_stacking;
}

std::optional<QList<WindowInfo>> X11WindowSource::windowList(std::optional<qint64> ownerProcessId)
{
    if (!isAvailable())
        return std::nullopt;
    const std::optional<QVector<xcb_window_t>> windows = stackingFrontToBack();
    if (!windows)
        return std::nullopt;
    return readWindows(*windows, ReadOptions{ownerProcessId, true});
}
