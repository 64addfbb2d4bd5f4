#include "platform/X11Connection.h"

#include "core/Log.h"
#include "platform/CompoundText.h"

#include <array>
#include <cstring>

X11Connection::X11Connection(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    m_connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) {
        Log::error(QStringLiteral("Can't connect to the X server at \"%1\"")
                       .arg(name.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayName));
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int index = 0; screens.rem > 0 && index < screenNumber; ++index)
        xcb_screen_next(&screens);
    if (screens.rem > 0)
        m_root = screens.data->root;

    static constexpr std::array<const char*, 6> names = {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING",
                                                         "_NET_WM_PID",        "_NET_WM_NAME",
                                                         "UTF8_STRING",        "COMPOUND_TEXT"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (size_t index = 0; index < names.size(); ++index)
        cookies[index] = xcb_intern_atom(m_connection, 0, std::strlen(names[index]), names[index]);
    std::array<xcb_atom_t*, names.size()> targets = {&m_atoms.netActiveWindow, &m_atoms.netClientListStacking,
                                                     &m_atoms.netWmPid,        &m_atoms.netWmName,
                                                     &m_atoms.utf8String,      &m_atoms.compoundText};
    for (size_t index = 0; index < names.size(); ++index) {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[index], nullptr));
        if (reply)
            *targets[index] = reply->atom;
    }
}

X11Connection::~X11Connection()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Connection::isConnected() const
{
    return m_connection && xcb_connection_has_error(m_connection) == 0 && m_root != XCB_WINDOW_NONE;
}

int X11Connection::fileDescriptor() const
{
    return isConnected() ? xcb_get_file_descriptor(m_connection) : -1;
}

bool X11Connection::roundTrip() const
{
    if (!isConnected())
        return false;
    const XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply != nullptr;
}

namespace X11Property {

xcb_get_property_cookie_t request(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type)
{
    return xcb_get_property(connection, 0, window, property, type, 0, maxLength);
}

XcbReply<xcb_get_property_reply_t> reply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_property_reply_t> result(xcb_get_property_reply(connection, cookie, &error));
    // A window that vanished answers BadWindow: that is an ordinary outcome, not worth a log line.
    std::free(error);
    return result;
}

std::optional<QString> text(const xcb_get_property_reply_t* reply, const X11Connection::Atoms& atoms)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    int length = xcb_get_property_value_length(reply);
    while (length > 0 && data[length - 1] == '\0')
        --length;
    if (reply->type == atoms.utf8String)
        return QString::fromUtf8(data, length);
    if (reply->type == atoms.compoundText)
        return CompoundText::decode(QByteArrayView(data, length));
    return QString::fromLatin1(data, length);
}

bool hasUtf8Title(const xcb_get_property_reply_t* netWmName, const X11Connection::Atoms& atoms)
{
    if (!netWmName || netWmName->type != atoms.utf8String)
        return false;
    const std::optional<QString> read = text(netWmName, atoms);
    return read && !read->isEmpty();
}

std::optional<QString> title(const xcb_get_property_reply_t* netWmName, const xcb_get_property_reply_t* wmName,
                             const X11Connection::Atoms& atoms)
{
    if (hasUtf8Title(netWmName, atoms))
        return text(netWmName, atoms);
    return text(wmName, atoms);
}

std::optional<uint32_t> firstValue(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

std::optional<ClassHint> classHint(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    // Two NUL-terminated strings; a careless client may leave out the last NUL.
    const int instanceEnd = static_cast<int>(::strnlen(data, length));
    ClassHint hint;
    hint.instance = QString::fromLatin1(data, instanceEnd);
    if (instanceEnd + 1 < length) {
        const char* classStart = data + instanceEnd + 1;
        hint.className = QString::fromLatin1(classStart, ::strnlen(classStart, length - instanceEnd - 1));
    }
    return hint;
}

} // namespace X11Property
