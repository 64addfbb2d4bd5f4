#include "shell/kit/FixedPitchFont.h"

#include <QFontDatabase>

QFont FixedPitchFont::ofSize(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}
