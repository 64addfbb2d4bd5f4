#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The share picture: a widget drawn into an image (transparent where the widget paints nothing), and
// that image stored as a PNG file. The picture is drawn at twice the widget's size, or at its
// screen's pixel ratio where that is larger, so its text stays readable once posted; it keeps the
// widget's size in points (its pixel ratio, and a PNG density of 72 dots per inch times that ratio).
class SharePicture {
public:
    static constexpr qreal minimumScale = 2;

    static QImage render(QWidget& widget);
    // Writes the PNG whole or not at all: the file appears only once it is complete, and an existing
    // file is replaced only then. False with the reason when it could not be written.
    static bool writePng(const QImage& image, const QString& path, QString* error = nullptr);
};
