#include "tracking/Server.h"

#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "tracking/ConnectionLoop.h"
#include "tracking/RequestFraming.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const runningPage = "<html><body><h4>\u2B21\u2B21\u2B21 Zentalo web server is running "
                                "\u2B21\u2B21\u2B21</h4></body></html>";

constexpr int maxLoggedRefusals = 20;

const char* const extensionSchemes[] = {"chrome-extension://", "moz-extension://", "safari-web-extension://"};

bool isExtensionOrigin(const std::string& origin)
{
    for (const char* scheme : extensionSchemes) {
        if (origin.rfind(scheme, 0) == 0 && origin.size() > std::strlen(scheme))
            return true;
    }
    return false;
}

BrowserFamily familyOf(const std::string& origin, const std::string& userAgent)
{
    if (origin.rfind("chrome-extension://", 0) == 0)
        return BrowserFamily::chromium;
    if (origin.rfind("moz-extension://", 0) == 0)
        return BrowserFamily::firefox;
    if (origin.rfind("safari-web-extension://", 0) == 0)
        return BrowserFamily::safari;
    const QString agent = QString::fromStdString(userAgent);
    if (agent.contains(QLatin1String("Firefox/")))
        return BrowserFamily::firefox;
    if (agent.contains(QLatin1String("Chrome/")) || agent.contains(QLatin1String("Chromium/")))
        return BrowserFamily::chromium;
    if (agent.contains(QLatin1String("Safari/")))
        return BrowserFamily::safari;
    return BrowserFamily::none;
}

// A Host header that names this machine's loopback with our port; anything else may be a page
// that re-pointed its own domain at 127.0.0.1.
bool isLoopbackHost(const std::string& host, quint16 port)
{
    const QString value = QString::fromStdString(host).toLower();
    const QString suffix = QStringLiteral(":%1").arg(port);
    if (!value.endsWith(suffix))
        return false;
    const QString name = value.chopped(suffix.size());
    return name == QLatin1String("127.0.0.1") || name == QLatin1String("localhost") || name == QLatin1String("[::1]");
}

// Form decoding: "+" is a blank, escapes are bytes of UTF-8. None when the bytes are not UTF-8.
std::optional<QString> formDecoded(const QByteArray& raw)
{
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < raw.size() && RequestFraming::hexDigitValue(raw.at(i + 1)) >= 0 &&
                   RequestFraming::hexDigitValue(raw.at(i + 2)) >= 0) {
            bytes += static_cast<char>(RequestFraming::hexDigitValue(raw.at(i + 1)) * 16 +
                                       RequestFraming::hexDigitValue(raw.at(i + 2)));
            i += 2;
        } else {
            bytes += c;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The second decoding: escapes that survived the first are decoded as ASCII; one that is not
// ASCII makes the whole value none. A "%" that starts no escape stays as it is.
std::optional<QString> asciiDecoded(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 2 < text.size() && text.at(i + 1).unicode() < 0x80 &&
            text.at(i + 2).unicode() < 0x80) {
            const int high = RequestFraming::hexDigitValue(static_cast<char>(text.at(i + 1).unicode()));
            const int low = RequestFraming::hexDigitValue(static_cast<char>(text.at(i + 2).unicode()));
            if (high >= 0 && low >= 0) {
                const int value = high * 16 + low;
                if (value >= 0x80)
                    return std::nullopt;
                result += QChar(value);
                i += 2;
                continue;
            }
        }
        result += c;
    }
    return result;
}

// Raw (still encoded) values of a query string, first occurrence of each name.
QHash<QString, QByteArray> queryParameters(const QByteArray& query)
{
    QHash<QString, QByteArray> parameters;
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray rawName = equals < 0 ? pair : pair.left(equals);
        const QByteArray rawValue = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        const auto name = formDecoded(rawName);
        if (name && !parameters.contains(*name))
            parameters.insert(*name, rawValue);
    }
    return parameters;
}

