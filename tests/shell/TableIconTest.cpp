/*
 * Checks the two ways TableIcon fits a picture into its square and how it paints a picture
 * followed by text in two colours. The fitting tests build one flat-coloured image per case, pass
 * it through scaledToFit and shrunkToFit, and compare the pixmap sizes; the cases fit into a
 * 16-pixel square. The painting test draws into a white image with pure red, pure blue and pure
 * green inks. It then scans the pixels with inkOf and checks where each ink landed relative to the
 * area and to each other.
 */
#include "TestNames.h"

#include "shell/kit/TableIcon.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <optional>

#include <gtest/gtest.h>

namespace {

// One fitting case: the size of the picture to build, and the sizes expected from scaledToFit and
// from shrunkToFit.
struct IconCase {
    const char* name;
    QSize picture; // empty: a null image
    QSize scaled;
    QSize shrunk;
};

class TableIconTest : public ::testing::TestWithParam<IconCase> {};

// QSize() is invalid (-1 by -1), so isEmpty holds and the case gets a null image; any other size
// gets one flat colour, which lets the test compare the shrunk result's corner pixel exactly.
QImage pictureOf(const QSize& size)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    return image;
}

TEST_P(TableIconTest, FitsTheIconSizeKeepingProportions)
{
    const IconCase& c = GetParam();
    const QImage picture = pictureOf(c.picture);
    const QPixmap scaled = TableIcon::scaledToFit(picture);
    const QPixmap shrunk = TableIcon::shrunkToFit(picture);
    // A null picture must give a null pixmap from both functions, and its size is then
    // meaningless, so the test stops there.
    EXPECT_EQ(scaled.isNull(), picture.isNull());
    EXPECT_EQ(shrunk.isNull(), picture.isNull());
    if (picture.isNull())
        return;
    EXPECT_EQ(scaled.size(), c.scaled);
    EXPECT_EQ(shrunk.size(), c.shrunk);
    EXPECT_EQ(shrunk.toImage().pixelColor(0, 0), QColor(0x33, 0x66, 0x99));
}

// Worked example: LargeWide is 64x32, and dividing both sides by 4 puts the long side at 16,
// giving 16x8. SmallWide is 12x6: scaledToFit multiplies by 4/3 to reach 16x8, while shrunkToFit
// leaves it at 12x6.
INSTANTIATE_TEST_SUITE_P(Cases, TableIconTest,
                         ::testing::Values(IconCase{"NoPicture", QSize(), QSize(), QSize()},
                                           IconCase{"LargeSquare", QSize(64, 64), QSize(16, 16), QSize(16, 16)},
                                           IconCase{"LargeWide", QSize(64, 32), QSize(16, 8), QSize(16, 8)},
                                           IconCase{"LargeTall", QSize(20, 40), QSize(8, 16), QSize(8, 16)},
                                           IconCase{"ExactSize", QSize(16, 16), QSize(16, 16), QSize(16, 16)},
                                           // Small squares are only scaled up by scaledToFit.
                                           IconCase{"SmallSquare", QSize(10, 10), QSize(16, 16), QSize(10, 10)},
                                           IconCase{"SmallWide", QSize(12, 6), QSize(16, 8), QSize(12, 6)}),
                         TestNames::ByName{});

// secondaryFrom is the character index where the secondary colour begins, and nullopt means there
// is no split; primaryInk and secondaryInk say whether red and blue pixels are expected at all.
struct TextCase {
    const char* name;
    const char* text;
    std::optional<int> secondaryFrom;
    bool picture;
    bool primaryInk;
    bool secondaryInk;
};

class TableIconTextTest : public ::testing::TestWithParam<TextCase> {};

// The columns of the image holding ink of each colour: red for the primary part, blue for the
// secondary one, green for the picture (text is smoothed against the white ground, so a pixel
// counts for the colour that clearly leads in it).
struct Ink {
    // The -1 and INT_MAX starting values mean no ink of that colour was found, which is why the
    // test checks primaryRight and secondaryRight against 0.
    int primaryRight = -1;
    int secondaryLeft = INT_MAX;
    int secondaryRight = -1;
    QRect picture;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The picture test runs first, so the pure green picture is never counted as text; the
            // 60 margins keep greyish antialiased edges out of every group.
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                ink.picture |= QRect(x, y, 1, 1);
            else if (c.red() > c.blue() + 60)
                ink.primaryRight = std::max(ink.primaryRight, x);
            else if (c.blue() > c.red() + 60) {
                ink.secondaryLeft = std::min(ink.secondaryLeft, x);
                ink.secondaryRight = std::max(ink.secondaryRight, x);
            }
        }
    }
    return ink;
}

TEST_P(TableIconTextTest, PictureThenTextInTwoColoursWithinTheArea)
{
    const TextCase& c = GetParam();
    // The image is wider than the area, whose right edge is 10 + 180 - 1 = 189, so text that ran
    // past the area would still leave ink the elision check can see.
    QImage image(300, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRect area(10, 3, 180, 24);
    QImage picture(TableIcon::size, TableIcon::size, QImage::Format_ARGB32);
    picture.fill(QColor(0, 255, 0));
    QFont font;
    font.setPixelSize(13);
    {
        // The painter lives in its own block, so painting has ended before inkOf reads the image.
        QPainter painter(&image);
        TableIcon::paintWithText(painter, area, c.picture ? picture : QImage(), QString::fromUtf8(c.text), font,
                                 c.secondaryFrom, QColor(255, 0, 0), QColor(0, 0, 255));
    }
    const Ink ink = inkOf(image);
    // When the case has no picture, a null QImage is passed, and it must leave no green at all.
    EXPECT_EQ(ink.picture, c.picture ? TableIcon::rectIn(area) : QRect());
    EXPECT_EQ(ink.primaryRight >= 0, c.primaryInk);
    EXPECT_EQ(ink.secondaryRight >= 0, c.secondaryInk);
    // The text starts after the picture's place, whether or not there is a picture.
    const int textLeft = area.left() + TableIcon::size + TableIcon::textSpacing;
    if (ink.secondaryRight >= 0) {
        EXPECT_GE(ink.secondaryLeft, textLeft);
    }
    if (ink.primaryRight >= 0 && ink.secondaryRight >= 0) {
        EXPECT_LT(ink.primaryRight, ink.secondaryLeft) << "the quieter part follows the name";
    }
    // When neither colour was found, both values stay -1 and this check passes trivially.
    EXPECT_LE(std::max(ink.primaryRight, ink.secondaryRight), area.right()) << "the text is elided to the area";
}

// Worked examples: a split at 6 makes "Inbox " red and "(Evolution)" blue. A split at 40 lies past
// the five letters of "Inbox", so all of it stays red. A split at 0 makes it all blue. In the long
// title, position 70 falls in the part cut off by elision, so no blue is drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableIconTextTest,
    ::testing::Values(TextCase{"NameThenApplication", "Inbox (Evolution)", 6, true, true, true},
                      TextCase{"NoSplitAllPrimary", "Inbox (Evolution)", std::nullopt, true, true, false},
                      TextCase{"SplitPastTheEndAllPrimary", "Inbox", 40, true, true, false},
                      TextCase{"SplitAtTheStartAllSecondary", "Inbox", 0, false, false, true},
                      TextCase{"LongTextElided",
                               "A very long window title that runs far past the right end of its cell (Editor)", 70,
                               false, true, false}),
    TestNames::ByName{});

} // namespace
