#pragma once

#include <QFont>
#include <QString>

// The invoice typefaces: Lato for Latin and Cyrillic text, with Droid Sans Fallback standing in for
// the characters Lato lacks (Chinese, Japanese, full-width currency signs). Both come from the
// distribution's font packages, installed by setup.
class InvoiceFonts {
public:
    static constexpr const char* textFamily = "Lato";
    static constexpr const char* fallbackFamily = "Droid Sans Fallback";

    // A face of the invoice typeface, its size in pixels (PDF points on the invoice page).
    static QFont font(bool bold, int pixelSize);

    // Registers the installed font files with Qt when the platform's font list does not show the two
    // families (a platform without fontconfig); logs a family that cannot be found at all. Safe to
    // call before every export.
    static void makeAvailable();
};
