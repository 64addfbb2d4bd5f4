#pragma once

#include <QList>
#include <QObject>

#include <array>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the event loop, so the program quits through
// its normal path and writes what it has buffered. The handler only writes the signal's number
// into a pipe; the event loop reads it.
class UnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for the given signals (terminate, interrupt and hang-up by default).
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    UnixSignalWatcher(const QList<int>& signalNumbers, QObject* parent = nullptr);
    // Restores the default handlers.
    ~UnixSignalWatcher() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QList<int> m_signals;
    QSocketNotifier* m_notifier = nullptr;
};
