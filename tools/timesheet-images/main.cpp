// Draws the pictures of the timesheet section and writes them as PNG files into the folder given
// on the command line (resources/images in the source tree). Run it again after changing a drawing
// and commit the files it writes.
#include "shell/kit/ThemeManager.h"

#include "ImageWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

// Small up and down chevrons after the title of a column header that opens a menu, in the
// header's text colour.
QImage tableHeaderArrows()
{
    QImage image(7, 11, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(ThemeManager::sharedInstance().tableHeaderText(), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({{1.0, 4.0}, {3.5, 1.5}, {6.0, 4.0}}));
    painter.drawPolyline(QPolygonF({{1.0, 7.0}, {3.5, 9.5}, {6.0, 7.0}}));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const std::vector<NamedImage> images = {
        {"table-header-arrows", tableHeaderArrows},
    };
    return writeImages(argc, argv, "timesheet-images", images);
}
