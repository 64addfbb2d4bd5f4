#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window goes on the desktop. Plain geometry, so the rules are tested without a window
// manager: a window opens wholly on one screen, its frame (title bar and bottom edge) included, and
// a first window is centred on the screen the user works on. Rectangles are frames in desktop
// pixels; the areas are the screens' available geometries (without panels). A place may come from a
// file and lie anywhere in the integer range, its width or height beyond what an int holds: it is
// read by its edges and brought within reach of the screens first, so no sum overflows.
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

// The same for a window given by its geometry inside a frame of those margins (as
// QWidget::geometry() gives it) and its own least size: the geometry inside the frame placed so.
QRect insideOnScreen(const QRect& inside, const QMargins& frameMargins, const QList<QRect>& availableAreas,
                     const QSize& minimumSize);

// Whether the window at that geometry, with a frame of those margins around it, lies wholly on the
// area it opens on.
bool isOnScreen(const QRect& inside, const QMargins& frameMargins, const QList<QRect>& availableAreas);

} // namespace WindowPlacement
