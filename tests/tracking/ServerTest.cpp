#include "tracking/Server.h"
#include "FakeClock.h"
#include "LogCapture.h"
#include "TabReportClient.h"
#include "TestNames.h"
#include "core/Clock.h"
#include "core/LogExcerpt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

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

// A client on a plain socket: sends what it is given, when it is given, and reads the answers as they
// come, so a test can trickle, pipeline or stream a request.
class RawClient {
public:
    explicit RawClient(quint16 port) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(m_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool isConnected() const { return m_connected; }
    // False once the server no longer takes bytes.
    bool send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count = ::send(m_socket, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += count;
        }
        return true;
    }
    // The answers that arrive within the time, up to `count` of them; each with its body.
    QList<RawResponse> answers(int count, int timeoutMs)
    {
        QList<RawResponse> answers;
        QElapsedTimer waited;
        waited.start();
        while (answers.size() < count) {
            if (std::optional<RawResponse> answer = takeAnswer()) {
                answers.append(*answer);
                continue;
            }
            if (!receive(static_cast<int>(std::max<qint64>(0, timeoutMs - waited.elapsed()))))
                break;
        }
        return answers;
    }
    // Whether the server closed the connection within the time (bytes still coming are read past).
    bool isClosedByServer(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            if (!receive(static_cast<int>(timeoutMs - waited.elapsed())))
                return m_closed;
        }
        return m_closed;
    }

private:
    bool receive(int timeoutMs)
    {
        pollfd wanted{m_socket, POLLIN, 0};
        if (::poll(&wanted, 1, timeoutMs) <= 0)
            return false;
        char bytes[65536];
        const ssize_t count = ::recv(m_socket, bytes, sizeof bytes, 0);
        if (count <= 0) {
            m_closed = true;
            return false;
        }
        m_received.append(bytes, count);
        return true;
    }
    std::optional<RawResponse> takeAnswer()
    {
        const qsizetype headerEnd = m_received.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return std::nullopt;
        RawResponse response;
        const QList<QByteArray> lines = m_received.left(headerEnd).split('\n');
        response.status = lines.first().split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            response.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = response.headers.value("content-length", "0").toLongLong();
        if (m_received.size() < headerEnd + 4 + length)
            return std::nullopt;
        response.body = m_received.mid(headerEnd + 4, length);
        m_received.remove(0, headerEnd + 4 + length);
        return response;
    }

    int m_socket;
    bool m_connected = false;
    bool m_closed = false;
    QByteArray m_received;
};

// The process's resident memory in kilobytes, now or at its peak.
qint64 residentKilobytes(const char* field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak of resident memory afresh from what the process holds now.
bool resetResidentPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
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
    // Dated on the clock no step of the wall clock moves.
    EXPECT_EQ(report.receivedAtMs, clock.monotonicMs());
    EXPECT_EQ(server.lastTabUrl(), report.url);
    EXPECT_EQ(server.lastTabTitle(), report.title);
    EXPECT_TRUE(server.lastTabWasPrivate());
}

// The extension says when it looked, on the computer's wall clock; the report keeps that moment on the
// clock no step of the wall clock moves, worked out from the wall clock's reading at the arrival.
TEST_F(ServerTest, AReportKeepsWhenItsExtensionLooked)
{
    const auto postLookedAt = [this](const QByteArray& time) {
        return post("private=false&time=" + time + "&url=https%3A%2F%2Fa.example&title=A").status;
    };
    ASSERT_EQ(postLookedAt(QByteArray::number(clock.nowMs() - 40)), 200);
    EXPECT_EQ(server.lastTab().lookedAtMs, clock.monotonicMs() - 40);
    EXPECT_EQ(server.lastTab().receivedAtMs, clock.monotonicMs());

    // The wall clock set back an hour between two reports.
    clock.advanceMs(1000);
    clock.stepWall(-3600);
    ASSERT_EQ(postLookedAt(QByteArray::number(clock.nowMs() - 15)), 200);
    EXPECT_EQ(server.lastTab().lookedAtMs, clock.monotonicMs() - 15);

    // A report without the time (an extension of an earlier release), with a time that is no whole number,
    // or one after its arrival (the wall clock set back between the look and the arrival), does not say.
    for (QByteArray time :
         {QByteArray(), QByteArray("soon"), QByteArray("12x"), QByteArray("-5"), QByteArray("after its arrival")}) {
        SCOPED_TRACE(time.constData());
        clock.advanceMs(1000);
        if (time == "after its arrival")
            time = QByteArray::number(clock.nowMs() + 1);
        ASSERT_EQ(time.isEmpty() ? post("private=false&url=https%3A%2F%2Fb.example&title=B").status
                                 : postLookedAt(time),
                  200);
        EXPECT_EQ(server.lastTab().lookedAtMs, std::nullopt);
        EXPECT_EQ(server.lastTab().receivedAtMs, clock.monotonicMs());
    }
}