bool isPrivateReport(const QHash<QString, QByteArray>& parameters)
{
    const auto privateFlag = parameters.constFind(QStringLiteral("private"));
    return privateFlag != parameters.constEnd() &&
           formDecoded(*privateFlag) == std::optional<QString>(QStringLiteral("true"));
}

// When the extension looked at the tab, in milliseconds since the epoch: "time", a whole number.
std::optional<qint64> lookTime(const QHash<QString, QByteArray>& parameters)
{
    const auto time = parameters.constFind(QStringLiteral("time"));
    if (time == parameters.constEnd())
        return std::nullopt;
    bool isNumber = false;
    const qint64 milliseconds = time->toLongLong(&isNumber);
    if (!isNumber || milliseconds < 0)
        return std::nullopt;
    return milliseconds;
}

void allowOrigin(const httplib::Request& request, httplib::Response& response)
{
    const std::string origin = request.get_header_value("Origin");
    if (origin.empty()) {
        response.set_header("Access-Control-Allow-Origin", "*");
    } else {
        response.set_header("Access-Control-Allow-Origin", origin);
        response.set_header("Vary", "Origin");
    }
}

// A socket listening on the loopback address, or -1 with the reason.
int listenOnLoopback(bool ipv6, quint16 port, QString* errorText)
{
    const int socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        *errorText = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // Address reuse lets a restart bind while old connections linger, but never lets a second
    // process listen on the same port (which port reuse would).
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    }
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        *errorText = QString::fromLocal8Bit(std::strerror(errno));
        ::close(socket);
        return -1;
    }
    return socket;
}

quint16 boundPort(int socket)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                               : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// One whole request, already read, handed to httplib as if it came from the socket; httplib's answer
// is kept for the connection loop to send.
class ReadRequestStream final : public httplib::Stream {
public:
    ReadRequestStream(int socket, const std::string& request, std::string& answer)
        : m_socket(socket), m_request(request), m_answer(answer)
    {
    }

    bool is_readable() const override { return m_read < m_request.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* pointer, size_t size) override
    {
        const size_t count = std::min(size, m_request.size() - m_read);
        std::memcpy(pointer, m_request.data() + m_read, count);
        m_read += count;
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* pointer, size_t size) override
    {
        m_answer.append(pointer, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            describe(address, ip, port);
    }
    socket_t socket() const override { return m_socket; }

private:
    static void describe(const sockaddr_storage& address, std::string& ip, int& port)
    {
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        } else {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        }
        ip = text;
    }

    int m_socket;
    const std::string& m_request;
    size_t m_read = 0;
    std::string& m_answer;
};

} // namespace

