#include "platform/ShutdownWatcher.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

ShutdownWatcher::ShutdownWatcher(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_watching = m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interface),
                               QStringLiteral("PrepareForShutdown"), this, SLOT(onPrepareForShutdown(bool)));
    if (m_watching)
        takeDelayLock();
}

ShutdownWatcher::~ShutdownWatcher() = default;

void ShutdownWatcher::takeDelayLock()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface), QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QStringLiteral("Zentalo") << QStringLiteral("Writing the tracked time")
         << QStringLiteral("delay");
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *done;
        if (reply.isError()) {
            // Without the lock the signal still comes; the write then races the shutdown.
            Log::info(QStringLiteral("No shutdown delay lock: %1").arg(reply.error().message()));
            emit delayLockChanged(false);
            return;
        }
        m_lock = reply.value();
        emit delayLockChanged(m_lock.isValid());
    });
}

void ShutdownWatcher::onPrepareForShutdown(bool starting)
{
    if (!starting) {
        // The shutdown was called off: be ready for the next one.
        if (!m_lock.isValid())
            takeDelayLock();
        return;
    }
    Log::info(QStringLiteral("The system is shutting down"));
    emit shutdownPending();
}

void ShutdownWatcher::release()
{
    // Closing the descriptor gives the lock back.
    m_lock = QDBusUnixFileDescriptor();
}
