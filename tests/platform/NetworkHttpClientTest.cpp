#include "LocalHttpServer.h"

#include "platform/NetworkHttpClient.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::optional<HttpResponse> sendAndWait(NetworkHttpClient& client, const HttpRequest& request)
{
    std::optional<HttpResponse> answer;
    client.send(request, [&answer](const HttpResponse& response) { answer = response; });
    (void)QTest::qWaitFor([&answer] { return answer.has_value(); }, 20000);
    return answer;
}

HttpRequest postTo(const QString& address, const QByteArray& body)
{
    HttpRequest request;
    request.url = QUrl(address);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.body = body;
    return request;
}

} // namespace

TEST(NetworkHttpClient, PostsTheBodyAndReportsSuccess)
{
    LocalHttpServer server;
    NetworkHttpClient client;
    const auto answer = sendAndWait(client, postTo(server.baseAddress() + QStringLiteral("x.json"), R"({"a":"b"})"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, QByteArray("{}"));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, QByteArray("POST"));
    EXPECT_EQ(server.received()[0].path, QByteArray("/x.json"));
    EXPECT_EQ(server.received()[0].body, QByteArray(R"({"a":"b"})"));
}

TEST(NetworkHttpClient, ErrorStatusIsAFailure)
{
    LocalHttpServer server(500);
    NetworkHttpClient client;
    const auto answer = sendAndWait(client, postTo(server.baseAddress(), "{}"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 500);
    EXPECT_FALSE(answer->errorText.isEmpty());
}

TEST(NetworkHttpClient, SilentServerTimesOutAfterTheRequestsOwnTimeOut)
{
    LocalHttpServer server(200, false);
    NetworkHttpClient client;
    HttpRequest request = postTo(server.baseAddress(), "{}");
    request.timeoutMs = 300;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto answer = sendAndWait(client, request);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->errorText, QStringLiteral("no answer within 300 ms"));
    EXPECT_LT(elapsed.elapsed(), 10000);
}

TEST(NetworkHttpClient, EveryRequestCarriesAThirtySecondTimeOutUnlessToldOtherwise)
{
    EXPECT_EQ(HttpRequest().timeoutMs, 30000);
}

TEST(NetworkHttpClient, APostWithoutAContentTypeGoesAsAForm)
{
    LocalHttpServer server;
    NetworkHttpClient client;
    HttpRequest request;
    request.url = QUrl(server.baseAddress() + QStringLiteral("hook"));
    request.body = "a=1&b=2";
    const auto answer = sendAndWait(client, request);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(server.received()[0].headers.value("user-agent"), NetworkHttpClient::userAgent());
    EXPECT_TRUE(server.received()[0].raw.endsWith("\r\n\r\na=1&b=2"));
}

// Only web addresses leave the program; anything else fails later, without a connection.
struct RefusedAddressCase {
    const char* name;
    const char* address;
};

class NetworkHttpClientRefusal : public ::testing::TestWithParam<RefusedAddressCase> {};

TEST_P(NetworkHttpClientRefusal, IsReportedAsAFailureWithoutTheAddress)
{
    NetworkHttpClient client;
    HttpRequest request;
    request.url = QUrl(QString::fromUtf8(GetParam().address));
    bool answeredInside = false;
    std::optional<HttpResponse> answer;
    client.send(request, [&answer](const HttpResponse& response) { answer = response; });
    answeredInside = answer.has_value();
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000));
    EXPECT_FALSE(answeredInside);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->errorText, QStringLiteral("not an http or https address"));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NetworkHttpClientRefusal,
    ::testing::Values(RefusedAddressCase{"File", "file:///etc/passwd"}, RefusedAddressCase{"Ftp", "ftp://127.0.0.1/x"},
                      RefusedAddressCase{"NoScheme", "127.0.0.1/hook"}, RefusedAddressCase{"NoHost", "http:///hook"},
                      RefusedAddressCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<RefusedAddressCase>& info) { return std::string(info.param.name); });

TEST(NetworkHttpClient, AnErrorTextNeverRepeatsTheAddress)
{
    LocalHttpServer server(404);
    NetworkHttpClient client;
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(server.baseAddress() + QStringLiteral("hook?token=s3cret"));
    const auto answer = sendAndWait(client, request);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->status, 404);
    EXPECT_FALSE(answer->errorText.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(answer->errorText.contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(answer->errorText.contains(QStringLiteral("404")));
}

TEST(NetworkHttpClient, RefusedConnectionIsAFailure)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    NetworkHttpClient client;
    const auto answer = sendAndWait(client, postTo(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), "{}"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
}
