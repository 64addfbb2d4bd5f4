#pragma once

#include "shell/tray/StatusItemLook.h"

#include <QIcon>
#include <QImage>

// Draws the tray item. Tray hosts show a square icon and nothing else, and the program cannot know
// the colour of the panel behind it, so today's figure stands on a small filled badge in the colour
// of the day, in white or black, whichever reads on that colour: it reads on a light panel and on a
// dark one alike. The digits are as large as the icon allows; a clock figure stands as hours over
// minutes with the colon's two dots between them. While tracking is off a closed eye stands above
// the figure. Without a figure the icon is the brand picture, with the eye open or closed.
class TrayIconPainter {
public:
    static constexpr int logicalSize = 22;

    // The icon at a device pixel ratio (1.5 and 2 for high-density panels).
    static QImage paint(const StatusItemLook& look, qreal devicePixelRatio);
    // The icon at 1x, 1.5x and 2x, so hosts pick the sharp one.
    static QIcon icon(const StatusItemLook& look);
    // The badge's colour: the figure's colour, or the highlight while the menu is open.
    static QColor badgeColor(const StatusItemLook& look);
};
