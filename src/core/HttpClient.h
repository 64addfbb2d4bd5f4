#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

struct HttpRequest {
    QByteArray method = "POST";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

struct HttpResponse {
    // True for an answer with a 2xx status; a time-out, a refused connection or an error status is false.
    bool ok = false;
    int status = 0;
    QByteArray body;
    QString errorText;
};

// Sends requests asynchronously; the completion runs later on the caller's thread, exactly once.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    virtual void send(const HttpRequest& request, Completion completion) = 0;
};
