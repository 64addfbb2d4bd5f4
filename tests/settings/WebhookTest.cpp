// The requests an alert's webhook makes, as they reach a server on the loopback interface.
#include "AlertEngineFixture.h"
#include "LocalHttpServer.h"

#include "platform/NetworkHttpClient.h"
#include "settings/WebhookRequest.h"

#include <QTest>

namespace {

// Each case holds the parameters as a map and the exact bytes expected from encoding them.
struct EncodingCase {
    const char* name;
    QMap<QString, QString> parameters;
    const char* encoded;
};

// Keys are ordered by character value, so "B" comes before "a". Sub-delimiters and :#[]@ are
// percent-encoded, while / and ? stay. A space becomes %20 and % becomes %25. UTF-8 bytes are
// encoded one by one. An = or & inside a key is escaped, so it cannot start a new pair. An empty
// value still gives "k=", and no parameters give an empty result.
const EncodingCase encodingCases[] = {
    {"AscendingKeyOrder", {{"b", "2"}, {"a", "1"}, {"c", "3"}}, "a=1&b=2&c=3"},
    {"CapitalsBeforeSmallLetters", {{"b", "1"}, {"B", "2"}, {"a", "3"}}, "B=2&a=3&b=1"},
    {"SubDelimitersAreEscaped", {{"k", "!$&'()*+,;="}}, "k=%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
    {"GeneralDelimitersAreEscaped", {{"k", ":#[]@"}}, "k=%3A%23%5B%5D%40"},
    {"SlashAndQuestionMarkStay", {{"path", "/a/b?c"}}, "path=/a/b?c"},
    {"UnreservedStay", {{"k", "AZaz09-._~"}}, "k=AZaz09-._~"},
    {"SpacesAndPercentSigns", {{"a key", "50 % off"}}, "a%20key=50%20%25%20off"},
    {"Utf8", {{"grüße", "€"}}, "gr%C3%BC%C3%9Fe=%E2%82%AC"},
    {"KeysCannotBreakOutOfTheirPair", {{"a=1&b", "2"}}, "a%3D1%26b=2"},
    {"EmptyValue", {{"k", ""}}, "k="},
    {"None", {}, ""},
};

class WebhookEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(WebhookEncoding, PercentEncodesEachSideAndSortsThePairs)
{
    EXPECT_EQ(WebhookRequest::encodedParameters(GetParam().parameters), QByteArray(GetParam().encoded));
}

INSTANTIATE_TEST_SUITE_P(Parameters, WebhookEncoding, ::testing::ValuesIn(encodingCases),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) {
                             return std::string(info.param.name);
                         });

class Webhook : public ::testing::Test, public AlertEngineFixture {
protected:
    // The engine over a real network client, with a short time-out for the silent server.
    AlertManager& startOverNetwork(int timeoutMs = HttpRequest::defaultTimeoutMs)
    {
        // The engine sends through the real network client member, so requests reach the loopback
        // server.
        startEngine(&network, timeoutMs);
        return engine();
    }

    bool waitForRequests(const LocalHttpServer& server, size_t count)
    {
        // Polls for up to 10 seconds until at least count requests have arrived. It returns false
        // if they never do.
        return QTest::qWaitFor([&] { return server.received().size() >= count; }, 10000);
    }

