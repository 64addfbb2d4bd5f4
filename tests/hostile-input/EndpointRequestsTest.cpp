// Requests to the endpoint for browser extensions as any local program may send them: the framing of
// request lines, headers and bodies, the report's query, and the whole endpoint on a loopback port.
#include "RandomInput.h"
#include "TabReportClient.h"

#include "core/Clock.h"
#include "tracking/RequestFraming.h"
#include "tracking/Server.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::vector<QByteArray> validRequests(quint16 port)
{
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const QByteArray origin = "Origin: moz-extension://7c0f3b1e-2d4a-4c5e-9f60-1a2b3c4d5e6f\r\n";
    return {
        "POST /tab?url=https%3A%2F%2Fexample.com%2Fa%3Fb%3Dc&title=Caf%C3%A9%2520%E2%80%94&private=false "
        "HTTP/1.1\r\n" +
            host + origin + "User-Agent: Mozilla/5.0 Firefox/115.0\r\nContent-Length: 0\r\n\r\n",
        "POST /?private=true&time=1767605400123&url=https%3A%2F%2Fdocs.example.org%2F&title=Docs HTTP/1.1\r\n" + host +
            origin + "Content-Length: 0\r\n\r\n",
        "POST /?url=http%3A%2F%2Fxn--caf-dma.example%3A8080&title=&private=true HTTP/1.1\r\n" + host +
            "Origin: chrome-extension://abcdefghijklmnop\r\nTransfer-Encoding: chunked\r\n\r\n"
            "5\r\nhello\r\n0\r\nTrailer: x\r\n\r\n",
        "GET / HTTP/1.1\r\n" + host + "\r\n",
        "OPTIONS /tab HTTP/1.1\r\n" + host + origin + "Access-Control-Request-Method: POST\r\n\r\n",
        "POST /tab?url=a&url=b&title=%25E9&private=TRUE HTTP/1.1\r\n" + host +
            "Expect: 100-continue\r\nContent-Length: 4\r\n\r\nbody" + "GET /again HTTP/1.1\r\n" + host + "\r\n",
        "POST /tab?" + QByteArray("url=").repeated(2000) + " HTTP/1.1\r\n" + host + origin + "\r\n",
    };
}

std::vector<QByteArray> requestTokens()
{
    return {"\r\n",
            "\r\n\r\n",
            "\n",
            " ",
            "?",
            "&",
            "=",
            "%",
            "%25",
            "%2",
            "%E9",
            "%C3%A9",
            "+",
            ":",
            "HTTP/1.1",
            "HTTP/1.0",
            "\t",
            QByteArray(1, '\0'),
            "0\r\n\r\n",
            "ffffffff\r\n",
            ";x",
            "&url=",
            "&title=",
            "&private=true",
            "&time=",
            "&time=99999999999999999999",
            "&time=-1",
            "&time=9223372036854775807",
            "Content-Length: 99999999999999999999\r\n",
            "Content-Length: 3\r\n",
            "Transfer-Encoding: chunked\r\n",
            "Expect: 100-continue\r\n",
            "Host: [::1]:1\r\n",
            "Origin: safari-web-extension://\r\n",
            "Connection: close\r\n"};
}

// A whole request as the framing hands it on: its head, a Content-Length of its body's size, the body.
void expectWholeRequest(const std::string& request)
{
    const size_t headEnd = request.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    const std::string lengthField = "Content-Length: ";
    const size_t field = request.rfind(lengthField, headEnd);
    ASSERT_NE(field, std::string::npos);
    const size_t length = std::stoull(request.substr(field + lengthField.size(), headEnd - field - lengthField.size()));
    EXPECT_EQ(request.size() - headEnd - 4, length);
}

// Feeds the bytes in random pieces, taking out every whole request as it comes.
void frame(RequestFraming& framing, RandomInput& random, const QByteArray& bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype piece = std::min<qsizetype>(bytes.size() - at, static_cast<qsizetype>(1 + random.below(4096)));
        framing.append(bytes.constData() + at, static_cast<size_t>(piece));
        at += piece;
        for (;;) {
            const RequestFraming::Result result = framing.next();
            if (result == RequestFraming::Result::complete) {
                expectWholeRequest(framing.request());
                continue;
            }
            if (result != RequestFraming::Result::needMore)
                return;
            framing.takeContinueRequest();
            break;
        }
    }
}

