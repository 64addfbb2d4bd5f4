// Draws the small pictures the styled controls use and writes them as PNG files into the folder
// given on the command line (resources/images in the source tree). Run it again after changing a
// drawing and commit the files it writes.
#include "TrayImages.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

QPainterPath tick(double width, double height, double inset)
{
    QPainterPath path;
    path.moveTo(inset, height * 0.55);
    path.lineTo(width * 0.4, height - inset);
    path.lineTo(width - inset, inset);
    return path;
}

// The tick inside a checked box: dark on the near-white box.
QImage checkboxMark()
{
    QImage image = canvas(10, 10);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(roundPen(QColor(40, 57, 72), 2.0));
    painter.drawPath(tick(10, 10, 1.2));
    return image;
}

// The up and down chevrons at the right end of a pop-up button.
QImage popupArrows()
{
    QImage image = canvas(9, 17);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(roundPen(QColor(57, 57, 57), 1.4));
    painter.drawPolyline(QPolygonF({{1.5, 7.0}, {4.5, 3.5}, {7.5, 7.0}}));
    painter.drawPolyline(QPolygonF({{1.5, 10.0}, {4.5, 13.5}, {7.5, 10.0}}));
    return image;
}

// The down chevron of a combo box.
QImage comboboxArrow()
{
    QImage image = canvas(9, 7);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(roundPen(QColor(57, 57, 57), 1.4));
    painter.drawPolyline(QPolygonF({{1.5, 2.0}, {4.5, 5.5}, {7.5, 2.0}}));
    return image;
}

// The mark on the chosen project colour: white with a dark rim so it reads on light swatches too.
QImage projectColorMark()
{
    QImage image = canvas(14, 12);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = tick(14, 12, 2.5);
    painter.setPen(roundPen(QColor(0, 0, 0, 90), 4.0));
    painter.drawPath(path);
    painter.setPen(roundPen(Qt::white, 2.0));
    painter.drawPath(path);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    std::vector<NamedImage> images = {
        {"checkbox-mark", checkboxMark},
        {"popup-arrows", popupArrows},
        {"combobox-arrow", comboboxArrow},
        {"project-color-mark", projectColorMark},
    };
    for (NamedImage& image : trayImages())
        images.push_back(std::move(image));
    return writeImages(argc, argv, "kit-images", images);
}
