/*
 * Checks how window frames are placed against screen geometry. A first window is centred in an
 * available area and clamped to its size. A saved frame is moved or shrunk until its title bar
 * lies on one of the given screens.
 */
#include "app/window/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The laptop screen sits at the origin.
const QRect laptop(0, 0, 1366, 740);
// The external screen starts at x 1366, right of the laptop, and reaches 200 above the laptop's
// top, so its y runs from -200 to 849.
const QRect external(1366, -200, 1920, 1050);

TEST(WindowPlacement, AFirstWindowIsCentredInTheAvailableArea)
{
    // x = (1920 - 804) / 2 = 558 and y = 30 + (1050 - 790) / 2 = 160.
    EXPECT_EQ(WindowPlacement::centred(QSize(804, 790), QRect(0, 30, 1920, 1050)), QRect(558, 160, 804, 790));
}

TEST(WindowPlacement, AWindowLargerThanTheScreenIsShrunkToIt)
{
    // The height of 900 is clamped to 740 at the area's top, 28. The width of 1000 fits and is
    // centred at (1024 - 1000) / 2 = 12.
    EXPECT_EQ(WindowPlacement::centred(QSize(1000, 900), QRect(0, 28, 1024, 740)), QRect(12, 28, 1000, 740));
}

struct KeptCase {
    const char* name;
    QRect frame;
    QRect expected;
};

class KeptOnScreenTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptOnScreenTest, TheTitleBarEndsOnAScreen)
{
    EXPECT_EQ(WindowPlacement::keptOnScreen(GetParam().frame, {laptop, external}), GetParam().expected);
}

// Off the right: the external screen ends at 1366 + 1920 = 3286, so x becomes 3286 - 800 = 2486.
// Below the bottom: y becomes 740 - 600 = 140. A frame spanning both screens at x 1200 is left
// alone.
INSTANTIATE_TEST_SUITE_P(
    WindowPlacement, KeptOnScreenTest,
    ::testing::Values(
        KeptCase{"OnScreenStays", QRect(100, 50, 800, 600), QRect(100, 50, 800, 600)},
        KeptCase{"TitleBarAboveTheTopComesDown", QRect(0, -32, 800, 600), QRect(0, 0, 800, 600)},
        KeptCase{"OffTheRightComesBackToTheNearestScreen", QRect(3400, 100, 800, 600), QRect(2486, 100, 800, 600)},
        KeptCase{"OffTheLeftComesBack", QRect(-900, 100, 800, 600), QRect(0, 100, 800, 600)},
        KeptCase{"BelowTheBottomComesUp", QRect(100, 900, 800, 600), QRect(100, 140, 800, 600)},
        KeptCase{"MostlyOffButTitleBarGrabbableStays", QRect(1200, 300, 800, 600), QRect(1200, 300, 800, 600)},
        KeptCase{"TallerThanTheScreenIsShrunk", QRect(100, 0, 800, 900), QRect(100, 0, 800, 740)},
        KeptCase{"OnTheRaisedSecondScreenStays", QRect(1500, -150, 800, 600), QRect(1500, -150, 800, 600)}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST(WindowPlacement, WithoutScreensTheFrameIsKept)
{
    // An empty screen list leaves the frame untouched, even at negative coordinates.
    EXPECT_EQ(WindowPlacement::keptOnScreen(QRect(-500, -500, 800, 600), {}), QRect(-500, -500, 800, 600));
}

} // namespace
