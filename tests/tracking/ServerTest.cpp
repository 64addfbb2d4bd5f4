#include "tracking/Server.h"
#include "LogCapture.h"
#include "core/Clock.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct RawResponse {
    int status = 0;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

// Sends one request exactly as written and reads the answer until the server closes.
RawResponse exchange(const QHostAddress& address, quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray raw;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        raw += socket.readAll();
    raw += socket.readAll();
    RawResponse response;
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return response;
    const QList<QByteArray> lines = raw.left(headerEnd).split('\n');
    response.status = lines.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        response.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    response.body = raw.mid(headerEnd + 4);
    return response;
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(server.port()); }

    RawResponse send(const QByteArray& method, const QByteArray& target, const QByteArray& extraHeaders = {},
                     const QByteArray& body = {}, const QByteArray& hostHeader = {})
    {
        QByteArray request = method + ' ' + target +
                             " HTTP/1.1\r\nHost: " + (hostHeader.isEmpty() ? host() : hostHeader) +
                             "\r\nConnection: close\r\n" + extraHeaders;
        if (!body.isEmpty() || method == "POST")
            request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        request += "\r\n" + body;
        return exchange(QHostAddress::LocalHost, server.port(), request);
    }
    RawResponse post(const QByteArray& query, const QByteArray& extraHeaders = {})
    {
        return send("POST", "/tab?" + query, extraHeaders);
    }

    FakeClock clock{1'700'000'000'000};
    Server server{clock, 0};
};

TEST_F(ServerTest, GetAnswersTheRunningPageOnAnyPath)
{
    const QByteArray page = QStringLiteral("<html><body><h4>\u2B21\u2B21\u2B21 Zentalo web server is running "
                                           "\u2B21\u2B21\u2B21</h4></body></html>")
                                .toUtf8();
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/anything/at/all?x=1")}) {
        const RawResponse response = send("GET", path);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, page);
        EXPECT_EQ(response.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
        EXPECT_FALSE(response.headers.contains("access-control-allow-origin"));
    }
    const RawResponse fromExtension = send("GET", "/", "Origin: moz-extension://abc\r\n");
    EXPECT_EQ(fromExtension.body, page);
    EXPECT_EQ(fromExtension.headers.value("access-control-allow-origin"), QByteArray("moz-extension://abc"));
}

TEST_F(ServerTest, PostStoresTheQueryParameters)
{
    const RawResponse response = post("url=https%3A%2F%2Fexample.org%2Fa%3Fb%3Dc&title=Caf%C3%A9+menu&private=true");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers.value("access-control-allow-origin"), QByteArray("*"));
    EXPECT_EQ(response.headers.value("content-type"), QByteArray("text/plain"));
    EXPECT_TRUE(response.body.isEmpty());
    const TabReport report = server.lastTab();
    EXPECT_EQ(report.url, QStringLiteral("https://example.org/a?b=c"));
    EXPECT_EQ(report.title, QStringLiteral("Café menu"));
    EXPECT_TRUE(report.isPrivate);
    EXPECT_EQ(report.receivedAt, 1'700'000'000);
    EXPECT_EQ(server.lastTabUrl(), report.url);
    EXPECT_EQ(server.lastTabTitle(), report.title);
    EXPECT_TRUE(server.lastTabWasPrivate());
}

TEST_F(ServerTest, TheBodyIsNotRead)
{
    post("url=https%3A%2F%2Fa.example&title=A&private=true");
    send("POST", "/", "Content-Type: application/x-www-form-urlencoded\r\n", "url=https%3A%2F%2Fb.example&title=B");
    const TabReport report = server.lastTab();
    EXPECT_EQ(report.url, std::nullopt);
    EXPECT_EQ(report.title, std::nullopt);
    EXPECT_FALSE(report.isPrivate);
}

