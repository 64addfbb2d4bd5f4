// Real invoice files, read back with the poppler tools: page count and size, embedded fonts, the
// printed texts, and pixels of the rendered pages.
#include "InvoiceTestSupport.h"
#include "LogCapture.h"
#include "PdfTools.h"
#include "projects/pdf/InvoiceGenerator.h"
#include "projects/pdf/InvoiceResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace InvoiceTestSupport;

namespace {

// Each test gets a fresh temporary folder for its PDFs and one generator built over the fixture's
// currency manager; tests skip, not fail, on machines without the poppler tools.
class InvoicePdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp stops the test body from running and reports the test as skipped, so
        // the file reading below never meets a missing tool.
        if (!PdfTools::available())
            GTEST_SKIP() << "the poppler tools are not installed (scripts/setup installs them)";
        // Every export path lies inside this folder, so a folder that could not be made would make
        // each later check fail for the wrong reason.
        ASSERT_TRUE(folder.isValid());
    }

    // Exports the invoice; the file is also kept in $ZENTALO_INVOICE_SAMPLES when that names a folder,
    // for people to look at.
    QString exported(const InvoiceRecord& record, const QString& name, const QImage& logo = QImage())
    {
        const QString path = folder.filePath(name + QStringLiteral(".pdf"));
        // EXPECT rather than ASSERT: the path is still returned, so a failed export also shows up
        // in the read-back checks that follow.
        EXPECT_TRUE(generator.exportInvoice(record, logo, path));
        const QString samples = qEnvironmentVariable("ZENTALO_INVOICE_SAMPLES");
        // mkpath also succeeds when the folder already exists; the copy is only tried once the
        // folder is there.
        if (!samples.isEmpty() && QDir().mkpath(samples)) {
            // QFile::copy refuses to overwrite an existing file, so the sample from an earlier run
            // is removed first.
            QFile::remove(QDir(samples).filePath(name + QStringLiteral(".pdf")));
            QFile::copy(path, QDir(samples).filePath(name + QStringLiteral(".pdf")));
        }
        return path;
    }

    // The image is written next to the PDF under the PDF's path plus the page number, e.g.
    // "one-page-logo.pdf1", to which render adds ".png".
    QImage page(const QString& pdf, int number) { return PdfTools::render(pdf, number, pdf + QString::number(number)); }

    // US Letter is 8.5 x 11 inches, so 612 x 792 at 72 points per inch; startsWith accepts any
    // text pdfinfo prints after the dimensions.
    static void expectLetterPages(const QString& pdf, int pages)
    {
        EXPECT_EQ(PdfTools::info(pdf, QStringLiteral("Pages")), QString::number(pages));
        EXPECT_TRUE(PdfTools::info(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792 pts")));
    }

    // Every font is embedded; the names of those that are.
    static QStringList embeddedFonts(const QString& pdf)
    {
        QStringList names;
        const QList<PdfTools::Font> fonts = PdfTools::fonts(pdf);
        // Without this check, a PDF that lists no fonts at all would pass the loop below
        // vacuously.
        EXPECT_FALSE(fonts.isEmpty());
        for (const PdfTools::Font& font : fonts) {
            // The font's name goes into the failure message, so a failure shows which font was not
            // embedded.
            EXPECT_TRUE(font.embedded) << font.name.toStdString();
            names.append(font.name);
        }
        return names;
    }

    // Matches part of the name, not all of it, so a font name with more text around "Lato-Bold"
    // still counts.
    static bool anyContains(const QStringList& names, const char* part)
    {
        return std::any_of(names.begin(), names.end(),
                           [part](const QString& name) { return name.contains(QLatin1String(part)); });
    }

    QTemporaryDir folder;
    // Members are built in declaration order, so the currency manager exists before the generator
    // that takes it.
    CurrencyManager currencies;
    InvoiceGenerator generator{currencies};
};

// Colours of a rendered page match within a step or two of anti-aliasing and colour conversion.
::testing::AssertionResult near(const QColor& actual, const QColor& expected)
{
    // Sum of the channel differences; e.g. a rendered (198, 31, 29) against logoRed (200, 30, 30)
    // gives 2 + 1 + 1 = 4, within the limit of 6.
    const int distance = std::abs(actual.red() - expected.red()) + std::abs(actual.green() - expected.green()) +
                         std::abs(actual.blue() - expected.blue());
    if (distance <= 6)
        return ::testing::AssertionSuccess();
    // QColor::name gives "#rrggbb", so the message shows both colours in hex.
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

const QColor white(255, 255, 255);
// The same colour as the default of the logo helper.
const QColor logoRed(200, 30, 30);

} // namespace

TEST_F(InvoicePdfTest, OnePageInvoiceWithLogoAndTax)
{
    InvoiceSetup setup;
    // Three items by default, each 60.00, so a subtotal of 180.00.
    setup.firstTaxType = InvoiceRecord::amountTypeValueAddedTax;
    // A wide logo: 400 x 100 fills the box's width (240) and keeps its proportions (60 high).
    const QString pdf = exported(invoice(setup), QStringLiteral("one-page-logo"), logo(400, 100, logoRed));
    expectLetterPages(pdf, 1);
    const QStringList fonts = embeddedFonts(pdf);
    EXPECT_TRUE(anyContains(fonts, "Lato-Regular")) << fonts.join(u' ').toStdString();
    EXPECT_TRUE(anyContains(fonts, "Lato-Bold")) << fonts.join(u' ').toStdString();

    const QString text = PdfTools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice #2026-041"))) << text.toStdString();
    // 180.00, 7.5 % VAT of it 13.50, total 193.50; a one-page invoice has no page number.
    for (const char* part : {"Subtotal", "$180.00", "VAT", "$13.50", "Total", "$193.50", "Item 3", "Client Ltd",
                             "Issue Date: 2026-03-01", "Due Date: 2026-03-31"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(text.contains(QStringLiteral("Page 1")));

    const QImage first = page(pdf, 1);
    // A 612 x 792 image confirms one pixel per point, which the pixel coordinates below rely on;
    // ASSERT stops before reading pixels of a wrongly sized page.
    ASSERT_EQ(first.size(), QSize(612, 792));
    // The logo's box is 40..280 across and 12..92 down; the picture fills its top 60 points.
    EXPECT_TRUE(near(first.pixelColor(60, 20), logoRed));
    // Near the picture's right edge and bottom, 270 < 280 across and 65 < 72 down.
    EXPECT_TRUE(near(first.pixelColor(270, 65), logoRed));
    // Below the picture's bottom at 72 but still inside the box, which ends at 92: the rest of the
    // box stays white.
    EXPECT_TRUE(near(first.pixelColor(60, 85), white));
}

TEST_F(InvoicePdfTest, ThirteenItemsGoOverTwoPagesWithPageNumbers)
{
    InvoiceSetup setup;
    setup.itemCount = 13;
    const QString pdf = exported(invoice(setup), QStringLiteral("thirteen-items"));
    expectLetterPages(pdf, 2);
    // Called only for its checks that every font is embedded; the names are not needed here.
    embeddedFonts(pdf);
    const QString first = PdfTools::text(pdf, 1);
    const QString second = PdfTools::text(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Invoice #2026-041")));
    EXPECT_TRUE(first.contains(QStringLiteral("Item 12")));
    // The first page holds twelve item rows, so the thirteenth goes over.
    EXPECT_FALSE(first.contains(QStringLiteral("Item 13")));
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(second.contains(QStringLiteral("Item 13")));
    // The subtotal 13 × 60.00 = 780.00 is printed with the last item on page 2.
    EXPECT_TRUE(second.contains(QStringLiteral("$780.00")));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2")));
    // The header with the invoice number is printed on the first page only.
    EXPECT_FALSE(second.contains(QStringLiteral("Invoice #")));
}

TEST_F(InvoicePdfTest, SummaryThatDoesNotFitGetsALastPageOfItsOwn)
{
    InvoiceSetup setup;
    // Twelve items fill the first page, as the thirteen-item test shows, leaving no room for the
    // summary under them.
    setup.itemCount = 12;
    setup.discountType = InvoiceRecord::amountTypePercent;
    setup.firstTaxType = InvoiceRecord::amountTypePercent;
    setup.firstTaxName = QStringLiteral("Sales tax");
    const QString pdf = exported(invoice(setup), QStringLiteral("summary-only-last-page"));
    expectLetterPages(pdf, 2);
    const QString second = PdfTools::text(pdf, 2);
    // No item row carries over, so page 2 holds only the summary lines.
    EXPECT_FALSE(second.contains(QStringLiteral("Item")));
    // 720.00 less 72.00 is 648.00; 7.5 % of it 48.60; total 696.60.
    for (const char* part : {"Subtotal", "$720.00", "Discount", "$72.00", "Sales tax", "$48.60", "$696.60"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(part))) << part;
}

TEST_F(InvoicePdfTest, NotesThatReachTheBottomGoOnOverANewPage)
{
    InvoiceSetup setup;
    // Eleven items leave room for the summary and the start of the notes on page 1.
    setup.itemCount = 11;
    setup.notes = QStringLiteral("Payable by bank transfer within 30 days to the account below, quoting the invoice "
                                 "number.\nBank: Example Bank\nIBAN: DE00 1234 5678 9012 3456 78\nBIC: EXAMDEFFXXX\n"
                                 "Questions: billing@example.com");
    const QString pdf = exported(invoice(setup), QStringLiteral("long-notes"));
    expectLetterPages(pdf, 2);
    const QString first = PdfTools::text(pdf, 1);
    const QString second = PdfTools::text(pdf, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("Payable by bank transfer"))) << first.toStdString();
    // 11 × 60.00 = 660.00, the subtotal, still on the first page.
    EXPECT_TRUE(first.contains(QStringLiteral("$660.00")));
    // The notes are cut between lines: the last line moves to page 2 while the first stays on page
    // 1.
    EXPECT_FALSE(first.contains(QStringLiteral("billing@example.com")));
    EXPECT_TRUE(second.contains(QStringLiteral("billing@example.com"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("IBAN: DE00 1234 5678 9012 3456 78")));
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2")));
}

TEST_F(InvoicePdfTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    LogCapture log;
    // A plain file whose name is then used as a folder in the export path, so the output file
    // cannot be opened.
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = blocker.fileName() + QStringLiteral("/invoice.pdf");
    EXPECT_FALSE(generator.exportInvoice(invoice({}), QImage(), path));
    // A failed export leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("~x~> Can't write the invoice")));
}

TEST_F(InvoicePdfTest, ExportReplacesAnEarlierFileWhole)
{
    const QString path = folder.filePath(QStringLiteral("again.pdf"));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // Bytes that are not a PDF, so pdfinfo reading a page count shows that the new file took the
    // place of the earlier one.
    earlier.write("not a PDF");
    earlier.close();
    ASSERT_TRUE(generator.exportInvoice(invoice({}), QImage(), path));
    EXPECT_EQ(PdfTools::info(path, QStringLiteral("Pages")), QStringLiteral("1"));
}

// The base style bands the table in green, the grayscale style in grey.
class InvoiceStylePdfTest : public InvoicePdfTest, public ::testing::WithParamInterface<quint64> {};

TEST_P(InvoiceStylePdfTest, TableBandsTakeTheStyleColours)
{
    InvoiceSetup setup;
    setup.style = GetParam();
    // Any value other than the grayscale style uses the base colours, matching the resources test.
    const bool grey = setup.style == InvoiceRecord::styleGrayscale;
    const QString pdf =
        exported(invoice(setup), grey ? QStringLiteral("style-grayscale") : QStringLiteral("style-base"));
    const QImage first = page(pdf, 1);
    ASSERT_EQ(first.size(), QSize(612, 792));
    // The header band spans 332..364 down; the amount band starts below it at x 472..572.
    EXPECT_TRUE(near(first.pixelColor(295, 350), grey ? QColor(215, 215, 215) : QColor(201, 231, 129)));
    // (565, 380) lies below the header band and within 472..572 across, in the amount band.
    EXPECT_TRUE(near(first.pixelColor(565, 380), grey ? QColor(237, 237, 237) : QColor(239, 248, 217)));
    // A point away from every band stays page white.
    EXPECT_TRUE(near(first.pixelColor(300, 500), white));
}

INSTANTIATE_TEST_SUITE_P(Styles, InvoiceStylePdfTest,
                         ::testing::Values(InvoiceRecord::styleBaseColours, InvoiceRecord::styleGrayscale),
                         [](const ::testing::TestParamInfo<quint64>& info) {
                             // The names make test names such as
                             // "Styles/InvoiceStylePdfTest.TableBandsTakeTheStyleColours/Grayscale".
                             return info.param == InvoiceRecord::styleGrayscale ? std::string("Grayscale")
                                                                                : std::string("Base");
                         });

// Every language prints its title, its total label and the figures, in embedded fonts that hold
// its script.
class InvoiceLanguagePdfTest : public InvoicePdfTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InvoiceLanguagePdfTest, PrintsTheLanguagesTextsInEmbeddedFonts)
{
    // The parameter is one of the language codes listed in the instantiation below.
    const QString code = QString::fromLatin1(GetParam());
    InvoiceSetup setup;
    setup.languageCode = code;
    setup.itemCount = 2;
    setup.currencyCode = QStringLiteral("EUR");
    // A fixed discount of 10 and a 7.5 % tax, so both the discount and tax lines are printed.
    setup.discountType = InvoiceRecord::amountTypeFixed;
    setup.firstTaxType = InvoiceRecord::amountTypePercent;
    const QString pdf = exported(invoice(setup), QStringLiteral("language-") + code);
    expectLetterPages(pdf, 1);
    const QStringList fonts = embeddedFonts(pdf);
    const std::optional<QHash<QString, QString>> texts = InvoiceResources::translationsForLanguageCode(code);
    // The test cannot check any printed text without the language's texts, hence ASSERT.
    ASSERT_TRUE(texts.has_value());

    // pdftotext reads no-break blanks as blanks, and keeps a blank that ends a caption only when a
    // text follows it on the line.
    const auto printed = [&texts](const char* key) {
        // value returns a copy, so the replace changes only the text compared here, not the stored
        // translation.
        return texts->value(QString::fromLatin1(key)).replace(QChar::Nbsp, u' ');
    };
    const QString text = PdfTools::text(pdf);
    // The number follows its caption at once; for en_US this is "Invoice #2026-041", as the first
    // test checks.
    EXPECT_TRUE(text.contains(printed("number") + QStringLiteral("2026-041"))) << text.toStdString();
    EXPECT_TRUE(text.contains(printed("issue_day") + QStringLiteral("2026-03-01"))) << text.toStdString();
    for (const char* key :
         {"to_info", "description", "hours", "rate", "amount", "subtotal", "discount", "tax", "total"})
        EXPECT_TRUE(text.contains(printed(key).trimmed())) << key;
    // 120.00 less 10.00 is 110.00; 7.5 % of it 8.25; total 118.25.
    EXPECT_TRUE(text.contains(QStringLiteral("€118.25"))) << text.toStdString();
    // Only Japanese and Chinese codes need the fallback face for their script; the other languages
    // are covered by the embedded-font check alone.
    if (code.startsWith(QStringLiteral("ja")) || code.startsWith(QStringLiteral("zh"))) {
        EXPECT_TRUE(anyContains(fonts, "DroidSansFallback")) << fonts.join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, InvoiceLanguagePdfTest,
                         ::testing::Values("zh_Hans_CN", "zh_Hant_HK", "da_DK", "nl_NL", "en_US", "fi_FI", "fr_FR",
                                           "de_DE", "id_ID", "it_IT", "ja_JP", "nb_NO", "pl_PL", "pt_BR", "ru_RU",
                                           "es_419", "sv_SE", "uk_UA"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
