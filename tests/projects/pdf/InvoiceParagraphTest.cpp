/*
 * Checks InvoiceParagraph, which lays runs of text and font into lines for a given width and
 * alignment. In single-line mode it turns line breaks into blanks and ends an overlong text in an
 * ellipsis; otherwise it wraps at blanks or, when a word is wider than the line, inside the word.
 * The tests also fix line counts, where each line starts in the text, heights for a number of
 * lines, and how many lines fit a height.
 */
#include "projects/pdf/InvoiceParagraph.h"
#include "projects/pdf/InvoiceFonts.h"

#include <gtest/gtest.h>

namespace {

class InvoiceParagraphTest : public ::testing::Test {
protected:
    void SetUp() override { InvoiceFonts::makeAvailable(); }

    const QFont regular = InvoiceFonts::font(false, 13);
    const QFont bold = InvoiceFonts::font(true, 16);
};

} // namespace

TEST_F(InvoiceParagraphTest, TooLongSingleLineEndsInAnEllipsisAndKeepsTheCaption)
{
    // Caption and value are separate runs; the cut falls inside the value, and the caption and
    // date before it survive whole.
    const InvoiceParagraph paragraph({{QStringLiteral("Issue Date: "), bold},
                                      {QStringLiteral("2026-03-01, to be paid at the end of the quarter"), regular}},
                                     240, InvoiceAlignment::right, true);
    EXPECT_EQ(paragraph.lineCount(), 1);
    EXPECT_TRUE(paragraph.text().startsWith(QStringLiteral("Issue Date: 2026-03-01")))
        << paragraph.text().toStdString();
    EXPECT_TRUE(paragraph.text().endsWith(QChar(0x2026))) << paragraph.text().toStdString();
    EXPECT_LE(paragraph.naturalWidth(), 240);

    const InvoiceParagraph fitting({{QStringLiteral("Issue Date: "), bold}, {QStringLiteral("2026-03-01"), regular}},
                                   240, InvoiceAlignment::right, true);
    EXPECT_EQ(fitting.text(), QStringLiteral("Issue Date: 2026-03-01"));
}

TEST_F(InvoiceParagraphTest, SingleLineTurnsLineBreaksIntoBlanks)
{
    const InvoiceParagraph paragraph({{QStringLiteral("Item\nwith\r\nbreaks"), regular}}, 220, InvoiceAlignment::left,
                                     true);
    EXPECT_EQ(paragraph.lineCount(), 1);
    EXPECT_EQ(paragraph.text(), QStringLiteral("Item with breaks"));
}

TEST_F(InvoiceParagraphTest, WrapsAtWordsAndInsideWordsWiderThanTheLine)
{
    const InvoiceParagraph words(
        {{QStringLiteral("Payable within thirty days by bank transfer to the account below"), regular}}, 120,
        InvoiceAlignment::left, false);
    EXPECT_GT(words.lineCount(), 2);
    EXPECT_LE(words.naturalWidth(), 120);
    // Each later line must start right after a blank, so the breaks fall between words.
    for (int line = 1; line < words.lineCount(); ++line)
        EXPECT_EQ(words.text()[words.textStartOfLine(line) - 1], u' ') << line;

    // Sixty W's with no blank can only break inside the word.
    const InvoiceParagraph longWord({{QString(60, u'W'), regular}}, 120, InvoiceAlignment::left, false);
    EXPECT_GT(longWord.lineCount(), 1);
    EXPECT_LE(longWord.naturalWidth(), 120);
}

TEST_F(InvoiceParagraphTest, FiveAddressLinesFitTheAddressBoxAndASixthDoesNot)
{
    const QString sixLines = QStringLiteral("One\nTwo\nThree\nFour\nFive\nSix");
    const InvoiceParagraph paragraph({{sixLines, regular}}, 260, InvoiceAlignment::right, false);
    EXPECT_EQ(paragraph.lineCount(), 6);
    // 86 points hold five lines of the 13-point font, the address box height used by the layout
    // tests.
    EXPECT_EQ(paragraph.linesFitting(86), 5);
    EXPECT_EQ(paragraph.textStartOfLine(5), sixLines.indexOf(QStringLiteral("Six")));
    // Lines have equal heights: two lines times three match six.
    EXPECT_DOUBLE_EQ(paragraph.height(2) * 3, paragraph.height(6));
}

TEST_F(InvoiceParagraphTest, EmptyTextTakesNoRoom)
{
    const InvoiceParagraph paragraph({{QString(), regular}}, 280, InvoiceAlignment::left, false);
    // No text gives no lines and takes no height, even in a 140-high box.
    EXPECT_EQ(paragraph.lineCount(), 0);
    EXPECT_EQ(paragraph.height(), 0);
    EXPECT_EQ(paragraph.linesFitting(140), 0);
}
