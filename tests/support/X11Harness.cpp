#include "X11Harness.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

X11Harness::X11Harness(const QString& display)
{
    const QByteArray name = display.toLatin1();
    m_connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(m_connection) == 0)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11Harness::~X11Harness()
{
    if (isConnected())
        roundTrip();
    xcb_disconnect(m_connection);
}

bool X11Harness::isConnected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

xcb_atom_t X11Harness::atom(const char* name) const
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t X11Harness::createWindow(const WindowSpec& spec)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t values[] = {spec.overrideRedirect ? 1u : 0u};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, spec.parent ? spec.parent : m_root, spec.x, spec.y,
                      spec.width, spec.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    if (spec.withClassHint) {
        const QByteArray hint = spec.instance.toLatin1() + '\0' + spec.className.toLatin1() + '\0';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            hint.size(), hint.constData());
    }
    if (spec.pid != 0)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &spec.pid);
    if (!spec.utf8Title.isNull()) {
        const QByteArray title = spec.utf8Title.toUtf8();
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            title.size(), title.constData());
    }
    if (!spec.latin1Title.isNull())
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            spec.latin1Title.size(), spec.latin1Title.constData());
    if (spec.mapped)
        xcb_map_window(m_connection, window);
    roundTrip();
    return window;
}

void X11Harness::setTextProperty(xcb_window_t window, const char* property, const char* type, const QByteArray& bytes)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(property), atom(type), 8, bytes.size(),
                        bytes.constData());
    roundTrip();
}

void X11Harness::moveWindow(xcb_window_t window, int x, int y)
{
    const uint32_t values[] = {uint32_t(x), uint32_t(y)};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    roundTrip();
}

void X11Harness::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    roundTrip();
}

void X11Harness::unmapWindow(xcb_window_t window)
{
    xcb_unmap_window(m_connection, window);
    roundTrip();
}

void X11Harness::setActiveWindow(xcb_window_t window)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                        &window);
    roundTrip();
}

void X11Harness::removeActiveWindow()
{
    xcb_delete_property(m_connection, m_root, atom("_NET_ACTIVE_WINDOW"));
    roundTrip();
}

void X11Harness::setStacking(const std::vector<xcb_window_t>& bottomToTop)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                        32, bottomToTop.size(), bottomToTop.data());
    roundTrip();
}

void X11Harness::pressAndReleaseKey(uint8_t keycode)
{
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    roundTrip();
}

uint8_t X11Harness::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const uint8_t first = setup->min_keycode;
    auto* reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, setup->max_keycode - first + 1), nullptr);
    uint8_t found = 0;
    if (reply) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        const int total = xcb_get_keyboard_mapping_keysyms_length(reply);
        for (int index = 0; index < total && found == 0; ++index) {
            if (keysyms[index] == keysym)
                found = static_cast<uint8_t>(first + index / reply->keysyms_per_keycode);
        }
        std::free(reply);
    }
    return found;
}

void X11Harness::press(const std::vector<uint32_t>& modifiers, uint32_t keysym)
{
    for (const uint32_t modifier : modifiers)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycodeOf(modifier), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                            0);
    const uint8_t key = keycodeOf(keysym);
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    for (const uint32_t modifier : modifiers)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycodeOf(modifier), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                            0);
    roundTrip();
}

void X11Harness::movePointerTo(int x, int y)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, x, y, 0);
    roundTrip();
}

void X11Harness::click(int x, int y, uint8_t button)
{
    movePointerTo(x, y);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    roundTrip();
}

void X11Harness::turnWheel(int x, int y, int notches)
{
    movePointerTo(x, y);
    // X reports the wheel as buttons 4 (up) and 5 (down).
    const uint8_t button = notches > 0 ? 5 : 4;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    roundTrip();
}

void X11Harness::roundTrip()
{
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
