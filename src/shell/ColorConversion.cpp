#include "shell/ColorConversion.h"

QColor ColorConversion::toQColor(const RgbaColor& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

RgbaColor ColorConversion::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RgbaColor{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}
