/*
 * Checks the invoice resources against the translation file and the installed fonts. The
 * translation JSON, read from the Qt resource system, must hold exactly the languages the editor
 * offers, each with exactly the thirteen text keys, none blank, and the captions that a value
 * follows must end so that the value can be appended at once. Unknown or empty language codes
 * yield no texts and an empty tax name. Style 2 gives grey table colours; every other style number
 * tested gives the base colours. The fonts must resolve to Lato faces at fixed pixel sizes and
 * boldness, and the texts must follow the invoice's language.
 */
#include "projects/pdf/InvoiceResources.h"
#include "InvoiceTestSupport.h"
#include "projects/pdf/InvoiceFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace InvoiceTestSupport;

namespace {

// The languages the invoice editor offers.
const QStringList editorLanguages{QStringLiteral("zh_Hans_CN"), QStringLiteral("zh_Hant_HK"), QStringLiteral("da_DK"),
                                  QStringLiteral("nl_NL"),      QStringLiteral("en_US"),      QStringLiteral("fi_FI"),
                                  QStringLiteral("fr_FR"),      QStringLiteral("de_DE"),      QStringLiteral("id_ID"),
                                  QStringLiteral("it_IT"),      QStringLiteral("ja_JP"),      QStringLiteral("nb_NO"),
                                  QStringLiteral("pl_PL"),      QStringLiteral("pt_BR"),      QStringLiteral("ru_RU"),
                                  QStringLiteral("es_419"),     QStringLiteral("sv_SE"),      QStringLiteral("uk_UA")};

// The thirteen keys every language must have, no more and no fewer.
const QStringList textKeys{QStringLiteral("number"),      QStringLiteral("to_info"),     QStringLiteral("issue_day"),
                           QStringLiteral("pay_due_day"), QStringLiteral("description"), QStringLiteral("hours"),
                           QStringLiteral("rate"),        QStringLiteral("amount"),      QStringLiteral("page"),
                           QStringLiteral("subtotal"),    QStringLiteral("discount"),    QStringLiteral("tax"),
                           QStringLiteral("total")};

} // namespace

