#pragma once

class QWidget;

// Reading and changing one component of a widget's geometry in its parent, keeping the others.
class FrameTools {
public:
    static int frameX(const QWidget& view);
    static int frameY(const QWidget& view);
    static int frameWidth(const QWidget& view);
    static int frameHeight(const QWidget& view);
    static void setFrameX(QWidget& view, int x);
    static void setFrameY(QWidget& view, int y);
    static void setFrameWidth(QWidget& view, int width);
    static void setFrameHeight(QWidget& view, int height);
    // The widget paints no background of its own, so whatever lies behind it shows through.
    static void applyClearBackground(QWidget& view);
};
