#include "shell/kit/TableIcon.h"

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

} // namespace TableIcon
