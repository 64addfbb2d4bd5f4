/*
 * Checks where the invoice layout puts every drawing, in points with y growing upwards. Invoices
 * are built from InvoiceTestSupport setups and laid out through InvoiceGenerator::layOutInvoice.
 * Helpers select texts by exact string or grey rules by width and collect their y values, so each
 * test can state a page as short lists of coordinates. Pagination and summary-row counts are
 * checked directly on InvoiceLayout's static functions. A per-language suite lays every
 * single-line text out again with InvoiceParagraph to show that none is cut or overflows its box.
 */
#include "projects/pdf/InvoiceLayout.h"
#include "InvoiceTestSupport.h"
#include "LogCapture.h"
#include "projects/pdf/InvoiceGenerator.h"
#include "projects/pdf/InvoiceParagraph.h"
#include "projects/pdf/InvoiceResources.h"

#include <gtest/gtest.h>

using namespace InvoiceTestSupport;

namespace {

// One expected pagination: item and summary row counts go in, and the item rows of each page come
// out; a trailing 0 is a page that carries only the summary.
struct PaginationCase {
    int items;
    int summaryRows;
    QList<int> pages;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing case; the
// expected page list is left out of the message.
void PrintTo(const PaginationCase& pagination, std::ostream* out)
{
    *out << pagination.items << " items, " << pagination.summaryRows << " summary rows";
}

// Needs no generator, because pageRowCounts is static and works on counts alone.
class InvoicePaginationTest : public ::testing::TestWithParam<PaginationCase> {};

// Fixture for tests that lay out a whole invoice; every test gets its own CurrencyManager and
// generator.
class InvoiceLayoutTest : public ::testing::Test {
protected:
    // Builds the record with the support helper invoice() and lays it out. The default null QImage
    // means no logo, which leaves the page without an image drawing.
    InvoiceDocument layOut(const InvoiceSetup& setup, const QImage& logo = QImage())
    {
        return generator.layOutInvoice(invoice(setup), logo);
    }

