/*
 * Tests for StatisticsSubmitter, covering which domains it filters out, where it posts category
 * choices and hardware statistics, and when it sends nothing. The fixture builds a State that
 * holds the fake clock, the notification center and the submitter, then gives it a service
 * address. The submitter takes its permission and its address from that State. Every request is
 * captured by FakeHttpClient, so each test reads the requests from `http.sent` and can answer them
 * by hand.
 */
#include "FakeClock.h"
#include "FakeHttpClient.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include "core/HttpClient.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class StatisticsSubmitterTest : public ::testing::Test {
protected:
    // The clock stands at 23:30 local time, late enough that the UTC date can differ from the
    // local one. The submitter's initializer uses `http` and `clock`, which works only because
    // both members are declared above `submitter`.
    StatisticsSubmitterTest() : clock(TestSupport::localTime(2025, 3, 5, 23, 30) * 1000), submitter(http, clock)
    {
        StateServices services;
        services.clock = &clock;
        services.notificationCenter = &center;
        services.submitter = &submitter;
        state = std::make_unique<State>(file.settings(), std::move(services));
        state->setStatisticsServiceAddress(QStringLiteral("https://stats.example/zentalo/"));
    }

    // Parses the body of the request with the given index as a JSON object. `at` throws if fewer
    // requests were sent.
    QJsonObject sentBody(size_t index) const
    {
        return QJsonDocument::fromJson(http.sent.at(index).request.body).object();
    }

    SettingsFile file;
    FakeClock clock;
    NotificationCenter center;
    FakeHttpClient http;
    StatisticsSubmitter submitter;
    std::unique_ptr<State> state;
};

} // namespace

// The last case differs from the first only in letter case and is sent, so the domain filter
// compares with case.
TEST(StatisticsSubmitterDomains, PrivateOrLocalDomainsAreNotSent)
{
    const struct {
        const char* domain;
        bool sent;
    } cases[] = {
        {"mail.example.com", false},     {"example.com:8080", false}, {"192.168.1.20", false},
        {"host10.0.0.1.example", false}, {"localhost", false},        {"forums.example.org", false},
        {"blogs.example.org", false},    {"example.com", true},       {"news.example.org", true},
        {"Mail.example.com", true}, // the list matches with letter case
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatisticsSubmitter::shouldSubmitDomain(QString::fromLatin1(c.domain)), c.sent) << c.domain;
}

TEST_F(StatisticsSubmitterTest, CategoryChoicesGoToTheirAddresses)
{
    submitter.submitItem(QStringLiteral("org.gnome.Terminal"), QStringLiteral("development"), false);
    submitter.submitItem(QStringLiteral("example.com"), QStringLiteral("news"), true);
    submitter.submitItem(QStringLiteral("mail.example.com"), QStringLiteral("email"), true);
    // Only two requests go out, because "mail.example.com" fails the domain filter. The third
    // argument marks the item as a domain rather than an app.
    ASSERT_EQ(http.sent.size(), 2u);
    EXPECT_EQ(http.sent[0].request.method, QByteArray("POST"));
    EXPECT_EQ(http.sent[0].request.url.toString(), QStringLiteral("https://stats.example/zentalo/apps.json"));
    EXPECT_EQ(sentBody(0), (QJsonObject{{"bundle", "org.gnome.Terminal"}, {"category", "development"}}));
    EXPECT_EQ(http.sent[1].request.url.toString(), QStringLiteral("https://stats.example/zentalo/domains.json"));
    EXPECT_EQ(sentBody(1), (QJsonObject{{"host", "example.com"}, {"category", "news"}}));
    // Both pending requests are answered, one with success and one with a transport failure, so
    // the reply handling runs for each outcome.
    http.answer(HttpResponse{true, 200, {}, {}});
    http.answer(HttpResponse{false, 0, {}, QStringLiteral("Connection refused")});
}

TEST_F(StatisticsSubmitterTest, NothingIsSentWithoutPermissionOrAddress)
{
    // Turning off permission and clearing the address each block both item and hardware
    // submissions on their own.
    state->setAllowSubmissions(false);
    submitter.submitItem(QStringLiteral("org.gnome.Terminal"), QStringLiteral("development"), false);
    submitter.submitHardwareStats();
    state->setAllowSubmissions(true);
    state->setStatisticsServiceAddress(QString());
    submitter.submitItem(QStringLiteral("example.com"), QStringLiteral("news"), true);
    submitter.submitHardwareStats();
    EXPECT_TRUE(http.sent.empty());
    EXPECT_FALSE(submitter.canSubmit());
}

// A base address gets a trailing slash. Plain http is kept only for loopback hosts, and other
// schemes or a bare host give an empty base.
TEST_F(StatisticsSubmitterTest, AddressMustBeEncryptedUnlessLocal)
{
    const struct {
        const char* address;
        const char* base;
    } cases[] = {
        {"https://stats.example/zentalo", "https://stats.example/zentalo/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://localhost:9/x/", "http://localhost:9/x/"},
        {"http://stats.example/", ""},
        {"ftp://stats.example/", ""},
        {"stats.example", ""},
    };
    for (const auto& c : cases) {
        state->setStatisticsServiceAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(submitter.baseAddress(), QString::fromLatin1(c.base)) << c.address;
    }
}

TEST_F(StatisticsSubmitterTest, WithoutASettingsStoreNothingIsSent)
{
    FakeHttpClient otherHttp;
    // This submitter is never attached to a State, so it has no permission or address to read.
    StatisticsSubmitter alone(otherHttp, clock);
    EXPECT_FALSE(alone.canSubmit());
    alone.submitHardwareStats();
    EXPECT_TRUE(otherHttp.sent.empty());
}

TEST_F(StatisticsSubmitterTest, HardwareStatisticsGoToTodaysFile)
{
    submitter.submitHardwareStats();
    ASSERT_EQ(http.sent.size(), 1u);
    // The day is the local one: 23:30 in Berlin on 5 March.
    EXPECT_EQ(http.sent[0].request.url.toString(),
              QStringLiteral("https://stats.example/zentalo/stats/2025_03_05.json"));
    // The body must hold exactly these two keys, listed in sorted order.
    EXPECT_EQ(sentBody(0).keys(), (QStringList{"language", "osx"}));
    EXPECT_EQ(sentBody(0).value("language").toString(), QStringLiteral("en_US"));
    EXPECT_FALSE(sentBody(0).value("osx").toString().isEmpty());
}
