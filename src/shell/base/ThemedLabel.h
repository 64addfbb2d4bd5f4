#pragma once

#include <QColor>

class QLabel;

// Gives a label of a popover or selector the theme's regular system font at a pixel size and a
// text colour.
class ThemedLabel {
public:
    static void style(QLabel& label, double pixelSize, const QColor& color);
};
