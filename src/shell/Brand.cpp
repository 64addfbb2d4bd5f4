#include "shell/Brand.h"

#include "core/Log.h"

#include <QPainter>
#include <QSvgRenderer>

QString Brand::pictureFile(bool trackingOff)
{
    return trackingOff ? QStringLiteral(":/brand/zentalo-paused.svg") : QStringLiteral(":/brand/zentalo.svg");
}

QImage Brand::picture(const QSize& size, bool trackingOff)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(pictureFile(trackingOff));
    if (!renderer.isValid()) {
        Log::error(QStringLiteral("~x~> The brand picture %1 cannot be drawn").arg(pictureFile(trackingOff)));
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QIcon Brand::icon()
{
    return QIcon(pictureFile());
}