    NetworkHttpClient network;
};

TEST_F(Webhook, GetAppendsTheSortedParametersToTheAddresssOwnQuery)
{
    LocalHttpServer server;
    // Method 1 is sent as GET. The sorted parameters are joined to the address's own query with &,
    // after x=1.
    startOverNetwork().callWebhook(
        AlertWebhook(-1, server.baseAddress() + QStringLiteral("hook?x=1"), 1,
                     {{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}}));
    ASSERT_TRUE(waitForRequests(server, 1));
    const QByteArray raw = server.received()[0].raw;
    EXPECT_TRUE(raw.startsWith("GET /hook?x=1&a=1&b=2 HTTP/1.1\r\n")) << raw.constData();
    // A GET ends at the blank line after the headers, with no body and no content type.
    EXPECT_TRUE(raw.endsWith("\r\n\r\n"));
    EXPECT_FALSE(server.received()[0].headers.contains("content-type"));
}

TEST_F(Webhook, GetWithoutParametersLeavesTheAddressAsItIs)
{
    LocalHttpServer server;
    // Method 0 is sent as GET too. With no parameters, nothing is added to the path.
    startOverNetwork().callWebhook(AlertWebhook(-1, server.baseAddress() + QStringLiteral("hook/"), 0, {}));
    ASSERT_TRUE(waitForRequests(server, 1));
    EXPECT_TRUE(server.received()[0].raw.startsWith("GET /hook/ HTTP/1.1\r\n"));
}

TEST_F(Webhook, PostSendsTheParametersAsAFormBody)
{
    LocalHttpServer server;
    // With POST the address's query stays in the request line and the parameters go only into the
    // body. The length is 9 for "category=", 17 for the encoded value and 12 for "&minutes=120",
    // 38 in all.
    startOverNetwork().callWebhook(AlertWebhook(-1, server.baseAddress() + QStringLiteral("hook?via=zentalo"), 2,
                                                {{QStringLiteral("minutes"), QStringLiteral("120")},
                                                 {QStringLiteral("category"), QStringLiteral("games & fun")}}));
    ASSERT_TRUE(waitForRequests(server, 1));
    const LocalHttpServer::Received& received = server.received()[0];
    EXPECT_TRUE(received.raw.startsWith("POST /hook?via=zentalo HTTP/1.1\r\n")) << received.raw.constData();
    EXPECT_TRUE(received.raw.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(received.raw.contains("\r\nContent-Length: 38\r\n"));
    EXPECT_TRUE(received.raw.endsWith("\r\n\r\ncategory=games%20%26%20fun&minutes=120"));
    EXPECT_EQ(received.body, QByteArray("category=games%20%26%20fun&minutes=120"));
}

TEST_F(Webhook, AnErrorAnswerIsLoggedWithoutTheAddressOrTheValues)
{
    LocalHttpServer server(500);
    AlertManager& alerts = startOverNetwork();
    LogCapture log;
    // The address carries a query and the request a value. The expected log line contains neither,
    // only the method and the status.
    alerts.callWebhook(AlertWebhook(-1, server.baseAddress() + QStringLiteral("hook?token=s3cret"), 2,
                                    {{QStringLiteral("key"), QStringLiteral("hidden-value")}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 10000));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral(
                               "~x~> Can't call webhook (POST). Error: InternalServerError (HTTP status 500)")});
    // Exactly one request arrives, so an error answer is not retried.
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(Webhook, ASilentServerTimesOutAndIsLogged)
{
    LocalHttpServer server(200, false);
    // A 300 ms time-out keeps the test short. The log line names the time-out.
    AlertManager& alerts = startOverNetwork(300);
    LogCapture log;
    alerts.callWebhook(AlertWebhook(-1, server.baseAddress(), 1, {{QStringLiteral("a"), QStringLiteral("1")}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 10000));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("~x~> Can't call webhook (GET). Error: no answer within 300 ms")});
}

TEST_F(Webhook, EveryRequestGivesUpAfterThirtySeconds)
{
    // Without a network client the engine sends through the fixture's recording client. Nothing
    // leaves the machine, and each request's settings can be read back.
    startEngine();
    engine().callWebhook(AlertWebhook(-1, QStringLiteral("https://example.invalid/hook"), 2, {}));
    ASSERT_EQ(http.sent.size(), 1u);
    // The default time-out is 30000 ms, and method 2 goes out as POST.
    EXPECT_EQ(http.sent[0].request.timeoutMs, 30000);
    EXPECT_EQ(http.sent[0].request.method, QByteArray("POST"));
}

struct RefusedCase {
    const char* name;
    const char* address;
};

class WebhookRefusal : public ::testing::TestWithParam<RefusedCase>, public AlertEngineFixture {};

TEST_P(WebhookRefusal, OnlyWebAddressesAreCalled)
{
    NetworkHttpClient network;
    startEngine(&network);
    LogCapture log;
    engine().callWebhook(AlertWebhook(-1, QString::fromUtf8(GetParam().address), 1, {}));
    // A refused address is still logged, with the method taken from the alert (1, GET).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines().isEmpty(); }, 5000));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("~x~> Can't call webhook (GET). Error: not an http or https address")});
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebhookRefusal,
                         ::testing::Values(RefusedCase{"File", "file:///etc/hostname"},
                                           RefusedCase{"Ftp", "ftp://127.0.0.1/hook"},
                                           RefusedCase{"Typed without a scheme", "example.com/hook"},
                                           RefusedCase{"Empty", ""}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             // Spaces are removed because generated test names may only contain
                             // letters, digits and underscores.
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(Webhook, AnUnknownMethodSendsNothing)
{
    startEngine();
    LogCapture log;
    // Method 7 is logged and nothing is sent. An absent webhook sends nothing and logs nothing, so
    // the log holds exactly one line.
    engine().callWebhook(AlertWebhook(-1, QStringLiteral("http://127.0.0.1/hook"), 7, {}));
    engine().callWebhook(std::nullopt);
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't call webhook for method: 7")});
}

TEST_F(Webhook, AScriptOfAnotherTypeOrWithoutTextRunsNothing)
{
    startEngine();
    LogCapture log;
    // Type 2 logs the wrong-type line. Type 1 with empty text and an absent script run nothing
    // silently, so there is one log line and no script.
    engine().executeScript(AlertScript(-1, 2, QStringLiteral("echo other")));
    engine().executeScript(AlertScript(-1, 1, QString()));
    engine().executeScript(std::nullopt);
    EXPECT_TRUE(scripts.scripts.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong alert script type!")});
}

} // namespace
