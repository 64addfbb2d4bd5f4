#pragma once

#include <QFont>

// The desktop's fixed-pitch font at a pixel size, for logs and scripts.
class FixedPitchFont {
public:
    static QFont ofSize(int pixelSize);
};
