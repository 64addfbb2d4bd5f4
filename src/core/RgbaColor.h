#pragma once

#include <QMetaType>

// A colour as red, green, blue and alpha components from 0 to 1. Core code keeps colours in this
// form; the widgets convert it to QColor where they draw.
struct RgbaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

Q_DECLARE_METATYPE(RgbaColor)
