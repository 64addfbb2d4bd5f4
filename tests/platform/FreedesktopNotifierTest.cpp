#include "platform/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's notification server and keeps every call.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = 0;
    };

public slots:
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int timeout)
    {
        calls.push_back({appName, summary, body, hints, timeout});
        return static_cast<uint>(calls.size());
    }

public:
    std::vector<Call> calls;
};

// A private session bus for one test, so nothing reaches the desktop of whoever runs the tests.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                 QStringLiteral("--print-address=1")});
        if (!m_process.waitForStarted(10000))
            return;
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000))
            return;
        m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_names;
};

} // namespace

TEST(FreedesktopNotifier, SendsTheMessageToTheNotificationService)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection serviceConnection = bus.connect(QStringLiteral("notification-server"));
    NotificationServer server;
    ASSERT_TRUE(serviceConnection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                                 QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceConnection.registerService(QStringLiteral("org.freedesktop.Notifications")));

    FreedesktopNotifier notifier(bus.connect(QStringLiteral("notifier")));
    int fallbacks = 0;
    notifier.setFallback([&fallbacks](const QString&, const QString&) { ++fallbacks; });
    QSignalSpy handled(&notifier, &FreedesktopNotifier::handled);
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    ASSERT_TRUE(handled.wait(20000));

    EXPECT_TRUE(handled.at(0).at(0).toBool());
    EXPECT_EQ(fallbacks, 0);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appName, QStringLiteral("Zentalo"));
    EXPECT_EQ(server.calls[0].summary, QStringLiteral("Pause ended"));
    EXPECT_EQ(server.calls[0].body, QStringLiteral("Tracking again"));
    EXPECT_TRUE(server.calls[0].hints.contains(QStringLiteral("sound-name")));
    EXPECT_EQ(server.calls[0].timeout, -1);
}

TEST(FreedesktopNotifier, WithoutTheServiceTheFallbackShowsTheMessage)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    FreedesktopNotifier notifier(bus.connect(QStringLiteral("notifier-alone")));
    QStringList shown;
    notifier.setFallback([&shown](const QString& title, const QString& text) { shown << title << text; });
    QSignalSpy handled(&notifier, &FreedesktopNotifier::handled);
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    ASSERT_TRUE(handled.wait(20000));
    EXPECT_FALSE(handled.at(0).at(0).toBool());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Pause ended"), QStringLiteral("Tracking again")}));
}

TEST(FreedesktopNotifier, WithoutABusTheFallbackIsUsedAtOnce)
{
    FreedesktopNotifier notifier(QDBusConnection(QStringLiteral("never-connected")));
    QStringList shown;
    notifier.setFallback([&shown](const QString& title, const QString&) { shown << title; });
    notifier.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Pause ended")});
    // No fallback installed yet: the message is only logged.
    FreedesktopNotifier bare(QDBusConnection(QStringLiteral("never-connected")));
    bare.deliver(QStringLiteral("Pause ended"), QStringLiteral("Tracking again"));
}

#include "FreedesktopNotifierTest.moc"
