#include "tracking/TitleFinder.h"
#include "FakeAxBackend.h"
#include "FakeClock.h"
#include "FakeScriptRunner.h"
#include "FakeWindowSource.h"
#include "LogCapture.h"
#include "RecordingUserNotifier.h"
#include "TabReportClient.h"
#include "TestNames.h"
#include "X11Harness.h"
#include "XvfbServer.h"
#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "platform/ScriptRunner.h"
#include "platform/X11AxBackend.h"
#include "platform/X11WindowSource.h"
#include "tracking/profiles/CaptureProfiles.h"
#include "tracking/profiles/OtherBehaviours.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 pid = 100;
const QRect frame(10, 20, 800, 600);

WindowInfo windowOf(qint64 owner, const QString& title, const QRect& bounds = frame)
{
    WindowInfo window;
    window.processId = owner;
    window.title = title;
    window.bounds = bounds;
    return window;
}

RunningApplication applicationOf(qint64 owner, const QString& bundleId, const QString& name)
{
    RunningApplication application;
    application.processId = owner;
    application.bundleIdentifier = bundleId;
    application.localizedName = name;
    return application;
}
const QString chromeMode = QStringLiteral("tell application \"Google Chrome\" to get mode of first window");
const QString chromeUrl = QStringLiteral("tell application \"Google Chrome\" to get URL of active tab of first window");

std::pair<QString, int> shown(const std::optional<Title>& title)
{
    if (!title)
        return {QStringLiteral("<none>"), 0};
    return {title->text(), title->source()};
}

std::pair<QString, int> expected(const QString& text, int source)
{
    return {text, source};
}

// Posts one report to the endpoint the way an extension does.
int report(const Server& server, const QByteArray& query, const QByteArray& origin, const QByteArray& userAgent = {})
{
    return postTabReport(server.port(), query, origin, userAgent);
}

class TitleFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat);
        makeState();
        windows.setWindowList(QList<WindowInfo>{windowOf(pid, QStringLiteral("list title"))});
    }

    void makeState()
    {
        StateServices services;
        services.customAppBehaviours = createCustomAppBehaviours();
        services.clock = &clock;
        services.notificationCenter = &center;
        finder.reset();
        state = std::make_unique<State>(*settings, std::move(services));
    }

    TitleFinder& makeFinder(ScriptRunner& runner, AxBackend& accessibility)
    {
        TitleFinderServices services;
        services.accessibility = &accessibility;
        services.windowSource = &windows;
        services.scriptRunner = &runner;
        services.userNotifier = &notifier;
        services.clock = &clock;
        services.serverPort = 0;
        services.programDirectory = programDirectory;
        finder = std::make_unique<TitleFinder>(*state, services);
        return *finder;
    }
    TitleFinder& makeFinder(ScriptRunner& runner) { return makeFinder(runner, ax); }
    TitleFinder& makeFinder() { return makeFinder(scripts); }
    // The finder as the X11 desktop feeds it: window titles are all the accessibility layer tells, and
    // no browser can be scripted.
    TitleFinder& makeX11Finder() { return makeFinder(noScripting, x11Ax); }
    // Puts the window in front, alone in its application's window list.
    void show(const WindowInfo& window)
    {
        windows.setWindowList(QList<WindowInfo>{window});
        windows.setActiveWindow(window);
    }

    void load(const QString& windowsFixture)
    {
        ax = FakeAxBackend();
        QString error;
        ASSERT_TRUE(ax.load(QStringLiteral("app 100\n") + windowsFixture, &error)) << error.toStdString();
    }

    std::pair<QString, int> find(const QString& bundleId, const QString& name)
    {
        return shown(finder->findAppActivityTitle(applicationOf(pid, bundleId, name)));
    }
    std::pair<QString, int> findChrome()
    {
        return find(QStringLiteral("com.google.chrome"), QStringLiteral("Google Chrome"));
    }
    std::pair<QString, int> findChromium()
    {
        return find(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium"));
    }
    // The query's ending that says the extension looked now, as the extension writes it.
    QByteArray lookedNow() const { return "&time=" + QByteArray::number(clock.nowMs()); }
    // The extension looks at the window it was told came to the front: a moment after the pass that saw it.
    void aMomentLater() { clock.advanceMs(200); }
    // A Chromium window in front whose page the extension has reported (work.example, titled "Work").
    void startInAReportedChromiumWindow(quint32 windowId)
    {
        WindowInfo window = windowOf(pid, QStringLiteral("Work - Chromium"));
        window.windowId = windowId;
        show(window);
        findChromium();
        ASSERT_EQ(report(*finder->server(), "url=https%3A%2F%2Fwork.example%2F&title=Work", "chrome-extension://cc"),
                  200);
        ASSERT_EQ(findChromium(), expected(QStringLiteral("work.example"), 222));
    }
    // A pass with another program's window in front.
    void passInAnotherProgram()
    {
        WindowInfo editor = windowOf(pid + 50, QStringLiteral("notes.txt - Editor"));
        editor.windowId = 0x900001;
        show(editor);
        finder->findAppActivityTitle(
            applicationOf(pid + 50, QStringLiteral("org.example.editor"), QStringLiteral("Editor")));
    }
    // Passes 3 s apart over the seconds given.
    template <typename Pass> void passesOver(qint64 seconds, Pass pass)
    {
        for (qint64 passed = 0; passed < seconds; passed += 3) {
            clock.advance(3);
            pass();
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    FakeClock clock{1'700'000'000'000};
    NotificationCenter center;
    std::unique_ptr<State> state;
    FakeAxBackend ax;
    FakeWindowSource windows;
    FakeScriptRunner scripts;
    X11AxBackend x11Ax{windows};
    NullScriptRunner noScripting;
    QString programDirectory = dir.filePath(QStringLiteral("bin"));
    RecordingUserNotifier notifier;
    std::unique_ptr<TitleFinder> finder;
};

QString chromeWindow(const QString& title, const QString& address = {}, const QString& extra = {})
{
    QString fixture = QStringLiteral("  AXWindow focused AXTitle=\"%1\" %2\n    AXGroup\n").arg(title, extra);
    if (!address.isEmpty())
        fixture += QStringLiteral("    AXToolbar\n      AXTextField AXFocused=false AXValue=\"%1\"\n").arg(address);
    return fixture;
}

TEST_F(TitleFinderTest, ChromiumAddressesBecomeDomainsVideosOrWindowTitles)
{
    makeFinder();
    const struct {
        const char* windowTitle;
        const char* address;
        std::pair<QString, int> result;
    } cases[] = {
        {"Example - Google Chrome", "  https://www.example.org/page\t", expected(QStringLiteral("example.org"), 222)},
        {"Extensions", "chrome-extension://abc/options.html", expected(QStringLiteral("Extensions"), 111)},
        {"Settings", "see chrome://settings", expected(QStringLiteral("Settings"), 111)},
        {"Local file", "file:///home/me/a.html", expected(QStringLiteral("Google Chrome"), 101)},
        {"Offline", "chromewebdata/", expected(QStringLiteral("Google Chrome"), 101)},
        {"(3) Cats - YouTube - Google Chrome", "https://www.youtube.com/watch?v=abc",
         expected(QStringLiteral("Cats"), 333)},
        {"YouTube", "https://www.youtube.com/", expected(QStringLiteral("youtube.com"), 333)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address);
        load(chromeWindow(QString::fromUtf8(row.windowTitle), QString::fromUtf8(row.address)));
        EXPECT_EQ(findChrome(), row.result);
    }
    EXPECT_TRUE(scripts.executed().isEmpty());
    EXPECT_EQ(finder->originalWindowTitle(), QStringLiteral("YouTube"));
    EXPECT_EQ(finder->originalUrl(), QStringLiteral("https://www.youtube.com/"));
}

TEST_F(TitleFinderTest, AFocusedAddressFieldIsNotRead)
{
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Typing\"\n"
                        "    AXToolbar\n      AXTextField AXFocused=true AXValue=\"half typed\"\n"
                        "    AXToolbar\n      AXTextField AXFocused=false AXValue=\"https://second.example/\"\n"));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("second.example"), 222));
}