// Each report goes out on a connection of its own, so two may arrive out of order: the one that looked
// earlier does not replace the later one. A report too long to read still says when it looked.
TEST_F(ServerTest, AReportThatLookedBeforeTheOneKeptDoesNotReplaceIt)
{
    const qint64 lookedAt = clock.nowMs();
    const auto report = [this](const QByteArray& site, qint64 time) {
        return post("private=false&time=" + QByteArray::number(time) + "&url=https%3A%2F%2F" + site + "&title=" + site,
                    "Origin: chrome-extension://abcdefghijklmnop\r\n")
            .status;
    };
    clock.advanceMs(30);
    ASSERT_EQ(report("later.example", lookedAt + 20), 200);
    ASSERT_EQ(report("earlier.example", lookedAt + 10), 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://later.example"));
    ASSERT_EQ(report("same.example", lookedAt + 20), 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://same.example"));

    clock.advanceMs(1000);
    const QByteArray tooLong =
        "url=" + extensionEncoded(QString(static_cast<qsizetype>(Server::maxRequestLineBytes), QLatin1Char('a')));
    ASSERT_EQ(post("private=true&time=" + QByteArray::number(clock.nowMs() - 5) + "&" + tooLong,
                   "Origin: chrome-extension://abcdefghijklmnop\r\n")
                  .status,
              414);
    EXPECT_EQ(server.lastTab().lookedAtMs, clock.monotonicMs() - 5);
    EXPECT_TRUE(server.lastTabWasPrivate());
}

// The wall clock set while a report is on its way (looked 10 ms before the switch it precedes, arriving
// 700 ms later) moves the moment the report says on the wall clock. Each offset the clock had meanwhile
// gives the look a moment of its own, where one lies between the longest trip a report takes and its
// arrival; of the others the look can have been at none.
struct LookAcrossStepCase {
    const char* name;
    qint64 wallStepMs;
    // The moments the look can have been at, before the arrival.
    qint64 earliestBeforeArrivalMs;
    qint64 latestBeforeArrivalMs;
};

const LookAcrossStepCase lookAcrossStepCases[] = {
    {"NoStep", 0, 710, 710},
    // The look would lie 290 ms after the arrival on the clock set back: it was before the step.
    {"BackASecond", -1000, 710, 710},
    {"BackAnHour", -3'600'000, 710, 710},
    {"BackTwentySeconds", -20'000, 710, 710},
    // Set back less than the trip took: the look may have been 500 ms later, as the clock now says.
    {"BackHalfASecond", -500, 710, 210},
    {"AheadASecond", 1000, 1710, 710},
    {"AheadAnHour", 3'600'000, 710, 710},
};

class LookAcrossAWallClockStepTest : public ServerTest, public ::testing::WithParamInterface<LookAcrossStepCase> {};

TEST_P(LookAcrossAWallClockStepTest, LeavesTheLookEveryMomentItCanHaveBeen)
{
    const LookAcrossStepCase& row = GetParam();
    ASSERT_EQ(
        post("private=false&time=" + QByteArray::number(clock.nowMs()) + "&url=https%3A%2F%2Fa.example&title=A").status,
        200);
    clock.advanceMs(2000);
    const qint64 lookedAt = clock.nowMs();
    clock.advanceMs(10);
    clock.setNowMs(clock.nowMs() + row.wallStepMs);
    clock.advanceMs(700);
    ASSERT_EQ(
        post("private=false&time=" + QByteArray::number(lookedAt) + "&url=https%3A%2F%2Fb.example&title=B").status,
        200);
    const TabReport report = server.lastTab();
    EXPECT_EQ(report.url, QStringLiteral("https://b.example"));
    EXPECT_TRUE(report.saysWhenLooked);
    EXPECT_EQ(report.lookedAtMs, clock.monotonicMs() - row.earliestBeforeArrivalMs);
    EXPECT_EQ(report.lookedAtLatestMs, clock.monotonicMs() - row.latestBeforeArrivalMs);
}

INSTANTIATE_TEST_SUITE_P(ServerTest, LookAcrossAWallClockStepTest, ::testing::ValuesIn(lookAcrossStepCases),
                         TestNames::ByName());

// In doubt which of two reports looked last (the wall clock was set back a little while the second was on
// its way), a private report kept stays before one that is not private, and gives way to another private one.
TEST_F(ServerTest, InDoubtAPrivateReportKeptStays)
{
    const auto report = [this](const QByteArray& isPrivate, const QByteArray& site, qint64 lookedAt) {
        return post("private=" + isPrivate + "&time=" + QByteArray::number(lookedAt) + "&url=https%3A%2F%2F" + site +
                    "&title=" + site)
            .status;
    };
    // The normal window's look, then the user's switch, and the private window's look and report.
    const qint64 normalLook = clock.nowMs();
    clock.advanceMs(60);
    ASSERT_EQ(report("true", "private.example", clock.nowMs()), 200);
    ASSERT_EQ(server.lastTab().lookedAtMs, clock.monotonicMs());
    // The normal window's report arrives after it, with the clock set back half a second on its way.
    clock.setNowMs(clock.nowMs() - 500);
    clock.advanceMs(640);
    ASSERT_EQ(report("false", "normal.example", normalLook), 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://private.example"));
    EXPECT_TRUE(server.lastTabWasPrivate());

    ASSERT_EQ(report("true", "other.example", normalLook), 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://other.example"));
    // A report that surely looked later, whichever offset the clock had, replaces it whatever it says.
    clock.advanceMs(1000);
    ASSERT_EQ(report("false", "later.example", clock.nowMs() - 10), 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://later.example"));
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

// A refused request's origin and host are another program's text: the line that tells of it carries a
// piece of each, marked as cut.
TEST_F(ServerTest, ARefusalLineCarriesOnlyAPieceOfTheRequest)
{
    LogCapture log;
    const QByteArray origin = "https://" + QByteArray(6000, 'o') + ".example";
    EXPECT_EQ(send("POST", "/?url=x&title=y", "Origin: " + origin + "\r\n", {}, QByteArray(6000, 'h')).status, 403);
    const QStringList refusals = log.lines().filter(QStringLiteral("Web server refused"));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_LT(refusals.first().size(), 2 * Log::excerptLength + 200) << refusals.first().left(200).toStdString();
    EXPECT_EQ(refusals.first().count(QStringLiteral("\u2026 [cut from ")), 2) << refusals.first().toStdString();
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
        EXPECT_FALSE(server.hasHeardFrom(row.family));
        const RawResponse response = post("url=https%3A%2F%2Fok.example&title=OK", "Origin: " + row.origin + "\r\n");
        EXPECT_EQ(response.status, 200);
        // Each family is remembered once heard, also after another family reports.
        EXPECT_TRUE(server.hasHeardFrom(row.family));
        EXPECT_EQ(response.headers.value("access-control-allow-origin"), row.origin);
        EXPECT_EQ(server.lastTab().family, row.family);
        EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://ok.example"));
    }
    EXPECT_TRUE(server.hasHeardFrom(BrowserFamily::chromium));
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

TEST_F(ServerTest, AnOversizedBodyIsRefused)
{
    const QByteArray body(static_cast<qsizetype>(Server::maxRequestBodyBytes) + 1, 'x');
    const RawResponse response = send("POST", "/?url=big&title=big", {}, body);
    EXPECT_EQ(response.status, 413);
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
}

// Search results, tracking links and web applications keep their state in the address: a report of
// such a page, or of one with a long title in a script of three bytes a character, is stored as sent.
TEST_F(ServerTest, LongAddressesAndTitlesAreStoredWhole)
{
    const QString cjkTitle = QString(1000, QChar(0x6F22));
    const struct {
        const char* name;
        QString url;
        QString title;
    } cases[] = {
        {"8000 characters", QStringLiteral("https://long.example/search?q=") + QString(7970, QLatin1Char('a')),
         cjkTitle},
        // Every character of the address an escape of its own, the longest a browser's address can take.
        {"64k characters of escapes", QStringLiteral("https://state.example/#") + QString(65536 - 23, QLatin1Char('&')),
         cjkTitle},
        {"64k characters of escaped UTF-8",
         QStringLiteral("https://search.example/?q=") + QStringLiteral("%E6%BC%A2").repeated(7278), cjkTitle},
    };
    for (const auto& row : cases) {
        const RawResponse response =
            post("private=false&url=" + extensionEncoded(row.url) + "&title=" + extensionEncoded(row.title),
                 "Origin: chrome-extension://abcdefghijklmnop\r\n");
        EXPECT_EQ(response.status, 200) << row.name;
        EXPECT_EQ(server.lastTabUrl(), row.url) << row.name;
        EXPECT_EQ(server.lastTabTitle(), row.title) << row.name;
    }
}

// A report too long to read is refused, and its browser family's report then names no page: the page
// reported before must not take the time of the one that could not be told. Its private flag, sent
// first, still counts; a page cannot clear the report by sending one.
TEST_F(ServerTest, AReportTooLongIsRefusedAndLeavesItsFamilyWithoutAPage)
{
    const QByteArray chromium = "Origin: chrome-extension://abcdefghijklmnop\r\n";
    const QByteArray tooLong =
        "url=" +
        extensionEncoded(QStringLiteral("https://huge.example/?") +
                         QString(static_cast<qsizetype>(Server::maxRequestLineBytes), QLatin1Char('a'))) +
        "&title=Huge";
    for (const QByteArray& flag : {QByteArray("false"), QByteArray("true")}) {
        ASSERT_EQ(post("private=false&url=https%3A%2F%2Fbefore.example%2F&title=Before", chromium).status, 200);
        clock.advanceMs(500);
        const RawResponse refused = post("private=" + flag + "&" + tooLong, chromium);
        EXPECT_EQ(refused.status, 414);
        EXPECT_EQ(refused.headers.value("access-control-allow-origin"),
                  QByteArray("chrome-extension://abcdefghijklmnop"));
        const TabReport report = server.lastTab();
        EXPECT_EQ(report.url, std::nullopt);
        EXPECT_EQ(report.title, std::nullopt);
        EXPECT_EQ(report.isPrivate, flag == "true");
        EXPECT_EQ(report.family, BrowserFamily::chromium);
        EXPECT_EQ(report.receivedAtMs, clock.monotonicMs());
    }

    ASSERT_EQ(post("url=https%3A%2F%2Fbefore.example%2F&title=Before", chromium).status, 200);
    EXPECT_EQ(post(tooLong, "Origin: https://evil.example\r\n").status, 403);
    EXPECT_EQ(send("GET", "/?" + tooLong).status, 414);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://before.example/"));
    // The connection stays usable after a refused long line: the next report on it is read.
    RawClient client(server.port());
    ASSERT_TRUE(client.send("POST /?" + tooLong + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n" +
                            "POST /?url=https%3A%2F%2Fafter.example%2F&title=After HTTP/1.1\r\nHost: " + host() +
                            "\r\n\r\n"));
    const QList<RawResponse> answers = client.answers(2, 5000);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].status, 414);
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://after.example/"));
}

// HTTP/1.1 says a request without Content-Length or chunks has no body: it is answered at once, not
// after waiting for a body that is not coming.
TEST_F(ServerTest, APostWithoutContentLengthIsAnsweredAtOnce)
{
    RawClient client(server.port());
    ASSERT_TRUE(client.isConnected());
    QElapsedTimer answered;
    answered.start();
    ASSERT_TRUE(client.send("POST /?url=https%3A%2F%2Fnow.example&title=Now HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"));
    const QList<RawResponse> answers = client.answers(1, 5000);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().status, 200);
    // Well under the five seconds a wait for the body took (typically a few milliseconds).
    EXPECT_LT(answered.elapsed(), 1000);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://now.example"));
}

// Clients that send a byte now and then never hold up the reports of others; each is answered 408 once
// its request has taken too long.
TEST_F(ServerTest, TricklingClientsNeverHoldUpAReport)
{
    std::atomic<bool> stop = false;
    std::vector<std::thread> tricklers;
    for (int trickler = 0; trickler < 4; ++trickler) {
        tricklers.emplace_back([this, &stop] {
            RawClient client(server.port());
            const QByteArray request = "POST /?url=slow&title=slow HTTP/1.1\r\nHost: " + host() + "\r\n\r\n";
            for (qsizetype at = 0; at < request.size() && !stop; ++at) {
                if (!client.send(request.mid(at, 1)))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer answered;
    answered.start();
    EXPECT_EQ(post("url=https%3A%2F%2Ffast.example&title=Fast").status, 200);
    EXPECT_LT(answered.elapsed(), 2000);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://fast.example"));
    stop = true;
    for (std::thread& trickler : tricklers)
        trickler.join();
}

// Clients that began a request and send no more hold their connections, forty of them or more than the
// endpoint keeps (then the one that has waited longest makes room for each newcomer); a report still
// gets its answer, and the first of them is closed.
struct SlowClientsCase {
    const char* name;
    int clients;
};

class SlowClientsTest : public ServerTest, public ::testing::WithParamInterface<SlowClientsCase> {};

TEST_P(SlowClientsTest, LeaveRoomForAReport)
{
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int client = 0; client < GetParam().clients; ++client) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->send("POST /?url=slow&title=slow HTTP/1.1\r\nHo"));
    }
    EXPECT_EQ(post("url=https%3A%2F%2Freport.example&title=Report").status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://report.example"));
    EXPECT_TRUE(slow.front()->isClosedByServer(5000));
}

INSTANTIATE_TEST_SUITE_P(ServerTest, SlowClientsTest,
                         ::testing::Values(SlowClientsCase{"Forty", 40}, SlowClientsCase{"MoreThanItKeeps", 150}),
                         TestNames::ByName());

TEST_F(ServerTest, ARequestThatTakesTooLongIsAnswered408AndClosed)
{
    RawClient client(server.port());
    ASSERT_TRUE(client.send("POST /?url=never&title=never HTTP/1.1\r\nHost: " + host() + "\r\nX-Slow: "));
    const QList<RawResponse> answers = client.answers(1, 10000);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().status, 408);
    EXPECT_TRUE(client.isClosedByServer(5000));
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
}

TEST_F(ServerTest, PipelinedRequestsAreAnsweredInOrder)
{
    RawClient client(server.port());
    const QByteArray h = "Host: " + host() + "\r\n";
    ASSERT_TRUE(client.send("GET /check HTTP/1.1\r\n" + h + "\r\n" +                                     //
                            "POST /?url=https%3A%2F%2Fone.example&title=One HTTP/1.1\r\n" + h + "\r\n" + //
                            "POST /?url=https%3A%2F%2Ftwo.example&title=Two HTTP/1.1\r\n" + h +          //
                            "Content-Length: 4\r\n\r\nbody" +                                            //
                            "OPTIONS / HTTP/1.1\r\n" + h + "Connection: close\r\n\r\n"));
    const QList<RawResponse> answers = client.answers(4, 5000);
    ASSERT_EQ(answers.size(), 4);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_TRUE(answers[0].body.contains("web server is running"));
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(answers[2].status, 200);
    EXPECT_EQ(answers[3].status, 204);
    EXPECT_TRUE(client.isClosedByServer(5000));
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://two.example"));
}

TEST_F(ServerTest, AChunkedReportIsReadAndABadlyFramedOneIsRefusedAndClosed)
{
    RawClient chunked(server.port());
    ASSERT_TRUE(chunked.send("POST /?url=https%3A%2F%2Fchunks.example&title=C HTTP/1.1\r\nHost: " + host() +
                             "\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n0\r\n\r\n"));
    const QList<RawResponse> accepted = chunked.answers(1, 5000);
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted.first().status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://chunks.example"));

    // Two lengths at once could hide a second request in the body: refused, and nothing after it is read.
    RawClient smuggling(server.port());
    ASSERT_TRUE(smuggling.send("POST /?url=outer&title=o HTTP/1.1\r\nHost: " + host() +
                               "\r\nContent-Length: 60\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                               "POST /?url=inner&title=i HTTP/1.1\r\nHost: " +
                               host() + "\r\n\r\n"));
    const QList<RawResponse> refused = smuggling.answers(2, 3000);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().status, 400);
    EXPECT_TRUE(smuggling.isClosedByServer(5000));
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://chunks.example"));
}

TEST_F(ServerTest, ABodyAwaitingContinueGetsIt)
{
    RawClient client(server.port());
    ASSERT_TRUE(client.send("POST /?url=https%3A%2F%2Fask.example&title=A HTTP/1.1\r\nHost: " + host() +
                            "\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"));
    const QList<RawResponse> interim = client.answers(1, 5000);
    ASSERT_EQ(interim.size(), 1);
    EXPECT_EQ(interim.first().status, 100);
    ASSERT_TRUE(client.send("body"));
    const QList<RawResponse> answers = client.answers(1, 5000);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://ask.example"));
}

// However a body is sent, past the limit it is refused: a chunked one of 10 MB gets 413 early and the
// process's memory hardly moves.
TEST_F(ServerTest, AChunkedBodyPastTheLimitIsRefused413AndMemoryStaysPut)
{
    const qint64 before = residentKilobytes();
    RawClient client(server.port());
    ASSERT_TRUE(client.send("POST /?url=https%3A%2F%2Fbig.example&title=Big HTTP/1.1\r\nHost: " + host() +
                            "\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
    qsizetype sent = 0;
    while (sent < 10 * 1024 * 1024 && client.send(chunk))
        sent += chunk.size();
    const QList<RawResponse> answers = client.answers(1, 5000);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().status, 413);
    EXPECT_TRUE(client.isClosedByServer(5000));
    EXPECT_EQ(server.lastTabUrl(), std::nullopt);
    EXPECT_LT(residentKilobytes() - before, 10 * 1024);
    // The endpoint goes on serving.
    EXPECT_EQ(post("url=https%3A%2F%2Fafter.example&title=After").status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://after.example"));
}

// Long request lines are read whole, so clients that hold one each (as many as the endpoint keeps) could
// make it hold a lot; what they hold together stays bounded, the clients that waited longest make room,
// and a report still gets its answer.
TEST_F(ServerTest, ManyLongRequestLinesStayWithinBoundsAndLeaveRoomForAReport)
{
    const QByteArray line = "POST /?private=false&url=" + QByteArray(250 * 1024, 'a');
    ASSERT_TRUE(resetResidentPeak());
    const qint64 before = residentKilobytes();
    std::vector<std::unique_ptr<RawClient>> holders;
    for (int holder = 0; holder < 128; ++holder) {
        holders.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(holders.back()->send(line));
    }
    EXPECT_EQ(post("url=https%3A%2F%2Freport.example&title=Report").status, 200);
    EXPECT_EQ(server.lastTabUrl(), QStringLiteral("https://report.example"));
    // Each line has been read, or its client closed, once the last holder's line ran out of time.
    EXPECT_TRUE(holders.back()->isClosedByServer(5000));
    // Held all at once, the lines take over 32 MB (the bound keeps it near 10 MB).
    EXPECT_LT(residentKilobytes("VmHWM:") - before, 16 * 1024);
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

// Texts as the browser extension sends them (the cases its own tests check its encoding against): the
// endpoint's two decodings give back exactly what the tab said.
struct ExtensionWireCase {
    std::string name;
    QString text;
    QByteArray wire;
};

std::vector<ExtensionWireCase> extensionWireCases()
{
    QFile file(QStringLiteral(ZENTALO_EXTENSION_WIRE_CASES));
    std::vector<ExtensionWireCase> cases;
    if (!file.open(QIODevice::ReadOnly))
        return cases;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject row = value.toObject();
        cases.push_back({row.value(QStringLiteral("name")).toString().toStdString(),
                         row.value(QStringLiteral("text")).toString(),
                         row.value(QStringLiteral("wire")).toString().toLatin1()});
    }
    return cases;
}

TEST(ExtensionWireCases, AreReadAndWrittenAsTheTestsWriteReports)
{
    const std::vector<ExtensionWireCase> cases = extensionWireCases();
    EXPECT_GE(cases.size(), 8u);
    for (const ExtensionWireCase& wire : cases)
        EXPECT_EQ(extensionEncoded(wire.text), wire.wire) << wire.name;
}

class ExtensionWireFormatTest : public ServerTest, public ::testing::WithParamInterface<ExtensionWireCase> {};

TEST_P(ExtensionWireFormatTest, ComesOutAsTheTabSaidIt)
{
    const ExtensionWireCase& wire = GetParam();
    const RawResponse response =
        post("url=" + wire.wire + "&title=" + wire.wire + "&private=false", "Origin: moz-extension://0a1b2c\r\n");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(server.lastTabUrl(), wire.text);
    EXPECT_EQ(server.lastTabTitle(), wire.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ExtensionWireFormatTest, ::testing::ValuesIn(extensionWireCases()),
                         TestNames::ByName());

} // namespace
