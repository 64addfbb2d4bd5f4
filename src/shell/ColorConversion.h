#pragma once

#include "core/RgbaColor.h"

#include <QColor>

// Between the core's colour values and the QColor the widgets draw with.
class ColorConversion {
public:
    static QColor toQColor(const RgbaColor& color);
    // Any colour spec is read in RGB.
    static RgbaColor fromQColor(const QColor& color);
};
