// Window places as a settings file holds them, whatever figures it holds (either end of the integer
// range, sizes of nothing, below nothing or beyond any screen, a screen that is gone), read back and
// placed as the program places a window: with the frame it reckons with before the window manager
// framed the window, then checked, and placed again where needed, once the window shows in its real,
// taller frame. Every window ends wholly in the work area, and nothing overflows on the way.
#include "TestNames.h"
#include "TestPrinters.h"

#include "core/SavedUIState.h"
#include "shell/base/WindowPlacement.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// A 1024 x 600 screen with a panel along its lower edge.
const QRect workArea(0, 0, 1024, 572);
// The frame the program reckons with before the window manager framed a window, and the one it made.
const QMargins estimatedFrame(0, WindowPlacement::titleBarHeight, 0, 0);
const QMargins finishedFrame(4, 44, 4, 4);

struct KeptWindow {
    SavedWindow which;
    const char* key;
    // Its size at a first start and the least size it takes (the invoice needs more than the screen has).
    QSize size;
    QSize minimum;
};

const KeptWindow keptWindows[] = {
    {SavedWindow::main, "mainWindowGeometry", QSize(1000, 700), QSize(804, 400)},
    {SavedWindow::invoice, "invoiceWindowGeometry", QSize(980, 620), QSize(980, 620)},
    {SavedWindow::console, "consoleWindowGeometry", QSize(640, 360), QSize(320, 200)},
};

// Where the window shows, its frame included, placed from that place (from none: centred) as the
// program places it.
QRect framedWindow(const std::optional<QRect>& saved, const KeptWindow& window, const QList<QRect>& areas)
{
    const QRect asked = saved.value_or(
        WindowPlacement::centred(window.size.grownBy(estimatedFrame), workArea).marginsRemoved(estimatedFrame));
    QRect inside = WindowPlacement::insideOnScreen(asked, estimatedFrame, areas, window.minimum);
    if (!WindowPlacement::isOnScreen(inside, finishedFrame, areas))
        inside = WindowPlacement::insideOnScreen(inside, finishedFrame, areas, window.minimum);
    return inside.marginsAdded(finishedFrame);
}

struct SavedPlaceCase {
    const char* name;
    // As QSettings writes a rectangle: x, y, width and height.
    const char* stored;
    // What the program reads of it; none when it is refused.
    std::optional<QRect> read;
};

