/*
 * The server listens once, at construction. Each connection's readyRead appends to that socket's
 * buffer until the headers and the Content-Length body are complete. The request is then recorded,
 * and the fixed reply is written unless answering is off.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

// A one-request-per-connection HTTP server on 127.0.0.1 with an ephemeral port that records what it
// receives (parsed, and the bytes as they came) and gives a fixed answer (or none, to let clients
// time out).
class LocalHttpServer {
public:
    struct Received {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        // The request line, the header lines and the body exactly as the client sent them.
        QByteArray raw;
    };

    explicit LocalHttpServer(int status = 200, bool answer = true) : m_status(status), m_answer(answer)
    {
        // Port 0 lets the system pick a free port, and baseAddress reads the chosen one.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Parented to the server, so each socket is deleted along with it.
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }

    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const std::vector<Received>& received() const { return m_received; }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Waits for the blank line that ends the headers. A partial read stays buffered for the
        // next readyRead.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Received request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Lines are split at '\n', so trimming removes the '\r' left on each one.
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable content-length gives 0, and then the body is empty. For example,
        // with headerEnd 100 and length 2, the buffer needs 106 bytes.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        request.raw = buffer.left(headerEnd + 4 + length);
        m_received.push_back(request);
        // The buffer is dropped after one request, and any bytes beyond the body go with it.
        m_buffers.remove(socket);
        // Without an answer, the connection stays open so the client runs into its own timeout.
        if (!m_answer)
            return;
        // Content-Length 2 matches the "{}" body, and the server closes the connection after
        // writing.
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(m_status) +
                      " Answer\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    bool m_answer;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    std::vector<Received> m_received;
};
