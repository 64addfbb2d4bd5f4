#include "shell/tray/TrayIconPainter.h"

#include "shell/Brand.h"
#include "shell/ColorContrast.h"
#include "shell/kit/ThemeManager.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Room between the badge's edge and the figure.
constexpr qreal badgePadding = 1.5;
constexpr qreal badgeRadius = 4.0;
// Gap between the lines of a clock figure and the colon's dots between them.
constexpr qreal lineGap = 1.5;
// Height of the closed eye above a figure while tracking is off.
constexpr qreal closedBandHeight = 5.0;
// The percent sign stands small and raised after the number, so the digits can be large.
constexpr qreal percentSignScale = 0.55;
// The figure is drawn at this size and then scaled to fill the badge.
constexpr int drawingPixelSize = 40;

const QColor highlightColor(38, 104, 206);

QFont figureFont(qreal pixelSize)
{
    QFont font = ThemeManager::sharedInstance().systemFontOfSize(pixelSize, 7).value_or(QFont());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(true);
    return font;
}

QPainterPath textPath(const QString& text, const QFont& font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// A number with its percent sign raised after it, top edges aligned.
QPainterPath percentPath(const QString& number)
{
    QPainterPath digits = textPath(number, figureFont(drawingPixelSize));
    const QPainterPath sign = textPath(QStringLiteral("%"), figureFont(drawingPixelSize * percentSignScale));
    const QRectF digitBounds = digits.boundingRect();
    const QRectF signBounds = sign.boundingRect();
    digits.addPath(
        sign.translated(digitBounds.right() + 2.0 - signBounds.left(), digitBounds.top() - signBounds.top()));
    return digits;
}

// The colon of a clock figure turned on its side: two dots between the hours and the minutes.
QPainterPath colonDots()
{
    const qreal dot = drawingPixelSize * 0.16;
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, dot, dot));
    path.addEllipse(QRectF(dot * 2.2, 0, dot, dot));
    return path;
}

// The figure's lines: a percentage with a small raised sign; a clock text as hours over minutes.
QList<QPainterPath> figureLines(const QString& figure)
{
    if (figure.endsWith(QLatin1Char('%')))
        return {percentPath(figure.chopped(1))};
    const QFont font = figureFont(drawingPixelSize);
    const int colon = figure.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {textPath(figure, font)};
    return {textPath(figure.left(colon), font), colonDots(), textPath(figure.mid(colon + 1), font)};
}

// Draws the lines centred in the box, one over the other, scaled together to fill it.
void drawFigure(QPainter& painter, const QString& figure, const QRectF& box)
{
    const QList<QPainterPath> lines = figureLines(figure);
    qreal widest = 0;
    qreal stacked = 0;
    for (const QPainterPath& line : lines) {
        widest = qMax(widest, line.boundingRect().width());
        stacked += line.boundingRect().height();
    }
    if (widest <= 0 || stacked <= 0)
        return;
    const qreal scale = qMin(box.width() / widest, (box.height() - lineGap * (lines.size() - 1)) / stacked);
    qreal top = box.center().y() - (stacked * scale + lineGap * (lines.size() - 1)) / 2;
    for (const QPainterPath& line : lines) {
        const QRectF bounds = line.boundingRect();
        painter.save();
        painter.translate(box.center().x() - bounds.width() * scale / 2, top);
        painter.scale(scale, scale);
        painter.translate(-bounds.left(), -bounds.top());
        painter.drawPath(line);
        painter.restore();
        top += bounds.height() * scale + lineGap;
    }
}

// A closed eye (the lid and three lashes) across the top band of the badge.
void drawClosedEye(QPainter& painter, const QRectF& band, const QColor& ink)
{
    const qreal w = band.height() * 2.4;
    const QPointF centre(band.center().x(), band.top() + band.height() * 0.25);
    QPainterPath lid;
    lid.moveTo(centre.x() - w / 2, centre.y());
    lid.quadTo(centre.x(), centre.y() + band.height() * 0.9, centre.x() + w / 2, centre.y());
    for (const qreal at : {-0.28, 0.0, 0.28}) {
        const QPointF root(centre.x() + w * at, centre.y() + band.height() * (0.45 - qAbs(at) * 0.5));
        lid.moveTo(root);
        lid.lineTo(root + QPointF(at * band.height() * 0.9, band.height() * 0.5));
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(lid);
    painter.restore();
}

} // namespace

QColor TrayIconPainter::badgeColor(const StatusItemLook& look)
{
    return look.highlighted ? highlightColor : look.figureColor;
}

QImage TrayIconPainter::paint(const StatusItemLook& look, qreal devicePixelRatio)
{
    const int pixels = qRound(logicalSize * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(0, 0, logicalSize, logicalSize);
    if (look.figure.isEmpty()) {
        // The picture has its own dark disc; a highlight behind it would only blur its edge.
        painter.drawImage(whole.adjusted(1, 1, -1, -1), Brand::picture(QSize(pixels, pixels), look.trackingOff));
        painter.end();
        return image;
    }
    const QColor badge = badgeColor(look);
    const QColor ink = ColorContrast::inkOn(badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge);
    painter.drawRoundedRect(whole, badgeRadius, badgeRadius);

    QRectF figureBox = whole.adjusted(badgePadding, badgePadding, -badgePadding, -badgePadding);
    if (look.trackingOff) {
        drawClosedEye(painter, QRectF(figureBox.left(), figureBox.top(), figureBox.width(), closedBandHeight), ink);
        figureBox.setTop(figureBox.top() + closedBandHeight + 0.5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    drawFigure(painter, look.figure, figureBox);
    painter.end();
    return image;
}

QIcon TrayIconPainter::icon(const StatusItemLook& look)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 1.5, 2.0})
        icon.addPixmap(QPixmap::fromImage(paint(look, ratio)));
    return icon;
}