TEST(HostileEndpointRequests, FramingOfHostileAndRandomRequests)
{
    RandomInput random(validRequests(27272), requestTokens());
    const std::vector<RequestFraming::Limits> limits = {
        {16 * 1024, Server::maxRequestBodyBytes, Server::maxRequestLineBytes}, {64, 64, 32}, {1, 1, 1}};
    const std::vector<QByteArray> hostile = {
        "POST / HTTP/1.1\r\nContent-Length: 18446744073709551616\r\n\r\n",
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffffff\r\n",
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray(4000, '1'),
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nx\r\n0\r\n" + QByteArray(20000, 'x'),
        "GET /" + QByteArray(300 * 1024, 'a') + " HTTP/1.1\r\n\r\n",
        "GET /" + QByteArray(300 * 1024, 'a'),
        QByteArray(100 * 1024, '\n'),
        QByteArray(100 * 1024, '\r'),
        "GET / HTTP/1.1\r\n" + QByteArray("a: b\r\n").repeated(4000) + "\r\n",
        "GET / HTTP/1.1\r\n: x\r\n \r\nx\r\n\r\n",
        random.randomBytes(64 * 1024),
    };
    for (const RequestFraming::Limits& limit : limits) {
        for (const QByteArray& bytes : hostile) {
            RequestFraming framing(limit);
            frame(framing, random, bytes);
        }
        const int count = runRandomInputs(random, std::chrono::seconds(1), 200000, [&](const QByteArray& bytes) {
            RequestFraming framing(limit);
            frame(framing, random, bytes);
        });
        EXPECT_GT(count, 0);
    }
}

TEST(HostileEndpointRequests, ReportValues)
{
    const std::vector<QByteArray> values = {"Caf%C3%A9%2520",
                                            "%",
                                            "%%",
                                            "%2",
                                            "%25",
                                            "%252",
                                            "%2525",
                                            "%E9",
                                            "%C3",
                                            "%25E9",
                                            "+",
                                            "%FF%FE%00",
                                            QByteArray("%25").repeated(100000),
                                            QByteArray("%C3%A9").repeated(50000),
                                            QByteArray(200000, '%')};
    RandomInput random(values, {"%", "%25", "%2", "+", "%C3", "%A9", "%00", "\xc3", "\xff"});
    const auto check = [](const QByteArray& raw) {
        const std::optional<QString> value = Server::decodeReportValue(raw);
        if (value) {
            EXPECT_LE(value->size(), raw.size());
        }
    };
    for (const QByteArray& value : values)
        check(value);
    EXPECT_GT(runRandomInputs(random, std::chrono::seconds(2), 500000, check), 0);
}

// Sends the bytes on a connection of their own, says it sends no more, and reads until the endpoint
// closes (or a second has passed).
void sendAndClose(quint16 port, const QByteArray& bytes)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(socket, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count <= 0)
            break;
        sent += count;
    }
    ::shutdown(socket, SHUT_WR);
    char answer[16384];
    pollfd wanted{socket, POLLIN, 0};
    while (::poll(&wanted, 1, 1000) > 0 && ::recv(socket, answer, sizeof answer, 0) > 0) {
    }
    ::close(socket);
}

// The whole endpoint, on a loopback port: hostile and random requests, each on its own connection, and
// then a report, which is still taken as it was sent.
TEST(HostileEndpointRequests, RandomRequestsToARealEndpoint)
{
    Server server(Clock::system(), 0);
    ASSERT_TRUE(server.isListening());
    const quint16 port = server.port();
    RandomInput random(validRequests(port), requestTokens());
    for (const QByteArray& request : validRequests(port))
        sendAndClose(port, request);
    EXPECT_GT(runRandomInputs(random, std::chrono::seconds(3), 20000,
                              [&](const QByteArray& request) {
                                  sendAndClose(port, request);
                                  server.lastTab();
                              }),
              0);

    const QString url = QStringLiteral("https://example.com/Ünïcode?q=%41");
    const QString title = QStringLiteral("Café — 100%");
    ASSERT_EQ(postTabReport(port,
                            "url=" + extensionEncoded(url) + "&title=" + extensionEncoded(title) + "&private=true",
                            "moz-extension://7c0f3b1e-2d4a-4c5e-9f60-1a2b3c4d5e6f"),
              200);
    const TabReport report = server.lastTab();
    EXPECT_EQ(report.url, url);
    EXPECT_EQ(report.title, title);
    EXPECT_TRUE(report.isPrivate);
}

} // namespace
