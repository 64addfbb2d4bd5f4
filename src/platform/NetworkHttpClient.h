#pragma once

#include "core/HttpClient.h"

#include <QNetworkAccessManager>
#include <QObject>

// HTTP over QNetworkAccessManager. Each request gives up after its own time-out without traffic;
// only http and https addresses are sent. Error texts name the kind of failure, never the address.
class NetworkHttpClient final : public QObject, public HttpClient {
    Q_OBJECT
public:
    explicit NetworkHttpClient(QObject* parent = nullptr);

    void send(const HttpRequest& request, Completion completion) override;

    // A valid http or https address with a host.
    static bool isSendable(const QUrl& url);
    // "Zentalo/<version> (<operating system>)".
    static QByteArray userAgent();

private:
    QNetworkAccessManager m_manager;
};
