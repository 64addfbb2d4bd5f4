/*
 * Opens its own X connection on the given display and maps a window with a WM_CLASS, a process id,
 * a title and input hints, so that it stands for another program's window. Tests then ask whether
 * it holds the keyboard focus and read back the key codes delivered to it.
 */
#pragma once

#include "ProgramUnderX11.h"

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Another program's window, on an X connection of its own, that keeps the keys typed into it.
class TypingTarget {
public:
    // If the connection fails, nothing is created and m_window stays XCB_WINDOW_NONE.
    TypingTarget(const QString& display, uint32_t pid)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 60, 60, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        // Two NUL-terminated names of 6 bytes each; the explicit length of 12 keeps both
        // terminators.
        const QByteArray hint("notes\0Notes\0", 12);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            hint.size(), hint.constData());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                            1, &pid);
        const QByteArray title("Notes - draft");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            title.size(), title.constData());
        // It takes the keyboard when the window manager gives it the focus.
        const uint32_t hints[9] = {1u, 1u};
        // Nine 32-bit words: a flags word with the input bit set, then the input field; the rest
        // stay zero.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            hints);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    // xcb_connect returns a connection object even when it fails, so it is disconnected either
    // way; copying is deleted so that one object owns it.
    ~TypingTarget() { xcb_disconnect(m_connection); }
    TypingTarget(const TypingTarget&) = delete;
    TypingTarget& operator=(const TypingTarget&) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }
    xcb_window_t window() const { return m_window; }

    bool hasTheKeyboard()
    {
        // One round trip to the server; a missing reply counts as not focused.
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool has = focus && focus->focus == m_window;
        free(focus);
        return has;
    }

    // The key codes pressed in the window so far, in order.
    const std::vector<uint8_t>& keysPressed()
    {
        // Takes only events already queued, without blocking, and adds to the keys kept from
        // earlier calls. The mask drops the bit set on events that another client sent.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                m_keys.push_back(reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
            free(event);
        }
        return m_keys;
    }

private:
    xcb_atom_t atom(const char* name) { return internAtom(m_connection, name); }

    xcb_connection_t* m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::vector<uint8_t> m_keys;
};
