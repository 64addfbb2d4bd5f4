#include "platform/NetworkHttpClient.h"

#include "core/BuildInfo.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

namespace {

const QByteArray contentTypeHeader = QByteArrayLiteral("Content-Type");
const QByteArray formContentType = QByteArrayLiteral("application/x-www-form-urlencoded");

bool hasHeader(const HttpRequest& request, const QByteArray& name)
{
    for (const auto& header : request.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Qt's own error strings repeat the address, which may carry a token: the error's name says enough.
QString describeFailure(QNetworkReply::NetworkError error, int status, int timeoutMs)
{
    if (error == QNetworkReply::NoError)
        return QStringLiteral("HTTP status %1").arg(status);
    if (error == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer within %1 ms").arg(timeoutMs);
    QString text = QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
    if (text.isEmpty())
        text = QStringLiteral("network error %1").arg(int(error));
    if (status != 0)
        text += QStringLiteral(" (HTTP status %1)").arg(status);
    return text;
}

} // namespace

NetworkHttpClient::NetworkHttpClient(QObject* parent) : QObject(parent) {}

bool NetworkHttpClient::isSendable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QByteArray NetworkHttpClient::userAgent()
{
    return QByteArrayLiteral("Zentalo/") + BuildInfo::version().toUtf8() + " (" +
           QSysInfo::prettyProductName().toUtf8() + ')';
}

void NetworkHttpClient::send(const HttpRequest& request, Completion completion)
{
    if (!isSendable(request.url)) {
        // Completions always come later, never from inside send.
        QMetaObject::invokeMethod(
            this,
            [completion = std::move(completion)] {
                HttpResponse response;
                response.errorText = QStringLiteral("not an http or https address");
                if (completion)
                    completion(response);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(request.timeoutMs);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (request.method == "POST" && !hasHeader(request, contentTypeHeader))
        networkRequest.setRawHeader(contentTypeHeader, formContentType);
    QNetworkReply* reply = m_manager.sendCustomRequest(networkRequest, request.method, request.body);
    const int timeoutMs = request.timeoutMs;
    connect(reply, &QNetworkReply::finished, this, [reply, timeoutMs, completion = std::move(completion)] {
        reply->deleteLater();
        HttpResponse response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen())
            response.body = reply->readAll();
        response.ok = reply->error() == QNetworkReply::NoError && response.status >= 200 && response.status < 300;
        if (!response.ok)
            response.errorText = describeFailure(reply->error(), response.status, timeoutMs);
        if (completion)
            completion(response);
    });
}
