#include "projects/pdf/InvoiceFonts.h"

#include "core/Log.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace {

struct InstalledFamily {
    const char* family;
    QStringList files;
};

// Where the Debian packages fonts-lato and fonts-droid-fallback put the faces the invoice uses.
QList<InstalledFamily> installedFamilies()
{
    return {
        {InvoiceFonts::textFamily,
         {QStringLiteral("/usr/share/fonts/truetype/lato/Lato-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/lato/Lato-Bold.ttf")}},
        {InvoiceFonts::fallbackFamily, {QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf")}},
    };
}

} // namespace

QFont InvoiceFonts::font(bool bold, int pixelSize)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(textFamily), QString::fromLatin1(fallbackFamily)});
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    // Unhinted outlines and advances: the page is measured once and printed at any size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Ligature glyphs ("ti", "fi") have no character of their own in the file: text copied or
    // searched in the PDF would lose those letters. Latin, Cyrillic and Han text need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void InvoiceFonts::makeAvailable()
{
    for (const InstalledFamily& installed : installedFamilies()) {
        const QString family = QString::fromLatin1(installed.family);
        if (QFontDatabase::hasFamily(family))
            continue;
        for (const QString& file : installed.files) {
            if (QFileInfo::exists(file) && QFontDatabase::addApplicationFont(file) < 0)
                Log::error(QStringLiteral("Can't load the invoice font file %1").arg(file));
        }
        if (!QFontDatabase::hasFamily(family))
            Log::error(QStringLiteral("The invoice typeface %1 is not installed; invoices use a stand-in").arg(family));
    }
}
