#include "shell/kit/TableIcon.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace TableIcon {

QPixmap scaledToFit(const QImage& image)
{
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap shrunkToFit(const QImage& image)
{
    if (!image.isNull() && image.width() <= size && image.height() <= size)
        return QPixmap::fromImage(image);
    return scaledToFit(image);
}

QRect rectIn(const QRect& area)
{
    return QRect(area.left(), area.center().y() - size / 2 + 1, size, size);
}

void paintWithText(QPainter& painter, const QRect& area, const QImage& icon, const QString& text, const QFont& font,
                   std::optional<int> secondaryFrom, const QColor& primary, const QColor& secondary)
{
    if (!icon.isNull())
        painter.drawImage(QRectF(rectIn(area)), icon);
    const QRect textArea = area.adjusted(size + textSpacing, 0, 0, 0);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textArea.width());
    const int split = std::min<int>(secondaryFrom.value_or(int(shown.size())), int(shown.size()));
    painter.setPen(primary);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, shown.left(split));
    painter.setPen(secondary);
    painter.drawText(textArea.adjusted(metrics.horizontalAdvance(shown.left(split)), 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, shown.mid(split));
}

} // namespace TableIcon
