#include "TestNames.h"

#include "shell/kit/TableIcon.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

struct IconCase {
    const char* name;
    QSize picture; // empty: a null image
    QSize scaled;
    QSize shrunk;
};

class TableIconTest : public ::testing::TestWithParam<IconCase> {};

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
    EXPECT_EQ(scaled.isNull(), picture.isNull());
    EXPECT_EQ(shrunk.isNull(), picture.isNull());
    if (picture.isNull())
        return;
    EXPECT_EQ(scaled.size(), c.scaled);
    EXPECT_EQ(shrunk.size(), c.shrunk);
    EXPECT_EQ(shrunk.toImage().pixelColor(0, 0), QColor(0x33, 0x66, 0x99));
}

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

} // namespace