    CurrencyManager currencies;
    // Members are initialised in declaration order, so currencies must stay above generator, which
    // is built from it.
    InvoiceGenerator generator{currencies};
};

// The tops of the page's texts that are exactly this text, in drawing order.
QList<qreal> topsOf(const InvoicePage& page, const QString& text)
{
    QList<qreal> tops;
    for (const InvoiceDrawing& drawing : texts(page)) {
        if (drawing.text() == text)
            tops.append(drawing.rect.y);
    }
    return tops;
}

// Y values of the grey rules of exactly this width. Width 532 picks the rules under item rows,
// which span the table like the 532-wide header band; width 196 picks the shorter rules between
// summary rows.
QList<qreal> ruleTops(const InvoicePage& page, qreal width)
{
    QList<qreal> tops;
    for (const InvoiceRect& rect : fills(page, QColor(186, 186, 186))) {
        if (rect.width == width)
            tops.append(rect.y);
    }
    return tops;
}

// Background of the amount column, at x 472 and 100 wide. Its height grows by 30 per row, plus 20
// where a gap separates the items from the summary, so its size doubles as a row count.
const QColor baseAmountBand(239, 248, 217);

} // namespace

// Compares whole lists, so both the number of pages and each page's item count must match.
TEST_P(InvoicePaginationTest, RowsPerPage)
{
    EXPECT_EQ(InvoiceLayout::pageRowCounts(GetParam().items, GetParam().summaryRows), GetParam().pages);
}

// Eleven items plus the total fill the first page's 12 rows, while 12 items push the total onto an
// extra page with no items. Nine items leave room for two summary rows and the total, but not for
// three. A later page takes 23 item rows, yet with only a total it already spills at 22 items: 34
// items give {12, 22, 0}, while 33 give {12, 21}.
INSTANTIATE_TEST_SUITE_P(
    Counts, InvoicePaginationTest,
    ::testing::Values(PaginationCase{0, 0, {0}}, PaginationCase{0, 4, {0}}, PaginationCase{9, 0, {9}},
                      PaginationCase{9, 2, {9}}, PaginationCase{9, 3, {9, 0}}, PaginationCase{9, 4, {9, 0}},
                      PaginationCase{11, 0, {11}}, PaginationCase{11, 2, {11, 0}}, PaginationCase{12, 0, {12, 0}},
                      PaginationCase{12, 4, {12, 0}}, PaginationCase{13, 0, {12, 1}}, PaginationCase{13, 4, {12, 1}},
                      PaginationCase{33, 0, {12, 21}}, PaginationCase{33, 2, {12, 21, 0}},
                      PaginationCase{34, 0, {12, 22, 0}}, PaginationCase{35, 0, {12, 23, 0}},
                      PaginationCase{36, 0, {12, 23, 1}}, PaginationCase{58, 0, {12, 23, 23, 0}},
                      PaginationCase{59, 3, {12, 23, 23, 1}}),
    [](const ::testing::TestParamInfo<PaginationCase>& info) {
        // Names each case like items9_summary3, which keeps to the letters, digits and underscores
        // gtest accepts.
        return "items" + std::to_string(info.param.items) + "_summary" + std::to_string(info.param.summaryRows);
    });

// The count leaves the total out: a single tax brings a subtotal along with it, and each further
// known discount or tax adds one row.
TEST(InvoiceLayout, SummaryRowsCountDiscountAndTaxesPlusASubtotal)
{
    InvoiceSetup setup;
    // With neither discount nor taxes there is no subtotal either.
    EXPECT_EQ(InvoiceLayout::summaryRowCount(invoice(setup)), 0);
    setup.firstTaxType = InvoiceRecord::amountTypeValueAddedTax;
    EXPECT_EQ(InvoiceLayout::summaryRowCount(invoice(setup)), 2);
    setup.discountType = InvoiceRecord::amountTypeFixed;
    EXPECT_EQ(InvoiceLayout::summaryRowCount(invoice(setup)), 3);
    setup.secondTaxType = InvoiceRecord::amountTypePercent;
    EXPECT_EQ(InvoiceLayout::summaryRowCount(invoice(setup)), 4);
    setup.discountType = 0; // unknown types print nothing
    EXPECT_EQ(InvoiceLayout::summaryRowCount(invoice(setup)), 3);
}

TEST_F(InvoiceLayoutTest, HeaderBlocksStandAtTheirPlaces)
{
    // The 240 by 80 logo has the exact size of the logo box, so it is drawn first and fills the
    // box unscaled.
    const InvoiceDocument document = layOut({}, logo(240, 80));
    ASSERT_EQ(document.pageCount(), 1);
    const InvoicePage& page = document.pages().first();
    ASSERT_EQ(page.drawings.first().kind, InvoiceDrawing::Kind::image);
    EXPECT_EQ(page.drawings.first().rect, (InvoiceRect{40, 700, 240, 80}));

    const auto sender = textDrawing(page, QStringLiteral("Ada Studio\nMain Street 1\n10115 Berlin"));
    ASSERT_TRUE(sender);
    // Sender and recipient boxes are 86 high, the height the paragraph tests fit five address
    // lines into.
    EXPECT_EQ(sender->rect, (InvoiceRect{312, 680, 260, 86}));
    EXPECT_EQ(sender->alignment, InvoiceAlignment::right);
    EXPECT_FALSE(sender->singleLine);
    const auto title = textDrawing(page, QStringLiteral("Invoice #2026-041"));
    ASSERT_TRUE(title);
    // Single-line texts here have a zero-height rect; multi-line ones such as the addresses carry
    // their box height.
    EXPECT_EQ(title->rect, (InvoiceRect{40, 650, 450, 0}));
    EXPECT_TRUE(title->singleLine);
    const auto caption = textDrawing(page, QStringLiteral("Bill To:"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->rect, (InvoiceRect{40, 590, 200, 0}));
    const auto recipient = textDrawing(page, QStringLiteral("Client Ltd\nHarbour Road 7\n20457 Hamburg"));
    ASSERT_TRUE(recipient);
    EXPECT_EQ(recipient->rect, (InvoiceRect{40, 480, 280, 86}));
    EXPECT_EQ(recipient->alignment, InvoiceAlignment::left);

    const InvoiceResources resources(invoice({}));
    const auto issued = textDrawing(page, QStringLiteral("Issue Date: 2026-03-01"));
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->rect, (InvoiceRect{332, 590, 240, 0}));
    EXPECT_EQ(issued->alignment, InvoiceAlignment::right);
    // The date line is one drawing of two runs, caption in the header font and value in the text
    // font, so one right alignment covers both.
    ASSERT_EQ(issued->runs.size(), 2);
    EXPECT_EQ(issued->runs[0].font, resources.infoHeaderFont());
    EXPECT_EQ(issued->runs[1].font, resources.infoTextFont());
    const auto due = textDrawing(page, QStringLiteral("Due Date: 2026-03-31"));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->rect, (InvoiceRect{332, 570, 240, 0}));

