/*
 * Keeps one copy of the program per user through a local socket. claim first tries to reach a copy
 * that is already listening and sends it a show request. When nobody answers, it listens on the
 * name itself; when the name is taken but nobody answered, it removes the socket and listens
 * again. Once this copy listens, each incoming connection is read line by line, and each exact
 * show request raises showRequested.
 */
#include "app/SingleInstance.h"

#include "core/Log.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// The newline ends the request, so the receiver's canReadLine sees a whole line. readLine keeps
// the newline, so the comparison in onNewConnection matches this whole value.
const QByteArray showRequest = QByteArrayLiteral("show\n");

} // namespace

QString SingleInstance::defaultServerName(const QString& applicationId)
{
    // The user's runtime folder is private to the user; the temporary folder is shared, so there the
    // user id keeps users apart.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // For example, the identifier "app" and user id 1000 give "app.1000.instance". It sits in the
    // runtime folder when one is known, and is a bare name otherwise.
    const QString name = QStringLiteral("%1.%2.instance").arg(applicationId).arg(static_cast<qulonglong>(::getuid()));
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
    // Only this user may reach the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::notifyRunningInstance(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // No listener answered in time: either no copy runs or a socket was left behind. claim tells
    // these apart by trying to listen.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    // The disconnect may finish at once or later; only a socket still connected is waited for
    // before it is destroyed at return.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

SingleInstance::Outcome SingleInstance::claim(int connectTimeoutMs)
{
    // The running copy is tried first, so the stale-socket removal below is reached only after
    // nobody answered on the name.
    if (notifyRunningInstance(connectTimeoutMs)) {
        Log::info(QStringLiteral("Zentalo is already running; asked it to show its window"));
        return Outcome::otherInstanceNotified;
    }
    if (m_server.listen(m_serverName))
        return Outcome::primary;
    if (m_server.serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on the socket, so it was left behind by a copy that ended abruptly.
        Log::warn(QStringLiteral("Removing the stale instance socket %1").arg(m_serverName));
        QLocalServer::removeServer(m_serverName);
        if (m_server.listen(m_serverName))
            return Outcome::primary;
    }
    Log::error(
        QStringLiteral("Could not listen for other instances on %1: %2").arg(m_serverName, m_server.errorString()));
    return Outcome::failed;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Each socket deletes itself once the peer disconnects, so nothing else has to own it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // Only a whole line equal to the request counts; anything else a client sends is
                // read and dropped.
                if (socket->readLine() == showRequest)
                    emit showRequested();
            }
        });
    }
}
