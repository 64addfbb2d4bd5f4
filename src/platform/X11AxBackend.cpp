#include "platform/X11AxBackend.h"

#include "core/Log.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

struct X11AxBackend::Element : AxElement {
    qint64 pid = 0;
    // 0 for the application itself.
    xcb_window_t window = 0;
};

namespace {

constexpr int maxWindowsRead = 4096;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

} // namespace

X11AxBackend::X11AxBackend(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        Log::error(QStringLiteral("Cannot connect to the X display for window titles"));
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        m_root = screens.data->root;
}

X11AxBackend::~X11AxBackend()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11AxBackend::isConnected() const
{
    return m_connection && !xcb_connection_has_error(m_connection) && m_root;
}

quint32 X11AxBackend::atom(const char* name)
{
    const QByteArray key(name);
    if (const auto found = m_atoms.constFind(key); found != m_atoms.constEnd())
        return *found;
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(key.size()), name), nullptr));
    const quint32 value = reply ? reply->atom : static_cast<quint32>(XCB_ATOM_NONE);
    m_atoms.insert(key, value);
    return value;
}

QByteArray X11AxBackend::property(quint32 window, quint32 name, quint32 type, bool* exists)
{
    if (exists)
        *exists = false;
    const auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1u << 20), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && reply->type != type))
        return {};
    if (exists)
        *exists = true;
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

std::optional<qint64> X11AxBackend::pidOf(quint32 window)
{
    bool exists = false;
    const QByteArray value = property(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, &exists);
    if (!exists || value.size() < 4)
        return std::nullopt;
    quint32 pid = 0;
    std::memcpy(&pid, value.constData(), sizeof pid);
    return pid;
}

QList<quint32> X11AxBackend::windowsOf(qint64 pid)
{
    // Stacking order runs bottom to top; the caller wants front to back.
    const QByteArray value = property(m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    QList<quint32> windows;
    const qsizetype count = std::min<qsizetype>(value.size() / 4, maxWindowsRead);
    for (qsizetype i = count - 1; i >= 0; --i) {
        quint32 window = 0;
        std::memcpy(&window, value.constData() + i * 4, sizeof window);
        if (pidOf(window) == pid)
            windows << window;
    }
    return windows;
}

std::optional<quint32> X11AxBackend::focusedWindowOf(qint64 pid)
{
    bool exists = false;
    const QByteArray active = property(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, &exists);
    quint32 window = 0;
    if (exists && active.size() >= 4) {
        std::memcpy(&window, active.constData(), sizeof window);
    } else {
        // Without a window manager the input focus is the nearest thing to an active window.
        const auto focus = owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        window = focus ? focus->focus : 0;
    }
    if (window != 0 && pidOf(window) == pid)
        return window;
    const QList<quint32> windows = windowsOf(pid);
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

std::optional<QString> X11AxBackend::titleOf(quint32 window)
{
    bool exists = false;
    const QByteArray utf8 = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), &exists);
    if (exists)
        return QString::fromUtf8(utf8);
    const QByteArray legacy = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, &exists);
    if (exists)
        return QString::fromLatin1(legacy);
    return std::nullopt;
}

AxRead X11AxBackend::geometryOf(quint32 window, bool wantPosition)
{
    const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry)
        return {{}, AxError::invalidElement};
    if (!wantPosition)
        return {QSizeF(geometry->width, geometry->height)};
    const auto translated = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!translated)
        return {{}, AxError::invalidElement};
    return {QPointF(translated->dst_x, translated->dst_y)};
}

AxElementRef X11AxBackend::applicationElement(qint64 pid)
{
    if (!isConnected() || pid <= 0)
        return nullptr;
    auto element = std::make_shared<Element>();
    element->pid = pid;
    return element;
}

AxRead X11AxBackend::attribute(const AxElementRef& element, const QString& name)
{
    const auto target = std::dynamic_pointer_cast<Element>(element);
    if (!target || !isConnected())
        return {{}, AxError::invalidElement};
    const auto windowElement = [&target](quint32 window) {
        auto made = std::make_shared<Element>();
        made->pid = target->pid;
        made->window = window;
        return AxElementRef(made);
    };
    if (target->window == 0) {
        if (name == AxAttribute::role)
            return {AxRole::application};
        if (name == AxAttribute::focusedWindow) {
            const auto window = focusedWindowOf(target->pid);
            return window ? AxRead{windowElement(*window)} : AxRead{{}, AxError::noValue};
        }
        if (name == AxAttribute::windows) {
            AxElementList windows;
            for (const quint32 window : windowsOf(target->pid))
                windows << windowElement(window);
            return {windows};
        }
        return {{}, AxError::notAvailable};
    }
    if (name == AxAttribute::role)
        return {AxRole::window};
    if (name == AxAttribute::title) {
        const auto title = titleOf(target->window);
        return title ? AxRead{*title} : AxRead{{}, AxError::noValue};
    }
    if (name == AxAttribute::position || name == AxAttribute::size)
        return geometryOf(target->window, name == AxAttribute::position);
    return {{}, AxError::notAvailable};
}

AxRead X11AxBackend::attributeValues(const AxElementRef& element, const QString& name, int index, int maxCount)
{
    AxRead read = attribute(element, name);
    if (const auto* list = std::get_if<AxElementList>(&read.value))
        read.value = list->mid(index, maxCount);
    else if (read.error == AxError::success)
        read = {{}, AxError::notAvailable};
    return read;
}
