/*
 * Exercises the single-instance claim on a named path and the watcher that turns Unix signals into
 * a Qt signal. Each SingleInstance test uses a fresh temporary folder, so socket files never carry
 * over between tests. The signal tests raise signals in this process and read them back through
 * QSignalSpy.
 */
#include "app/SingleInstance.h"
#include "app/UnixSignalWatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(SingleInstance, SecondCopyAsksTheFirstToShowItself)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("zentalo.instance"));
    SingleInstance first(name);
    QSignalSpy shows(&first, &SingleInstance::showRequested);
    // The spy exists before the second copy claims, so the show request that claim triggers is
    // counted.
    ASSERT_EQ(first.claim(), SingleInstance::Outcome::primary);

    SingleInstance second(name);
    EXPECT_EQ(second.claim(), SingleInstance::Outcome::otherInstanceNotified);
    EXPECT_TRUE(shows.wait(5000));
    EXPECT_EQ(shows.size(), 1);
}

TEST(SingleInstance, StaleSocketOfACrashedCopyIsRemoved)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("zentalo.instance"));
    // A socket file nobody listens on, as a crashed copy leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    // The zeroed address supplies the terminating null after the copied path bytes.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    SingleInstance instance(name);
    EXPECT_EQ(instance.claim(200), SingleInstance::Outcome::primary);
}

TEST(SingleInstance, NameIsPerUserAndPerBuild)
{
    const QString release = SingleInstance::defaultServerName(QStringLiteral("com.pelinor.zentalo"));
    const QString development = SingleInstance::defaultServerName(QStringLiteral("com.pelinor.zentalo.dev"));
    EXPECT_NE(release, development);
    EXPECT_TRUE(release.contains(QString::number(::getuid())));
}

TEST(UnixSignalWatcher, TerminationReachesTheEventLoop)
{
    UnixSignalWatcher watcher;
    ASSERT_TRUE(watcher.isActive());
    QSignalSpy received(&watcher, &UnixSignalWatcher::received);
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    // A signal already delivered before wait starts is not reported by wait, so the count is
    // checked as well.
    ASSERT_TRUE(received.wait(5000) || received.size() > 0);
    // The second signal may arrive in a later pass of the event loop.
    if (received.size() < 2)
        received.wait(1000);
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGHUP);
}

TEST(UnixSignalWatcher, OnlyOneWatcherAtATime)
{
    UnixSignalWatcher first({SIGUSR1});
    // second is made while first still exists, so it stays inactive.
    UnixSignalWatcher second({SIGUSR2});
    EXPECT_TRUE(first.isActive());
    EXPECT_FALSE(second.isActive());
}
