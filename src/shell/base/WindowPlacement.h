#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window goes on the desktop. Plain geometry, so the rules are tested without a window
// manager: a window opens wholly on one screen, its frame (title bar and bottom edge) included, and
// a first window is centred on the screen the user works on. Rectangles are frames in desktop
// pixels; the areas are the screens' available geometries (without panels).
namespace WindowPlacement {

// The title bar's height, an estimate of the frame before the window manager framed a window.
inline constexpr int titleBarHeight = 32;

// The frame of that size centred in the available area, shrunk to fit it.
QRect centred(const QSize& frameSize, const QRect& available);

// The area the frame opens on: the one it covers most, else (on a screen that is gone) the nearest.
// An empty rectangle when there is no area.
QRect areaFor(const QRect& frame, const QList<QRect>& availableAreas);

// The frame grown to the least size its window needs, then shrunk to its area where it is larger
// (the least size aside: a window's title bar and buttons must be within reach), then moved as
// little as possible to lie wholly inside it. Only grown when it already lies inside, and when there
// is no area at all.
QRect onScreen(const QRect& frame, const QList<QRect>& availableAreas, const QSize& minimumSize = QSize());

} // namespace WindowPlacement