TEST_F(TitleFinderTest, ThePathsAreTriedInTheirOrder)
{
    makeFinder();
    // Paths 3 and 5 both reach an address field; path 3 comes first.
    load(QStringLiteral("  AXWindow focused AXTitle=\"Two toolbars\"\n"
                        "    AXToolbar\n      AXTextField AXFocused=false AXValue=\"https://first.example/\"\n"
                        "    AXToolbar\n      AXTextField AXFocused=false AXValue=\"https://second.example/\"\n"));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("first.example"), 222));
}

TEST_F(TitleFinderTest, ChromiumWithoutAddressAsksTheBrowserByScript)
{
    makeFinder();
    load(chromeWindow(QStringLiteral("Page - Developer Tools - x")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Chrome Developer Tools"), 111));
    EXPECT_TRUE(scripts.executed().isEmpty());

    scripts.answer(chromeMode, ScriptOutcome::result(QStringLiteral("incognito")));
    load(chromeWindow(QStringLiteral("Secret")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Google Chrome – Private"), 111));

    scripts.answer(chromeMode, ScriptOutcome::result(QStringLiteral("normal")));
    scripts.answer(chromeUrl, ScriptOutcome::result(QStringLiteral("https://news.example/story")));
    load(chromeWindow(QStringLiteral("Story"), {}, QStringLiteral("AXFullScreen=true")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("news.example"), 222));
    load(chromeWindow(QStringLiteral("Story"), {}, QStringLiteral("AXFullScreen=false")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Story"), 111));

    // The browser answering nothing leaves the application's name.
    scripts.answer(chromeMode, ScriptOutcome::nullResult());
    load(chromeWindow(QStringLiteral("Story")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Google Chrome"), 101));
}

TEST_F(TitleFinderTest, PrivateWindowsAreHiddenOnlyWhenAsked)
{
    const QString privateWindow = QStringLiteral("  AXWindow focused AXTitle=\"Bank\"\n"
                                                 "    AXGroup\n      AXButton AXTitle=\"Incognito\"\n"
                                                 "    AXToolbar\n      AXTextField AXFocused=false "
                                                 "AXValue=\"https://bank.example/\"\n");
    makeFinder();
    load(privateWindow);
    EXPECT_EQ(findChrome(), expected(QStringLiteral("bank.example"), 222));
    state->setIgnorePrivateBrowsers(true);
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Google Chrome – Private"), 111));
}

TEST_F(TitleFinderTest, AWindowTitledWindowCountsAsUntitled)
{
    makeFinder();
    scripts.answer(chromeMode, ScriptOutcome::result(QStringLiteral("normal")));
    load(chromeWindow(QStringLiteral("Window")));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Google Chrome"), 101));
}

TEST_F(TitleFinderTest, BrowsersAndChatsRespectTheirSettings)
{
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Slack | general | Team\"\n"));
    EXPECT_EQ(find(QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")).second, 566);
    EXPECT_EQ(finder->originalChatName(), QStringLiteral("Slack | general | Team"));
    state->setTrackChats(false);
    EXPECT_EQ(find(QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Slack")),
              expected(QStringLiteral("Slack"), 101));

    load(chromeWindow(QStringLiteral("Example"), QStringLiteral("https://example.org/")));
    state->setTrackUrls(false);
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Google Chrome"), 101));
    // Letter case of the identifier does not matter.
    state->setTrackUrls(true);
    EXPECT_EQ(find(QStringLiteral("com.Google.Chrome"), QStringLiteral("Google Chrome")),
              expected(QStringLiteral("example.org"), 222));
}

// A Safari window whose web area sits under two groups and a scroll area.
QString safariWebArea(const QString& windowAttributes, const QString& webAreaAttributes)
{
    return QStringLiteral("  AXWindow focused %1\n    AXGroup\n      AXGroup\n        AXScrollArea\n"
                          "          AXWebArea %2\n")
        .arg(windowAttributes, webAreaAttributes);
}

TEST_F(TitleFinderTest, SafariDeveloperToolsFallBackToTheCleanedWindowTitle)
{
    makeFinder();
    load(safariWebArea(QStringLiteral("AXTitle=\"Web Inspector \u2014 example.org \u2014 main.js\""),
                       QStringLiteral("AXURL=url:\"file:///Applications/Safari.app/inspector.html\"")));
    EXPECT_EQ(find(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")),
              expected(QStringLiteral("Web Inspector \u2014 example.org"), 111));

    load(safariWebArea(QStringLiteral("AXTitle=\"Inspector\""),
                       QStringLiteral("AXURL=url:\"file:///System/Library/x.html\"")));
    EXPECT_EQ(find(QStringLiteral("com.apple.safari"), QStringLiteral("Safari")),
              expected(QStringLiteral("Safari"), 101));
}

TEST_F(TitleFinderTest, SafariReadsTheWebAreaAndTakesItsLabelForAnUntitledWindow)
{
    makeFinder();
    load(safariWebArea({},
                       QStringLiteral("AXDescription=\"Watching\" AXURL=url:\"https://www.youtube.com/watch?v=x\"")));
    EXPECT_EQ(find(QStringLiteral("com.apple.safari"), QStringLiteral("Safari")),
              expected(QStringLiteral("Watching"), 333));
}

TEST_F(TitleFinderTest, SafariTakesTheAddressBarOnlyForDocuments)
{
    makeFinder();
    const QString bar = QStringLiteral("  AXWindow focused AXTitle=\"Doc\"\n"
                                       "    AXToolbar\n      AXGroup\n      AXGroup\n"
                                       "        AXTextField AXFocused=false AXValue=\"%1\"\n");
    load(bar.arg(QStringLiteral("https://papers.example/a.pdf")));
    EXPECT_EQ(find(QStringLiteral("com.apple.safari"), QStringLiteral("Safari")),
              expected(QStringLiteral("papers.example"), 222));
    // An ordinary address in the bar is not taken.
    load(bar.arg(QStringLiteral("https://papers.example/a.html")));
    EXPECT_EQ(find(QStringLiteral("com.apple.safari"), QStringLiteral("Safari")),
              expected(QStringLiteral("Safari"), 101));
}

TEST_F(TitleFinderTest, ExtensionFedBrowsersReadTheEndpointAndTellAboutTheExtensionOnce)
{
    TitleFinder& titleFinder = makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Firefox\"\n"));
    const auto firefox = [this] { return find(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")); };

    EXPECT_EQ(firefox(), expected(QStringLiteral("Firefox"), 101));
    ASSERT_NE(titleFinder.server(), nullptr);
    ASSERT_TRUE(titleFinder.server()->isListening());
    // The extension is suggested once the browser has been in front a while without its report.
    EXPECT_TRUE(notifier.messages.empty());
    passesOver(ExtensionSilence::missingAfterMs / 1000, firefox);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].title, QStringLiteral("Browser extension needed for websites"));
    EXPECT_TRUE(notifier.messages[0].text.startsWith(QStringLiteral("To see which websites you visit in Firefox, ")));
    EXPECT_TRUE(state->uiState().browserExtensionSuggested());

    const Server& server = *titleFinder.server();
    ASSERT_EQ(report(server, "url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D1&title=Song&private=true",
                     "moz-extension://ff"),
              200);
    EXPECT_EQ(firefox(), expected(QStringLiteral("Song"), 333));
    EXPECT_EQ(titleFinder.originalUrl(), QStringLiteral("https://www.youtube.com/watch?v=1"));
    state->setIgnorePrivateBrowsers(true);
    EXPECT_EQ(firefox(), expected(QStringLiteral("Firefox – Private"), 111));
    state->setIgnorePrivateBrowsers(false);

    // "undefined" or an address as title leaves the parsed address.
    report(server, "url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D1&title=undefined", "moz-extension://ff");
    EXPECT_EQ(firefox(), expected(QStringLiteral("youtube.com"), 333));

    // A report from a Chromium extension is not this browser's page.
    report(server, "url=https%3A%2F%2Fchromium.example&title=C", "chrome-extension://cc");
    EXPECT_EQ(firefox(), expected(QStringLiteral("Firefox"), 101));

    // The notice is never repeated, not even by a finder made after a restart.
    makeState();
    TitleFinder& second = makeFinder();
    firefox();
    passesOver(2 * ExtensionSilence::missingAfterMs / 1000, firefox);
    EXPECT_NE(second.server(), nullptr);
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(TitleFinderTest, AnEndpointPortInUseIsLoggedAndToldOnceAndTrackingGoesOn)
{
    const Server occupant(clock, 0);
    ASSERT_TRUE(occupant.isListening());
    TitleFinderServices services;
    services.accessibility = &ax;
    services.windowSource = &windows;
    services.scriptRunner = &scripts;
    services.userNotifier = &notifier;
    services.clock = &clock;
    services.serverPort = occupant.port();
    TitleFinder titleFinder(*state, services);
    load(QStringLiteral("  AXWindow focused AXTitle=\"Firefox\"\n"));
    LogCapture log;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(shown(titleFinder.findAppActivityTitle(
                      applicationOf(pid, QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")))),
                  expected(QStringLiteral("Firefox"), 101));
    }
    ASSERT_NE(titleFinder.server(), nullptr);
    EXPECT_FALSE(titleFinder.server()->isListening());
    EXPECT_EQ(log.lines().filter(QStringLiteral("Error starting web server")).size(), 1);
    // The user hears of it once, with the port and the reason; no extension is suggested for an
    // endpoint that cannot be reached.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].title, QStringLiteral("Browser pages tracked by window title only"));
    EXPECT_TRUE(notifier.messages[0].text.contains(QString::number(occupant.port())));
    EXPECT_TRUE(notifier.messages[0].text.contains(titleFinder.server()->listenError()));
    EXPECT_FALSE(titleFinder.server()->listenError().isEmpty());
    EXPECT_FALSE(state->uiState().browserExtensionSuggested());
}

TEST_F(TitleFinderTest, WithoutUrlTrackingExtensionFedBrowsersGiveTheirName)
{
    state->setTrackUrls(false);
    TitleFinder& titleFinder = makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Firefox\"\n"));
    EXPECT_EQ(find(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")),
              expected(QStringLiteral("Firefox"), 101));
    EXPECT_EQ(titleFinder.server(), nullptr);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(TitleFinderTest, WithoutScriptingChromiumFallsBackToItsExtensionThenItsWindowTitle)
{
    NullScriptRunner none;
    TitleFinder& titleFinder = makeFinder(none);
    // What the X11 layer gives: a window and its title, nothing below; the window list has the same title.
    load(QStringLiteral("  AXWindow focused AXTitle=\"Kittens - Google Chrome\"\n"));
    windows.setWindowList(QList<WindowInfo>{windowOf(pid, QStringLiteral("Kittens - Google Chrome"))});
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Kittens - Google Chrome"), 111));
    ASSERT_NE(titleFinder.server(), nullptr);

    report(*titleFinder.server(), "url=https%3A%2F%2Fkittens.example%2F&title=Kittens", "chrome-extension://c");
    EXPECT_EQ(findChrome(), expected(QStringLiteral("kittens.example"), 222));
    // Opera marks its User-Agent, so a report without the mark is not Opera's.
    EXPECT_EQ(find(QStringLiteral("com.operasoftware.opera"), QStringLiteral("Opera")),
              expected(QStringLiteral("Kittens - Google Chrome"), 111));

    report(*titleFinder.server(), "url=https%3A%2F%2Ffox.example%2F&title=Fox", "moz-extension://f");
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Kittens - Google Chrome"), 111));

    // Within the family, a browser that marks its User-Agent is told apart from the others.
    report(*titleFinder.server(), "url=https%3A%2F%2Fedge.example%2F&title=E", "chrome-extension://e",
           "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36 "
           "Edg/120.0");
    EXPECT_EQ(findChrome(), expected(QStringLiteral("Kittens - Google Chrome"), 111));
    EXPECT_EQ(find(QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Edge")),
              expected(QStringLiteral("edge.example"), 222));
    report(*titleFinder.server(), "url=https%3A%2F%2Fplain.example%2F&title=P", "chrome-extension://c",
           "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36");
    EXPECT_EQ(findChrome(), expected(QStringLiteral("plain.example"), 222));
    EXPECT_EQ(find(QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Edge")),
              expected(QStringLiteral("Kittens - Google Chrome"), 111));
}

TEST_F(TitleFinderTest, SkypeReadsItsConversationAfterSwitchingOnManualAccessibility)
{
    TitleFinder& titleFinder = makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Skype\"\n"
                        "    AXScrollArea\n      AXWebArea\n        AXGroup\n"
                        "          AXButton AXHelp=\"Alice\"\n"
                        "          AXHeading AXTitle=\"Team chat\"\n"));
    const RunningApplication skype = applicationOf(pid, QStringLiteral("com.skype.skype"), QStringLiteral("Skype"));
    EXPECT_EQ(shown(titleFinder.findCustomTitleIn(skype, QRectF(frame), *SkypeBehaviour::create())),
              expected(QStringLiteral("Team chat"), 555));
    EXPECT_EQ(ax.writes(), QStringList{QStringLiteral("AXManualAccessibility=true")});
    EXPECT_EQ(titleFinder.originalChatName(), QStringLiteral("Team chat"));
}

TEST_F(TitleFinderTest, SkypeSecondEditionNeedsAProfileWordWithItsComma)
{
    TitleFinder& titleFinder = makeFinder();
    const QString window = QStringLiteral("  AXWindow focused AXTitle=\"Skype\"\n"
                                          "    AXScrollArea\n      AXWebArea\n        AXGroup\n"
                                          "          AXButton AXHelp=\"%1\"\n");
    const RunningApplication skype = applicationOf(pid, QStringLiteral("com.skype.s4l"), QStringLiteral("Skype"));
    const auto behaviour = SkypeLifeBehaviour::create();
    const struct {
        QString help;
        std::pair<QString, int> result;
    } cases[] = {
        {QStringLiteral("Bob, view profile"), expected(QStringLiteral("Bob, view profile"), 555)},
        {QStringLiteral("ดูโพรไฟล์, Bob"), expected(QStringLiteral("ดูโพรไฟล์, Bob"), 555)},
        {QStringLiteral("ดูโพรไฟล์ Bob"), expected(QStringLiteral("Skype"), 101)},
        {QStringLiteral("プロフィール Bob"), expected(QStringLiteral("Skype"), 101)},
        {QStringLiteral("Call Bob"), expected(QStringLiteral("Skype"), 101)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.help.toStdString());
        load(window.arg(row.help));
        EXPECT_EQ(shown(titleFinder.findCustomTitleIn(skype, QRectF(frame), *behaviour)), row.result);
    }
}

TEST_F(TitleFinderTest, TelegramReadsTheSixthThenTheThirdStaticText)
{
    TitleFinder& titleFinder = makeFinder();
    load(
        QStringLiteral("  AXWindow focused\n    AXStaticText\n    AXStaticText\n    AXStaticText AXValue=\"Third\"\n"));
    const RunningApplication telegram =
        applicationOf(pid, QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("Telegram"));
    EXPECT_EQ(shown(titleFinder.findCustomTitleIn(telegram, QRectF(frame), *TelegramBehaviour::create())),
              expected(QStringLiteral("Third"), 577));
}

TEST_F(TitleFinderTest, AProfileThatIsNeitherBrowserNorChatIsLogged)
{
    TitleFinder& titleFinder = makeFinder();
    LogCapture log;
    EXPECT_EQ(titleFinder.chooseCustomTitleFromResult(QStringLiteral("x"), *MessagesBehaviour::create(), {}),
              std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Custom behaviour that is not chat or browser?")});
}

TEST_F(TitleFinderTest, ApplicationsWithoutProfileGiveDocumentsOrWindowNames)
{
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"notes.txt\" AXDocument=\"file:///home/me/my%20notes.txt\"\n"));
    EXPECT_EQ(find(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
              expected(QStringLiteral("my%20notes.txt"), 111));
    EXPECT_EQ(finder->originalDocumentPath(), QStringLiteral("file:///home/me/my%20notes.txt"));

    // Once seen, the document is known by its window title.
    load(QStringLiteral("  AXWindow focused AXTitle=\"notes.txt\"\n"));
    EXPECT_EQ(find(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
              expected(QStringLiteral("my%20notes.txt"), 111));

    windows.setWindowList(QList<WindowInfo>{windowOf(pid, QStringLiteral("report.odt - Writer"))});
    load(QStringLiteral("  AXWindow focused AXTitle=\"report.odt - Writer\"\n"));
    EXPECT_EQ(find(QStringLiteral("org.example.writer"), QStringLiteral("Writer")).second, 111);
    EXPECT_EQ(find(QStringLiteral("com.apple.notes"), QStringLiteral("Notes")), expected(QStringLiteral("Notes"), 101));
    EXPECT_EQ(find(QStringLiteral("com.panic.coda2"), QStringLiteral("Coda")),
              expected(QStringLiteral("report.odt - Writer"), 111));
}

TEST_F(TitleFinderTest, TheFileManagersFolderComesByScript)
{
    makeFinder();
    scripts.answer(QStringLiteral("tell application \"Finder\" to POSIX path of (insertion location as alias)"),
                   ScriptOutcome::result(QStringLiteral("/Users/me/Projects/")));
    load(QStringLiteral("  AXWindow focused AXTitle=\"Projects\"\n"));
    EXPECT_EQ(find(QStringLiteral("com.apple.finder"), QStringLiteral("Finder")),
              expected(QStringLiteral("Projects"), 111));
}

TEST_F(TitleFinderTest, OnlyTheApplicationsOrdinaryWindowsAreExamined)
{
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"x\"\n"));
    windows.setWindowList(QList<WindowInfo>{windowOf(pid + 1, QStringLiteral("other app"))});
    EXPECT_EQ(find(QStringLiteral("org.example.app"), QStringLiteral("App")), expected(QStringLiteral("App"), 101));
    windows.setWindowList(std::nullopt);
    EXPECT_EQ(find(QStringLiteral("org.example.app"), QStringLiteral("App")), expected(QStringLiteral("<none>"), 0));
    EXPECT_EQ(finder->originalAppName(), QStringLiteral("App"));
}

TEST_F(TitleFinderTest, WithoutAFocusedWindowTheWindowIsFoundByFrameAndTitle)
{
    makeFinder();
    windows.setWindowList(QList<WindowInfo>{windowOf(pid, QStringLiteral("Example"))});
    load(QStringLiteral("  AXWindow AXTitle=\"Example\" AXPosition=10,20 AXSize=800x600\n"
                        "    AXToolbar\n      AXTextField AXFocused=false AXValue=\"https://framed.example\"\n"));
    EXPECT_EQ(findChrome(), expected(QStringLiteral("framed.example"), 222));
}

TEST_F(TitleFinderTest, AnUnprofiledX11WindowTakesItsWindowTitle)
{
    XvfbServer display;
    ASSERT_TRUE(display.start());
    X11Harness desktop(display.display());
    X11Harness::WindowSpec spec;
    spec.className = QStringLiteral("Spreadsheet");
    spec.pid = 4242;
    spec.utf8Title = QStringLiteral("Quarterly plan.ods — Spreadsheet");
    const xcb_window_t window = desktop.createWindow(spec);
    desktop.setStacking({window});
    desktop.setActiveWindow(window);
    desktop.roundTrip();

    X11WindowSource x11Windows(display.display());
    X11AxBackend x11(x11Windows);
    NullScriptRunner none;
    TitleFinderServices services;
    services.accessibility = &x11;
    services.windowSource = &x11Windows;
    services.scriptRunner = &none;
    services.clock = &clock;
    services.serverPort = 0;
    TitleFinder titleFinder(*state, services);
    EXPECT_EQ(shown(titleFinder.findAppActivityTitle(
                  applicationOf(4242, QStringLiteral("spreadsheet"), QStringLiteral("Calc")))),
              expected(QStringLiteral("Quarterly plan.ods"), 111));
    EXPECT_EQ(titleFinder.originalWindowTitle(), QStringLiteral("Quarterly plan.ods — Spreadsheet"));
    // An application with no window on this display gives its name.
    EXPECT_EQ(
        shown(titleFinder.findAppActivityTitle(applicationOf(4343, QStringLiteral("other"), QStringLiteral("Other")))),
        expected(QStringLiteral("Other"), 101));
}

TEST_F(TitleFinderTest, AWindowListWithoutTitlesLeavesTheNameToTheWindow)
{
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Quarterly plan.ods — Spreadsheet\"\n"));
    windows.setWindowList(QList<WindowInfo>{windowOf(pid, QString())});
    EXPECT_EQ(find(QStringLiteral("spreadsheet"), QStringLiteral("Calc")),
              expected(QStringLiteral("Quarterly plan.ods"), 111));
}

} // namespace

TEST_F(TitleFinderTest, AnExtensionNoticeNobodySawIsNotMarkedAsGiven)
{
    // No notification service and no tray item answered.
    notifier.noticesAreShown = false;
    makeFinder();
    load(QStringLiteral("  AXWindow focused AXTitle=\"Firefox\"\n"));
    const auto firefox = [this] { return find(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")); };
    EXPECT_EQ(firefox(), expected(QStringLiteral("Firefox"), 101));
    passesOver(2 * ExtensionSilence::missingAfterMs / 1000, firefox);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_FALSE(state->uiState().browserExtensionSuggested());
}

namespace {

WindowInfo browserWindow(qint64 owner, quint32 windowId, const QString& title)
{
    WindowInfo window = windowOf(owner, title);
    window.windowId = windowId;
    return window;
}

// On X11 the Chromium family, like the Firefox family, learns its page from its extension only, and only
// from a report of its own family; without one it keeps what it gave before: Chromium its window title,
// Firefox its name.
struct FamilyCase {
    const char* name;
    const char* bundleId;
    const char* appName;
    const char* windowTitle;
    // The origin of the extension that reported last; none when nothing was reported.
    const char* origin;
    std::pair<QString, int> result;
};

const FamilyCase familyCases[] = {
    {"ChromiumWithoutReport", "org.chromium.chromium", "Chromium", "Kittens - Chromium", nullptr,
     expected(QStringLiteral("Kittens - Chromium"), 111)},
    {"ChromiumWithItsReport", "org.chromium.chromium", "Chromium", "Kittens - Chromium", "chrome-extension://cc",
     expected(QStringLiteral("page.example"), 222)},
    {"ChromiumWithFirefoxReport", "org.chromium.chromium", "Chromium", "Kittens - Chromium", "moz-extension://ff",
     expected(QStringLiteral("Kittens - Chromium"), 111)},
    {"ChromeVideoWithoutReport", "com.google.chrome", "Google Chrome", "(3) Cats - YouTube - Google Chrome", nullptr,
     expected(QStringLiteral("Cats"), 111)},
    {"FirefoxWithoutReport", "org.mozilla.firefox", "Firefox", "Fox \u2014 Mozilla Firefox", nullptr,
     expected(QStringLiteral("Firefox"), 101)},
    {"FirefoxWithItsReport", "org.mozilla.firefox", "Firefox", "Fox \u2014 Mozilla Firefox", "moz-extension://ff",
     expected(QStringLiteral("page.example"), 222)},
    {"FirefoxWithChromiumReport", "org.mozilla.firefox", "Firefox", "Fox \u2014 Mozilla Firefox",
     "chrome-extension://cc", expected(QStringLiteral("Firefox"), 101)},
};

class FamilyInFrontTest : public TitleFinderTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyInFrontTest, OnlyItsOwnFamilysReportCounts)
{
    const FamilyCase& row = GetParam();
    TitleFinder& titleFinder = makeX11Finder();
    const QString appName = QString::fromUtf8(row.appName);
    show(browserWindow(pid, 0x500001, QString::fromUtf8(row.windowTitle)));
    const auto front = [this, &row, &appName] { return find(QString::fromLatin1(row.bundleId), appName); };

    // The first time in front starts the endpoint.
    front();
    ASSERT_NE(titleFinder.server(), nullptr);
    if (row.origin) {
        ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", row.origin), 200);
    }
    EXPECT_EQ(front(), row.result);
    // The window's own title is noted whatever the page is.
    EXPECT_EQ(titleFinder.originalWindowTitle(), QString::fromUtf8(row.windowTitle));
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, FamilyInFrontTest, ::testing::ValuesIn(familyCases), TestNames::ByName());

TEST_F(TitleFinderTest, TheExtensionNoticeNamesTheExtensionsFolderAndTheReadmeSection)
{
    const QString installed = dir.filePath(QStringLiteral("share/zentalo/browser-extension"));
    const QString beside = programDirectory + QStringLiteral("/browser-extension");
    const auto notice = [this] {
        state->uiState().setBrowserExtensionSuggested(false);
        notifier.messages.clear();
        makeX11Finder();
        show(browserWindow(pid, 0x500001, QStringLiteral("Kittens - Chromium")));
        const auto chromium = [this] { find(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium")); };
        chromium();
        passesOver(ExtensionSilence::missingAfterMs / 1000, chromium);
        return notifier.messages.empty() ? QString() : notifier.messages.front().text;
    };
    // Where the installed layout puts it, also before it is there (a build without the extension).
    EXPECT_TRUE(notice().contains(QStringLiteral("in the folder %1.").arg(installed)));
    ASSERT_TRUE(QDir().mkpath(installed));
    const QString text = notice();
    EXPECT_TRUE(text.contains(QStringLiteral("in the folder %1.").arg(installed))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("section \"Websites\""))) << text.toStdString();
    ASSERT_TRUE(QDir().mkpath(beside));
    EXPECT_TRUE(notice().contains(QStringLiteral("in the folder %1.").arg(beside)));
}

// The extension reports the focused window's tab when the focus or the tab changes and repeats it every
// 5 s while the browser has the focus; for a window it may not see (a private one) it sends nothing. The
// last report counts only while it is fresh and speaks of the window in front: sent since that window
// came to the front, or naming the page its title shows.
struct ReportAgeCase {
    const char* name;
    const char* bundleId;
    const char* appName;
    // The window in front when the report is sent.
    const char* reportedWindowTitle;
    // How long after the report the pass looks, and at which window.
    qint64 secondsLater;
    quint32 windowInFront;
    const char* titleInFront;
    std::pair<QString, int> result;
};

constexpr quint32 reportedWindow = 0x600001;
constexpr quint32 otherWindow = 0x600002;

const ReportAgeCase reportAgeCases[] = {
    {"RepeatedInTime", "org.chromium.chromium", "Chromium", "Page - Chromium", 11, reportedWindow, "Page - Chromium",
     expected(QStringLiteral("page.example"), 222)},
    {"NoRepeatPastItsLifetime", "org.chromium.chromium", "Chromium", "Page - Chromium", 13, reportedWindow,
     "Page - Chromium", expected(QStringLiteral("Page - Chromium"), 111)},
    {"ChromiumPrivateWindowTheExtensionCannotSee", "org.chromium.chromium", "Chromium", "Page - Chromium", 3,
     otherWindow, "Bank - Chromium", expected(QStringLiteral("Bank - Chromium"), 111)},
    {"FirefoxPrivateWindowTheExtensionCannotSee", "org.mozilla.firefox", "Firefox", "Page \u2014 Mozilla Firefox", 3,
     otherWindow, "Bank \u2014 Mozilla Firefox Private Browsing", expected(QStringLiteral("Firefox"), 101)},
    {"FirefoxPastItsLifetime", "org.mozilla.firefox", "Firefox", "Page \u2014 Mozilla Firefox", 13, reportedWindow,
     "Page \u2014 Mozilla Firefox", expected(QStringLiteral("Firefox"), 101)},
    // The extension told of the newly focused window before the pass saw the switch.
    {"SentJustBeforeTheSwitchWasSeen", "org.chromium.chromium", "Chromium", "Page - Chromium", 1, otherWindow,
     "Page - Chromium", expected(QStringLiteral("page.example"), 222)},
};

class ReportAgeTest : public TitleFinderTest, public ::testing::WithParamInterface<ReportAgeCase> {};

TEST_P(ReportAgeTest, OnlyAFreshReportOfTheWindowInFrontCounts)
{
    const ReportAgeCase& row = GetParam();
    TitleFinder& titleFinder = makeX11Finder();
    const auto front = [this, &row] { return find(QString::fromLatin1(row.bundleId), QString::fromUtf8(row.appName)); };
    show(browserWindow(pid, reportedWindow, QString::fromUtf8(row.reportedWindowTitle)));
    front();
    ASSERT_NE(titleFinder.server(), nullptr);
    const QByteArray origin =
        QByteArray(row.bundleId).contains("mozilla") ? "moz-extension://ff" : "chrome-extension://cc";
    ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", origin), 200);
    EXPECT_EQ(front(), expected(QStringLiteral("page.example"), 222));

    clock.advance(row.secondsLater);
    show(browserWindow(pid, row.windowInFront, QString::fromUtf8(row.titleInFront)));
    EXPECT_EQ(front(), row.result);
    if (row.result.second != 222) {
        EXPECT_EQ(titleFinder.originalUrl(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, ReportAgeTest, ::testing::ValuesIn(reportAgeCases), TestNames::ByName());

// A report sent since the window came to the front is about it, also while its title still shows the
// page before; a repeat makes a report fresh again.
TEST_F(TitleFinderTest, AReportSentSinceTheWindowCameToTheFrontCountsBeforeItsTitleCatchesUp)
{
    TitleFinder& titleFinder = makeX11Finder();
    const auto chromium = [this] { return find(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium")); };
    show(browserWindow(pid, reportedWindow, QStringLiteral("Old - Chromium")));
    EXPECT_EQ(chromium(), expected(QStringLiteral("Old - Chromium"), 111));
    clock.advanceMs(400);
    ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", "chrome-extension://cc"),
              200);
    EXPECT_EQ(chromium(), expected(QStringLiteral("page.example"), 222));

    clock.advanceMs(TitleFinder::reportLifetimeMs + 1);
    EXPECT_EQ(chromium(), expected(QStringLiteral("Old - Chromium"), 111));
    ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", "chrome-extension://cc"),
              200);
    EXPECT_EQ(chromium(), expected(QStringLiteral("page.example"), 222));
}

// The report tells of the focused window alone: another window of the browser never takes it.
TEST_F(TitleFinderTest, TheReportIsNotTakenForTheBrowsersOtherWindows)
{
    TitleFinder& titleFinder = makeX11Finder();
    const auto firefox = [this] { return find(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")); };
    const WindowInfo normal = browserWindow(pid, reportedWindow, QStringLiteral("Page \u2014 Mozilla Firefox"));
    show(normal);
    firefox();
    ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", "moz-extension://ff"), 200);
    clock.advance(3);
    // A private window in front, the reported one behind it.
    const WindowInfo hidden = browserWindow(pid, otherWindow, QStringLiteral("Mozilla Firefox Private Browsing"));
    windows.setWindowList(QList<WindowInfo>{hidden, normal});
    windows.setActiveWindow(hidden);
    EXPECT_EQ(firefox(), expected(QStringLiteral("Firefox"), 101));
    EXPECT_EQ(titleFinder.originalUrl(), std::nullopt);
}

TEST_F(TitleFinderTest, AChromiumWindowSeenOnItsIncognitoTabStaysPrivateWhileItsOwnerLives)
{
    makeX11Finder();
    state->setIgnorePrivateBrowsers(true);
    const auto chromium = [this] { return find(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium")); };
    const auto hidden = expected(QStringLiteral("Chromium \u2013 Private"), 111);
    show(browserWindow(pid, 0x500001, QStringLiteral("New Incognito Tab - Chromium")));
    EXPECT_EQ(chromium(), hidden);
    show(browserWindow(pid, 0x500001, QStringLiteral("Bank - Chromium")));
    EXPECT_EQ(chromium(), hidden);
    EXPECT_EQ(finder->originalWindowTitle(), std::nullopt);
    EXPECT_EQ(finder->originalUrl(), std::nullopt);

    // Another window of the browser, and a window of a later browser process that got the same id (each
    // new to the front, so given its report's time first).
    const qint64 reportWait = TitleFinder::firstReportWaitMs / 1000 + 1;
    show(browserWindow(pid, 0x500002, QStringLiteral("Bank - Chromium")));
    chromium();
    clock.advance(reportWait);
    EXPECT_EQ(chromium(), expected(QStringLiteral("Bank - Chromium"), 111));
    show(browserWindow(pid + 1, 0x500001, QStringLiteral("Bank - Chromium")));
    const auto laterChromium = [this] {
        return shown(finder->findAppActivityTitle(
            applicationOf(pid + 1, QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium"))));
    };
    laterChromium();
    clock.advance(reportWait);
    EXPECT_EQ(laterChromium(), expected(QStringLiteral("Bank - Chromium"), 111));

    // Seen private while the switch was off, it is left out once the switch is on.
    state->setIgnorePrivateBrowsers(false);
    show(browserWindow(pid, 0x500003, QStringLiteral("New Incognito Tab - Chromium")));
    EXPECT_EQ(chromium(), expected(QStringLiteral("New Incognito Tab - Chromium"), 111));
    state->setIgnorePrivateBrowsers(true);
    show(browserWindow(pid, 0x500003, QStringLiteral("Shop - Chromium")));
    EXPECT_EQ(chromium(), hidden);
}

// Report ages and the time a window came to the front are measured on the monotonic clock: a step of the
// wall clock (a time service's correction, the user setting the clock) neither keeps an old report fresh
// nor makes a fresh one old, and a report sent after the window came to the front stays its own.
struct WallStepCase {
    const char* name;
    // The wall clock's step, taken at once, before or after the report.
    qint64 wallStepSeconds;
    bool stepBeforeTheReport;
    // Real time from the report to the pass, and the window the pass finds in front.
    qint64 secondsLater;
    quint32 windowInFront;
    const char* titleInFront;
    std::pair<QString, int> result;
};

const WallStepCase wallStepCases[] = {
    {"BackAnHourFreshReport", -3600, false, 3, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("page.example"), 222)},
    {"BackAnHourStaleReport", -3600, false, 13, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("Start - Chromium"), 111)},
    {"BackAnHourPrivateWindowTheExtensionCannotSee", -3600, false, 3, otherWindow, "Bank - Chromium",
     expected(QStringLiteral("Bank - Chromium"), 111)},
    {"AheadAnHourFreshReport", 3600, false, 3, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("page.example"), 222)},
    {"AheadAnHourStaleReport", 3600, false, 13, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("Start - Chromium"), 111)},
    {"AheadAnHourPrivateWindowTheExtensionCannotSee", 3600, false, 3, otherWindow, "Bank - Chromium",
     expected(QStringLiteral("Bank - Chromium"), 111)},
    // Sent after the window came to the front, with the wall clock set back in between.
    {"BackAnHourBetweenTheSwitchAndTheReport", -3600, true, 1, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("page.example"), 222)},
    {"AheadAnHourBetweenTheSwitchAndTheReport", 3600, true, 1, reportedWindow, "Start - Chromium",
     expected(QStringLiteral("page.example"), 222)},
};

class ReportAgeAcrossWallStepsTest : public TitleFinderTest, public ::testing::WithParamInterface<WallStepCase> {};

TEST_P(ReportAgeAcrossWallStepsTest, FollowsRealTimeNotTheWallClock)
{
    const WallStepCase& row = GetParam();
    TitleFinder& titleFinder = makeX11Finder();
    // The page's title is not in the window's: only the time the report came tells it is this window's.
    show(browserWindow(pid, reportedWindow, QStringLiteral("Start - Chromium")));
    findChromium();
    ASSERT_NE(titleFinder.server(), nullptr);
    clock.advance(1);
    if (row.stepBeforeTheReport)
        clock.stepWall(row.wallStepSeconds);
    ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", "chrome-extension://cc"),
              200);
    if (!row.stepBeforeTheReport)
        clock.stepWall(row.wallStepSeconds);
    clock.advance(row.secondsLater);
    show(browserWindow(pid, row.windowInFront, QString::fromUtf8(row.titleInFront)));
    EXPECT_EQ(findChromium(), row.result);
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, ReportAgeAcrossWallStepsTest, ::testing::ValuesIn(wallStepCases),
                         TestNames::ByName());

// The extension is suggested when the browser family in front has been there a while, summed over its
// passes, without one report from its extension since the program started; a working extension that
// reports within seconds never brings it up.
struct SilenceStep {
    // "firefox", "chromium" or "other": what is in front during the step, with a pass every 3 s.
    const char* inFront;
    qint64 seconds;
    // The origin of a report sent as the step begins; none sends nothing.
    const char* reportOrigin = nullptr;
};

struct ExtensionNoticeCase {
    const char* name;
    std::vector<SilenceStep> steps;
    // The browser the notice names; none when no notice is due.
    const char* noticeNames;
};

const ExtensionNoticeCase extensionNoticeCases[] = {
    {"FirefoxReportingAtOnce", {{"firefox", 60, "moz-extension://ff"}}, nullptr},
    {"FirefoxSilentHalfAMinute", {{"firefox", 30}}, "Firefox"},
    {"FirefoxSilentALittleLess", {{"firefox", 27}}, nullptr},
    {"TimeAwayDoesNotCount", {{"firefox", 15}, {"other", 60}, {"firefox", 12}}, nullptr},
    {"TimeInFrontIsSummed", {{"firefox", 15}, {"other", 60}, {"firefox", 18}}, "Firefox"},
    {"AnotherFamilysReportDoesNotCount", {{"firefox", 30, "chrome-extension://cc"}}, "Firefox"},
    {"AReportEndsTheSilence", {{"firefox", 15}, {"firefox", 45, "moz-extension://ff"}}, nullptr},
    {"ChromiumSilentHalfAMinute", {{"chromium", 30}}, "Chromium"},
};

class ExtensionNoticeTest : public TitleFinderTest, public ::testing::WithParamInterface<ExtensionNoticeCase> {};

TEST_P(ExtensionNoticeTest, ComesAfterTheFamilyWasInFrontAWhileWithoutAReport)
{
    const ExtensionNoticeCase& row = GetParam();
    TitleFinder& titleFinder = makeX11Finder();
    const WindowInfo firefox = browserWindow(pid, 0x500001, QStringLiteral("Fox \u2014 Mozilla Firefox"));
    const WindowInfo chromium = browserWindow(pid, 0x500002, QStringLiteral("Kittens - Chromium"));
    const auto pass = [&](const QString& inFront) {
        if (inFront == QLatin1String("firefox")) {
            show(firefox);
            find(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
        } else if (inFront == QLatin1String("chromium")) {
            show(chromium);
            find(QStringLiteral("org.chromium.chromium"), QStringLiteral("Chromium"));
        } else {
            passInAnotherProgram();
        }
    };
    pass(QString::fromLatin1(row.steps.front().inFront));
    for (const SilenceStep& step : row.steps) {
        const QString inFront = QString::fromLatin1(step.inFront);
        if (step.reportOrigin) {
            ASSERT_NE(titleFinder.server(), nullptr);
            ASSERT_EQ(report(*titleFinder.server(), "url=https%3A%2F%2Fpage.example%2F&title=Page", step.reportOrigin),
                      200);
        }
        passesOver(step.seconds, [&] { pass(inFront); });
    }
    if (!row.noticeNames) {
        EXPECT_TRUE(notifier.messages.empty());
        return;
    }
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0].title, QStringLiteral("Browser extension needed for websites"));
    EXPECT_TRUE(
        notifier.messages[0].text.contains(QStringLiteral(" in %1, ").arg(QString::fromLatin1(row.noticeNames))))
        << notifier.messages[0].text.toStdString();
    // Given once ever: neither later passes nor a later start bring it again.
    passesOver(60, [&] { pass(QString::fromLatin1(row.steps.back().inFront)); });
    makeState();
    makeX11Finder();
    passesOver(60, [&] { pass(QString::fromLatin1(row.steps.back().inFront)); });
    EXPECT_EQ(notifier.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, ExtensionNoticeTest, ::testing::ValuesIn(extensionNoticeCases),
                         TestNames::ByName());

// With private windows left out, a window the extension once reported private stays private while it
// lives: after every return the first pass, which runs before the extension's next report (if that ever
// comes), already leaves the window's title and page out.
TEST_F(TitleFinderTest, AWindowTheExtensionReportedPrivateStaysPrivateAfterEveryReturn)
{
    makeX11Finder();
    state->setIgnorePrivateBrowsers(true);
    const auto hidden = expected(QStringLiteral("Chromium \u2013 Private"), 111);
    startInAReportedChromiumWindow(0x700001);

    // An incognito window opened on an address: its first pass runs before its report arrives.
    const WindowInfo incognito = browserWindow(pid, 0x700002, QStringLiteral("Hidden Agenda WVK - Chromium"));
    clock.advance(1);
    show(incognito);
    EXPECT_EQ(findChromium(), expected(QStringLiteral("Chromium"), 101));
    EXPECT_EQ(finder->originalWindowTitle(), std::nullopt);
    aMomentLater();
    ASSERT_EQ(report(*finder->server(),
                     "url=https%3A%2F%2Fagenda.example%2Fwvk&title=Hidden+Agenda+WVK&private=true" + lookedNow(),
                     "chrome-extension://cc"),
              200);
    EXPECT_EQ(findChromium(), hidden);

    for (int away = 0; away < 3; ++away) {
        SCOPED_TRACE(away);
        passInAnotherProgram();
        clock.advance(20);
        show(incognito);
        EXPECT_EQ(findChromium(), hidden);
        EXPECT_EQ(finder->originalWindowTitle(), std::nullopt);
        EXPECT_EQ(finder->originalUrl(), std::nullopt);
    }
}

// A page can show the browser's private mark in the window title ("New Incognito Tab"). Where the
// extension reports the window as not private, the mark does not hide it, and it never hides it for good.
struct PageMarkCase {
    const char* name;
    // Whether the pass sees the page's new title before the report of it arrives.
    bool titleSeenFirst;
};

const PageMarkCase pageMarkCases[] = {{"ReportFirst", false}, {"TitleFirst", true}};

class PageMarkTest : public TitleFinderTest, public ::testing::WithParamInterface<PageMarkCase> {};

TEST_P(PageMarkTest, ANormalWindowTitledLikeANewIncognitoTabKeepsItsSite)
{
    makeX11Finder();
    state->setIgnorePrivateBrowsers(true);
    const auto site = expected(QStringLiteral("work.example"), 222);
    const auto reportTitle = [this](const QByteArray& title) {
        return report(*finder->server(), "url=https%3A%2F%2Fwork.example%2F&title=" + title + "&private=false",
                      "chrome-extension://cc");
    };
    startInAReportedChromiumWindow(0x700001);

    // For 3 s the page calls itself "New Incognito Tab".
    clock.advance(1);
    show(browserWindow(pid, 0x700001, QStringLiteral("New Incognito Tab - Chromium")));
    if (GetParam().titleSeenFirst) {
        // The mark alone, against a report of the page before: the window is left out for that pass.
        EXPECT_EQ(findChromium(), expected(QStringLiteral("Chromium \u2013 Private"), 111));
    }
    ASSERT_EQ(reportTitle("New+Incognito+Tab"), 200);
    EXPECT_EQ(findChromium(), site);
    clock.advance(3);
    show(browserWindow(pid, 0x700001, QStringLiteral("Work - Chromium")));
    ASSERT_EQ(reportTitle("Work"), 200);
    EXPECT_EQ(findChromium(), site);

    // Back after a while, before the extension's next report: the window is not taken for a private one.
    passInAnotherProgram();
    clock.advance(20);
    show(browserWindow(pid, 0x700001, QStringLiteral("Work - Chromium")));
    EXPECT_EQ(findChromium(), expected(QStringLiteral("Work - Chromium"), 111));
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, PageMarkTest, ::testing::ValuesIn(pageMarkCases), TestNames::ByName());

// A window new to the front, of a browser whose extension works, may be a private one whose report is on
// its way: while private windows are left out its title waits, under the browser's name, until the report
// tells or a repeat's time has passed.
struct FirstReportCase {
    const char* name;
    bool ignorePrivateBrowsers;
    // How the extension stands when the window comes: "reporting", "starting" (nothing heard yet) or
    // "missing" (silent for long).
    const char* extension;
    // The report sent for the new window after its first pass; none sends nothing.
    const char* report;
    qint64 secondsLater;
    std::pair<QString, int> result;
};

const FirstReportCase firstReportCases[] = {
    {"PrivateReportArrives", true, "reporting", "&private=true", 1,
     expected(QStringLiteral("Chromium \u2013 Private"), 111)},
    {"NormalReportArrives", true, "reporting", "&private=false", 1, expected(QStringLiteral("agenda.example"), 222)},
    {"NoReportYet", true, "reporting", nullptr, 3, expected(QStringLiteral("Chromium"), 101)},
    {"NoReportInTime", true, "reporting", nullptr, 7, expected(QStringLiteral("Hidden Agenda - Chromium"), 111)},
    {"ExtensionStarting", true, "starting", nullptr, 3, expected(QStringLiteral("Chromium"), 101)},
    {"ExtensionMissing", true, "missing", nullptr, 0, expected(QStringLiteral("Hidden Agenda - Chromium"), 111)},
    {"PrivateWindowsTracked", false, "reporting", nullptr, 0,
     expected(QStringLiteral("Hidden Agenda - Chromium"), 111)},
};

class FirstReportTest : public TitleFinderTest, public ::testing::WithParamInterface<FirstReportCase> {};

TEST_P(FirstReportTest, ANewWindowWaitsForItsReportWhilePrivateWindowsAreLeftOut)
{
    const FirstReportCase& row = GetParam();
    makeX11Finder();
    state->setIgnorePrivateBrowsers(row.ignorePrivateBrowsers);
    const QString extension = QString::fromLatin1(row.extension);
    if (extension == QLatin1String("reporting")) {
        startInAReportedChromiumWindow(0x700001);
    } else {
        show(browserWindow(pid, 0x700001, QStringLiteral("Work - Chromium")));
        findChromium();
        if (extension == QLatin1String("missing"))
            passesOver(ExtensionSilence::missingAfterMs / 1000, [this] { findChromium(); });
    }

    clock.advance(1);
    show(browserWindow(pid, 0x700002, QStringLiteral("Hidden Agenda - Chromium")));
    const auto first = findChromium();
    if (row.secondsLater == 0) {
        EXPECT_EQ(first, row.result);
        return;
    }
    EXPECT_EQ(first, expected(QStringLiteral("Chromium"), 101));
    EXPECT_EQ(finder->originalWindowTitle(), std::nullopt);
    if (row.report) {
        ASSERT_EQ(report(*finder->server(),
                         QByteArray("url=https%3A%2F%2Fagenda.example%2F&title=Hidden+Agenda") + row.report,
                         "chrome-extension://cc"),
                  200);
    }
    clock.advance(row.secondsLater);
    EXPECT_EQ(findChromium(), row.result);
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, FirstReportTest, ::testing::ValuesIn(firstReportCases), TestNames::ByName());

// Only a report the extension looked at while a window was in front tells what the window is for good. One
// looked at before (the extension told of the switch before the pass saw it, or it still speaks of the window
// before, which showed a page of the same title) leaves out only the passes that read it: a normal window
// is booked by its page once its own report comes, and on a return each window shows what it was told
// first-hand, or waits for its report.
struct FirstHandCase {
    const char* name;
    // Whether the incognito window's report reaches the endpoint before the first pass that sees the window.
    bool incognitoReportedBeforeItsFirstPass;
    // Whether the user then turns to a normal window on a page of the same title, before its report.
    bool thenANormalWindow;
    // The first pass after a return to the window last in front, before any new report.
    std::pair<QString, int> afterReturn;
};

const FirstHandCase firstHandCases[] = {
    {"IncognitoReportedWhileInFront", false, false, expected(QStringLiteral("Chromium \u2013 Private"), 111)},
    // Told of only before its first pass: back, it waits for its report under the browser's name.
    {"IncognitoReportedBeforeItsFirstPass", true, false, expected(QStringLiteral("Chromium"), 101)},
    {"NormalWindowAfterAnIncognitoReport", false, true, expected(QStringLiteral("Google - Chromium"), 111)},
    {"NormalWindowAfterAnIncognitoReportBeforeItsFirstPass", true, true,
     expected(QStringLiteral("Google - Chromium"), 111)},
};

class FirstHandTest : public TitleFinderTest, public ::testing::WithParamInterface<FirstHandCase> {};

TEST_P(FirstHandTest, OnlyAReportLookedAtWhileTheWindowWasInFrontHoldsAfterAReturn)
{
    const FirstHandCase& row = GetParam();
    makeX11Finder();
    state->setIgnorePrivateBrowsers(true);
    const auto hidden = expected(QStringLiteral("Chromium \u2013 Private"), 111);
    const auto google = expected(QStringLiteral("google.com"), 222);
    const auto reportGoogle = [this](const QByteArray& isPrivate) {
        return report(*finder->server(),
                      "url=https%3A%2F%2Fwww.google.com%2F&title=Google&private=" + isPrivate + lookedNow(),
                      "chrome-extension://cc");
    };
    startInAReportedChromiumWindow(0x700001);
    const WindowInfo incognito = browserWindow(pid, 0x700002, QStringLiteral("Google - Chromium"));
    const WindowInfo normal = browserWindow(pid, 0x700003, QStringLiteral("Google - Chromium"));

    clock.advance(1);
    if (row.incognitoReportedBeforeItsFirstPass) {
        ASSERT_EQ(reportGoogle("true"), 200);
        clock.advance(1);
        show(incognito);
    } else {
        show(incognito);
        EXPECT_EQ(findChromium(), expected(QStringLiteral("Chromium"), 101));
        aMomentLater();
        ASSERT_EQ(reportGoogle("true"), 200);
    }
    EXPECT_EQ(findChromium(), hidden);
    WindowInfo last = incognito;
    if (row.thenANormalWindow) {
        // The pass that reads the incognito window's report leaves the normal window out.
        clock.advance(1);
        show(normal);
        EXPECT_EQ(findChromium(), hidden);
        for (int repeat = 0; repeat < 2; ++repeat) {
            SCOPED_TRACE(repeat);
            ASSERT_EQ(reportGoogle("false"), 200);
            EXPECT_EQ(findChromium(), google);
            clock.advance(5);
        }
        last = normal;
    }

    passInAnotherProgram();
    clock.advance(20);
    show(last);
    EXPECT_EQ(findChromium(), row.afterReturn);
    if (!row.thenANormalWindow) {
        EXPECT_EQ(finder->originalWindowTitle(), std::nullopt);
        EXPECT_EQ(finder->originalUrl(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(TitleFinderTest, FirstHandTest, ::testing::ValuesIn(firstHandCases), TestNames::ByName());

} // namespace
