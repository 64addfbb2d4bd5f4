#include "LocalHttpServer.h"

#include "platform/NetworkHttpClient.h"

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

TEST(NetworkHttpClient, SilentServerTimesOut)
{
    LocalHttpServer server(200, false);
    NetworkHttpClient client(300);
    const auto answer = sendAndWait(client, postTo(server.baseAddress(), "{}"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_FALSE(answer->errorText.isEmpty());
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
