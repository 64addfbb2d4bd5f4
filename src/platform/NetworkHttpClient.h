#pragma once

#include "core/HttpClient.h"

#include <QNetworkAccessManager>
#include <QObject>

// HTTP over QNetworkAccessManager; every request gives up after the time-out.
class NetworkHttpClient final : public QObject, public HttpClient {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 30000;

    explicit NetworkHttpClient(int timeoutMs = defaultTimeoutMs, QObject* parent = nullptr);

    void send(const HttpRequest& request, Completion completion) override;

private:
    QNetworkAccessManager m_manager;
    int m_timeoutMs;
};