// httplib's routing and answers for the whole requests the connection loop has read.
class Server::Router final : public httplib::Server {
public:
    explicit Router(::Server& owner)
    {
        set_payload_max_length(maxRequestBodyBytes);
        set_pre_routing_handler([this, &owner](const httplib::Request& request, httplib::Response& response) {
            const std::string origin = request.get_header_value("Origin");
            const bool allowed = isLoopbackHost(request.get_header_value("Host"), owner.m_port) &&
                                 (origin.empty() || isExtensionOrigin(origin));
            if (!allowed) {
                logRefusal(owner, request, QString());
                response.status = 403;
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!m_lineCut)
                return httplib::Server::HandlerResponse::Unhandled;
            // A report too long to read: its browser no longer shows the page it reported before, and
            // the one it shows now is not known. Whether it is private is, from the report's beginning.
            if (request.method == "POST") {
                QByteArray wholePairs = m_query;
                wholePairs.truncate(std::max<qsizetype>(0, wholePairs.lastIndexOf('&')));
                const QHash<QString, QByteArray> parameters = queryParameters(wholePairs);
                const std::string userAgent = request.get_header_value("User-Agent");
                owner.updateURL(std::nullopt, std::nullopt, isPrivateReport(parameters), familyOf(origin, userAgent),
                                QString::fromStdString(userAgent), lookTime(parameters));
            }
            logRefusal(owner, request,
                       QStringLiteral(" with a request line longer than %1 bytes").arg(maxRequestLineBytes));
            allowOrigin(request, response);
            response.status = 414;
            return httplib::Server::HandlerResponse::Handled;
        });
        Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            // An extension checking that we run may read the page; anyone else just sees it.
            if (request.has_header("Origin"))
                allowOrigin(request, response);
            response.set_content(runningPage, "text/html; charset=utf-8");
        });
        Post(".*", [this, &owner](const httplib::Request& request, httplib::Response& response) {
            const QHash<QString, QByteArray> parameters = queryParameters(m_query);
            const auto value = [&parameters](const char* name) -> std::optional<QString> {
                const auto found = parameters.constFind(QString::fromLatin1(name));
                if (found == parameters.constEnd())
                    return std::nullopt;
                return decodeReportValue(*found);
            };
            const std::string userAgent = request.get_header_value("User-Agent");
            owner.updateURL(value("url"), value("title"), isPrivateReport(parameters),
                            familyOf(request.get_header_value("Origin"), userAgent), QString::fromStdString(userAgent),
                            lookTime(parameters));
            allowOrigin(request, response);
            response.set_content("", "text/plain");
        });
        Options(".*", [](const httplib::Request& request, httplib::Response& response) {
            allowOrigin(request, response);
            response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            response.set_header("Access-Control-Allow-Headers", "Content-Type");
            response.set_header("Access-Control-Max-Age", "600");
            response.status = 204;
        });
    }

    ConnectionLoop::Answer answer(const std::string& request, bool lineCut, int socket, bool last)
    {
        m_lineCut = lineCut;
        const std::string routed = withQueryTakenOut(request);
        ConnectionLoop::Answer answer;
        ReadRequestStream stream(socket, routed, answer.bytes);
        bool closeAfter = false;
        const bool answered = process_request(stream, last, closeAfter, nullptr);
        answer.closeAfter = !answered || closeAfter;
        return answer;
    }

private:
    // httplib refuses a request line past a few kilobytes, a limit fixed when it was built, while a
    // report's line may be far longer: its query is kept here for the handlers, and httplib routes
    // the request by its method alone, on the target "/". A line that cannot be read goes as it came,
    // for httplib to refuse.
    std::string withQueryTakenOut(const std::string& request)
    {
        m_query.clear();
        const size_t lineEnd = request.find("\r\n");
        const size_t firstBlank = request.find(' ');
        if (lineEnd == std::string::npos || firstBlank >= lineEnd)
            return request;
        const size_t lastBlank = request.rfind(' ', lineEnd);
        if (lastBlank == firstBlank)
            return request;
        const std::string_view target(request.data() + firstBlank + 1, lastBlank - firstBlank - 1);
        const size_t question = target.find('?');
        if (question != std::string_view::npos)
            m_query = QByteArray(target.data() + question + 1, static_cast<qsizetype>(target.size() - question - 1));
        return request.substr(0, firstBlank) + " /" + request.substr(lastBlank);
    }

    static void logRefusal(::Server& owner, const httplib::Request& request, const QString& why)
    {
        // A page can send refused requests in a loop: only the first ones reach the log.
        const int refusal = ++owner.m_refusals;
        if (refusal > maxLoggedRefusals)
            return;
        Log::warn(
            QStringLiteral("Web server refused a %1 request%2 from origin \"%3\" for host \"%4\"%5")
                .arg(Log::excerpt(QString::fromStdString(request.method)), why,
                     Log::excerpt(QString::fromStdString(request.get_header_value("Origin"))),
                     Log::excerpt(QString::fromStdString(request.get_header_value("Host"))),
                     refusal == maxLoggedRefusals ? QStringLiteral("; further refusals are not logged") : QString()));
    }

    // Of the request being answered (one at a time, on the connection loop's thread): its query, and
    // whether its line was cut.
    QByteArray m_query;
    bool m_lineCut = false;
};

