/*
 * Runs a separate dbus-daemon for one test and puts two fake system services on it. The
 * constructor starts the daemon and takes the bus address from the first line it prints. An empty
 * address, whether from no daemon, a failed start or no line within ten seconds, is how isRunning
 * reports failure. The destructor disconnects every named connection before stopping the daemon.
 * The notification service records each Notify call. The login service hands out the write end of
 * a pipe as each inhibit lock and keeps the read end, so it can tell when the holder has closed
 * it.
 */
#include "PrivateSessionBus.h"

#include <QDBusMessage>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

PrivateSessionBus::PrivateSessionBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    // --print-address=1 writes the address to standard output, where QProcess reads it; --nofork
    // keeps the daemon as this child, so terminate reaches it.
    m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                             QStringLiteral("--print-address=1")});
    if (!m_process.waitForStarted(10000))
        return;
    // Waits for a whole line, processing events meanwhile, for at most ten seconds.
    if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000))
        return;
    m_address = QString::fromUtf8(m_process.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // Named connections are closed while the daemon still runs.
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_process.terminate();
    m_process.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // Recorded so the destructor can disconnect it.
    m_names << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool TestNotificationService::registerOn(QDBusConnection connection)
{
    return connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint TestNotificationService::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                     const QString& body, const QStringList&, const QVariantMap& hints, int timeout)
{
    calls.push_back({appName, summary, body, hints, timeout});
    // Ids count up from 1 with each call, so every notification gets a distinct nonzero id.
    return static_cast<uint>(calls.size());
}

TestLoginService::~TestLoginService()
{
    for (const int descriptor : m_readEnds)
        ::close(descriptor);
}

bool TestLoginService::registerOn(QDBusConnection connection)
{
    m_connection = connection;
    return connection.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.login1"));
}

void TestLoginService::announceShutdown(bool starting)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForShutdown"));
    signal << starting;
    m_connection.send(signal);
}

bool TestLoginService::lockReleased() const
{
    if (m_readEnds.isEmpty())
        return false;
    char byte = 0;
    // The pipe is non-blocking, so a lock still held gives -1 rather than waiting. Only end of
    // file, meaning every write end is closed, reads 0.
    return ::read(m_readEnds.last(), &byte, 1) == 0;
}

QDBusUnixFileDescriptor TestLoginService::Inhibit(const QString& what, const QString&, const QString&,
                                                  const QString& mode)
{
    locksAsked << what + QLatin1Char(':') + mode;
    int ends[2] = {-1, -1};
    // O_NONBLOCK keeps lockReleased from blocking; on failure an invalid descriptor is returned
    // and no read end is kept.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    m_readEnds << ends[0];
    // QDBusUnixFileDescriptor holds its own duplicate, so the local write end is closed. Otherwise
    // this process would keep the pipe open and the read end would never reach end of file.
    const QDBusUnixFileDescriptor lock(ends[1]);
    ::close(ends[1]);
    return lock;
}
