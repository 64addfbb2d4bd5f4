// The ring of the window icon, put together with the centre (the brand picture, open or with the eye
// closed) by the window icon's controller: only the ring's opaque pixels take the colour of the day.
#include "TrayImages.h"

#include <QColor>
#include <QPainter>

namespace {

constexpr int windowIconPixels = 256;

// The ring around the window icon's centre; only its opaque pixels take the colour of the day.
QImage dockIconBorder()
{
    return drawnOn(canvas(windowIconPixels, windowIconPixels), [](QPainter& painter) {
        painter.setPen(QPen(Qt::white, 22));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(128, 128), 113, 113);
    });
}

} // namespace

std::vector<NamedImage> trayImages()
{
    return {
        {"dock-icon-border", dockIconBorder},
    };
}
