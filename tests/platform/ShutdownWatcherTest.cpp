// The shutdown announcement of logind, played by a small stand-in on a private bus.
#include "PrivateSessionBus.h"

#include "platform/ShutdownWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ShutdownWatcher, HoldsTheDelayLockUntilTheProgramHasWritten)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestLoginService login;
    ASSERT_TRUE(login.registerOn(bus.connect(QStringLiteral("login"))));

    ShutdownWatcher watcher(bus.connect(QStringLiteral("watcher")));
    ASSERT_TRUE(watcher.isWatching());
    ASSERT_TRUE(QTest::qWaitFor([&watcher] { return watcher.holdsDelayLock(); }, 20000));
    EXPECT_EQ(login.locksAsked, QStringList{QStringLiteral("shutdown:delay")});
    EXPECT_FALSE(login.lockReleased());

    QSignalSpy pending(&watcher, &ShutdownWatcher::shutdownPending);
    login.announceShutdown(true);
    ASSERT_TRUE(pending.wait(20000));
    // Still held while the program writes; given back when it says so.
    EXPECT_FALSE(login.lockReleased());
    watcher.release();
    EXPECT_FALSE(watcher.holdsDelayLock());
    EXPECT_TRUE(login.lockReleased());

    // A shutdown called off: the next one is waited for again.
    login.announceShutdown(false);
    ASSERT_TRUE(QTest::qWaitFor([&watcher] { return watcher.holdsDelayLock(); }, 20000));
    EXPECT_EQ(login.locksAsked.size(), 2);
}

TEST(ShutdownWatcher, WithoutLogindItWaitsForNothing)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    ShutdownWatcher watcher(bus.connect(QStringLiteral("watcher-alone")));
    QSignalSpy lock(&watcher, &ShutdownWatcher::delayLockChanged);
    ASSERT_TRUE(lock.wait(20000));
    EXPECT_FALSE(lock.at(0).at(0).toBool());
    EXPECT_FALSE(watcher.holdsDelayLock());

    ShutdownWatcher disconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(disconnected.isWatching());
}

} // namespace
