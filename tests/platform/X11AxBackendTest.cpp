#include "platform/X11AxBackend.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Plays the window manager on a private display: makes top-level windows with owner pids and
// titles and announces the active one and the stacking order on the root.
class FakeDesktop {
public:
    explicit FakeDesktop(const QString& display)
    {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    ~FakeDesktop()
    {
        xcb_aux_sync();
        xcb_disconnect(m_connection);
    }

    xcb_window_t createWindow(quint32 pid, const QByteArray& utf8Title, const QByteArray& legacyTitle, int x, int y)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0,
                          nullptr);
        change(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, &pid, 1);
        if (!utf8Title.isNull())
            change(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, utf8Title.constData(), utf8Title.size());
        if (!legacyTitle.isNull())
            change(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, legacyTitle.constData(), legacyTitle.size());
        xcb_map_window(m_connection, window);
        m_stacking << window;
        change(m_screen->root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 32, m_stacking.constData(),
               m_stacking.size());
        xcb_aux_sync();
        return window;
    }

    void activate(xcb_window_t window)
    {
        change(m_screen->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, &window, 1);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }
    void change(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format, const void* data,
                qsizetype count)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, static_cast<uint8_t>(format),
                            static_cast<uint32_t>(count), data);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    QList<xcb_window_t> m_stacking;
};

template <typename T> std::optional<T> read(X11AxBackend& backend, const AxElementRef& element, const QString& name)
{
    const AxRead value = backend.attribute(element, name);
    if (const auto* typed = std::get_if<T>(&value.value))
        return *typed;
    return std::nullopt;
}

TEST(X11AxBackend, AnswersAnApplicationsFocusedWindowAndItsTitle)
{
    XvfbServer server;
    ASSERT_TRUE(server.start());
    FakeDesktop desktop(server.display());
    desktop.createWindow(500, QByteArray("Background — Editor"), {}, 0, 0);
    const xcb_window_t active =
        desktop.createWindow(500, QByteArray("Réunion — Editor"), QByteArray("ignored"), 40, 30);
    desktop.createWindow(600, {}, QByteArray("legacy title"), 0, 0);
    desktop.activate(active);

    X11AxBackend backend(server.display());
    ASSERT_TRUE(backend.isConnected());
    EXPECT_TRUE(backend.isTrusted());

    const AxElementRef app = backend.applicationElement(500);
    ASSERT_NE(app, nullptr);
    const auto window = read<AxElementRef>(backend, app, AxAttribute::focusedWindow);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(read<QString>(backend, *window, AxAttribute::role), AxRole::window);
    EXPECT_EQ(read<QString>(backend, *window, AxAttribute::title), QStringLiteral("Réunion — Editor"));
    EXPECT_EQ(read<QPointF>(backend, *window, AxAttribute::position), QPointF(40, 30));
    EXPECT_EQ(read<QSizeF>(backend, *window, AxAttribute::size), QSizeF(300, 200));
    // Nothing below a window exists here.
    EXPECT_EQ(backend.attribute(*window, AxAttribute::children).error, AxError::notAvailable);
    EXPECT_EQ(backend.attribute(*window, AxAttribute::url).error, AxError::notAvailable);

    const auto windows = read<AxElementList>(backend, app, AxAttribute::windows);
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(windows->size(), 2);

    // An application that is not active answers its frontmost window, titled by WM_NAME.
    const auto other = read<AxElementRef>(backend, backend.applicationElement(600), AxAttribute::focusedWindow);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(read<QString>(backend, *other, AxAttribute::title), QStringLiteral("legacy title"));

    EXPECT_EQ(backend.attribute(backend.applicationElement(700), AxAttribute::focusedWindow).error, AxError::noValue);
    EXPECT_FALSE(backend.setAttribute(app, AxAttribute::manualAccessibility, true));
}

} // namespace
