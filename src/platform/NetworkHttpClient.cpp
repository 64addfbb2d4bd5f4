#include "platform/NetworkHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

NetworkHttpClient::NetworkHttpClient(int timeoutMs, QObject* parent) : QObject(parent), m_timeoutMs(timeoutMs) {}

void NetworkHttpClient::send(const HttpRequest& request, Completion completion)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(m_timeoutMs);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    QNetworkReply* reply = m_manager.sendCustomRequest(networkRequest, request.method, request.body);
    connect(reply, &QNetworkReply::finished, this, [reply, completion = std::move(completion)] {
        reply->deleteLater();
        HttpResponse response;
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen())
            response.body = reply->readAll();
        response.ok = reply->error() == QNetworkReply::NoError && response.status >= 200 && response.status < 300;
        if (!response.ok)
            response.errorText = reply->error() == QNetworkReply::NoError
                                     ? QStringLiteral("HTTP status %1").arg(response.status)
                                     : reply->errorString();
        if (completion)
            completion(response);
    });
}