    // The column title band spans 428 to 460; item rows start at its bottom edge, and the titles
    // stand at 453, 25 above it.
    EXPECT_EQ(fills(page, QColor(201, 231, 129)), QList<InvoiceRect>{(InvoiceRect{40, 428, 532, 32})});
    const auto hours = textDrawing(page, QStringLiteral("Hours"));
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->rect, (InvoiceRect{312, 453, 80, 0}));
    EXPECT_EQ(hours->alignment, InvoiceAlignment::center);
    EXPECT_EQ(hours->runs[0].font, resources.tableTitleFont());
}

TEST_F(InvoiceLayoutTest, WithoutALogoTheLogoBoxStaysEmpty)
{
    // Without a logo, no drawing on the first page is an image.
    const InvoiceDocument document = layOut({});
    for (const InvoiceDrawing& drawing : document.pages().first().drawings)
        EXPECT_NE(drawing.kind, InvoiceDrawing::Kind::image);
}

TEST_F(InvoiceLayoutTest, ThreeItemsWithSubtotalAndOneTax)
{
    // The default setup gives three items of 1:30 at $60 each; with one percent tax the summary
    // has three rows: subtotal, tax and total.
    InvoiceSetup setup;
    setup.firstTaxType = InvoiceRecord::amountTypePercent;
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 1);
    const InvoicePage& page = document.pages().first();

    // Rows are 30 apart from 428 downwards, with item texts 7 below a row's top, so Item 1 stands
    // at 421 and Item 2 at 391.
    EXPECT_EQ(topsOf(page, QStringLiteral("Item 1")), QList<qreal>{421});
    EXPECT_EQ(topsOf(page, QStringLiteral("Item 2")), QList<qreal>{391});
    EXPECT_EQ(topsOf(page, QStringLiteral("Item 3")), QList<qreal>{361});
    EXPECT_EQ(topsOf(page, QStringLiteral("01:30")), (QList<qreal>{421, 391, 361}));
    // Each rule sits at an item row's bottom edge: 428 − 30 = 398, then 368 and 338.
    EXPECT_EQ(ruleTops(page, 532), (QList<qreal>{398, 368, 338}));
    // Summary rows at y 318, 288, 258: labels 5 and values 7 points below, rules under all but the total.
    EXPECT_EQ(topsOf(page, QStringLiteral("Subtotal")), QList<qreal>{313});
    EXPECT_EQ(topsOf(page, QStringLiteral("Tax")), QList<qreal>{283});
    EXPECT_EQ(topsOf(page, QStringLiteral("Total")), QList<qreal>{253});
    EXPECT_EQ(topsOf(page, QStringLiteral("$180.00")), QList<qreal>{311});
    EXPECT_EQ(topsOf(page, QStringLiteral("$13.50")), QList<qreal>{281});
    EXPECT_EQ(topsOf(page, QStringLiteral("$193.50")), QList<qreal>{251});
    // Only two summary rules, at the bottoms of the subtotal and tax rows; the total row ends at
    // 228 without one.
    EXPECT_EQ(ruleTops(page, 196), (QList<qreal>{288, 258}));
    const auto total = textDrawing(page, QStringLiteral("Total"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->rect, (InvoiceRect{312, 253, 140, 0}));
    EXPECT_EQ(total->alignment, InvoiceAlignment::right);
    const auto totalValue = textDrawing(page, QStringLiteral("$193.50"));
    ASSERT_TRUE(totalValue);
    EXPECT_EQ(totalValue->rect, (InvoiceRect{472, 251, 100, 0}));
    EXPECT_EQ(totalValue->alignment, InvoiceAlignment::center);

    // Band from 228 to 428: three item rows (90), the 20-point gap and three summary rows (90) add
    // up to its 200.
    EXPECT_EQ(fills(page, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 228, 100, 200})});
    const auto notes = textDrawing(page, QStringLiteral("Thank you for your business."));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->rect, (InvoiceRect{40, 153, 280, 140}));
    EXPECT_FALSE(notes->singleLine);
    // One page carries no page number.
    EXPECT_TRUE(topsOf(page, QStringLiteral("Page 1")).isEmpty());
}

