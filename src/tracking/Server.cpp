#include "tracking/Server.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "tracking/RequestFraming.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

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

// How long a connection may take. A whole request must arrive within its time, however slowly its bytes
// come, and a connection that sends nothing is closed soon, so no client holds a thread for long.
struct ConnectionTimes {
    std::chrono::milliseconds wholeRequest{5000};
    std::chrono::milliseconds idleBetweenRequests{1000};
    std::chrono::milliseconds writing{5000};
    // How long a connection refused mid-request is still read from, so its client sees the answer.
    std::chrono::milliseconds drainingAfterRefusal{500};
};
// While a client sends, the connection looks this often whether the server stops.
constexpr std::chrono::milliseconds stopCheckInterval{100};
constexpr size_t receiveChunkBytes = 16 * 1024;
// Connections served at once; a further one is answered 503 and closed.
constexpr size_t mostConnections = 32;
constexpr size_t mostRequestsPerConnection = 100;

std::chrono::milliseconds leftUntil(std::chrono::steady_clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
}

// Sends everything within the time; false when the client does not take it.
bool sendAll(int socket, const char* data, size_t size, std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    size_t written = 0;
    while (written < size) {
        pollfd wanted{socket, POLLOUT, 0};
        if (::poll(&wanted, 1, static_cast<int>(leftUntil(deadline).count())) <= 0)
            return false;
        const ssize_t sent = ::send(socket, data + written, size - written, MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        written += sent > 0 ? static_cast<size_t>(sent) : 0;
    }
    return true;
}

// One thread per connection, so a slow client never keeps another waiting. Finished threads are joined
// when the next connection comes and when the server stops.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> job) override
    {
        std::lock_guard lock(m_mutex);
        joinFinished();
        auto entry = m_threads.emplace(m_threads.end());
        entry->thread = std::thread([this, entry, job = std::move(job)] {
            job();
            std::lock_guard done(m_mutex);
            entry->finished = true;
        });
    }

    void shutdown() override
    {
        std::unique_lock lock(m_mutex);
        for (Entry& entry : m_threads) {
            lock.unlock();
            if (entry.thread.joinable())
                entry.thread.join();
            lock.lock();
        }
        m_threads.clear();
    }

private:
    struct Entry {
        std::thread thread;
        bool finished = false;
    };

    void joinFinished()
    {
        for (auto entry = m_threads.begin(); entry != m_threads.end();) {
            if (!entry->finished) {
                ++entry;
                continue;
            }
            entry->thread.join();
            entry = m_threads.erase(entry);
        }
    }

    std::mutex m_mutex;
    std::list<Entry> m_threads;
};

// One whole request, already read, handed to httplib as if it came from the socket; httplib's answer
// goes to the socket.
class ReadRequestStream final : public httplib::Stream {
public:
    ReadRequestStream(int socket, const std::string& request, std::chrono::milliseconds writeTime)
        : m_socket(socket), m_request(request), m_writeTime(writeTime)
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
        return sendAll(m_socket, pointer, size, m_writeTime) ? static_cast<ssize_t>(size) : -1;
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
    std::chrono::milliseconds m_writeTime;
};

// httplib as the endpoint uses it, with each connection read through RequestFraming: a POST without a
// body is answered at once, a chunked body is bounded like any other, pipelined requests are answered
// one after the other, and every connection has its own thread and time limits.
class FramedHttpServer final : public httplib::Server {
public:
    FramedHttpServer()
    {
        new_task_queue = [] { return new ConnectionThreads; };
    }

private:
    bool process_and_close_socket(socket_t socket) override
    {
        const bool served = ++m_connections <= mostConnections;
        if (served)
            serve(socket);
        else
            refuse(socket, "503 Service Unavailable");
        --m_connections;
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }

    bool isStopping() const { return svr_sock_ == INVALID_SOCKET; }

    enum class Wait { data, closed, timedOut };

