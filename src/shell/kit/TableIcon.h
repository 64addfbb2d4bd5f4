#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

#include <optional>

class QColor;
class QFont;
class QPainter;
class QString;

// The small pictures in table cells, beside a name.
namespace TableIcon {

constexpr int size = 16;
// Between a drawn picture and the text after it.
constexpr int textSpacing = 6;

// The picture scaled to the icon size, its proportions kept; an empty pixmap for a null image.
QPixmap scaledToFit(const QImage& image);
// As scaledToFit, but a picture within the icon size stays as drawn (the project squares are drawn
// small on purpose); only larger ones are scaled down.
QPixmap shrunkToFit(const QImage& image);

// Where a cell's picture goes in the cell's content area: at its left, one pixel below the middle
// so that it sits level with the text beside it.
QRect rectIn(const QRect& area);
// A drawn cell of a picture and a name: the picture (none for a null image), then the text in the
// font, elided to the rest of the area, its characters from secondaryFrom on (an application after
// a window's name) in the secondary colour and the others in the primary one.
void paintWithText(QPainter& painter, const QRect& area, const QImage& icon, const QString& text, const QFont& font,
                   std::optional<int> secondaryFrom, const QColor& primary, const QColor& secondary);

} // namespace TableIcon
