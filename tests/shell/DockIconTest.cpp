#include "KitTestSupport.h"
#include "TrayTestSupport.h"

#include "core/Notifications.h"
#include "shell/tray/CustomDockIconController.h"
#include "shell/tray/DockIconComposer.h"
#include "shell/tray/DockIconLook.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QString upperHex(const QColor& color)
{
    return color.name().toUpper();
}

const QString red = QStringLiteral("#FF5454");
const QString blue = QStringLiteral("#00B4FF");
const QString green = QStringLiteral("#85CE13");

TEST(DockIconLook, RingColourByRankOnlyWithDynamicColourWithinObservedHours)
{
    struct Case {
        int rank;
        bool dynamic, observed;
        QString color;
    };
    for (const Case& c : {Case{0, true, true, red}, Case{1, true, true, blue}, Case{2, true, true, green},
                          Case{9, true, true, green}, Case{0, false, true, green}, Case{1, false, true, green},
                          Case{0, true, false, green}, Case{1, true, false, green}, Case{2, false, false, green}})
        EXPECT_EQ(upperHex(DockIconLook::ringColorFor(c.rank, c.dynamic, c.observed)), c.color)
            << c.rank << c.dynamic << c.observed;
}

TEST(DockIconLook, CentreByTrackingAndDynamicColour)
{
    using Centre = DockIconLook::Centre;
    // Tracking off: the closed centre, tinted ring (green when the colour does not apply).
    DockIconLook look = DockIconLook::decide(true, true, true, 0);
    EXPECT_EQ(look.centre, Centre::closed);
    EXPECT_EQ(upperHex(look.ringColor), red);
    look = DockIconLook::decide(true, false, true, 0);
    EXPECT_EQ(look.centre, Centre::closed);
    EXPECT_EQ(upperHex(look.ringColor), green);
    look = DockIconLook::decide(true, true, false, 1);
    EXPECT_EQ(look.centre, Centre::closed);
    EXPECT_EQ(upperHex(look.ringColor), green);
    // Tracking runs: the open centre with the dynamic colour, the ordinary icon without it.
    look = DockIconLook::decide(false, true, true, 1);
    EXPECT_EQ(look.centre, Centre::open);
    EXPECT_EQ(upperHex(look.ringColor), blue);
    EXPECT_EQ(DockIconLook::decide(false, false, true, 0).centre, Centre::ordinaryIcon);
}

QImage ringTemplate()
{
    // Opaque, half-transparent and transparent pixels in a row.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 255, 255, 255));
    image.setPixelColor(1, 0, QColor(10, 20, 30, 128));
    return image;
}

TEST(DockIconComposer, TintKeepsAlphaAndTransparencyAndLeavesTheTemplate)
{
    const QImage ring = ringTemplate();
    const QImage before = ring.copy();
    const QImage tinted = DockIconComposer::createColoredBorder(ring, QColor(255, 84, 84));
    EXPECT_TRUE(colorNear(pixel(tinted, 0, 0), QColor(255, 84, 84, 255)));
    EXPECT_TRUE(colorNear(pixel(tinted, 1, 0), QColor(255, 84, 84, 128)));
    EXPECT_EQ(pixel(tinted, 2, 0).alpha(), 0);
    EXPECT_EQ(pixel(tinted, 3, 3).alpha(), 0);
    EXPECT_EQ(ring, before);
    EXPECT_TRUE(DockIconComposer::createColoredBorder(QImage(), Qt::red).isNull());
}

TEST(DockIconComposer, RingSitsBottomLeftOnACopyOfTheCentre)
{
    QImage centre(8, 8, QImage::Format_ARGB32);
    centre.fill(QColor(0, 0, 255));
    const QImage before = centre.copy();
    QImage ring(2, 2, QImage::Format_ARGB32);
    ring.fill(Qt::transparent);
    ring.setPixelColor(0, 1, Qt::red);
    const std::optional<QImage> combined = DockIconComposer::combineCenter(centre, ring);
    ASSERT_TRUE(combined.has_value());
    EXPECT_EQ(combined->size(), QSize(8, 8));
    // The ring's lower-left pixel lands on the centre's lower-left corner; its transparent pixels leave
    // the centre showing.
    EXPECT_TRUE(colorNear(pixel(*combined, 0, 7), QColor(Qt::red)));
    EXPECT_TRUE(colorNear(pixel(*combined, 1, 7), QColor(0, 0, 255)));
    EXPECT_TRUE(colorNear(pixel(*combined, 0, 6), QColor(0, 0, 255)));
    EXPECT_EQ(centre, before);
}

TEST(DockIconComposer, MissingPictureGivesNothing)
{
    const QImage some(4, 4, QImage::Format_ARGB32);
    EXPECT_FALSE(DockIconComposer::combineCenter(QImage(), some).has_value());
    EXPECT_FALSE(DockIconComposer::combineCenter(some, QImage()).has_value());
}

TEST(DockIconPictures, ShippedPicturesMatchInSize)
{
    const DockIconPictures pictures = DockIconPictures::standard();
    ASSERT_FALSE(pictures.borderTemplate.isNull());
    EXPECT_EQ(pictures.openTemplate.size(), pictures.borderTemplate.size());
    EXPECT_EQ(pictures.closedTemplate.size(), pictures.borderTemplate.size());
    // A corner outside the ring stays transparent after tinting, the ring itself takes the colour.
    const QImage tinted = DockIconComposer::createColoredBorder(pictures.borderTemplate, QColor(255, 84, 84));
    EXPECT_EQ(pixel(tinted, 0, 0).alpha(), 0);
    const int w = tinted.width();
    EXPECT_TRUE(colorNear(pixel(tinted, w / 2, w / 2 - int(w * 113 / 256.0)), QColor(255, 84, 84)));
}