TEST_F(InvoiceLayoutTest, WithoutDiscountAndTaxesOnlyTheTotalFollowsTheItems)
{
    const InvoiceDocument document = layOut({});
    const InvoicePage& page = document.pages().first();
    EXPECT_TRUE(topsOf(page, QStringLiteral("Subtotal")).isEmpty());
    // The last item's row ends at 338; the total stands 20 lower, at 318.
    EXPECT_EQ(topsOf(page, QStringLiteral("Total")), QList<qreal>{313});
    EXPECT_EQ(ruleTops(page, 196), QList<qreal>{});
    // 140 = three item rows, the gap and the total row: 90 + 20 + 30, reaching down to 288.
    EXPECT_EQ(fills(page, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 288, 100, 140})});
}

TEST_F(InvoiceLayoutTest, EmptyInvoicePutsTheSummaryRightUnderTheColumnTitles)
{
    InvoiceSetup setup;
    setup.itemCount = 0;
    setup.discountType = InvoiceRecord::amountTypeFixed;
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 1);
    const InvoicePage& page = document.pages().first();
    // The subtotal row starts at 428, the header band's bottom, with no 20-point gap; the discount
    // row follows at 398 and the total row at 368.
    EXPECT_EQ(topsOf(page, QStringLiteral("Subtotal")), QList<qreal>{423});
    EXPECT_EQ(topsOf(page, QStringLiteral("Total")), QList<qreal>{363});
    // Three summary rows of 30 give a band from 338 to 428.
    EXPECT_EQ(fills(page, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 338, 100, 90})});
    // The discount is printed as it is, without a minus sign; the total goes negative.
    EXPECT_EQ(topsOf(page, QStringLiteral("$10.00")), QList<qreal>{391});
    EXPECT_EQ(topsOf(page, QStringLiteral("$-10.00")), QList<qreal>{361});
}

TEST_F(InvoiceLayoutTest, SummaryOnlyLastPageStartsAtTheTopWithoutGap)
{
    InvoiceSetup setup;
    setup.itemCount = 12;
    setup.discountType = InvoiceRecord::amountTypePercent;
    setup.firstTaxType = InvoiceRecord::amountTypePercent;
    setup.secondTaxType = InvoiceRecord::amountTypeFixed;
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 2);
    const InvoicePage& first = document.pages()[0];
    const InvoicePage& last = document.pages()[1];
    // Twelve item rows fill the first page's band exactly: 12 × 30 = 360, from 428 down to 68.
    EXPECT_EQ(fills(first, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 68, 100, 360})});
    EXPECT_EQ(topsOf(first, QStringLiteral("Item 12")), QList<qreal>{91});
    EXPECT_TRUE(topsOf(first, QStringLiteral("Total")).isEmpty());
    // Summary rows start at 756 on a later page: the subtotal label stands 5 below that, and four
    // rows further on the total label stands at 636 − 5 = 631.
    EXPECT_EQ(topsOf(last, QStringLiteral("Subtotal")), QList<qreal>{751});
    EXPECT_EQ(topsOf(last, QStringLiteral("Total")), QList<qreal>{631});
    // Five summary rows take 150, with no gap on a page that has no items.
    EXPECT_EQ(fills(last, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 606, 100, 150})});
    // Several pages, no rows on the last one: the notes stand 25 points lower.
    const auto notes = textDrawing(last, QStringLiteral("Thank you for your business."));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->rect, (InvoiceRect{40, 571, 280, 140}));
    EXPECT_EQ(topsOf(first, QStringLiteral("Page 1")), QList<qreal>{30});
    EXPECT_EQ(topsOf(last, QStringLiteral("Page 2")), QList<qreal>{30});
}

