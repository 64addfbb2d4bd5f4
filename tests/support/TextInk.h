#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>

// Where a picture shows ink within an area: the bounds of the pixels whose colour differs from the
// one most of the area has (its background). An empty rectangle when the area is all one colour.
inline QRect inkBounds(const QImage& picture, const QRect& area)
{
    const QRect inside = area & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.isEmpty())
        return {};
    const QRgb background =
        std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The size of the ink a text leaves when drawn whole in the font, with room all around it: what a
// widget that draws the text without cutting any of it off shows of it.
inline QSize wholeTextInk(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    QImage canvas(metrics.horizontalAdvance(text) + 2 * margin, 3 * margin, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(margin, margin + metrics.ascent()), text);
    painter.end();
    return inkBounds(canvas, canvas.rect()).size();
}
