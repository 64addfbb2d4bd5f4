#include "PrivateSessionBus.h"

#include <QStandardPaths>
#include <QTest>

PrivateSessionBus::PrivateSessionBus()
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

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    m_process.terminate();
    m_process.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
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
    return static_cast<uint>(calls.size());
}
