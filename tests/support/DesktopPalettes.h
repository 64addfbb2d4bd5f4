#pragma once

#include <QColor>
#include <QPalette>

// What a dark desktop theme hands the program: light text on dark window, field and button colours.
// The program's own look is light whatever the desktop's; what it leaves to the desktop's palette
// must read on this one too.
inline QPalette darkDesktopPalette()
{
    QPalette palette;
    const QColor window(42, 46, 50);
    const QColor field(27, 30, 32);
    const QColor text(252, 252, 252);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, window);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase})
        palette.setColor(role, field);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    return palette;
}
