#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <xcb/xcb.h>

// Frees what xcb hands out with malloc (replies, errors, events).
struct XcbFree {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// One connection to the X server, closed on destruction. A connection that could not be opened,
// or that broke later, answers every query with "not available" instead of failing.
class X11Connection {
public:
    // An empty display name means the DISPLAY variable.
    explicit X11Connection(const QString& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Opened and not broken since.
    bool isConnected() const;
    xcb_connection_t* handle() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    int fileDescriptor() const;

    // Atoms this program uses, interned once when the connection opens.
    struct Atoms {
        xcb_atom_t netActiveWindow = XCB_ATOM_NONE;
        xcb_atom_t netClientListStacking = XCB_ATOM_NONE;
        xcb_atom_t netWmPid = XCB_ATOM_NONE;
        xcb_atom_t netWmName = XCB_ATOM_NONE;
        xcb_atom_t utf8String = XCB_ATOM_NONE;
        xcb_atom_t compoundText = XCB_ATOM_NONE;
    };
    const Atoms& atoms() const { return m_atoms; }

    // Waits until the server has handled every request sent so far. False when the connection is broken.
    bool roundTrip() const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    Atoms m_atoms;
};

// Reading window properties, pipelined: send every request first, then collect the replies.
namespace X11Property {

// Upper bound for one property read, in 32-bit units (256 KiB).
inline constexpr uint32_t maxLength = 65536;

xcb_get_property_cookie_t request(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY);

// The reply, or nullptr when the window is gone or the connection broke.
XcbReply<xcb_get_property_reply_t> reply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);

// A text property by its type: UTF8_STRING as UTF-8, COMPOUND_TEXT through its escape sequences, STRING
// (and anything else) as Latin-1. Trailing NULs are dropped. Absent or not 8-bit: none.
std::optional<QString> text(const xcb_get_property_reply_t* reply, const X11Connection::Atoms& atoms);

// A window's title: _NET_WM_NAME when it is UTF-8 text and not empty, else WM_NAME in whichever of its
// encodings it is written (what older programs, and tools that write plain STRING properties, use).
// None when neither gives a text.
std::optional<QString> title(const xcb_get_property_reply_t* netWmName, const xcb_get_property_reply_t* wmName,
                             const X11Connection::Atoms& atoms);
// True when _NET_WM_NAME alone gives the title, so WM_NAME need not be read.
bool hasUtf8Title(const xcb_get_property_reply_t* netWmName, const X11Connection::Atoms& atoms);

// The first 32-bit value of a property of the given type, or none.
std::optional<uint32_t> firstValue(const xcb_get_property_reply_t* reply, xcb_atom_t type);

// WM_CLASS: instance and class, each possibly empty; none when the property is absent.
struct ClassHint {
    QString instance;
    QString className;
};
std::optional<ClassHint> classHint(const xcb_get_property_reply_t* reply);

} // namespace X11Property
