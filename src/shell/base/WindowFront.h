#pragma once

class QWidget;

// Bringing one of the program's windows up in front of the user. A window keeps the level it was made
// with: none is raised above the others to come up over the console, which gives way by itself while
// another of the program's windows is active (KeptOnTop).
namespace WindowFront {

// The window holds the keyboard itself, so no control of it is focused when it shows, also once the
// window manager has activated it (Qt would focus the first control then); a click or Tab gives a
// control the focus.
void leaveNoControlFocused(QWidget& window);

// Shows the window in front and active (minimized or not), with no control focused.
void bringUp(QWidget& window);

// Brings a window that asks the user something about itself to the front and active, minimized or
// not, with the control it has focused as it was (the control its question is about may be focused
// next), whichever of the program's windows the user was in.
void bringForward(QWidget& window);

// Shows a window the program offers on its own (not one the user asked for) in front, with no control
// focused, without taking the keyboard from any window: the keys typed in another program or in one of
// this program's windows stay there, and a click on the window gives it the keyboard. While one of the
// program's popups (a menu, a popover) or questions is open, the window comes once it has closed.
void offer(QWidget& window);

} // namespace WindowFront
