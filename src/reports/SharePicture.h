#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The share picture: a widget drawn into an image of its own size (one image pixel per widget
// pixel, transparent where the widget paints nothing), and that image stored as a PNG file.
class SharePicture {
public:
    static QImage render(QWidget& widget);
    // Writes the PNG whole or not at all: the file appears only once it is complete, and an existing
    // file is replaced only then. False with the reason when it could not be written.
    static bool writePng(const QImage& image, const QString& path, QString* error = nullptr);
};
