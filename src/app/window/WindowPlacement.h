#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the main window goes on the desktop. Plain geometry, so the rules are tested without a
// window manager: a first window is centred on the screen the user works on, and a window is never
// left where its title bar (the only thing to drag it by) lies off every screen.
namespace WindowPlacement {

// The part of the frame's top edge that must lie on a screen so the window can be grabbed and
// closed: the title bar's height (an estimate before the window manager framed it).
inline constexpr int titleBarHeight = 32;
// How much of the title bar's width must show at least.
inline constexpr int visibleTitleBarWidth = 120;

// The frame of that size centred in the available area, shrunk to fit it.
QRect centred(const QSize& frameSize, const QRect& available);

// The frame moved, as little as possible, so that its title bar lies on one of the available areas
// (the nearest), and shrunk to that area when it is larger. Unchanged when its title bar already
// shows on one of them, and when there is no area at all.
QRect keptOnScreen(const QRect& frame, const QList<QRect>& availableAreas);

} // namespace WindowPlacement
