// Draws the activity and category icons of the tables and the hours slider's knob, and writes them
// as PNG files into the folder given on the command line (resources/images in the source tree).
// Run it again after changing a drawing and commit the files it writes.
#include "shell/kit/ThemeManager.h"

#include "ImageWriter.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int iconSize = 16;
const QColor ink(70, 78, 88);

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs a drawing on a fresh, antialiased icon canvas.
QImage icon(const std::function<void(QPainter&)>& draw, int size = iconSize)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    return image;
}

QPen inkPen(double width = 1.3, const QColor& color = ink)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void letter(QPainter& painter, const QRectF& box, const QString& text, const QColor& color, int pixelSize)
{
    QFont font(ThemeManager::systemFontFamily());
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

QImage appIcon()
{
    return icon([](QPainter& p) {
        p.setPen(inkPen());
        p.setBrush(QColor(236, 239, 243));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 3, 3);
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    });
}

QImage windowIcon()
{
    return icon([](QPainter& p) {
        p.setPen(inkPen());
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
        p.setBrush(ink);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
    });
}

QImage fileManagerIcon()
{
    return icon([](QPainter& p) {
        QPainterPath folder;
        folder.moveTo(1.5, 4);
        folder.lineTo(6, 4);
        folder.lineTo(7.5, 5.5);
        folder.lineTo(14.5, 5.5);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.setPen(inkPen(1.2, QColor(40, 110, 190)));
        p.setBrush(QColor(120, 180, 240));
        p.drawPath(folder);
    });
}

QImage domainIcon()
{
    return icon([](QPainter& p) {
        p.setPen(inkPen(1.2, QColor(40, 110, 190)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    });
}

QImage videoIcon()
{
    return icon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(225, 40, 40));
        p.drawRoundedRect(QRectF(1, 3, 14, 10), 3, 3);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{6.5, 5.5}, {11, 8}, {6.5, 10.5}}));
    });
}

QImage forumIcon()
{
    return icon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 69, 0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4, 6, 8, 6));
        p.setBrush(QColor(255, 69, 0));
        p.drawEllipse(QRectF(5.6, 8, 1.6, 1.6));
        p.drawEllipse(QRectF(8.8, 8, 1.6, 1.6));
    });
}

QImage letterBadge(const QColor& color, const QString& text)
{
    return icon([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        letter(p, QRectF(1, 1, 14, 14), text, Qt::white, 10);
    });
}

QImage channelIcon()
{
    return icon([](QPainter& p) {
        const QColor colors[] = {QColor(54, 197, 240), QColor(46, 182, 125), QColor(236, 178, 46), QColor(224, 30, 90)};
        p.setPen(Qt::NoPen);
        p.setBrush(colors[0]);
        p.drawRoundedRect(QRectF(5, 1.5, 2.6, 13), 1.3, 1.3);
        p.setBrush(colors[1]);
        p.drawRoundedRect(QRectF(8.4, 1.5, 2.6, 13), 1.3, 1.3);
        p.setBrush(colors[2]);
        p.drawRoundedRect(QRectF(1.5, 5, 13, 2.6), 1.3, 1.3);
        p.setBrush(colors[3]);
        p.drawRoundedRect(QRectF(1.5, 8.4, 13, 2.6), 1.3, 1.3);
    });
}

QImage chatIcon()
{
    return icon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(42, 171, 238));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3.5, 7.8}, {12, 4.5}, {10.5, 11.5}, {7.5, 9.5}}));
    });
}

QImage containerIcon()
{
    return icon([](QPainter& p) {
        p.setPen(inkPen(1.2, QColor(150, 105, 40)));
        p.setBrush(QColor(230, 190, 120));
        p.drawRect(QRectF(2, 6, 12, 8));
        p.drawRect(QRectF(1.5, 3, 13, 3));
        p.drawLine(QPointF(6, 9), QPointF(10, 9));
    });
}

QImage manualTimeIcon()
{
    return icon([](QPainter& p) {
        p.setPen(inkPen(1.3, QColor(90, 80, 170)));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
    });
}

QImage categoryDot(const QColor& color)
{
    return icon([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(3, 3, 10, 10));
    });
}

QImage uncategorizedIcon()
{
    return icon([](QPainter& p) {
        p.setPen(QPen(QColor(150, 150, 150), 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
    });
}

// The hours slider's handle: a white disc with a soft rim and shadow.
QImage sliderKnob()
{
    return icon(
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 40));
            p.drawEllipse(QRectF(1.5, 2.5, 15, 15));
            p.setPen(QPen(ThemeManager::sharedInstance().buttonBorder(), 1));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        },
        18);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const std::vector<NamedImage> images = {
        {"activity-app-icon", appIcon},
        {"activity-window-icon", windowIcon},
        {"activity-finder-icon", fileManagerIcon},
        {"activity-domain-icon", domainIcon},
        {"activity-youtube-icon", videoIcon},
        {"activity-reddit-icon", forumIcon},
        {"activity-skype-icon", [] { return letterBadge(QColor(0, 175, 240), QStringLiteral("S")); }},
        {"activity-slack-icon", channelIcon},
        {"activity-telegram-icon", chatIcon},
        {"activity-container-icon", containerIcon},
        {"activity-manual-time-icon", manualTimeIcon},
        {"category-productive-icon", [&theme] { return categoryDot(theme.productive()); }},
        {"category-neutral-icon", [&theme] { return categoryDot(theme.neutral()); }},
        {"category-distractive-icon", [&theme] { return categoryDot(theme.distractive()); }},
        {"category-uncategorized-icon", uncategorizedIcon},
        {"slider-knob", sliderKnob},
    };
    return writeImages(argc, argv, "shell-images", images);
}
