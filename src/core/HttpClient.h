#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

struct HttpRequest {
    static constexpr int defaultTimeoutMs = 30000;

    QByteArray method = "POST";
    // Only http and https addresses are sent; any other fails without a connection.
    QUrl url;
    // A POST without a Content-Type header goes as a form ("application/x-www-form-urlencoded").
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The request gives up when nothing moves for this long.
    int timeoutMs = defaultTimeoutMs;
};

struct HttpResponse {
    // True for an answer with a 2xx status; a time-out, a refused connection or an error status is false.
    bool ok = false;
    int status = 0;
    QByteArray body;
    // What went wrong, in words that never repeat the address (it may carry an access token).
    QString errorText;
};

// Sends requests asynchronously; the completion runs later on the caller's thread, exactly once.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    virtual void send(const HttpRequest& request, Completion completion) = 0;
};
