#pragma once

class QColor;
class QWidget;

// One component of a widget's geometry in its parent, and its background.
class FrameTools {
public:
    static int frameWidth(const QWidget& view);
    static int frameHeight(const QWidget& view);
    // The widget paints no background of its own, so whatever lies behind it shows through.
    static void applyClearBackground(QWidget& view);
    // The widget paints that colour behind it (the theme's background unless told), and what stands
    // on it without colours of its own (labels, check boxes, radio buttons, group titles) is written
    // in the theme's text colours, whatever the desktop's palette: its light text would be unreadable
    // on the theme's light background. Fields and buttons keep the desktop's own pairs of fill and
    // text, which read together.
    static void applyThemeBackground(QWidget& view);
    static void applyThemeBackground(QWidget& view, const QColor& background);
};