TEST_F(ServerTest, OnlyTheExactTextTrueIsPrivate)
{
    for (const QByteArray& value : {QByteArray("TRUE"), QByteArray("1"), QByteArray("yes"), QByteArray("")}) {
        post("url=a&title=b&private=" + value);
        EXPECT_FALSE(server.lastTabWasPrivate()) << value.constData();
    }
    post("url=a&title=b&private=tru%65");
    EXPECT_TRUE(server.lastTabWasPrivate());
}

TEST_F(ServerTest, ValuesAreDecodedTwice)
{
    post("url=https%3A%2F%2Fexample.org&title=a%2520b");
    EXPECT_EQ(server.lastTabTitle(), QStringLiteral("a b"));
    post("url=https%3A%2F%2Fexample.org&title=caf%25E9");
    EXPECT_EQ(server.lastTabTitle(), std::nullopt);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://example.org"));
    post("url=https%3A%2F%2Fexample.org&title=caf%E9");
    EXPECT_EQ(server.lastTabTitle(), std::nullopt);
}

TEST(ServerDecoding, FormThenAscii)
{
    const struct {
        const char* raw;
        std::optional<QString> expected;
    } cases[] = {
        {"a+b", QStringLiteral("a b")},
        {"a%2Bb", QStringLiteral("a+b")},
        {"a%2520b", QStringLiteral("a b")},
        {"%25E9", std::nullopt},
        {"%E9", std::nullopt},
        {"%C3%A9", QStringLiteral("é")},
        {"100%", QStringLiteral("100%")},
        {"50%25", QStringLiteral("50%")},
        {"%zz", QStringLiteral("%zz")},
        {"", QStringLiteral("")},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Server::decodeReportValue(QByteArray(row.raw)), row.expected) << row.raw;
}

TEST_F(ServerTest, AWebPageOriginIsRefusedAndNothingIsStored)
{
    post("url=https%3A%2F%2Fmine.example&title=Mine");
    for (const QByteArray& origin : {QByteArray("https://evil.example"), QByteArray("null"),
                                     QByteArray("http://127.0.0.1:8080"), QByteArray("chrome-extension://")}) {
        const RawResponse response =
            post("url=https%3A%2F%2Fforged.example&title=Forged", "Origin: " + origin + "\r\n");
        EXPECT_EQ(response.status, 403) << origin.constData();
        EXPECT_FALSE(response.headers.contains("access-control-allow-origin"));
    }
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://mine.example"));
    EXPECT_EQ(send("OPTIONS", "/", "Origin: https://evil.example\r\n").status, 403);
}

TEST_F(ServerTest, OnlyTheFirstRefusalsAreLogged)
{
    LogCapture log;
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(post("url=x&title=y", "Origin: https://evil.example\r\n").status, 403);
    const QStringList refusals = log.lines().filter(QStringLiteral("Web server refused"));
    ASSERT_EQ(refusals.size(), 20);
    EXPECT_TRUE(refusals.last().endsWith(QStringLiteral("further refusals are not logged")));
}

TEST_F(ServerTest, AnExtensionOriginIsAcceptedAndEchoed)
{
    const struct {
        QByteArray origin;
        BrowserFamily family;
    } cases[] = {
        {"chrome-extension://abcdefghijklmnop", BrowserFamily::chromium},
        {"moz-extension://1234-5678", BrowserFamily::firefox},
        {"safari-web-extension://ABCD", BrowserFamily::safari},
    };
    for (const auto& row : cases) {
        const RawResponse response = post("url=https%3A%2F%2Fok.example&title=OK", "Origin: " + row.origin + "\r\n");
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.headers.value("access-control-allow-origin"), row.origin);
        EXPECT_EQ(server.lastTab().family, row.family);
        EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://ok.example"));
    }
    const RawResponse preflight =
        send("OPTIONS", "/", "Origin: moz-extension://1234\r\nAccess-Control-Request-Method: POST\r\n");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.headers.value("access-control-allow-origin"), QByteArray("moz-extension://1234"));
    EXPECT_TRUE(preflight.headers.value("access-control-allow-methods").contains("POST"));
}

