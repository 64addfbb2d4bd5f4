#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// A private session bus (its own dbus-daemon) for one test, so nothing reaches the desktop of
// whoever runs the tests.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // A connection of its own to the bus, under a name unique within the test.
    QDBusConnection connect(const QString& name);
    // Where a process finds the bus (the value of DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS).
    const QString& address() const { return m_address; }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_names;
};

// A small stand-in for the desktop's notification service ("org.freedesktop.Notifications"); it
// keeps every call.
class TestNotificationService : public QObject {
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

    // Registers the service on the connection; false when the bus refused it.
    bool registerOn(QDBusConnection connection);

    std::vector<Call> calls;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
};

// A small stand-in for logind ("org.freedesktop.login1") as far as shutting down goes: it hands out
// delay locks (one end of a pipe, whose other end tells when the holder let go) and announces a
// shutdown when told.
class TestLoginService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~TestLoginService() override;

    bool registerOn(QDBusConnection connection);
    // Sends "PrepareForShutdown" with the flag.
    void announceShutdown(bool starting);
    // True once the holder of the latest lock has let it go.
    bool lockReleased() const;

    // "<what>:<mode>" of every lock asked for.
    QStringList locksAsked;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode);

private:
    QDBusConnection m_connection{QString()};
    QList<int> m_readEnds;
};
