#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

// The web request an alert makes when it fires. Read-only once built.
class AlertWebhook {
public:
    static constexpr quint64 methodGet = 1;
    static constexpr quint64 methodPost = 2;

    AlertWebhook() = default;
    // A method of 0 is taken as GET.
    AlertWebhook(int databaseId, const QString& url, quint64 method, const QMap<QString, QString>& parameters)
        : m_databaseId(databaseId), m_url(url), m_method(method == 0 ? methodGet : method), m_parameters(parameters)
    {
    }

    int databaseId() const { return m_databaseId; }
    const QString& url() const { return m_url; }
    // 1 GET (parameters as a query string), 2 POST (parameters as a form body).
    quint64 method() const { return m_method; }
    // Parameter name -> value.
    const QMap<QString, QString>& parameters() const { return m_parameters; }

    friend bool operator==(const AlertWebhook&, const AlertWebhook&) = default;

private:
    int m_databaseId = -1;
    QString m_url;
    quint64 m_method = methodGet;
    QMap<QString, QString> m_parameters;
};

// The script an alert runs when it fires. Read-only once built.
class AlertScript {
public:
    static constexpr quint64 typeScriptSource = 1;

    AlertScript() = default;
    // The row id is not kept: a script is stored and replaced together with its alert.
    AlertScript(int databaseId, quint64 type, const QString& text) : m_type(type), m_text(text)
    {
        Q_UNUSED(databaseId);
    }

    // 1: the text is script source.
    quint64 type() const { return m_type; }
    const QString& text() const { return m_text; }

    friend bool operator==(const AlertScript&, const AlertScript&) = default;

private:
    quint64 m_type = typeScriptSource;
    QString m_text;
};
