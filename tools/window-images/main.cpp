// Draws the main window toolbar's icons, an on ("<stem>-icon") and an off ("<stem>-disabled-icon")
// picture for each of the five screens, and writes them as PNG files into the folder given on the
// command line (resources/images in the source tree). Run it again after changing a drawing and
// commit the files it writes.
#include "shell/kit/ThemeManager.h"

#include "ImageWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int iconSize = 20;

QPen pen(const QColor& color, double width = 1.6)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A donut of three slices with gaps between them, like the dashboard's chart.
void overview(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(3.6, 3.6, 12.8, 12.8);
    // Start angles and spans in degrees, clockwise from the top; 30 degrees of gap after each.
    const std::pair<int, int> slices[] = {{90, -140}, {-80, -110}, {140, -20}};
    for (const auto& [start, span] : slices)
        p.drawArc(ring, (start - 15) * 16, span * 16);
}

// Rows of a table with bullets.
void history(QPainter& p, const QColor& color)
{
    p.setPen(pen(color, 1.8));
    for (const double y : {5.0, 10.0, 15.0}) {
        p.drawPoint(QPointF(4, y));
        p.drawLine(QPointF(7.5, y), QPointF(16.5, y));
    }
}

// A calendar page with a clock hand.
void timesheet(QPainter& p, const QColor& color)
{
    p.setPen(pen(color));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4.5, 14, 12.5), 2, 2);
    p.drawLine(QPointF(3, 8), QPointF(17, 8));
    p.drawLine(QPointF(7, 2.8), QPointF(7, 5.5));
    p.drawLine(QPointF(13, 2.8), QPointF(13, 5.5));
    p.drawLine(QPointF(10, 10.2), QPointF(10, 12.8));
    p.drawLine(QPointF(10, 12.8), QPointF(12.4, 12.8));
}

// Three sliders.
void advanced(QPainter& p, const QColor& color)
{
    p.setPen(pen(color));
    const double knobs[] = {7, 13, 9};
    for (int row = 0; row < 3; ++row) {
        const double y = 5 + row * 5;
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, y), QPointF(17, y));
        p.setBrush(color);
        p.drawEllipse(QPointF(knobs[row], y), 1.9, 1.9);
    }
}

// A cog wheel.
void settings(QPainter& p, const QColor& color)
{
    QPainterPath wheel;
    const QPointF centre(10, 10);
    constexpr int teeth = 8;
    for (int index = 0; index < teeth * 2; ++index) {
        const double angle = index * M_PI / teeth;
        const double radius = index % 2 == 0 ? 8.0 : 6.3;
        const double spread = M_PI / teeth / 2.6;
        const QPointF a = centre + QPointF(std::cos(angle - spread) * radius, std::sin(angle - spread) * radius);
        const QPointF b = centre + QPointF(std::cos(angle + spread) * radius, std::sin(angle + spread) * radius);
        if (index == 0)
            wheel.moveTo(a);
        else
            wheel.lineTo(a);
        wheel.lineTo(b);
    }
    wheel.closeSubpath();
    wheel.addEllipse(centre, 2.6, 2.6);
    wheel.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(wheel);
}

// The drawing at a scale: 1 for ordinary screens, 2 for the "@2x" picture of sharper ones.
QImage draw(const std::function<void(QPainter&, const QColor&)>& shape, const QColor& color, int scale)
{
    QImage image(iconSize * scale, iconSize * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    shape(painter, color);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QColor on = ThemeManager::sharedInstance().toolbarBackground();
    const QColor off(169, 196, 208);
    const std::pair<const char*, std::function<void(QPainter&, const QColor&)>> stems[] = {{"overview", overview},
                                                                                           {"history", history},
                                                                                           {"timesheet", timesheet},
                                                                                           {"advanced", advanced},
                                                                                           {"settings", settings}};
    std::vector<NamedImage> images;
    for (const auto& [stem, shape] : stems) {
        for (const bool active : {true, false}) {
            for (const int scale : {1, 2}) {
                const QString name =
                    QStringLiteral("%1-%2icon%3")
                        .arg(QString::fromLatin1(stem), active ? QString() : QStringLiteral("disabled-"),
                             scale == 1 ? QString() : QStringLiteral("@2x"));
                const QColor colour = active ? on : off;
                images.emplace_back(name, [shape, colour, scale] { return draw(shape, colour, scale); });
            }
        }
    }
    return writeImages(argc, argv, "window-images", images);
}
