#include "FakeClock.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"

#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"
#include "platform/NetworkHttpClient.h"

#include <QLocale>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StatisticsSubmissionTest : public ::testing::Test {
protected:
    StatisticsSubmissionTest()
        : settings(dir.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat),
          clock(TestSupport::localTime(2025, 3, 5, 9) * 1000), submitter(client, clock)
    {
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        services.submitter = &submitter;
        state = std::make_unique<State>(settings, std::move(services));
    }

    bool waitForRequests(size_t count)
    {
        return QTest::qWaitFor([&] { return server.received().size() >= count; }, 20000);
    }

    QTemporaryDir dir;
    QSettings settings;
    FakeClock clock;
    NotificationCenter center;
    LocalHttpServer server;
    NetworkHttpClient client;
    StatisticsSubmitter submitter;
    std::unique_ptr<State> state;
};

} // namespace

TEST_F(StatisticsSubmissionTest, TimerSendsTheExactStatisticsBodyWhenAllowed)
{
    state->setStatisticsServiceAddress(server.baseAddress());
    state->checkPrivateModeAndIdle();
    ASSERT_TRUE(waitForRequests(1));
    const LocalHttpServer::Received& request = server.received()[0];
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/stats/2025_03_05.json"));
    EXPECT_EQ(request.headers.value("content-type"), QByteArray("application/json"));
    const QByteArray expected = QByteArray(R"({"language":")") + QLocale().name().toUtf8() + R"(","osx":")" +
                                QSysInfo::prettyProductName().toUtf8() + R"("})";
    EXPECT_EQ(request.body, expected);
}

TEST_F(StatisticsSubmissionTest, NothingReachesTheServerWhenSubmissionsAreOff)
{
    state->setStatisticsServiceAddress(server.baseAddress());
    state->setAllowSubmissions(false);
    state->checkPrivateModeAndIdle();
    submitter.submitItem(QStringLiteral("org.gnome.Terminal"), QStringLiteral("development"), false);
    state->setAllowSubmissions(true);
    submitter.submitItem(QStringLiteral("example.com"), QStringLiteral("news"), true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(server.received().begin(), server.received().end(),
                               [](const auto& request) { return request.path == "/domains.json"; });
        },
        20000));
    // The store's own timer may send the statistics once they are allowed; the application choice
    // made while they were off never goes out.
    for (const LocalHttpServer::Received& request : server.received()) {
        EXPECT_NE(request.path, QByteArray("/apps.json"));
        if (request.path == "/domains.json") {
            EXPECT_EQ(request.body, QByteArray(R"({"category":"news","host":"example.com"})"));
        }
    }
}
