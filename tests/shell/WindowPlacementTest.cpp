/*
 * Tests WindowPlacement's geometry alone, with no real screens. centred sets a first window in the
 * middle of an available area. onScreen moves, shrinks or grows a frame until it lies wholly on
 * one of the given areas, and honours a minimum size only as far as the area allows. areaFor picks
 * the area a frame covers most, else the nearest. The parameterised cases take their test names
 * from their name field through TestNames::ByName.
 */
#include "TestNames.h"

#include "shell/base/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The external screen starts where the laptop ends and is raised 200 px above it, so frames can
// straddle both and can have negative y.
const QRect laptop(0, 0, 1366, 740);
const QRect external(1366, -200, 1920, 1050);

TEST(WindowPlacement, AFirstWindowIsCentredInTheAvailableArea)
{
    // Centred both ways: x is (1920 - 804) / 2 = 558, and y is 30 + (1050 - 790) / 2 = 160.
    EXPECT_EQ(WindowPlacement::centred(QSize(804, 790), QRect(0, 30, 1920, 1050)), QRect(558, 160, 804, 790));
}

TEST(WindowPlacement, AWindowLargerThanTheScreenIsShrunkToIt)
{
    // The width fits, at (1024 - 1000) / 2 = 12. The height 900 is cut to the area's 740 and
    // starts at the area's top, 28.
    EXPECT_EQ(WindowPlacement::centred(QSize(1000, 900), QRect(0, 28, 1024, 740)), QRect(12, 28, 1000, 740));
}

struct PlacedCase {
    const char* name;
    QRect frame;
    QRect expected;
    // The least frame the window needs; none when it needs nothing.
    QSize minimum = {};
};

class OnScreenTest : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(OnScreenTest, TheWholeFrameEndsOnOneScreen)
{
    // The frame must match exactly and also lie wholly inside one screen, not across the two.
    const QRect placed = WindowPlacement::onScreen(GetParam().frame, {laptop, external}, GetParam().minimum);
    EXPECT_EQ(placed, GetParam().expected);
    EXPECT_TRUE(laptop.contains(placed) || external.contains(placed));
}

// Worked cases: off the right ends at external's right edge, 3286 - 800 = 2486. Below the bottom
// ends at 740 - 600 = 140. A frame at 1000..1600 covers 366 px of the laptop and 234 of external,
// so it stays on the laptop at 1366 - 600 = 766. A minimum of 700 grows 600 and lifts y to 740 -
// 700 = 40. A minimum of 790 exceeds the laptop's 740, so the height becomes 740 at y 0.
INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, OnScreenTest,
    ::testing::Values(
        PlacedCase{"OnScreenStays", QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},
        PlacedCase{"TitleBarAboveTheTopComesDown", QRect(0, -32, 800, 600), QRect(0, 0, 800, 600)},
        PlacedCase{"OffTheRightComesBackToTheNearestScreen", QRect(3400, 100, 800, 600), QRect(2486, 100, 800, 600)},
        PlacedCase{"OffTheLeftComesBack", QRect(-900, 100, 800, 600), QRect(0, 100, 800, 600)},
        PlacedCase{"BelowTheBottomComesUp", QRect(100, 900, 800, 600), QRect(100, 140, 800, 600)},
        // The invoice window as it was seen: its bottom edge 15 px below the screen.
        PlacedCase{"BottomEdgeJustBelowComesUp", QRect(300, 155, 980, 600), QRect(300, 140, 980, 600)},
        PlacedCase{"MostlyOffTheSideComesWhollyOn", QRect(1200, 100, 800, 600), QRect(1366, 100, 800, 600)},
        PlacedCase{"TallerThanTheScreenIsShrunk", QRect(100, 0, 800, 900), QRect(100, 0, 800, 740)},
        PlacedCase{"OnTheRaisedSecondScreenStays", QRect(1500, -150, 800, 600), QRect(1500, -150, 800, 600)},
        PlacedCase{"AcrossTwoScreensGoesToTheOneItCoversMost", QRect(1000, 100, 600, 400), QRect(766, 100, 600, 400)},
        // The main window kept at another screen's 900x630 (and its title bar), opened on one that
        // needs 758 under the title bar.
        PlacedCase{"SmallerThanItNeedsIsGrown", QRect(1500, -150, 900, 662), QRect(1500, -150, 900, 790),
                   QSize(804, 790)},
        PlacedCase{"GrownPastTheBottomComesUp", QRect(100, 100, 900, 600), QRect(100, 40, 900, 700), QSize(804, 700)},
        PlacedCase{"NeedingMoreThanTheScreenIsShrunkToIt", QRect(100, 50, 900, 662), QRect(100, 0, 900, 740),
                   QSize(804, 790)},
        PlacedCase{"LargerThanItNeedsStays", QRect(100, 50, 1000, 690), QRect(100, 50, 1000, 690), QSize(804, 600)}),
    TestNames::ByName());