Server::Server(const Clock& clock, quint16 port) : m_wallClock(clock, longestReportTripMs)
{
    m_wallClock.read();
    QString error;
    const int ipv4 = listenOnLoopback(false, port, &error);
    if (ipv4 < 0) {
        Log::error(QStringLiteral("Error starting web server: %1").arg(error));
        m_listenError = error;
        return;
    }
    m_port = boundPort(ipv4);
    std::vector<int> sockets{ipv4};
    const int ipv6 = listenOnLoopback(true, m_port, &error);
    if (ipv6 >= 0)
        sockets.push_back(ipv6);
    else
        Log::warn(QStringLiteral("Web server listens on 127.0.0.1 only; ::1 port %1: %2").arg(m_port).arg(error));
    m_listensOnIpv6 = ipv6 >= 0;
    m_router = std::make_unique<Router>(*this);
    ConnectionLoop::Limits limits;
    limits.framing = RequestFraming::Limits{16 * 1024, maxRequestBodyBytes, maxRequestLineBytes};
    m_connections = std::make_unique<ConnectionLoop>(
        std::move(sockets),
        [router = m_router.get()](const std::string& request, bool lineCut, int socket, bool last) {
            return router->answer(request, lineCut, socket, last);
        },
        limits);
}

Server::~Server()
{
    // Stop serving before the report and the clock the handlers use go away.
    m_connections.reset();
}

bool Server::isListening() const
{
    return m_connections != nullptr;
}

bool Server::isListeningOnIpv6() const
{
    return m_connections != nullptr && m_listensOnIpv6;
}

std::optional<QString> Server::lastTabUrl() const
{
    std::lock_guard lock(m_mutex);
    return m_report.url;
}

std::optional<QString> Server::lastTabTitle() const
{
    std::lock_guard lock(m_mutex);
    return m_report.title;
}

bool Server::lastTabWasPrivate() const
{
    std::lock_guard lock(m_mutex);
    return m_report.isPrivate;
}

TabReport Server::lastTab() const
{
    std::lock_guard lock(m_mutex);
    return m_report;
}

void Server::updateURL(const std::optional<QString>& url, const std::optional<QString>& title, bool isPrivate,
                       BrowserFamily family, const QString& userAgent, std::optional<qint64> lookedAtWallMs)
{
    std::lock_guard lock(m_mutex);
    const qint64 now = m_wallClock.read().monotonicMs;
    TabReport report;
    report.url = url;
    report.title = title;
    report.isPrivate = isPrivate;
    report.family = family;
    report.userAgent = userAgent;
    report.receivedAtMs = now;
    if (lookedAtWallMs) {
        report.saysWhenLooked = true;
        if (const auto span = m_wallClock.place(*lookedAtWallMs, now - longestReportTripMs, now)) {
            report.lookedAtMs = span->earliestMs;
            report.lookedAtLatestMs = span->latestMs;
        }
    }
    m_familiesHeard.insert(family);
    if (!replacesKept(report))
        return;
    m_report = std::move(report);
}

bool Server::replacesKept(const TabReport& report) const
{
    if (!m_report.lookedAtMs)
        return true;
    // Of a report that says when it looked without a moment the wall clock can place, any moment may be.
    const bool placed = report.lookedAtMs.has_value();
    if (placed && *report.lookedAtLatestMs < *m_report.lookedAtMs)
        return false;
    // In doubt which looked last, a private report stays: a doubt never shows a private window's page.
    const bool mayHaveLookedBefore =
        report.saysWhenLooked && (!placed || *report.lookedAtMs < *m_report.lookedAtLatestMs);
    return !(mayHaveLookedBefore && m_report.isPrivate && !report.isPrivate);
}

bool Server::hasHeardFrom(BrowserFamily family) const
{
    std::lock_guard lock(m_mutex);
    return m_familiesHeard.count(family) > 0;
}

std::optional<QString> Server::decodeReportValue(const QByteArray& raw)
{
    const auto once = formDecoded(raw);
    if (!once)
        return std::nullopt;
    return asciiDecoded(*once);
}
