/*
 * Turns an alert's stored webhook and script into the plain values the event editor shows, turns
 * those values back into records to store, and compares two sets of values to name the fields that
 * changed.
 */
#include "settings/EventEditorFields.h"

EventEditorFields EventEditorFields::forAlert(const AlertRecord& alert, const std::optional<QString>& categoryName)
{
    EventEditorFields fields;
    const std::optional<AlertWebhook>& webhook = alert.webhook();
    if (webhook) {
        fields.url = webhook->url();
        fields.method = webhook->method();
    }
    // A stored webhook with an empty address but some parameters matches neither branch, so its
    // pairs stay empty.
    if (webhook && !webhook->url().isEmpty()) {
        auto pair = fields.pairs.begin();
        const QMap<QString, QString>& parameters = webhook->parameters();
        for (auto parameter = parameters.cbegin(); parameter != parameters.cend() && pair != fields.pairs.end();
             ++parameter, ++pair)
            *pair = {parameter.key(), parameter.value()};
    } else if (!webhook || webhook->parameters().isEmpty()) {
        fields.pairs[0] = alert.isSpecificCategory()
                              ? std::pair(QStringLiteral("category"), categoryName.value_or(QString()))
                              : std::pair(QStringLiteral("productivity"), QString::number(alert.productivity()));
        // Whole minutes, rounded down: a threshold of 150 seconds gives 2.
        fields.pairs[1] = {QStringLiteral("minutes"), QString::number(alert.thresholdSec() / 60)};
    }
    if (alert.script())
        fields.scriptText = alert.script()->text();
    return fields;
}

std::optional<AlertWebhook> EventEditorFields::webhook() const
{
    if (url.isEmpty())
        return std::nullopt;
    QMap<QString, QString> parameters;
    // Example: the pairs (a, 1), (b, empty), (a, 2) give {a: 2}, and b is dropped for its empty
    // value.
    for (const auto& [key, value] : pairs) {
        if (!key.isEmpty() && !value.isEmpty())
            parameters.insert(key, value);
    }
    return AlertWebhook(-1, url, method, parameters);
}

std::optional<AlertScript> EventEditorFields::script() const
{
    if (scriptText.isEmpty())
        return std::nullopt;
    return AlertScript(-1, AlertScript::typeScriptSource, scriptText);
}

QStringList EventEditorFields::changedFrom(const EventEditorFields& before) const
{
    QStringList changed;
    if (url != before.url)
        changed.append(QStringLiteral("webhook address"));
    if (method != before.method)
        changed.append(QStringLiteral("webhook method"));
    // Pairs are compared position by position, so swapping two pairs counts as a change even
    // though webhook() would build the same map from them.
    if (pairs != before.pairs)
        changed.append(QStringLiteral("webhook parameters"));
    if (scriptText != before.scriptText)
        changed.append(QStringLiteral("script"));
    return changed;
}
