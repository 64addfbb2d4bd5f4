// Windows placed by WindowPlacer: a kept window comes back at its place and size in a new saved
// state over the same settings file, a place from a larger screen is brought wholly onto this one,
// a first window opens centred, a window larger than the screen is shrunk to it, and one drawn inside
// another widget is left alone.
#include "SettingsFile.h"
#include "TestNames.h"

#include "core/SavedUIState.h"
#include "shell/base/WindowPlacement.h"
#include "shell/base/WindowPlacer.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window with the frame the placer reckons with.
QRect frameOf(const QWidget& window, const WindowPlacer& placer)
{
    return window.geometry().marginsAdded(placer.frameMargins());
}

class WindowPlacerTest : public ::testing::Test {
protected:
    // A window as a fresh launch makes it: its default size, its place kept in the state.
    std::unique_ptr<QWidget> makeWindow(SavedUIState& state)
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
        window->resize(400, 300);
        placer = new WindowPlacer(*window);
        placer->keepGeometryIn(state, SavedWindow::console);
        return window;
    }

    SettingsFile file;
    WindowPlacer* placer = nullptr;
};

TEST_F(WindowPlacerTest, AKeptWindowComesBackWhereItWasAfterARestart)
{
    const QRect left(screenArea().topLeft() + QPoint(40, 60), QSize(320, 210));
    {
        SavedUIState state(file.settings());
        std::unique_ptr<QWidget> window = makeWindow(state);
        window->show();
        window->setGeometry(left);
        window->close();
        // Written a moment later, not on every step of a drag.
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.onDiskContains(QStringLiteral("consoleWindowGeometry")); },
                                    10 * WindowPlacer::saveDelayMs));
    }

    SavedUIState restarted(file.reopen());
    EXPECT_EQ(restarted.windowGeometry(SavedWindow::console), left);
    std::unique_ptr<QWidget> window = makeWindow(restarted);
    window->show();
    EXPECT_EQ(window->geometry(), left);
}

TEST_F(WindowPlacerTest, APlaceOnALargerScreenIsBroughtWhollyOntoThisOne)
{
    const QRect area = screenArea();
    // Where the console was on a wider and taller screen, past this one's bottom-right corner.
    const QRect saved(area.right() - 100, area.bottom() - 50, area.width() + 300, area.height() / 2);
    file.settings().setValue(QStringLiteral("consoleWindowGeometry"), saved);
    SavedUIState state(file.reopen());
    std::unique_ptr<QWidget> window = makeWindow(state);
    window->show();

    const QRect frame = frameOf(*window, *placer);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.width(), area.width());
    EXPECT_EQ(window->height(), saved.height());
    EXPECT_EQ(frame.bottom(), area.bottom());
}

TEST_F(WindowPlacerTest, AFirstWindowOpensCentredAndComesBackWhereItWasHidden)
{
    SavedUIState state(file.settings());
    std::unique_ptr<QWidget> window = makeWindow(state);
    window->show();
    const QRect frame = frameOf(*window, *placer);
    EXPECT_EQ(frame, WindowPlacement::centred(frame.size(), screenArea()));

    const QPoint left = screenArea().topLeft() + QPoint(10, 40);
    window->setGeometry(QRect(left, window->size()));
    window->hide();
    window->resize(380, 280);
    window->show();
    EXPECT_EQ(window->geometry(), QRect(left, QSize(380, 280)));
}

// A window drawn inside a page (a picture of it) stays where the page puts it.
TEST_F(WindowPlacerTest, AWindowInsideAnotherWidgetIsLeftWhereItIs)
{
    SavedUIState state(file.settings());
    QWidget page;
    page.resize(900, 700);
    std::unique_ptr<QWidget> window = makeWindow(state);
    window->setParent(&page, Qt::Widget);
    window->setGeometry(0, 0, 400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));
}

// A window whose minimum size is larger than the screen (the invoice window on a 1024x600 screen) is
// shrunk to the screen all the same, its title bar and its lower edge within reach; a minimum the
// window sets afterwards is its own again.
struct LargerThanTheScreenCase {
    const char* name;
    // The window's minimum size beyond the screen's available area.
    QSize beyondTheScreen;
};

class LargerThanTheScreenTest : public WindowPlacerTest,
                                public ::testing::WithParamInterface<LargerThanTheScreenCase> {};

TEST_P(LargerThanTheScreenTest, IsShrunkToTheScreenItsMinimumSizeAside)
{
    const QRect area = screenArea();
    const QSize beyond = GetParam().beyondTheScreen;
    // Along an axis that fits, the window's usual 400x300.
    const QSize own(beyond.width() > 0 ? area.width() + beyond.width() : 400,
                    beyond.height() > 0 ? area.height() + beyond.height() : 300);
    SavedUIState state(file.settings());
    std::unique_ptr<QWidget> window = makeWindow(state);
    window->setMinimumSize(own);
    window->show();

    const QRect frame = frameOf(*window, *placer);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    if (own.width() > area.width())
        EXPECT_EQ(frame.width(), area.width());
    else
        EXPECT_EQ(window->width(), own.width());
    if (own.height() > area.height())
        EXPECT_EQ(frame.height(), area.height());
    else
        EXPECT_EQ(window->height(), own.height());

    window->hide();
    window->setMinimumSize(200, 150);
    window->show();
    EXPECT_EQ(window->minimumSize(), QSize(200, 150));
    EXPECT_TRUE(area.contains(frameOf(*window, *placer)));
}

INSTANTIATE_TEST_SUITE_P(WindowPlacer, LargerThanTheScreenTest,
                         ::testing::Values(LargerThanTheScreenCase{"Wider", QSize(180, 0)},
                                           LargerThanTheScreenCase{"Taller", QSize(0, 52)},
                                           LargerThanTheScreenCase{"BothWays", QSize(180, 52)}),
                         TestNames::ByName());

} // namespace