TEST_F(InvoiceLayoutTest, LaterPagesStartTheirRowsNearTheTopAndRepeatNoHeader)
{
    InvoiceSetup setup;
    setup.itemCount = 36;
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 3);
    const InvoicePage& second = document.pages()[1];
    const InvoicePage& third = document.pages()[2];
    // Rows on later pages start at 756, so Item 13 stands at 749 and the 23rd row, Item 35, at 756
    // − 22 × 30 − 7 = 89.
    EXPECT_EQ(topsOf(second, QStringLiteral("Item 13")), QList<qreal>{749});
    EXPECT_EQ(topsOf(second, QStringLiteral("Item 35")), QList<qreal>{89});
    // Twenty-three item rows: 690 from 756 down to 66.
    EXPECT_EQ(fills(second, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 66, 100, 690})});
    EXPECT_TRUE(topsOf(second, QStringLiteral("Hours")).isEmpty());
    EXPECT_TRUE(topsOf(second, QStringLiteral("Invoice #2026-041")).isEmpty());
    EXPECT_EQ(topsOf(third, QStringLiteral("Item 36")), QList<qreal>{749});
    // One item row and then the 20 gap: the total's row starts at 706 and its label at 701, and
    // the band spans 30 + 20 + 30 = 80.
    EXPECT_EQ(topsOf(third, QStringLiteral("Total")), QList<qreal>{701});
    EXPECT_EQ(fills(third, baseAmountBand), QList<InvoiceRect>{(InvoiceRect{472, 676, 100, 80})});
    // Footers are drawn last on every page.
    EXPECT_EQ(second.drawings.last().text(), QStringLiteral("Page 2"));
    // The page number box spans the whole 612-wide page, centred at y 30.
    EXPECT_EQ(second.drawings.last().rect, (InvoiceRect{0, 30, 612, 0}));
    EXPECT_EQ(second.drawings.last().alignment, InvoiceAlignment::center);
    EXPECT_EQ(third.drawings.last().text(), QStringLiteral("Page 3"));
}

TEST_F(InvoiceLayoutTest, LongGermanAndFrenchColumnTitlesTakeTheSmallFont)
{
    const auto titleTops = [this](const char* language) {
        InvoiceSetup setup;
        setup.languageCode = QString::fromLatin1(language);
        const InvoiceDocument document = layOut(setup);
        const InvoiceResources resources(invoice(setup));
        QList<qreal> tops;
        for (const char* key : {"description", "hours", "rate", "amount"}) {
            const auto title = textDrawing(document.pages().first(), resources.text(QString::fromLatin1(key)));
            // A missing title returns an empty list, so the comparison below fails instead of
            // reading through a null drawing.
            if (!title)
                return QList<qreal>{};
            const bool small = title->runs[0].font == resources.tableTitleSmallFont();
            // Ties font to position: a title in the small font stands at 451 instead of 453.
            EXPECT_EQ(small, title->rect.y == 451) << language << " " << key;
            tops.append(title->rect.y);
        }
        return tops;
    };
    // German shrinks the hours and rate titles, French only the hours title, and English keeps all
    // four at the regular size.
    EXPECT_EQ(titleTops("de_DE"), (QList<qreal>{453, 451, 451, 453}));
    EXPECT_EQ(titleTops("fr_FR"), (QList<qreal>{453, 451, 453, 453}));
    EXPECT_EQ(titleTops("en_US"), (QList<qreal>{453, 453, 453, 453}));
}

TEST_F(InvoiceLayoutTest, TaxLabelsPreferTheNameThenVatThenTheLanguagesWord)
{
    InvoiceSetup setup;
    setup.firstTaxType = InvoiceRecord::amountTypeValueAddedTax;
    setup.secondTaxType = InvoiceRecord::amountTypePercent;
    setup.languageCode = QStringLiteral("de_DE");
    InvoiceDocument document = layOut(setup);
    // An unnamed value-added tax prints VAT even in German; an unnamed percent tax falls back to
    // the language's word, here Steuer.
    EXPECT_EQ(topsOf(document.pages().first(), QStringLiteral("VAT")), QList<qreal>{283});
    EXPECT_EQ(topsOf(document.pages().first(), QStringLiteral("Steuer")), QList<qreal>{253});
    setup.firstTaxName = QStringLiteral("MwSt.");
    document = layOut(setup);
    // A given tax name replaces VAT entirely.
    EXPECT_EQ(topsOf(document.pages().first(), QStringLiteral("MwSt.")), QList<qreal>{283});
    EXPECT_TRUE(topsOf(document.pages().first(), QStringLiteral("VAT")).isEmpty());
}

TEST_F(InvoiceLayoutTest, TotalLabelCarriesTheCurrencyCodeWhenAsked)
{
    InvoiceSetup setup;
    setup.useCurrencyCode = true;
    setup.currencyCode = QStringLiteral("JPY");
    const InvoicePage page = layOut(setup).pages().first();
    // With the currency-code flag set, the total label gains the code in brackets.
    EXPECT_EQ(topsOf(page, QStringLiteral("Total (JPY)")), QList<qreal>{313});
    // Yen have no fraction digits: 1.5 h at 40 is 60, three items 180.
    EXPECT_EQ(topsOf(page, QStringLiteral("￥180")), QList<qreal>{311});
}

