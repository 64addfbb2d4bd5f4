#pragma once

#include "core/RgbaColor.h"

#include <QColor>

// Between the core's colour values and the QColor the widgets draw with.
class ColorConversion {
public:
    static QColor toQColor(const RgbaColor& color);
    // A colour held as HSV, HSL or CMYK is converted to RGB.
    static RgbaColor fromQColor(const QColor& color);
};