void PrintTo(const SavedPlaceCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class SavedPlaceTest : public ::testing::TestWithParam<SavedPlaceCase> {};

TEST_P(SavedPlaceTest, OpensTheWindowWhollyInTheWorkArea)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Zentalo.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text("[General]\n");
    for (const KeptWindow& window : keptWindows)
        text += QByteArray(window.key) + "=@Rect(" + GetParam().stored + ")\n";
    ASSERT_EQ(file.write(text), text.size());
    file.close();

    QSettings settings(path, QSettings::IniFormat);
    const SavedUIState state(settings);
    for (const KeptWindow& window : keptWindows) {
        SCOPED_TRACE(window.key);
        const std::optional<QRect> saved = state.windowGeometry(window.which);
        EXPECT_EQ(saved, GetParam().read);
        const QRect framed = framedWindow(saved, window, {workArea});
        EXPECT_TRUE(workArea.contains(framed)) << ::testing::PrintToString(framed);
        EXPECT_GT(framed.height(), finishedFrame.top() + finishedFrame.bottom()) << ::testing::PrintToString(framed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SavedWindowPlaces, SavedPlaceTest,
    ::testing::Values(
        SavedPlaceCase{"OnTheScreen", "40 60 640 360", QRect(40, 60, 640, 360)},
        SavedPlaceCase{"XAtTheLeastInteger", "-2147483648 99 900 600", std::nullopt},
        SavedPlaceCase{"YAtTheLeastInteger", "99 -2147483648 900 600", std::nullopt},
        SavedPlaceCase{"XAtTheLargestInteger", "2147483647 99 900 600", std::nullopt},
        SavedPlaceCase{"YAtTheLargestInteger", "99 2147483647 900 600", std::nullopt},
        SavedPlaceCase{"BothAtTheLeastInteger", "-2147483648 -2147483648 900 600", std::nullopt},
        SavedPlaceCase{"EveryFigureTheLargestInteger", "2147483647 2147483647 2147483647 2147483647", std::nullopt},
        SavedPlaceCase{"EveryFigureTheLeastInteger", "-2147483648 -2147483648 -2147483648 -2147483648", std::nullopt},
        SavedPlaceCase{"WidthZero", "99 60 0 600", std::nullopt},
        SavedPlaceCase{"HeightZero", "99 60 900 0", std::nullopt},
        SavedPlaceCase{"WidthNegative", "99 60 -900 600", std::nullopt},
        SavedPlaceCase{"HeightTheLeastInteger", "99 60 900 -2147483648", std::nullopt},
        SavedPlaceCase{"WidthTheLargestInteger", "99 60 2147483647 600", std::nullopt},
        SavedPlaceCase{"BothSizesTheLargestInteger", "0 0 2147483647 2147483647", std::nullopt},
        // Larger than any screen, yet a size a desktop might give: shrunk onto this one.
        SavedPlaceCase{"LargerThanAnyScreen", "-300 -200 100000 100000", QRect(-300, -200, 100000, 100000)},
        SavedPlaceCase{"OnAScreenThatIsGone", "1600 -900 900 600", QRect(1600, -900, 900, 600)},
        SavedPlaceCase{"FarBeyondAnyScreen", "1048576 -1048576 900 600", QRect(1048576, -1048576, 900, 600)}),
    TestNames::ByName());

bool liesOnOne(const QRect& frame, const QList<QRect>& areas)
{
    return std::any_of(areas.cbegin(), areas.cend(), [&](const QRect& area) { return area.contains(frame); });
}

// Every frame whose corners lie at the ends of the integer range, next to them, past the placement's
// reach, off or on the screens, placed on two screens side by side, and on none: it ends wholly on a
// screen when there is one, whatever least size the window needs, and nothing overflows.
TEST(SavedWindowPlaces, AFrameWithItsCornersAnywhereEndsWhollyOnAScreen)
{
    const int corners[] = {
        INT_MIN, INT_MIN + 1, -(1 << 24) - 1, -40000, -1, 0, 1, 700, 40000, (1 << 24) + 1, INT_MAX - 1, INT_MAX,
    };
    const QList<QRect> screens{QRect(0, 0, 1366, 740), QRect(1366, -200, 1920, 1050)};
    const QSize minimums[] = {QSize(), QSize(320, 200), QSize((1 << 24) - 1, (1 << 24) - 1)};
    int failures = 0;
    for (const int left : corners)
        for (const int top : corners)
            for (const int right : corners)
                for (const int bottom : corners)
                    for (const QSize& minimum : minimums) {
                        const QRect frame(QPoint(left, top), QPoint(right, bottom));
                        const QRect placed = WindowPlacement::onScreen(frame, screens, minimum);
                        const QRect inside = WindowPlacement::insideOnScreen(frame, finishedFrame, screens, minimum);
                        const bool shown = liesOnOne(placed, screens) &&
                                           liesOnOne(inside.marginsAdded(finishedFrame), screens) &&
                                           WindowPlacement::isOnScreen(inside, finishedFrame, screens);
                        // The check once framed, and a desktop without a screen: nothing overflows there either.
                        WindowPlacement::isOnScreen(frame, finishedFrame, screens);
                        WindowPlacement::onScreen(frame, {}, minimum);
                        if (!shown && failures++ == 0)
                            ADD_FAILURE()
                                << "corners " << left << "," << top << " " << right << "," << bottom << " least "
                                << minimum.width() << "x" << minimum.height() << ": placed "
                                << ::testing::PrintToString(placed) << ", inside " << ::testing::PrintToString(inside);
                    }
    EXPECT_EQ(failures, 0);
}

} // namespace
