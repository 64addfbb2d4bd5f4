/*
 * Speaks the X protocol over one xcb connection to set up scenes for tests and read back what the
 * server shows. Every method that creates windows, writes properties or fakes input through XTest
 * ends with roundTrip, so it returns only once the server has handled its requests. The query
 * methods block on their reply and free it with free; a failed request yields an empty, zero or
 * none result rather than an error.
 */
#include "X11Harness.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

X11Harness::X11Harness(const QString& display)
{
    const QByteArray name = display.toLatin1();
    // xcb_connect hands back a connection object even when it fails, in an error state; that is
    // why isConnected tests the error and the destructor disconnects unconditionally.
    m_connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(m_connection) == 0)
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11Harness::~X11Harness()
{
    // A last round trip lets the server handle every queued request before the connection closes.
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
    // With only_if_exists 0 the server creates a missing atom, so an unknown name still gets one.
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
    // A parent of XCB_WINDOW_NONE, the default, means the root; depth and visual come from the
    // parent.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, spec.parent ? spec.parent : m_root, spec.x, spec.y,
                      spec.width, spec.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, values);
    if (spec.withClassHint) {
        // WM_CLASS holds the instance, then the class, each ended by a NUL: instance "term" and
        // class "Term" make 10 bytes.
        const QByteArray hint = spec.instance.toLatin1() + '\0' + spec.className.toLatin1() + '\0';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            hint.size(), hint.constData());
    }
    if (spec.pid != 0)
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &spec.pid);
    // A null title writes nothing, while an empty non-null one writes an empty property.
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
    // Waiting here means the window and all its properties exist on the server before the caller
    // looks for them.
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
    // Written straight onto the root, as a window manager does it.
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
    // XTest injects the events as if from the keyboard, so they reach whichever window has focus;
    // a time of 0 means no delay.
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    roundTrip();
}

uint8_t X11Harness::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const uint8_t first = setup->min_keycode;
    // One request fetches the keysyms of every keycode from min to max, keysyms_per_keycode in a
    // row for each.
    auto* reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, setup->max_keycode - first + 1), nullptr);
    uint8_t found = 0;
    if (reply) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        const int total = xcb_get_keyboard_mapping_keysyms_length(reply);
        for (int index = 0; index < total && found == 0; ++index) {
            // The keycode is the row of the match: with min_keycode 8 and 4 keysyms per keycode,
            // index 10 gives 8 + 10 / 4 = 10. Keycodes start at 8 or above, so 0 can mean none.
            if (keysyms[index] == keysym)
                found = static_cast<uint8_t>(first + index / reply->keysyms_per_keycode);
        }
        std::free(reply);
    }
    return found;
}

void X11Harness::press(const std::vector<uint32_t>& modifiers, uint32_t keysym)
{
    // Each modifier is looked up anew, one blocking request each for its press and its release;
    // they are released in the order they were pressed.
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
    // Each notch is one press and release: -3 gives three clicks of button 4, and 0 sends none
    // though the pointer still moves.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    roundTrip();
}

void X11Harness::roundTrip()
{
    // The server handles a client's requests in order, so the reply to this cheap query means all
    // earlier ones are done.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

QRect X11Harness::areaOf(xcb_window_t window) const
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    QRect area;
    // Translation gives the window's origin on the root, the geometry its size without border; a
    // destroyed window fails both and leaves the rectangle empty.
    if (geometry && origin)
        area = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(origin);
    return area;
}

bool X11Harness::isViewable(xcb_window_t window) const
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // Viewable needs the window and all its ancestors mapped, so a mapped child of an unmapped
    // parent counts as not shown.
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

std::vector<uint32_t> X11Harness::cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    // The length of 1024 is in 32-bit units, at most 4096 bytes; a mismatched type returns no
    // value.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 1024), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // xcb_get_property_value_length counts bytes, hence the division: 12 bytes are three
        // values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

QByteArray X11Harness::text(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), type, 0, 1024), nullptr);
    QByteArray value;
    if (reply)
        value =
            QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

std::optional<xcb_window_t> X11Harness::largestShownWindow(const std::function<bool(xcb_window_t)>& taken) const
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return std::nullopt;
    std::optional<xcb_window_t> found;
    int foundArea = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // Only the root's direct children count, bottom of the stack first; since the area must be
    // strictly larger, the lowest of equal windows wins, windows without area never do, and taken
    // is asked only about windows passing both checks.
    for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
        const QRect area = areaOf(children[index]);
        if (isViewable(children[index]) && area.width() * area.height() > foundArea && taken(children[index])) {
            found = children[index];
            foundArea = area.width() * area.height();
        }
    }
    std::free(tree);
    return found;
}

std::optional<xcb_window_t> X11Harness::largestShownPopup() const
{
    return largestShownWindow([this](xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        // Override-redirect marks a window its program places itself, out of the window manager's
        // reach.
        const bool popup = reply && reply->override_redirect;
        std::free(reply);
        return popup;
    });
}

QByteArray X11Harness::pixels(xcb_window_t window, const QRect& part) const
{
    // Every plane is read; the server sends no reply when the window isn't viewable or the part
    // reaches outside it.
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(part.x()),
                                          int16_t(part.y()), uint16_t(part.width()), uint16_t(part.height()), ~0u),
                            nullptr);
    if (!reply)
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(xcb_get_image_data(reply)), xcb_get_image_data_length(reply));
    std::free(reply);
    return bytes;
}