struct ScreenChangeCase {
    const char* name;
    QRect savedFrame;
    // The screens' available areas after the change; the list may be empty.
    QList<QRect> screensNow;
    QRect expected;
    QSize minimum = {};
};

class ScreenChangeTest : public ::testing::TestWithParam<ScreenChangeCase> {};

TEST_P(ScreenChangeTest, ASavedFrameIsMovedAndShrunkOntoTheScreensThereAreNow)
{
    EXPECT_EQ(WindowPlacement::onScreen(GetParam().savedFrame, GetParam().screensNow, GetParam().minimum),
              GetParam().expected);
}

// The console ends at 1922 x 1124 on a 1920x1080 area, so it moves back to 1920 - 642 = 1278 and
// 1080 - 389 = 691. Once the external screen is gone, the frame lands at the laptop's nearest
// edges: 1366 - 900 = 466 and 740 - 700 = 40. With no screens, the frame is returned unchanged. A
// minimum of 652 still gives way to a 600 high area.
INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, ScreenChangeTest,
    ::testing::Values(
        // The console as it was seen on a 1920x1080 screen, framed: 640x360 inside, a title bar above.
        ScreenChangeCase{"ConsoleBelowTheBottomOfA1080Screen",
                         QRect(1280, 735, 642, 389),
                         {QRect(0, 0, 1920, 1080)},
                         QRect(1278, 691, 642, 389)},
        ScreenChangeCase{"TheExternalScreenIsGone", QRect(2000, 100, 900, 700), {laptop}, QRect(466, 40, 900, 700)},
        ScreenChangeCase{"TheScreenIsNowSmaller", QRect(200, 100, 1800, 1000), {laptop}, QRect(0, 0, 1366, 740)},
        ScreenChangeCase{
            "TheScreenIsNowBelowThePanel", QRect(0, 0, 800, 600), {QRect(0, 28, 1366, 712)}, QRect(0, 28, 800, 600)},
        ScreenChangeCase{"NoScreenAtAllKeepsTheFrame", QRect(-500, -500, 800, 600), {}, QRect(-500, -500, 800, 600)},
        // The invoice window, 980x620 at least, with its title bar: on a 1024x600 screen its title bar
        // and its buttons at the bottom are within reach, its minimum size aside.
        ScreenChangeCase{"TheInvoiceWindowOnA1024x600Screen",
                         QRect(22, 0, 980, 652),
                         {QRect(0, 0, 1024, 600)},
                         QRect(22, 0, 980, 600),
                         QSize(980, 652)},
        ScreenChangeCase{"LargerThanTheScreenBothWays",
                         QRect(300, 200, 1200, 700),
                         {QRect(0, 0, 1024, 600)},
                         QRect(0, 0, 1024, 600),
                         QSize(1100, 652)}),
    TestNames::ByName());

TEST(WindowPlacement, TheAreaIsTheOneCoveredMostElseTheNearest)
{
    // This frame covers 66 px of the laptop's width but 334 of external's, so external wins.
    EXPECT_EQ(WindowPlacement::areaFor(QRect(1300, 0, 400, 300), {laptop, external}), external);
    // A frame far to the left touches neither area and goes to the nearer one; with no areas at
    // all, the result is an empty rectangle.
    EXPECT_EQ(WindowPlacement::areaFor(QRect(-3000, 300, 400, 300), {laptop, external}), laptop);
    EXPECT_TRUE(WindowPlacement::areaFor(QRect(0, 0, 10, 10), {}).isEmpty());
}

} // namespace