TEST_F(InvoiceLayoutTest, DurationsArePrintedAsBilledHoursAndMinutes)
{
    // Built by hand to control durations: 61 seconds and 36000 seconds, both at a rate of 60.
    InvoiceRecord record(12, false, 7, false);
    record.setupNumber(QStringLiteral("7"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    record.setupInvoicedRanges({},
                               {InvoiceItem(QStringLiteral("Short"), 61, Decimal(60), true),
                                InvoiceItem(QStringLiteral("Long"), 36000, Decimal(60), true)},
                               InvoiceRecord::itemsModeManual);
    record.setupCurrencyCode(QStringLiteral("USD"), true, false);
    record.setupLanguageCode(QStringLiteral("en_US"), InvoiceRecord::styleBaseColours);
    const InvoicePage page = generator.layOutInvoice(record, QImage()).pages().first();
    // 61 seconds round up to two minutes, not down to one.
    EXPECT_EQ(topsOf(page, QStringLiteral("00:02")), QList<qreal>{421});
    EXPECT_EQ(topsOf(page, QStringLiteral("10:00")), QList<qreal>{391});
    // Two minutes bill as 0.03 h: 1.80; with the blank the currency space asks for.
    EXPECT_EQ(topsOf(page, QStringLiteral("$ 1.80")), QList<qreal>{421});
    EXPECT_EQ(topsOf(page, QStringLiteral("$ 600.00")), QList<qreal>{391});
}

TEST_F(InvoiceLayoutTest, LogoKeepsItsProportionsAtTheTopLeftOfItsBox)
{
    const auto logoRect = [this](int width, int height) {
        const InvoiceDrawing drawing = layOut({}, logo(width, height)).pages().first().drawings.first();
        EXPECT_EQ(drawing.kind, InvoiceDrawing::Kind::image);
        return drawing.rect;
    };
    // Wide pictures fill the width and hang from the top; tall ones fill the height from the left.
    EXPECT_EQ(logoRect(960, 160), (InvoiceRect{40, 740, 240, 40}));
    // A square picture scales to the box height, 320 to 80, and is drawn 80 wide from the box's
    // left edge.
    EXPECT_EQ(logoRect(320, 320), (InvoiceRect{40, 700, 80, 80}));
    // A 60 by 20 picture has the box's 3:1 shape and is enlarged to fill it completely; 30 by 20
    // becomes 120 by 80.
    EXPECT_EQ(logoRect(60, 20), (InvoiceRect{40, 700, 240, 80}));
    EXPECT_EQ(logoRect(30, 20), (InvoiceRect{40, 700, 120, 80}));
}

TEST_F(InvoiceLayoutTest, NotesBelowThePagesEdgeGoOnOverANewPage)
{
    // Eleven items leave the notes box 78 points from the bottom: two lines fit above the edge.
    InvoiceSetup setup;
    setup.itemCount = 11;
    QStringList lines;
    for (int line = 1; line <= 6; ++line)
        lines.append(QStringLiteral("Note line %1").arg(line));
    setup.notes = lines.join(u'\n');
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 2);
    // The notes' own line breaks come out as QChar::LineSeparator in the drawn text.
    const auto firstPart = textDrawing(document.pages()[0], QStringLiteral("Note line 1") + QChar::LineSeparator +
                                                                QStringLiteral("Note line 2"));
    ASSERT_TRUE(firstPart);
    // The first part keeps its full 140 height, reaching down to −62; only its text is cut to the
    // two lines above the edge.
    EXPECT_EQ(firstPart->rect, (InvoiceRect{40, -62, 280, 140}));
    QStringList rest = lines.mid(2);
    const auto secondPart = textDrawing(document.pages()[1], rest.join(QChar::LineSeparator));
    ASSERT_TRUE(secondPart);
    // The rest gets a box from 36 up to 756, the height at which rows start on a later page.
    EXPECT_EQ(secondPart->rect, (InvoiceRect{40, 36, 280, 720}));
    // The summary stays on the first page, and both pages are numbered.
    EXPECT_EQ(topsOf(document.pages()[0], QStringLiteral("Total")), QList<qreal>{73});
    EXPECT_EQ(topsOf(document.pages()[0], QStringLiteral("Page 1")), QList<qreal>{30});
    EXPECT_EQ(topsOf(document.pages()[1], QStringLiteral("Page 2")), QList<qreal>{30});
}

TEST_F(InvoiceLayoutTest, NotesLongerThanTheirBoxWrapAndGoOn)
{
    InvoiceSetup setup;
    setup.itemCount = 1;
    QString notes;
    for (int word = 0; word < 200; ++word)
        notes += QStringLiteral("word%1 ").arg(word);
    // Two hundred words on one line must wrap, and the test requires them to run onto a second
    // page.
    setup.notes = notes.trimmed();
    const InvoiceDocument document = layOut(setup);
    ASSERT_EQ(document.pageCount(), 2);
    const InvoiceResources resources(invoice(setup));
    QString printed;
    for (const InvoicePage& page : document.pages()) {
        for (const InvoiceDrawing& drawing : texts(page)) {
            if (!drawing.text().startsWith(QStringLiteral("word")))
                continue;
            // Lays each piece out again in wrapping mode at its own box width, to show that it
            // fits that box.
            const InvoiceParagraph paragraph(drawing.runs, drawing.rect.width, drawing.alignment, false);
            EXPECT_GT(paragraph.lineCount(), 1);
            EXPECT_LE(paragraph.height(), drawing.rect.height);
            EXPECT_LE(paragraph.naturalWidth(), 280);
            // Pieces are joined with a blank, so a page boundary counts as a word boundary when
            // the text is split below.
            printed += (printed.isEmpty() ? QString() : QStringLiteral(" ")) + drawing.text();
        }
    }
    // Every word is printed once, in order.
    EXPECT_EQ(printed.split(u' ', Qt::SkipEmptyParts), setup.notes.split(u' '));
}

TEST_F(InvoiceLayoutTest, UnknownLanguagePrintsEnglishAndSaysSo)
{
    LogCapture log;
    InvoiceSetup setup;
    setup.languageCode = QStringLiteral("xx_XX");
    const InvoicePage page = layOut(setup).pages().first();
    EXPECT_FALSE(topsOf(page, QStringLiteral("Invoice #2026-041")).isEmpty());
    // Besides printing the English title, the layout must log a message that names the unknown
    // code.
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("~x~> No invoice texts for the language xx_XX")));
}

