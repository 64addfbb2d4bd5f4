#include "shell/tray/TrayIconPainter.h"

#include "shell/kit/ThemeManager.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Room kept free at each edge so the figure does not touch its neighbours in the panel.
constexpr qreal edgeMargin = 0.5;
// Gap between the two lines of a clock figure.
constexpr qreal lineGap = 2.0;
// Height of the closed pictogram above a figure while tracking is off.
constexpr qreal closedBandHeight = 7.0;
// The percent sign stands small and raised after the number, so the digits can be large.
constexpr qreal percentSignScale = 0.6;

const QColor highlightColor(38, 104, 206);

QFont figureFont(qreal pixelSize)
{
    QFont font = ThemeManager::sharedInstance().systemFontOfSize(pixelSize, 6).value_or(QFont());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QPainterPath textPath(const QString& text, const QFont& font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// A number with its percent sign raised after it, top edges aligned.
QPainterPath percentPath(const QString& number, int pixelSize)
{
    QPainterPath digits = textPath(number, figureFont(pixelSize));
    const QPainterPath sign = textPath(QStringLiteral("%"), figureFont(pixelSize * percentSignScale));
    const QRectF digitBounds = digits.boundingRect();
    const QRectF signBounds = sign.boundingRect();
    digits.addPath(
        sign.translated(digitBounds.right() + 1.0 - signBounds.left(), digitBounds.top() - signBounds.top()));
    return digits;
}

// The figure's lines: a percentage with a small raised sign; a clock text that is too wide for one
// line stands as hours over minutes.
QList<QPainterPath> figureLines(const QString& figure, int pixelSize, qreal width)
{
    if (figure.endsWith(QLatin1Char('%')))
        return {percentPath(figure.chopped(1), pixelSize)};
    const QFont font = figureFont(pixelSize);
    const QPainterPath whole = textPath(figure, font);
    const int colon = figure.indexOf(QLatin1Char(':'));
    if (whole.boundingRect().width() <= width || colon < 0)
        return {whole};
    return {textPath(figure.left(colon), font), textPath(figure.mid(colon + 1), font)};
}

// Draws the lines centred in the box, one over the other, shrunk together until they fit.
void drawFigure(QPainter& painter, const QString& figure, int pixelSize, const QRectF& box)
{
    const QList<QPainterPath> lines = figureLines(figure, pixelSize, box.width());
    qreal widest = 0;
    qreal stacked = 0;
    for (const QPainterPath& line : lines) {
        widest = qMax(widest, line.boundingRect().width());
        stacked += line.boundingRect().height();
    }
    stacked += lineGap * (lines.size() - 1);
    const qreal scale = qMin<qreal>(1.0, qMin(box.width() / widest, box.height() / stacked));
    qreal top = box.center().y() - stacked * scale / 2;
    for (const QPainterPath& line : lines) {
        const QRectF bounds = line.boundingRect();
        painter.save();
        painter.translate(box.center().x() - bounds.width() * scale / 2, top);
        painter.scale(scale, scale);
        painter.translate(-bounds.left(), -bounds.top());
        painter.drawPath(line);
        painter.restore();
        top += (bounds.height() + lineGap) * scale;
    }
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Draws what the picture holds, without its empty border, as large as fits centred in the box.
void drawContentFitted(QPainter& painter, const QImage& picture, const QRectF& box)
{
    const QRect content = opaqueBounds(picture);
    if (content.isEmpty())
        return;
    const QSizeF fitted = QSizeF(content.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, picture, content);
}

} // namespace

QImage TrayIconPainter::pictogram(bool trackingOff, const QColor& color)
{
    QImage image(trackingOff ? QStringLiteral(":/images/bar-icon-closed.png")
                             : QStringLiteral(":/images/bar-icon.png"));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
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
    if (look.highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlightColor);
        painter.drawRoundedRect(whole, 4, 4);
    }
    if (look.figure.isEmpty()) {
        painter.drawImage(whole, pictogram(look.trackingOff, look.pictogramColor));
        painter.end();
        return image;
    }
    QRectF figureBox = whole.adjusted(edgeMargin, edgeMargin, -edgeMargin, -edgeMargin);
    if (look.trackingOff) {
        // While tracking is off the closed pictogram stands above a smaller figure.
        drawContentFitted(painter, pictogram(true, look.pictogramColor),
                          QRectF(figureBox.left(), figureBox.top(), figureBox.width(), closedBandHeight));
        figureBox.setTop(figureBox.top() + closedBandHeight + 1.0);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.figureColor);
    drawFigure(painter, look.figure, look.fontPixelSize, figureBox);
    painter.end();
    return image;
}

QIcon TrayIconPainter::icon(const StatusItemLook& look)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(paint(look, ratio)));
    return icon;
}
