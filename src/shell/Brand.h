#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// The program's one brand picture, drawn once as SVG (an open eye on a dark disc, and the same disc
// with the eye closed while tracking is off). The desktop entry installs the same file, so the menu,
// the window icon, About and the tray item all show one picture.
class Brand {
public:
    // The picture's file among the program's resources.
    static QString pictureFile(bool trackingOff = false);
    // The picture drawn at that size in device pixels; transparent outside the disc.
    static QImage picture(const QSize& size, bool trackingOff = false);
    // The program's icon, sharp at any size.
    static QIcon icon();
};