// Every printed caption, column title and summary label of every language fits its box whole, with
// ordinary values beside it.
class InvoiceLanguageFitTest : public InvoiceLayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InvoiceLanguageFitTest, SingleLineTextsAreNotCut)
{
    InvoiceSetup setup;
    setup.languageCode = QString::fromLatin1(GetParam());
    setup.discountType = InvoiceRecord::amountTypePercent;
    setup.firstTaxType = InvoiceRecord::amountTypePercent;
    setup.secondTaxType = InvoiceRecord::amountTypeFixed;
    setup.useCurrencyCode = true;
    setup.currencyCode = QStringLiteral("EUR");
    // Thirteen items reach a second page, so later-page texts are checked too; all summary rows
    // and the currency code in the total label are switched on.
    setup.itemCount = 13;
    const InvoiceDocument document = layOut(setup);
    for (const InvoicePage& page : document.pages()) {
        for (const InvoiceDrawing& drawing : texts(page)) {
            if (!drawing.singleLine)
                continue;
            // Single-line mode ends a too-long text in an ellipsis, so an unchanged text means
            // nothing was cut.
            const InvoiceParagraph paragraph(drawing.runs, drawing.rect.width, drawing.alignment, true);
            EXPECT_EQ(paragraph.text(), drawing.text()) << GetParam();
            EXPECT_LE(paragraph.naturalWidth(), drawing.rect.width) << drawing.text().toStdString();
        }
    }
}

// Names each test after its language code; codes such as es_419 keep to the characters gtest
// accepts.
INSTANTIATE_TEST_SUITE_P(Languages, InvoiceLanguageFitTest,
                         ::testing::Values("zh_Hans_CN", "zh_Hant_HK", "da_DK", "nl_NL", "en_US", "fi_FI", "fr_FR",
                                           "de_DE", "id_ID", "it_IT", "ja_JP", "nb_NO", "pl_PL", "pt_BR", "ru_RU",
                                           "es_419", "sv_SE", "uk_UA"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
