#include "app/UnixSignalWatcher.h"

#include "core/Log.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe the handler writes into; one watcher owns it at a time.
int g_pipe[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    // The handler can interrupt code that is about to read errno, so errno is saved and restored
    // around the write.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // On a full pipe the nonblocking write fails instead of blocking inside the handler, and that
    // byte is dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : UnixSignalWatcher({SIGTERM, SIGINT, SIGHUP}, parent) {}

UnixSignalWatcher::UnixSignalWatcher(const QList<int>& signalNumbers, QObject* parent)
    : QObject(parent), m_signals(signalNumbers)
{
    if (g_pipe[0] >= 0) {
        Log::error(QStringLiteral("A signal watcher is already installed"));
        m_signals.clear();
        return;
    }
    // O_NONBLOCK keeps both the handler's write and readPipe's read loop from blocking; O_CLOEXEC
    // keeps the pipe out of programs this one starts.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log::error(
            QStringLiteral("Could not create the signal pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        g_pipe[0] = g_pipe[1] = -1;
        m_signals.clear();
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readPipe);
    for (const int number : m_signals) {
        struct sigaction action {};
        action.sa_handler = handleSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls the signal interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) != 0)
            Log::error(QStringLiteral("Could not watch signal %1").arg(number));
    }
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    // An inactive watcher installed nothing, and must not close a pipe another watcher owns.
    if (!m_notifier)
        return;
    // Default handlers come back before the pipe is closed, so no handler of this watcher writes
    // into a closed descriptor.
    for (const int number : m_signals)
        ::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void UnixSignalWatcher::readPipe()
{
    unsigned char number = 0;
    // Reads until the nonblocking pipe is empty, so several signals that arrive between two
    // notifications each emit once.
    while (::read(g_pipe[0], &number, 1) == 1)
        emit received(number);
}