TEST_F(ServerTest, WithoutOriginTheUserAgentNamesTheFamily)
{
    post("url=a&title=b", "User-Agent: Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0\r\n");
    EXPECT_EQ(server.lastTab().family, BrowserFamily::firefox);
    post("url=a&title=b", "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/120.0 Safari/537.36\r\n");
    EXPECT_EQ(server.lastTab().family, BrowserFamily::chromium);
    EXPECT_TRUE(server.lastTab().userAgent.endsWith(QStringLiteral("Safari/537.36")));
    post("url=a&title=b");
    EXPECT_EQ(server.lastTab().family, BrowserFamily::none);
}

TEST_F(ServerTest, AHostOtherThanLoopbackWithOurPortIsRefused)
{
    const QByteArray port = QByteArray::number(server.port());
    for (const QByteArray& hostHeader : {QByteArray("evil.example:") + port, QByteArray("127.0.0.1:1"),
                                         QByteArray("127.0.0.1"), QByteArray("localhost.evil.example:") + port}) {
        EXPECT_EQ(send("POST", "/?url=x&title=y", {}, {}, hostHeader).status, 403) << hostHeader.constData();
    }
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
    EXPECT_EQ(send("POST", "/?url=x&title=y", {}, {}, "LOCALHOST:" + port).status, 200);
    EXPECT_EQ(send("GET", "/", {}, {}, "[::1]:" + port).status, 200);
}

TEST_F(ServerTest, AnOversizedRequestIsRefused)
{
    const QByteArray body(static_cast<qsizetype>(Server::maxRequestBodyBytes) + 1, 'x');
    const RawResponse response = send("POST", "/?url=big&title=big", {}, body);
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
    const QByteArray longQuery = "url=" + QByteArray(20000, 'a') + "&title=t";
    EXPECT_GE(post(longQuery).status, 400);
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
}

TEST_F(ServerTest, ListensOnIpv6Loopback)
{
    if (!server.isListeningOnIpv6())
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    const QByteArray request =
        "POST /?url=https%3A%2F%2Fsix.example&title=Six HTTP/1.1\r\nHost: [::1]:" + QByteArray::number(server.port()) +
        "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    EXPECT_EQ(exchange(QHostAddress::LocalHostIPv6, server.port(), request).status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://six.example"));
}

TEST_F(ServerTest, ReportsFromSeveralConnectionsReplaceTheWholeSlot)
{
    std::atomic<int> answered = 0;
    std::atomic<int> finishedSenders = 0;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 4; ++sender) {
        senders.emplace_back([this, sender, &answered, &finishedSenders] {
            for (int i = 0; i < 20; ++i) {
                const QByteArray n = QByteArray::number(sender * 100 + i);
                if (post("url=https%3A%2F%2Fs" + n + ".example&title=T" + n).status == 200)
                    ++answered;
            }
            ++finishedSenders;
        });
    }
    // Meanwhile every read sees one report whole: its address and title belong together.
    bool consistent = true;
    while (finishedSenders < 4 && consistent) {
        const TabReport report = server.lastTab();
        if (report.url)
            consistent = report.url->mid(9).section(QLatin1Char('.'), 0, 0) == report.title->mid(1);
    }
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_TRUE(consistent);
    EXPECT_EQ(answered, 80);
}

TEST_F(ServerTest, ASecondServerCannotListenOnTheSamePort)
{
    LogCapture log;
    Server second(clock, server.port());
    EXPECT_FALSE(second.isListening());
    EXPECT_EQ(second.port(), 0);
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("~x~> Error starting web server: ")));
    EXPECT_EQ(second.lastTabUrl(), std::nullopt);
    // The first one is untouched.
    EXPECT_EQ(post("url=still&title=here").status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("still"));
}

TEST(ServerAddress, DoesNotListenOnOtherAddresses)
{
    FakeClock clock;
    Server server(clock, 0);
    ASSERT_TRUE(server.isListening());
    // Any address of this machine other than loopback: the endpoint must not answer there.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), server.port());
    EXPECT_FALSE(probe.waitForConnected(2000));
}

} // namespace
