#include "X11Fixture.h"

#include "platform/X11InputSource.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

class X11InputSourceTest : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        source = std::make_unique<X11InputSource>(server.display());
    }

    std::unique_ptr<X11InputSource> source;
};

} // namespace

TEST_F(X11InputSourceTest, IdleTimeGrowsWithoutInputAndFallsBackAfterAKeyPress)
{
    harness->pressAndReleaseKey();
    const double start = source->secondsSinceLastInput();
    EXPECT_GE(start, 0.0);
    EXPECT_LT(start, 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->secondsSinceLastInput() >= 1.2; }, 10000));

    harness->pressAndReleaseKey();
    EXPECT_LT(source->secondsSinceLastInput(), 1.0);
}

TEST_F(X11InputSourceTest, SeesKeyReleasesOfAnyApplication)
{
    ASSERT_TRUE(source->isWatchingKeys());
    QSignalSpy releases(source.get(), &InputSource::keyReleased);
    harness->pressAndReleaseKey(40);
    ASSERT_TRUE(releases.wait(5000));
    EXPECT_EQ(releases.count(), 1);
}

TEST_F(X11InputSourceTest, PointerQueryFollowsFakeMotion)
{
    harness->movePointerTo(100, 200);
    EXPECT_EQ(source->pointerLocation(), QPoint(100, 200));
    harness->movePointerTo(106, 200);
    EXPECT_EQ(source->pointerLocation(), QPoint(106, 200));
}

TEST_F(X11InputSourceTest, ActiveScreenSaverMakesTheUserIdle)
{
    EXPECT_FALSE(source->isAlwaysIdle());
    xcb_force_screen_saver(harness->connection(), XCB_SCREEN_SAVER_ACTIVE);
    harness->roundTrip();
    EXPECT_TRUE(source->isAlwaysIdle());
    xcb_force_screen_saver(harness->connection(), XCB_SCREEN_SAVER_RESET);
    harness->roundTrip();
    EXPECT_FALSE(source->isAlwaysIdle());
}

TEST_F(X11InputSourceTest, ScreenLockerWindowInFrontMakesTheUserIdle)
{
    X11Harness::WindowSpec ordinary;
    ordinary.className = QStringLiteral("XTerm");
    harness->createWindow(ordinary);
    EXPECT_FALSE(source->isAlwaysIdle());

    X11Harness::WindowSpec locker;
    locker.instance = QStringLiteral("i3lock");
    locker.className = QStringLiteral("i3lock");
    locker.overrideRedirect = true;
    locker.x = 0;
    locker.y = 0;
    locker.width = 1280;
    locker.height = 1024;
    const xcb_window_t lockWindow = harness->createWindow(locker);
    EXPECT_TRUE(source->isAlwaysIdle());

    harness->unmapWindow(lockWindow);
    EXPECT_FALSE(source->isAlwaysIdle());
}

TEST_F(X11InputSourceTest, LosingTheServerStopsWatchingKeys)
{
    killServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source->isWatchingKeys(); }, 10000));
    EXPECT_EQ(source->secondsSinceLastInput(), 0.0);
    EXPECT_FALSE(source->pointerLocation());
    EXPECT_FALSE(source->isAlwaysIdle());
}

TEST(X11InputSourceWithoutServer, AnswersNothing)
{
    X11InputSource source(QStringLiteral(":65000"));
    EXPECT_FALSE(source.isWatchingKeys());
    EXPECT_EQ(source.secondsSinceLastInput(), 0.0);
    EXPECT_FALSE(source.pointerLocation());
    EXPECT_FALSE(source.isAlwaysIdle());
}