class DockIconControllerTest : public ::testing::Test {
protected:
    DockIconControllerTest()
    {
        services.setApplicationIcon = [this](const QIcon& icon) {
            ++iconsSet;
            lastIcon = icon;
        };
        QImage ordinary(16, 16, QImage::Format_ARGB32);
        ordinary.fill(Qt::magenta);
        services.ordinaryIcon = QIcon(QPixmap::fromImage(ordinary));
    }

    QImage lastImage() const { return lastIcon.pixmap(256, 256).toImage(); }

    TrayModel figures;
    CustomDockIconServices services;
    int iconsSet = 0;
    QIcon lastIcon;
};

TEST_F(DockIconControllerTest, PrivateModeShowsTheClosedCentreWithTheRankRing)
{
    figures.setRank(1);
    CustomDockIconController controller(figures.started(), DockIconPictures::standard(), services);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::open);
    figures.store().enterPrivateModeFor(15);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::closed);
    EXPECT_EQ(upperHex(controller.look().ringColor), blue);
    const QImage image = lastImage();
    ASSERT_EQ(image.size(), QSize(256, 256));
    // The ring at the top of the circle is blue; the corner stays transparent.
    EXPECT_TRUE(colorNear(pixel(image, 128, 15), QColor(0, 180, 255)));
    EXPECT_EQ(pixel(image, 0, 0).alpha(), 0);
}

TEST_F(DockIconControllerTest, DynamicColourOffShowsTheOrdinaryIconUntilAPause)
{
    figures.setRank(0);
    figures.store().setDynamicDockIconColor(false);
    CustomDockIconController controller(figures.started(), DockIconPictures::standard(), services);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::ordinaryIcon);
    EXPECT_TRUE(colorNear(lastIcon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::magenta)));
    figures.store().enterPrivateModeFor(5);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::closed);
    EXPECT_EQ(upperHex(controller.look().ringColor), green);
    EXPECT_TRUE(colorNear(pixel(lastImage(), 128, 15), QColor(133, 206, 19)));
}

TEST_F(DockIconControllerTest, IdleWithNothingTimedCountsAsTracking)
{
    CustomDockIconController controller(figures.started(), DockIconPictures::standard(), services);
    figures.setIdle(true);
    figures.center.post(Notifications::idleStateChanged);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::open);
}

TEST_F(DockIconControllerTest, FollowsEveryNotificationItObservesAndKeepsAnUnchangedIcon)
{
    figures.setRank(2);
    CustomDockIconController controller(figures.started(), DockIconPictures::standard(), services);
    ASSERT_EQ(iconsSet, 1);
    // Nothing changed: none of them sets the same icon again (each would make the desktop redraw it).
    for (const QString& name : {Notifications::dynamicDockIconColorStateChanged, Notifications::privateModeStateChanged,
                                Notifications::idleStateChanged, Notifications::observingSettingsChanged,
                                Notifications::productivityDisplayStateChanged, Notifications::todayTotalsUpdated})
        figures.center.post(name);
    EXPECT_EQ(iconsSet, 1);

    // Each change reaches the icon through its own notification, once.
    figures.setRank(0); // "todayTotalsUpdated" (the builder rebuilds the totals on the way, too)
    EXPECT_EQ(upperHex(controller.look().ringColor), red);
    const int afterRank = iconsSet;
    EXPECT_GT(afterRank, 1);
    figures.store().enterPrivateModeFor(5); // "privateModeStateChanged"
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::closed);
    EXPECT_EQ(iconsSet, afterRank + 1);
    figures.store().setDynamicDockIconColor(false); // "dynamicDockIconColorStateChanged"
    EXPECT_EQ(upperHex(controller.look().ringColor), green);
    EXPECT_EQ(iconsSet, afterRank + 2);
    figures.store().exitPrivateMode();
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::ordinaryIcon);
    EXPECT_EQ(iconsSet, afterRank + 3);
}

TEST_F(DockIconControllerTest, MissingRingLeavesTheIconUnchanged)
{
    DockIconPictures pictures = DockIconPictures::standard();
    pictures.borderTemplate = QImage();
    CustomDockIconController controller(figures.started(), pictures, services);
    EXPECT_EQ(iconsSet, 0);
    EXPECT_TRUE(controller.icon().isNull());
}

TEST_F(DockIconControllerTest, SetsTheApplicationIconAndFallsBackToTheOneSetBefore)
{
    QImage before(16, 16, QImage::Format_ARGB32);
    before.fill(Qt::cyan);
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(before)));
    // A good day: the green ring.
    figures.setRank(2);
    CustomDockIconController controller(figures.started(), DockIconPictures::standard());
    const QImage image = QGuiApplication::windowIcon().pixmap(256, 256).toImage();
    EXPECT_TRUE(colorNear(pixel(image, 128, 15), QColor(133, 206, 19)));
    // With the dynamic colour off while tracking runs, the icon from before is back.
    figures.store().setDynamicDockIconColor(false);
    EXPECT_TRUE(colorNear(QGuiApplication::windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::cyan)));
    QGuiApplication::setWindowIcon(QIcon());
}

} // namespace

namespace {

TEST_F(DockIconControllerTest, WithoutSettingsStoreTheIconShowsTrackingOff)
{
    CustomDockIconController controller(figures.startWithoutState(), DockIconPictures::standard(), services);
    EXPECT_EQ(controller.look().centre, DockIconLook::Centre::closed);
    EXPECT_EQ(upperHex(controller.look().ringColor), green);
}

} // namespace
