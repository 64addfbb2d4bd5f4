/*
 * Sends the user's category choices for apps and web domains, and a small operating-system and
 * language record, as JSON POST requests to the statistics service whose address the State holds.
 * Each entry point first asks canSubmit, which needs a State, submissions allowed and a usable
 * base address from baseAddress. Domain choices first pass shouldSubmitDomain, which drops local,
 * port-addressed, numeric and personal-looking hosts. Requests go out through HttpClient with a
 * callback; only item submissions log the answer.
 */
#include "core/StatisticsSubmitter.h"

#include "core/Clock.h"
#include "core/HttpClient.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/State.h"
#include "core/Tools.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

namespace {

// Texts that mark a domain as local, addressed by port, or a subdomain of work tools, mail,
// accounts, forums, blogs and shops: such domains say more about the user than about the category.
const QStringList excludedDomainParts = {
    QStringLiteral(":"),         QStringLiteral("localhost"),  QStringLiteral("jenkins."),
    QStringLiteral("jira."),     QStringLiteral("issues."),    QStringLiteral("ci."),
    QStringLiteral("bugs."),     QStringLiteral("admin."),     QStringLiteral("confluence."),
    QStringLiteral("intranet."), QStringLiteral("api."),       QStringLiteral("docs."),
    QStringLiteral("mail."),     QStringLiteral("email."),     QStringLiteral("blog."),
    QStringLiteral("shop."),     QStringLiteral("store."),     QStringLiteral("community."),
    QStringLiteral("campus."),   QStringLiteral("discourse."), QStringLiteral("bbs."),
    QStringLiteral("forum."),    QStringLiteral("forums."),    QStringLiteral("my."),
    QStringLiteral("login."),    QStringLiteral("account."),   QStringLiteral("app."),
    QStringLiteral("apps."),     QStringLiteral("auth."),      QStringLiteral("beta."),
    QStringLiteral("blog."),     QStringLiteral("blogs."),
};

// Only these three spellings count, compared whole, so another 127.x address is not treated as
// this machine and plain http to it is refused.
bool isLoopbackHost(const QString& host)
{
    return host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") ||
           host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
}

// Compact JSON text of the sent map, used only inside log lines.
QString describe(const QVariantMap& data)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
}

} // namespace

StatisticsSubmitter::StatisticsSubmitter(HttpClient& client, const Clock& clock, QObject* parent)
    : QObject(parent), m_client(client), m_clock(clock)
{
}

// Empty when there is no State, no configured address, an invalid or host-less URL, or a scheme
// other than https (http only for a loopback host). A trailing slash is added so appending a path
// joins cleanly: an address ending in "/api" becomes "/api/", and domains.json then lands at
// "/api/domains.json".
QString StatisticsSubmitter::baseAddress() const
{
    if (!m_state)
        return {};
    const QString configured = m_state->statisticsServiceAddress();
    if (configured.isEmpty())
        return {};
    const QUrl url(configured, QUrl::StrictMode);
    // The records describe the user's habits: they travel encrypted unless the service is on this machine.
    const bool usable = url.isValid() && !url.host().isEmpty() &&
                        (url.scheme() == QStringLiteral("https") ||
                         (url.scheme() == QStringLiteral("http") && isLoopbackHost(url.host())));
    if (!usable)
        return {};
    return configured.endsWith(QLatin1Char('/')) ? configured : configured + QLatin1Char('/');
}

bool StatisticsSubmitter::canSubmit() const
{
    return m_state && m_state->allowSubmissions() && !baseAddress().isEmpty();
}

bool StatisticsSubmitter::shouldSubmitDomain(const QString& domain)
{
    static const QRegularExpression ipv4(QStringLiteral("([0-9]{1,3}\\.){3}[0-9]{1,3}"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::MultilineOption);
    return !Tools::stringContainsAny(domain, excludedDomainParts) && !ipv4.match(domain).hasMatch();
}

// Only a refusal by canSubmit is logged; a filtered domain is dropped without a line. An app
// identifier goes under "bundle" to apps.json, a domain under "host" to domains.json.
void StatisticsSubmitter::submitItem(const QString& item, const QString& category, bool isDomain)
{
    if (!canSubmit()) {
        Log::info(QStringLiteral("Category choice not submitted: submissions are off or no usable statistics "
                                 "service address is set"));
        return;
    }
    if (isDomain) {
        if (!shouldSubmitDomain(item))
            return;
        sendData({{QStringLiteral("host"), item}, {QStringLiteral("category"), category}},
                 QStringLiteral("%1domains.json").arg(baseAddress()));
        return;
    }
    sendData({{QStringLiteral("bundle"), item}, {QStringLiteral("category"), category}},
             QStringLiteral("%1apps.json").arg(baseAddress()));
}

// The file name is today's date, in yyyy_MM_dd form, taken from the injected clock in local time.
// The service's answer is not logged.
void StatisticsSubmitter::submitHardwareStats()
{
    if (!canSubmit())
        return;
    const QString day = QDateTime::fromSecsSinceEpoch(m_clock.now()).toString(QStringLiteral("yyyy_MM_dd"));
    const QVariantMap data = {{QStringLiteral("osx"), QSysInfo::prettyProductName()},
                              {QStringLiteral("language"), QLocale().name()}};
    post(data, QStringLiteral("%1stats/%2.json").arg(baseAddress(), day), false);
}

void StatisticsSubmitter::sendData(const QVariantMap& data, const QString& address)
{
    post(data, address, true);
}

// canSubmit is checked again here, so a call through sendData or submitHardwareStats sends nothing
// while submissions are off or the address is unusable.
void StatisticsSubmitter::post(const QVariantMap& data, const QString& address, bool logAnswer)
{
    if (!canSubmit())
        return;
    HttpRequest request;
    request.url = QUrl(address);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.body = QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact);
    // The map is captured by value, so the log line can still describe it when the answer arrives
    // after post has returned.
    m_client.send(request, [data, logAnswer](const HttpResponse& response) {
        if (!logAnswer)
            return;
        if (response.ok)
            Log::info(QStringLiteral("Successful submission: %1").arg(Log::excerpt(describe(data))));
        else
            Log::error(QStringLiteral("Can't submit: %1 (Error: %2)")
                           .arg(Log::excerpt(describe(data)), Log::excerpt(response.errorText)));
    });
}