    // Waits for bytes until the deadline, looking now and then whether the server stops.
    Wait waitForBytes(int socket, std::chrono::steady_clock::time_point deadline) const
    {
        for (;;) {
            if (isStopping())
                return Wait::closed;
            const auto left = leftUntil(deadline);
            if (left.count() == 0)
                return Wait::timedOut;
            pollfd wanted{socket, POLLIN, 0};
            const int ready = ::poll(&wanted, 1, static_cast<int>(std::min(left, stopCheckInterval).count()));
            if (ready > 0)
                return Wait::data;
            if (ready < 0 && errno != EINTR)
                return Wait::closed;
        }
    }

    void serve(int socket)
    {
        RequestFraming framing(RequestFraming::Limits{16 * 1024, ::Server::maxRequestBodyBytes});
        std::string received(receiveChunkBytes, '\0');
        // When the request under way began: it has its whole time from there, however slowly it comes.
        auto requestStart = std::chrono::steady_clock::now();
        for (size_t served = 0; served < mostRequestsPerConnection;) {
            const RequestFraming::Result result = framing.next();
            if (result == RequestFraming::Result::complete) {
                ++served;
                bool closeAfter = false;
                ReadRequestStream stream(socket, framing.request(), m_times.writing);
                const bool answered =
                    process_request(stream, served == mostRequestsPerConnection || isStopping(), closeAfter, nullptr);
                if (!answered || closeAfter)
                    return;
                // The next request, perhaps already here, begins now.
                requestStart = std::chrono::steady_clock::now();
                continue;
            }
            if (result != RequestFraming::Result::needMore) {
                refuse(socket, result == RequestFraming::Result::bodyTooLarge   ? "413 Payload Too Large"
                               : result == RequestFraming::Result::headTooLarge ? "431 Request Header Fields Too Large"
                                                                                : "400 Bad Request");
                return;
            }
            static const std::string continueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";
            if (framing.takeContinueRequest() &&
                !sendAll(socket, continueAnswer.data(), continueAnswer.size(), m_times.writing))
                return;
            // A request under way has its whole time; between requests the connection may rest briefly.
            const bool inside = framing.isInsideRequest();
            const auto deadline = inside ? requestStart + m_times.wholeRequest
                                         : std::chrono::steady_clock::now() + m_times.idleBetweenRequests;
            const Wait waited = waitForBytes(socket, deadline);
            if (waited == Wait::timedOut && inside)
                refuse(socket, "408 Request Timeout");
            if (waited != Wait::data)
                return;
            const ssize_t count = ::recv(socket, received.data(), received.size(), 0);
            if (count <= 0)
                return;
            if (!inside)
                requestStart = std::chrono::steady_clock::now();
            framing.append(received.data(), static_cast<size_t>(count));
        }
    }

    // Answers with the status and no body, then reads on a little while: closing with unread bytes
    // would reset the connection before the client saw the answer.
    void refuse(int socket, const char* status) const
    {
        const std::string answer =
            std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (!sendAll(socket, answer.data(), answer.size(), m_times.writing))
            return;
        ::shutdown(socket, SHUT_WR);
        const auto deadline = std::chrono::steady_clock::now() + m_times.drainingAfterRefusal;
        char discarded[4096];
        while (waitForBytes(socket, deadline) == Wait::data) {
            if (::recv(socket, discarded, sizeof discarded, 0) <= 0)
                return;
        }
    }

    ConnectionTimes m_times;
    std::atomic<size_t> m_connections = 0;
};

} // namespace

// One listening address with its accept thread.
class Server::Listener {
public:
    Listener(Server& owner, bool ipv6) : m_ipv6(ipv6)
    {
        m_http.set_socket_options([ipv6](int socket) { onlyTheseOptions(socket, ipv6); });
        m_http.set_payload_max_length(maxRequestBodyBytes);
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
    FramedHttpServer m_http;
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
