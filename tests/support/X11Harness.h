#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A test client of a private X server that plays the window manager (writes the root window's
// EWMH properties), creates application windows and fakes input through XTest.
class X11Harness {
public:
    explicit X11Harness(const QString& display);
    ~X11Harness();
    X11Harness(const X11Harness&) = delete;
    X11Harness& operator=(const X11Harness&) = delete;

    bool isConnected() const;
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(const char* name) const;

    struct WindowSpec {
        QString instance;
        QString className;
        bool withClassHint = true;
        uint32_t pid = 0;
        QString utf8Title;
        QByteArray latin1Title;
        int x = 10;
        int y = 10;
        int width = 200;
        int height = 100;
        xcb_window_t parent = XCB_WINDOW_NONE;
        bool overrideRedirect = false;
        bool mapped = true;
    };
    xcb_window_t createWindow(const WindowSpec& spec);
    // Writes an 8-bit property of the given type ("STRING", "UTF8_STRING", "COMPOUND_TEXT"...).
    void setTextProperty(xcb_window_t window, const char* property, const char* type, const QByteArray& bytes);
    // Moves the window as the window manager or its owner would.
    void moveWindow(xcb_window_t window, int x, int y);
    void destroyWindow(xcb_window_t window);
    void unmapWindow(xcb_window_t window);

    // Window manager stand-ins.
    void setActiveWindow(xcb_window_t window);
    void removeActiveWindow();
    void setStacking(const std::vector<xcb_window_t>& bottomToTop);

    // Fake input.
    void pressAndReleaseKey(uint8_t keycode = 38);
    // The first key code the server maps to the keysym; 0 for none.
    uint8_t keycodeOf(uint32_t keysym) const;
    // Holds the modifiers (keysyms) down, presses and releases the key, lets the modifiers go.
    void press(const std::vector<uint32_t>& modifiers, uint32_t keysym);
    void movePointerTo(int x, int y);
    // Moves the pointer there and clicks a button: the first (left) one unless told.
    void click(int x, int y, uint8_t button = 1);
    // Moves the pointer there and turns the wheel by that many notches, down (towards the user)
    // when positive, up when negative.
    void turnWheel(int x, int y, int notches);

    // Waits until the server handled everything sent so far.
    void roundTrip();

    // What the server shows of the windows of any client.
    // The window's area in root coordinates; empty when the window is gone.
    QRect areaOf(xcb_window_t window) const;
    bool isViewable(xcb_window_t window) const;
    // A 32-bit property's values; an 8-bit one's bytes.
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* property, xcb_atom_t type) const;
    QByteArray text(xcb_window_t window, const char* property, xcb_atom_t type) const;
    // The largest shown child of the root that the caller takes.
    std::optional<xcb_window_t> largestShownWindow(const std::function<bool(xcb_window_t)>& taken) const;
    // The largest shown pop-up window: one its program places itself, outside any window manager.
    std::optional<xcb_window_t> largestShownPopup() const;
    // The pixels of a part of the window (its own coordinates) as the server has them, 32 bits each
    // with rows one after another; empty when the server does not answer.
    QByteArray pixels(xcb_window_t window, const QRect& part) const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};
