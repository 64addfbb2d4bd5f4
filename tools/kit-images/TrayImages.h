#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "ImageWriter.h"

#include <functional>
#include <utility>
#include <vector>

// The ring of the window icon.
std::vector<NamedImage> trayImages();

// A transparent picture to draw on.
inline QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline QPen roundPen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The picture that draw paints, antialiased, onto the base.
inline QImage drawnOn(QImage base, const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&base);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return base;
}
