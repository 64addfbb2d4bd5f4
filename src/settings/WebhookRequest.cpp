#include "settings/WebhookRequest.h"

#include <QUrl>
#include <QUrlQuery>

namespace WebhookRequest {

namespace {

// Percent-encoded beforehand, so the query keeps "&", "=", "+" and the like escaped inside a pair.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("/?")));
}

} // namespace

QByteArray encodedParameters(const QMap<QString, QString>& parameters)
{
    QUrlQuery query;
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        query.addQueryItem(encoded(parameter.key()), encoded(parameter.value()));
    return query.query(QUrl::FullyEncoded).toLatin1();
}

std::optional<HttpRequest> build(const AlertWebhook& webhook, int timeoutMs)
{
    HttpRequest request;
    request.url = QUrl(webhook.url());
    request.timeoutMs = timeoutMs;
    const QByteArray parameters = encodedParameters(webhook.parameters());
    if (webhook.method() == AlertWebhook::methodGet) {
        request.method = QByteArrayLiteral("GET");
        if (!parameters.isEmpty()) {
            const QString ownQuery = request.url.query(QUrl::FullyEncoded);
            const QString query = QString::fromLatin1(parameters);
            request.url.setQuery(ownQuery.isEmpty() ? query : ownQuery + QLatin1Char('&') + query);
        }
        return request;
    }
    if (webhook.method() == AlertWebhook::methodPost) {
        request.method = QByteArrayLiteral("POST");
        request.body = parameters;
        return request;
    }
    return std::nullopt;
}

} // namespace WebhookRequest
