#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

// A value of a report as the browser extension writes it: "%" escaped first, then every character but
// the few that need no escape written as escapes of its UTF-8 bytes.
inline QByteArray extensionEncoded(const QString& text)
{
    return QString(text).replace(QLatin1Char('%'), QLatin1String("%25")).toUtf8().toPercentEncoding("!*'()");
}

// Posts one tab report to the endpoint on the loopback port the way the browser extension does: its
// fields in the query, the extension's origin and the browser's User-Agent in the head, no body. The
// status of the answer; 0 without one.
inline int postTabReport(quint16 port, const QByteArray& query, const QByteArray& origin,
                         const QByteArray& userAgent = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return 0;
    QByteArray request = "POST /tab?" + query + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                         "\r\nConnection: close\r\nOrigin: " + origin + "\r\n";
    if (!userAgent.isEmpty())
        request += "User-Agent: " + userAgent + "\r\n";
    socket.write(request + "Content-Length: 0\r\n\r\n");
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.split(' ').value(1).toInt();
}
