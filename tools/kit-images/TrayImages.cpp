// The pictures of the tray item and the window icon. The tray pictograms are templates: black on transparent,
// recoloured for the panel when drawn, at twice the 22-pixel tray size. The window icon is put together from a centre
// picture and a ring whose opaque pixels take the colour of the day.
#include "TrayImages.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int trayPixels = 44;
constexpr int windowIconPixels = 256;

// An almond eye outline centred at c, w wide and h high.
QPainterPath eyeOutline(QPointF c, double w, double h)
{
    QPainterPath path;
    path.moveTo(c.x() - w / 2, c.y());
    path.quadTo(c.x(), c.y() - h, c.x() + w / 2, c.y());
    path.quadTo(c.x(), c.y() + h, c.x() - w / 2, c.y());
    return path;
}

// The lower lid of a closed eye with three lashes under it.
void drawClosedEye(QPainter& painter, QPointF c, double w, double h, const QColor& color, double stroke)
{
    painter.setPen(roundPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    QPainterPath lid;
    lid.moveTo(c.x() - w / 2, c.y() - h * 0.15);
    lid.quadTo(c.x(), c.y() + h * 0.85, c.x() + w / 2, c.y() - h * 0.15);
    painter.drawPath(lid);
    const double lashLength = h * 0.45;
    for (const double at : {-0.3, 0.0, 0.3}) {
        const QPointF root(c.x() + w * at, c.y() + h * 0.35 - qAbs(at) * h * 0.35);
        painter.drawLine(root, root + QPointF(at * lashLength * 1.2, lashLength));
    }
}

void drawOpenEye(QPainter& painter, QPointF c, double w, double h, const QColor& color, double stroke)
{
    painter.setPen(roundPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(eyeOutline(c, w, h));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(c, h * 0.36, h * 0.36);
}

const QColor centreBackground(38, 48, 59);

// Tracking runs: an open eye.
QImage barIcon()
{
    return drawnOn(canvas(trayPixels, trayPixels), [](QPainter& painter) {
        drawOpenEye(painter, {22, 22}, 36, 24, Qt::black, 3.6);
    });
}

// Tracking is off: a closed eye.
QImage barIconClosed()
{
    return drawnOn(canvas(trayPixels, trayPixels), [](QPainter& painter) {
        drawClosedEye(painter, {22, 19}, 36, 20, Qt::black, 3.6);
    });
}

// The ring around the window icon's centre; only its opaque pixels take the colour of the day.
QImage dockIconBorder()
{
    return drawnOn(canvas(windowIconPixels, windowIconPixels), [](QPainter& painter) {
        painter.setPen(QPen(Qt::white, 22));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(128, 128), 113, 113);
    });
}

// The dark disc inside the ring that carries the centre's picture.
QImage centreDisc()
{
    return drawnOn(canvas(windowIconPixels, windowIconPixels), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(centreBackground);
        painter.drawEllipse(QPointF(128, 128), 118, 118);
    });
}

QImage dockIconOpen()
{
    return drawnOn(centreDisc(), [](QPainter& painter) {
        drawOpenEye(painter, {128, 128}, 150, 100, QColor(245, 247, 250), 12);
    });
}

QImage dockIconClosed()
{
    return drawnOn(centreDisc(), [](QPainter& painter) {
        drawClosedEye(painter, {128, 118}, 150, 84, QColor(190, 198, 207), 12);
    });
}

} // namespace

std::vector<NamedImage> trayImages()
{
    return {
        {"bar-icon", barIcon},
        {"bar-icon-closed", barIconClosed},
        {"dock-icon-border", dockIconBorder},
        {"dock-icon-open", dockIconOpen},
        {"dock-icon-closed", dockIconClosed},
    };
}
