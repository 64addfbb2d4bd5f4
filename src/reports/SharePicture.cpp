#include "reports/SharePicture.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>

namespace {

// A point is 1/72 inch.
constexpr qreal pointsPerMetre = 72 / 0.0254;

} // namespace

QImage SharePicture::render(QWidget& widget)
{
    const qreal scale = std::max(minimumScale, widget.devicePixelRatioF());
    QImage image((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Drawn at this ratio, text and lines are drawn anew with all the pixels, not enlarged.
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(qRound(pointsPerMetre * scale));
    image.setDotsPerMeterY(qRound(pointsPerMetre * scale));
    image.fill(Qt::transparent);
    // Only what the widget and its children paint: the corners outside the card stay clear.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool SharePicture::writePng(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
