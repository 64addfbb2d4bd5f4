#include "tracking/AppleScripter.h"
#include "FakeScriptRunner.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

const QString chromeMode = QStringLiteral("tell application \"Google Chrome\" to get mode of first window");
const QString chromeUrl = QStringLiteral("tell application \"Google Chrome\" to get URL of active tab of first window");
const QString finderFolder =
    QStringLiteral("tell application \"Finder\" to POSIX path of (insertion location as alias)");

TEST(AppleScripter, AnswersOnlyForItsIdentifiers)
{
    FakeScriptRunner runner;
    runner.answer(chromeUrl, ScriptOutcome::result(QStringLiteral("https://example.org/")));
    runner.answer(finderFolder, ScriptOutcome::result(QStringLiteral("/home/me/")));
    AppleScripter scripter(runner);

    EXPECT_EQ(scripter.urlForAppBundleId(QStringLiteral("com.google.chrome")), QStringLiteral("https://example.org/"));
    EXPECT_EQ(scripter.documentPathForAppBundleId(QStringLiteral("com.apple.finder")), QStringLiteral("/home/me/"));
    const QStringList ran = runner.executed();

    EXPECT_EQ(scripter.urlForAppBundleId(QStringLiteral("com.Google.chrome")), std::nullopt);
    EXPECT_EQ(scripter.windowModeForAppBundleId(QStringLiteral("org.mozilla.firefox")), std::nullopt);
    EXPECT_EQ(scripter.documentPathForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
    EXPECT_EQ(scripter.documentPathForAppBundleId(QStringLiteral("com.apple.Finder")), std::nullopt);
    EXPECT_EQ(runner.executed(), ran);
}

TEST(AppleScripter, EveryChromiumBrowserHasBothScripts)
{
    FakeScriptRunner runner;
    AppleScripter scripter(runner);
    for (const QString& id : {QStringLiteral("com.google.chrome"), QStringLiteral("com.google.chrome.canary"),
                              QStringLiteral("org.chromium.chromium"), QStringLiteral("com.microsoft.edgemac"),
                              QStringLiteral("com.brave.browser"), QStringLiteral("com.brave.browser.beta")}) {
        scripter.urlForAppBundleId(id);
        scripter.windowModeForAppBundleId(id);
    }
    EXPECT_EQ(runner.executed().size(), 12);
    EXPECT_TRUE(runner.executed().contains(
        QStringLiteral("tell application \"Brave Browser Beta\" to get mode of first window")));
    EXPECT_TRUE(runner.executed().contains(
        QStringLiteral("tell application \"Microsoft Edge\" to get URL of active tab of first window")));
}

TEST(AppleScripter, TheNullAnswerGivesNone)
{
    FakeScriptRunner runner;
    runner.answer(chromeMode, ScriptOutcome::nullResult());
    AppleScripter scripter(runner);
    EXPECT_EQ(scripter.windowModeForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
}

TEST(AppleScripter, ErrorsAreLoggedAndGiveNone)
{
    FakeScriptRunner runner;
    runner.answer(chromeMode, ScriptOutcome::error({{QStringLiteral("NSAppleScriptErrorNumber"), -600}}));
    runner.answer(finderFolder, ScriptOutcome::error({{QStringLiteral("message"), QStringLiteral("no window")}}));
    AppleScripter scripter(runner);
    LogCapture log;
    EXPECT_EQ(scripter.windowModeForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
    EXPECT_EQ(scripter.documentPathForAppBundleId(QStringLiteral("com.apple.finder")), std::nullopt);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().at(0).startsWith(QStringLiteral("Chrome's Apple Script error: {")));
    EXPECT_TRUE(log.lines().at(0).contains(QStringLiteral("-600")));
    EXPECT_TRUE(log.lines().at(1).startsWith(QStringLiteral("Finder's Apple Script error: {")));
}

TEST(AppleScripter, AnExceptionIsLoggedWithTheIdentifierAndTheNextCallRunsAgain)
{
    FakeScriptRunner runner;
    runner.fail(chromeUrl, QStringLiteral("connection invalid"));
    AppleScripter scripter(runner);
    LogCapture log;
    EXPECT_EQ(scripter.urlForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral(
                               "~x~> Can't get URL via AppleScript for com.google.chrome: connection invalid")});
    runner.answer(chromeUrl, ScriptOutcome::result(QStringLiteral("https://a.example/")));
    EXPECT_EQ(scripter.urlForAppBundleId(QStringLiteral("com.google.chrome")), QStringLiteral("https://a.example/"));
    EXPECT_EQ(runner.executed().size(), 2);
}

TEST(AppleScripter, WithoutScriptingNothingIsAnsweredOrLogged)
{
    NullScriptRunner runner;
    AppleScripter scripter(runner);
    LogCapture log;
    EXPECT_FALSE(scripter.isAvailable());
    EXPECT_EQ(scripter.urlForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
    EXPECT_EQ(scripter.windowModeForAppBundleId(QStringLiteral("com.google.chrome")), std::nullopt);
    EXPECT_EQ(scripter.documentPathForAppBundleId(QStringLiteral("com.apple.finder")), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
