// Draws the browser extension's icons, the program's brand picture at the sizes the browsers ask for
// (the Chromium family takes no SVG icon), and writes them as PNG files into the folder given on the
// command line (browser-extension/icons in the source tree). Run it again after the brand picture
// changes and commit the files it writes.
#include "shell/Brand.h"

#include "ImageWriter.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    std::vector<NamedImage> images;
    for (const int size : {16, 32, 48, 96, 128})
        images.emplace_back(QStringLiteral("zentalo-%1").arg(size),
                            [size] { return Brand::picture(QSize(size, size)); });
    return writeImages(argc, argv, "extension-images", images);
}
