#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class Clock;

// The logo pictures invoices carry: PNG files in the "Logos" folder of the program's assets folder.
// An invoice keeps only the file name; stored logos are never deleted, a new logo is a new file.
class InvoiceLogoTools {
public:
    // The largest logo kept; bigger pictures are scaled down to fit, keeping their proportions.
    static constexpr QSize maximumLogoSize{960, 320};

    // ".../Zentalo/Assets/Logos" under the user's data folder, created (owner-only) when missing;
    // none when it cannot be created.
    static std::optional<QString> logoDirectoryPath();

    // Stores the picture, fitted into maximumLogoSize, and returns the new file name: the Unix time
    // of the call ("1774045800.png"), with a counter when a logo of that second exists already
    // ("1774045800-1.png"). None for a null picture or when the file cannot be written.
    static std::optional<QString> saveLogo(const QImage& image, const Clock& clock);

    // The picture of a stored logo; a null image for an empty name, a name that is not a plain file
    // name of the logo folder, or an unreadable file.
    static QImage loadLogo(const QString& fileName);

    // The picture unchanged when it fits into size, else scaled down to fit with smooth scaling.
    static QImage fitImage(const QImage& image, const QSize& size);
};
