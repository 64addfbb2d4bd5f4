#pragma once

#include <QColor>

// How well two colours read against each other, as accessibility guidelines measure it: the ratio of
// their relative luminances (each plus 0.05), from 1 (the same) to 21 (black on white). Text reads
// well from 4.5.
class ColorContrast {
public:
    static constexpr double readableRatio = 4.5;

    static double relativeLuminance(const QColor& color);
    static double ratio(const QColor& first, const QColor& second);
    // White or black, whichever reads better on the background.
    static QColor inkOn(const QColor& background);
};
