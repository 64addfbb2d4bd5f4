#include "tracking/Server.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <QStringDecoder>

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

const char* const runningPage = "<html><body><h4>\u2B21\u2B21\u2B21 Zentalo web server is running "
                                "\u2B21\u2B21\u2B21</h4></body></html>";

constexpr size_t workerThreads = 2;
constexpr time_t keepAliveSeconds = 1;
constexpr time_t readTimeoutSeconds = 5;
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

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
        } else if (c == '%' && i + 2 < raw.size() && hexDigit(raw.at(i + 1)) >= 0 && hexDigit(raw.at(i + 2)) >= 0) {
            bytes += static_cast<char>(hexDigit(raw.at(i + 1)) * 16 + hexDigit(raw.at(i + 2)));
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
            const int high = hexDigit(static_cast<char>(text.at(i + 1).unicode()));
            const int low = hexDigit(static_cast<char>(text.at(i + 2).unicode()));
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

// Raw (still encoded) values of the query string, first occurrence of each name.
QHash<QString, QByteArray> queryParameters(const std::string& target)
{
    QHash<QString, QByteArray> parameters;
    const size_t question = target.find('?');
    if (question == std::string::npos)
        return parameters;
    const QByteArray query = QByteArray::fromStdString(target.substr(question + 1));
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

void onlyTheseOptions(int socket, bool ipv6)
{
    // Address reuse lets a restart bind while old connections linger, but never lets a second
    // process listen on the same port (which port reuse would).
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (ipv6)
        setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
}

} // namespace

// One listening address with its accept thread.
class Server::Listener {
public:
    Listener(Server& owner, bool ipv6) : m_ipv6(ipv6)
    {
        m_http.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
        m_http.set_socket_options([ipv6](int socket) { onlyTheseOptions(socket, ipv6); });
        m_http.set_payload_max_length(maxRequestBodyBytes);
        m_http.set_keep_alive_timeout(keepAliveSeconds);
        m_http.set_read_timeout(readTimeoutSeconds, 0);
        m_http.set_pre_routing_handler([&owner](const httplib::Request& request, httplib::Response& response) {
            const std::string origin = request.get_header_value("Origin");
            const bool allowed = isLoopbackHost(request.get_header_value("Host"), owner.m_port) &&
                                 (origin.empty() || isExtensionOrigin(origin));
            if (allowed)
                return httplib::Server::HandlerResponse::Unhandled;
            // A page can send refused requests in a loop: only the first ones reach the log.
            const int refusal = ++owner.m_refusals;
            if (refusal <= maxLoggedRefusals) {
                Log::warn(QStringLiteral("Web server refused a %1 request from origin \"%2\" for host \"%3\"%4")
                              .arg(QString::fromStdString(request.method), QString::fromStdString(origin),
                                   QString::fromStdString(request.get_header_value("Host")),
                                   refusal == maxLoggedRefusals ? QStringLiteral("; further refusals are not logged")
                                                                : QString()));
            }
            response.status = 403;
            return httplib::Server::HandlerResponse::Handled;
        });
        m_http.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            // An extension checking that we run may read the page; anyone else just sees it.
            if (request.has_header("Origin"))
                allowOrigin(request, response);
            response.set_content(runningPage, "text/html; charset=utf-8");
        });
        m_http.Post(".*", [&owner](const httplib::Request& request, httplib::Response& response) {
            const QHash<QString, QByteArray> parameters = queryParameters(request.target);
            const auto value = [&parameters](const char* name) -> std::optional<QString> {
                const auto found = parameters.constFind(QString::fromLatin1(name));
                if (found == parameters.constEnd())
                    return std::nullopt;
                return decodeReportValue(*found);
            };
            const auto privateFlag = parameters.constFind(QStringLiteral("private"));
            const bool isPrivate = privateFlag != parameters.constEnd() &&
                                   formDecoded(*privateFlag) == std::optional<QString>(QStringLiteral("true"));
            const std::string userAgent = request.get_header_value("User-Agent");
            owner.updateURL(value("url"), value("title"), isPrivate,
                            familyOf(request.get_header_value("Origin"), userAgent), QString::fromStdString(userAgent));
            allowOrigin(request, response);
            response.set_content("", "text/plain");
        });
        m_http.Options(".*", [](const httplib::Request& request, httplib::Response& response) {
            allowOrigin(request, response);
            response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            response.set_header("Access-Control-Allow-Headers", "Content-Type");
            response.set_header("Access-Control-Max-Age", "600");
            response.status = 204;
        });
    }

    ~Listener()
    {
        if (!m_thread.joinable())
            return;
        // The accept loop only stops once it has started.
        while (!m_http.is_running() && !m_finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_http.stop();
        m_thread.join();
    }

    // The port bound, or an error text.
    std::optional<int> bind(quint16 port, QString* errorText)
    {
        const char* host = m_ipv6 ? "::1" : "127.0.0.1";
        errno = 0;
        int bound = -1;
        if (port == 0)
            bound = m_http.bind_to_any_port(host);
        else
            bound = m_http.bind_to_port(host, port) ? port : -1;
        if (bound <= 0) {
            *errorText = QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EADDRINUSE));
            return std::nullopt;
        }
        return bound;
    }

    void start()
    {
        m_thread = std::thread([this] {
            m_http.listen_after_bind();
            m_finished = true;
        });
    }

private:
    httplib::Server m_http;
    std::thread m_thread;
    std::atomic<bool> m_finished = false;
    bool m_ipv6 = false;
};

Server::Server(const Clock& clock, quint16 port) : m_clock(clock)
{
    auto ipv4 = std::make_unique<Listener>(*this, false);
    QString error;
    const auto bound = ipv4->bind(port, &error);
    if (!bound) {
        Log::error(QStringLiteral("Error starting web server: %1").arg(error));
        m_listenError = error;
        return;
    }
    m_port = static_cast<quint16>(*bound);
    auto ipv6 = std::make_unique<Listener>(*this, true);
    if (ipv6->bind(m_port, &error)) {
        ipv6->start();
        m_ipv6 = std::move(ipv6);
    } else {
        Log::warn(QStringLiteral("Web server listens on 127.0.0.1 only; ::1 port %1: %2").arg(m_port).arg(error));
    }
    ipv4->start();
    m_ipv4 = std::move(ipv4);
}

Server::~Server()
{
    // Stop accepting before the report and the clock the handlers use go away.
    m_ipv6.reset();
    m_ipv4.reset();
}

bool Server::isListening() const
{
    return m_ipv4 != nullptr;
}
bool Server::isListeningOnIpv6() const
{
    return m_ipv6 != nullptr;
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
                       BrowserFamily family, const QString& userAgent)
{
    const qint64 now = m_clock.now();
    std::lock_guard lock(m_mutex);
    m_report = {url, title, isPrivate, family, userAgent, now};
}

std::optional<QString> Server::decodeReportValue(const QByteArray& raw)
{
    const auto once = formDecoded(raw);
    if (!once)
        return std::nullopt;
    return asciiDecoded(*once);
}
