#pragma once

#include "shell/tray/StatusItemLook.h"

#include <QIcon>
#include <QImage>

// Draws the tray item: tray hosts show a square icon and nothing else, so today's figure is drawn
// into the icon, filling it while tracking runs and under the closed pictogram while it is off. The
// pictogram alone fills the icon when there is no figure.
class TrayIconPainter {
public:
    static constexpr int logicalSize = 22;

    // The icon at a device pixel ratio (2 for high-density panels).
    static QImage paint(const StatusItemLook& look, qreal devicePixelRatio);
    // The icon at 1x and 2x, so hosts pick the sharp one.
    static QIcon icon(const StatusItemLook& look);
    // The pictogram template ("bar-icon" or "bar-icon-closed"), recoloured.
    static QImage pictogram(bool trackingOff, const QColor& color);
};
