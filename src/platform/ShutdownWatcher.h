#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

// Tells when the system is about to shut down or restart (logind's "PrepareForShutdown" on the system
// bus), and holds logind's delay lock until then, so the program can write what it has buffered before
// it is stopped. Without logind (no system bus, another init system) it simply never tells.
class ShutdownWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.login1";
    static constexpr const char* path = "/org/freedesktop/login1";
    static constexpr const char* interface = "org.freedesktop.login1.Manager";

    explicit ShutdownWatcher(const QDBusConnection& bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~ShutdownWatcher() override;

    // Listening for the signal.
    bool isWatching() const { return m_watching; }
    // logind waits for this program (at most its own delay limit) before shutting down.
    bool holdsDelayLock() const { return m_lock.isValid(); }
    // The program has written what it had: the shutdown may go on.
    void release();

signals:
    void shutdownPending();
    // The delay lock was granted (or refused: held is false).
    void delayLockChanged(bool held);

private slots:
    void onPrepareForShutdown(bool starting);

private:
    void takeDelayLock();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_watching = false;
};
