#include "shell/kit/VerticallyCenteredText.h"

#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QTextLayout>

VerticallyCenteredText::VerticallyCenteredText(QWidget* parent) : QLabel(parent) {}

void VerticallyCenteredText::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

QRectF VerticallyCenteredText::titleRect(const QRectF& bounds, double textHeight)
{
    QRectF rect = bounds;
    if (textHeight < bounds.height()) {
        rect.setY(bounds.y() + (bounds.height() - textHeight) * 0.5);
        rect.setHeight(textHeight);
    }
    return rect;
}

void VerticallyCenteredText::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_highlighted ? QColor(Qt::white) : ThemeManager::sharedInstance().generalText());
    const QRectF bounds = contentsRect();
    const QFontMetricsF metrics(font());
    const int lineCount = qMax(1, static_cast<int>(bounds.height() / metrics.lineSpacing()));

    // Lay the text out line by line; the last line that fits takes the rest of the text, cut.
    QStringList lines;
    QTextLayout layout(text(), font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(bounds.width());
        if (lines.size() + 1 == lineCount) {
            lines.append(metrics.elidedText(text().mid(line.textStart()).simplified(), Qt::ElideRight, bounds.width()));
            break;
        }
        lines.append(text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();

    const double textHeight = lines.size() * metrics.lineSpacing();
    const QRectF rect = titleRect(bounds, textHeight);
    painter.setClipRect(bounds);
    painter.drawText(rect, static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                     lines.join(QLatin1Char('\n')));
}
