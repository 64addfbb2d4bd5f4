#include "projects/InvoiceLogoTools.h"
#include "FakeClock.h"
#include "core/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(InvoiceLogoTools, FitsPicturesIntoTheLogoSizeKeepingProportions)
{
    const std::tuple<QSize, QSize> cases[] = {{{1920, 320}, {960, 160}},  {{600, 600}, {320, 320}},
                                              {{800, 200}, {800, 200}},   {{960, 320}, {960, 320}},
                                              {{3000, 1000}, {960, 320}}, {{100, 2000}, {16, 320}}};
    for (const auto& [original, expected] : cases) {
        const QImage fitted = InvoiceLogoTools::fitImage(filled(original.width(), original.height(), Qt::red),
                                                         InvoiceLogoTools::maximumLogoSize);
        EXPECT_EQ(fitted.size(), expected) << original.width() << "x" << original.height();
    }
}

TEST(InvoiceLogoTools, LogoFolderLivesInTheAssetsFolderAndIsPrivate)
{
    const std::optional<QString> folder = InvoiceLogoTools::logoDirectoryPath();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Zentalo/Assets/Logos"));
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    EXPECT_EQ(QFile::permissions(*folder) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST(InvoiceLogoTools, SavesAndLoadsLogosAndKeepsTwoOfTheSameSecondApart)
{
    const FakeClock clock(1'774'045'800'500);
    const std::optional<QString> first = InvoiceLogoTools::saveLogo(filled(1920, 320, Qt::blue), clock);
    const std::optional<QString> second = InvoiceLogoTools::saveLogo(filled(40, 20, Qt::green), clock);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, QStringLiteral("1774045800.png"));
    EXPECT_EQ(*second, QStringLiteral("1774045800-1.png"));

    const QImage firstLoaded = InvoiceLogoTools::loadLogo(*first);
    const QImage secondLoaded = InvoiceLogoTools::loadLogo(*second);
    EXPECT_EQ(firstLoaded.size(), QSize(960, 160));
    EXPECT_EQ(firstLoaded.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(secondLoaded.size(), QSize(40, 20));
    EXPECT_EQ(secondLoaded.pixelColor(5, 5), QColor(Qt::green));
}

TEST(InvoiceLogoTools, NothingIsStoredOrLoadedForBadInput)
{
    const FakeClock clock(1'000'000);
    EXPECT_FALSE(InvoiceLogoTools::saveLogo(QImage(), clock).has_value());
    EXPECT_TRUE(InvoiceLogoTools::loadLogo(QString()).isNull());
    EXPECT_TRUE(InvoiceLogoTools::loadLogo(QStringLiteral("missing.png")).isNull());

    // A stored name never reaches a file outside the logo folder.
    const QString outside = *InvoiceLogoTools::logoDirectoryPath() + QStringLiteral("/../outside.png");
    ASSERT_TRUE(filled(4, 4, Qt::red).save(outside, "PNG"));
    EXPECT_TRUE(InvoiceLogoTools::loadLogo(QStringLiteral("../outside.png")).isNull());
    EXPECT_TRUE(InvoiceLogoTools::loadLogo(QStringLiteral("..")).isNull());
}
