#pragma once

class QWidget;

// One component of a widget's geometry in its parent, and its background.
class FrameTools {
public:
    static int frameWidth(const QWidget& view);
    static int frameHeight(const QWidget& view);
    // The widget paints no background of its own, so whatever lies behind it shows through.
    static void applyClearBackground(QWidget& view);
};
