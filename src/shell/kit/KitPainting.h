#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRectF>

class QPainter;
class QColor;

// Drawing pieces the styled controls share.
class KitPainting {
public:
    static constexpr double frameRadius = 4.0;
    static constexpr double disabledOpacity = 0.5;

    // The look most controls share: a rounded rectangle (radius 4) filled with the control fill and
    // a one-pixel border in the control border colour inside its edge. The rounded rectangle stays
    // the painter's clip for the rest of the pass, so later fills keep the corners.
    static void drawStyledFrame(QPainter& painter, const QRectF& rect);
    // A one-pixel rounded border just inside the rectangle's edge.
    static void drawInnerBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
    static void clipToRoundedRect(QPainter& painter, const QRectF& rect, double radius);
    // A button face in two halves around its content: the opacity for the enabled state, the
    // rounded clip (radius 4) and the fill; then, after the content, the clip lifted and the border.
    static void beginButtonFace(QPainter& painter, const QRectF& bounds, const QColor& fill, bool enabled);
    static void endButtonFace(QPainter& painter, const QRectF& bounds);
    // Opacity of a control: full when enabled, half when disabled.
    static double opacityFor(bool enabled) { return enabled ? 1.0 : disabledOpacity; }

    // The theme's colours, whatever the desktop's palette, for every role the content of a control
    // paints with (fields, lists, the days of a calendar): the control fill behind, the theme's dark
    // text, the table's selection colour.
    static QPalette controlPalette(QPalette from);

    // The regular-weight system font at a pixel size, the one control titles are set in.
    static QFont controlFont(double size);
    // A picture of the program's resources by name ("checkbox-mark"); null when it is missing.
    static QImage image(const QString& name);
    // Mirrors a vertical offset measured from the bottom edge into one measured from the top.
    static double fromBottom(double height, double y, double itemHeight) { return height - y - itemHeight; }
};