TEST(InvoiceResources, EveryEditorLanguageHasEveryText)
{
    // The ":/" prefix reads the file compiled into the Qt resources, not from disk.
    QFile file(QStringLiteral(":/invoice/InvoiceStrings.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Unreadable JSON gives an empty object, so the language comparison below fails instead of
    // crashing.
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    QStringList languages = all.keys();
    // Both lists are sorted, so the comparison ignores order and reports any language missing or
    // extra.
    languages.sort();
    QStringList expected = editorLanguages;
    expected.sort();
    EXPECT_EQ(languages, expected);

    for (const QString& language : editorLanguages) {
        const std::optional<QHash<QString, QString>> texts = InvoiceResources::translationsForLanguageCode(language);
        ASSERT_TRUE(texts.has_value()) << language.toStdString();
        QStringList keys = texts->keys();
        keys.sort();
        QStringList expectedKeys = textKeys;
        expectedKeys.sort();
        // Equal sorted lists mean no key is missing and none is extra for this language.
        EXPECT_EQ(keys, expectedKeys) << language.toStdString();
        for (const QString& key : textKeys)
            EXPECT_FALSE(texts->value(key).trimmed().isEmpty()) << language.toStdString() << " " << key.toStdString();
        // The number and the page number follow their caption at once; a caption ends in a blank or a colon.
        for (const char* caption : {"number", "issue_day", "pay_due_day", "page"}) {
            const QString text = texts->value(QString::fromLatin1(caption));
            // A caption may end in a blank, in '#' as in "Invoice #", or in the full-width colon
            // '：', so the value printed right after it stays readable.
            EXPECT_TRUE(text.endsWith(u' ') || text.endsWith(u'#') || text.endsWith(u'：'))
                << language.toStdString() << " " << caption;
        }
    }
}

TEST(InvoiceResources, UnknownLanguagesHaveNoTexts)
{
    EXPECT_FALSE(InvoiceResources::translationsForLanguageCode(QStringLiteral("xx_XX")).has_value());
    // An empty code has no texts, just as an unknown one.
    EXPECT_FALSE(InvoiceResources::translationsForLanguageCode(QString()).has_value());
    // An unknown language gives an empty tax name, not a default one.
    EXPECT_EQ(InvoiceResources::taxNameForLanguageCode(QStringLiteral("xx_XX")), QString());
}

TEST(InvoiceResources, TaxNameIsTheLanguagesTaxText)
{
    // The tax name is the language's "tax" text.
    EXPECT_EQ(InvoiceResources::taxNameForLanguageCode(QStringLiteral("en_US")), QStringLiteral("Tax"));
    EXPECT_EQ(InvoiceResources::taxNameForLanguageCode(QStringLiteral("de_DE")), QStringLiteral("Steuer"));
}

TEST(InvoiceResources, StyleTwoIsGrayscaleAndEverythingElseTheBaseColours)
{
    InvoiceSetup setup;
    // The default setup carries the base-colours style.
    const InvoiceBaseStyle base = InvoiceResources::styleForInvoice(invoice(setup));
    EXPECT_EQ(base.textColor(), QColor(35, 31, 32));
    EXPECT_EQ(base.tableHeaderBackground(), QColor(201, 231, 129));
    EXPECT_EQ(base.tableAmountBackground(), QColor(239, 248, 217));
    EXPECT_EQ(base.tableLineColor(), QColor(186, 186, 186));
    setup.style = InvoiceRecord::styleGrayscale;
    const InvoiceBaseStyle grey = InvoiceResources::styleForInvoice(invoice(setup));
    EXPECT_EQ(grey.textColor(), QColor(35, 31, 32));
    EXPECT_EQ(grey.tableHeaderBackground(), QColor(215, 215, 215));
    EXPECT_EQ(grey.tableAmountBackground(), QColor(237, 237, 237));
    EXPECT_EQ(grey.tableLineColor(), QColor(186, 186, 186));
    // A style number with no style of its own, such as 7, falls back to the base colours.
    setup.style = 7;
    EXPECT_EQ(InvoiceResources::styleForInvoice(invoice(setup)).tableHeaderBackground(), QColor(201, 231, 129));
}

TEST(InvoiceResources, FontsAreLatoFacesInPixelSizes)
{
    // The default invoice's language and style; the fonts below do not depend on them.
    const InvoiceResources resources(invoice({}));
    // Both typefaces come from the packages setup installs.
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(InvoiceFonts::textFamily)));
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(InvoiceFonts::fallbackFamily)));
    // Each font with its expected pixel size and whether it is bold.
    const std::pair<const QFont*, std::pair<int, bool>> fonts[] = {
        {&resources.bigHeaderFont(), {27, true}},       {&resources.infoHeaderFont(), {16, true}},
        {&resources.infoTextFont(), {13, false}},       {&resources.tableTitleFont(), {13, true}},
        {&resources.tableTitleSmallFont(), {11, true}}, {&resources.tableItemsFont(), {12, false}},
        {&resources.tableFinalFont(), {14, true}}};
    for (const auto& [font, expected] : fonts) {
        // QFontInfo describes the font actually matched, so the family check fails if Qt
        // substitutes another face.
        const QFontInfo info(*font);
        EXPECT_EQ(info.family(), QStringLiteral("Lato"));
        EXPECT_EQ(info.pixelSize(), expected.first);
        EXPECT_EQ(info.bold(), expected.second);
    }
}

TEST(InvoiceResources, TextsFollowTheInvoicesLanguage)
{
    InvoiceSetup setup;
    setup.languageCode = QStringLiteral("fr_FR");
    const InvoiceResources resources(invoice(setup));
    EXPECT_EQ(resources.languageCode(), QStringLiteral("fr_FR"));
    // The French translation of "subtotal".
    EXPECT_EQ(resources.text(QStringLiteral("subtotal")), QStringLiteral("Sous-total"));
    // The texts hold one entry for each of the thirteen keys.
    EXPECT_EQ(resources.texts().size(), textKeys.size());
}
