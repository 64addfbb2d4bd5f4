/*
 * Runs a private Xvfb for tests: start launches it, learns its display number and waits until a
 * client can connect, and stop ends the process, killing it when terminating fails. Start and the
 * destructor both call stop first, so an object has at most one server.
 */
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

XvfbServer::~XvfbServer()
{
    stop();
}

bool XvfbServer::start()
{
    stop();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral("Xvfb"));
    // -displayfd 1 has the server pick a free display and write its number to standard output;
    // -noreset keeps it from resetting when the last client, such as the probe below, disconnects.
    m_process->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                             QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height())});
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        m_process.reset();
        return false;
    }

    // On a busy machine the server takes seconds to come up (10 s and more with every core loaded).
    constexpr qint64 startDeadlineMs = 60000;
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains('\n') && timer.elapsed() < startDeadlineMs) {
        // False with the process gone means Xvfb exited without a number.
        if (!m_process->waitForReadyRead(200) && m_process->state() != QProcess::Running)
            break;
        output += m_process->readAllStandardOutput();
    }
    const QByteArray number = output.trimmed();
    if (number.isEmpty()) {
        stop();
        return false;
    }
    // An output of "99" and a newline gives ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(number);

    // The display number is written once the server listens; make sure a client gets through.
    const QByteArray name = m_display.toLatin1();
    // Probes every 20 ms, against the same 60 s deadline counted from the launch.
    while (timer.elapsed() < startDeadlineMs) {
        xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (ok)
            return true;
        QThread::msleep(20);
    }
    stop();
    return false;
}

void XvfbServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // Terminate asks the server to end; kill follows only if it is still running after 3 s.
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    m_process.reset();
    m_display.clear();
}

bool XvfbServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}
