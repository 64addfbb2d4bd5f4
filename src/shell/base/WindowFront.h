#pragma once

class QWidget;

// Bringing one of the program's windows up in front of the user.
namespace WindowFront {

// The window holds the keyboard itself, so no control of it is focused when it shows, also once the
// window manager has activated it (Qt would focus the first control then); a click or Tab gives a
// control the focus.
void leaveNoControlFocused(QWidget& window);

// Shows the window in front and active, with no control focused.
void bringUp(QWidget& window);

// As bringUp, for a window the user opens while another of the program's windows may be kept above
// all others (the console kept on top): the window is then kept on top as well, so it comes up above
// that one instead of hidden under it; otherwise it is an ordinary window again.
void bringUpAboveKeptOnTop(QWidget& window);

} // namespace WindowFront
