#pragma once

#include "core/HttpClient.h"
#include "core/records/AlertEvents.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The request an alert's webhook makes. GET puts the parameters into the address's query (after
// its own query, with "&"), POST sends them as a form body. Parameters are "key=value" pairs in
// ascending key order joined by "&"; each key and value is percent-encoded in UTF-8, only letters,
// digits, "-._~", "/" and "?" staying as they are.
namespace WebhookRequest {

QByteArray encodedParameters(const QMap<QString, QString>& parameters);

// None for a method other than GET (1) and POST (2).
std::optional<HttpRequest> build(const AlertWebhook& webhook, int timeoutMs = HttpRequest::defaultTimeoutMs);

} // namespace WebhookRequest
