#pragma once

#include <QImage>
#include <QPixmap>

// The small pictures in table cells, beside a name.
namespace TableIcon {

constexpr int size = 16;

// The picture scaled to the icon size, its proportions kept; an empty pixmap for a null image.
QPixmap scaledToFit(const QImage& image);
// As scaledToFit, but a picture within the icon size stays as drawn (the project squares are drawn
// small on purpose); only larger ones are scaled down.
QPixmap shrunkToFit(const QImage& image);

} // namespace TableIcon
