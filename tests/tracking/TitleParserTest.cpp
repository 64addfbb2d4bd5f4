#include "tracking/TitleParser.h"

#include <gtest/gtest.h>

namespace {

std::optional<QString> textOf(const std::optional<Title>& title)
{
    if (!title)
        return std::nullopt;
    return title->text();
}

} // namespace

TEST(TitleParser, DomainsFromAddresses)
{
    struct Case {
        const char* url;
        std::optional<QString> domain;
    };
    const Case cases[] = {
        // Browser-internal pages, matched only at the start.
        {"chrome://settings", std::nullopt},
        {"CHROME://settings", std::nullopt},
        {"chrome-extension://abcdef/popup.html", std::nullopt},
        {"safari://bookmarks", std::nullopt},
        {"safari-extension://id/page", std::nullopt},
        {"opera://flags", std::nullopt},
        {"https://example.com/chrome://settings", QStringLiteral("example.com")},
        // Scheme, path, case and the leading "www.".
        {"https://www.Example.com/Path?q=1", QStringLiteral("example.com")},
        {"view-source:https://example.com/", QStringLiteral("example.com")},
        {"example.org/page", QStringLiteral("example.org")},
        {"http://localhost:8080/x", QStringLiteral("localhost:8080")},
        {"https://ex_ample.com/", QStringLiteral("ex_ample.com")},
        {"https://sub.my-site.co.uk", QStringLiteral("sub.my-site.co.uk")},
        // The length tests come before "www." is dropped.
        {"https://www.a", QStringLiteral("a")},
        // White space and line breaks anywhere.
        {"https://exa mple.com", std::nullopt},
        {"https://example.com/a\nb", std::nullopt},
        {"https://example.com/a\u00A0b", std::nullopt},
        // Too short, before and after the path is cut.
        {"ab", std::nullopt},
        {"https://ab", std::nullopt},
        {"https://ab/long/path", std::nullopt},
        // Edge characters at the start and the end.
        {"https://-example.com", std::nullopt},
        {"https:///etc/passwd", std::nullopt},
        {"file:///home/user/a.txt", std::nullopt},
        {"https://example.com./", std::nullopt},
        {"https://example.com:/", std::nullopt},
        // Inner characters: a query or fragment straight after the host, user info, brackets.
        {"https://example.com?q=1", std::nullopt},
        {"https://example.com#top", std::nullopt},
        {"https://user@example.com/", std::nullopt},
        {"https://[::1]:8080/", std::nullopt},
        {"https://exa%41mple.com", std::nullopt},
        // A hyphen next to a full stop.
        {"https://example-.com", std::nullopt},
        {"https://a.-example.com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleParser::domainFromURL(QString::fromUtf8(c.url)), c.domain) << c.url;
}

TEST(TitleParser, TitlesFromAddresses)
{
    struct Case {
        const char* url;
        bool subforum, video;
        std::optional<QString> text;
        int source;
    };
    const Case cases[] = {
        {"https://www.reddit.com/r/cpp/comments/1", true, true, QStringLiteral("/r/cpp"), TitleSource::redditPage},
        {"https://old.reddit.com/r/Qt_5-x/", true, false, QStringLiteral("/r/Qt_5-x"), TitleSource::redditPage},
        {"https://www.reddit.com/", true, true, QStringLiteral("reddit.com"), TitleSource::webDomain},
        {"https://www.reddit.com/r/cpp", false, false, QStringLiteral("reddit.com"), TitleSource::webDomain},
        {"https://notreddit.com/r/cpp", true, false, QStringLiteral("notreddit.com"), TitleSource::webDomain},
        {"https://www.youtube.com/watch?v=abc", false, true, QStringLiteral("youtube.com"), TitleSource::youtubeVideo},
        {"https://m.youtube.com/watch", true, true, QStringLiteral("m.youtube.com"), TitleSource::youtubeVideo},
        {"https://www.youtube.com/watch?v=abc", true, false, QStringLiteral("youtube.com"), TitleSource::webDomain},
        {"http://localhost:8080/x", false, false, QStringLiteral("localhost:8080"), TitleSource::webDomain},
        // A domain left shorter than three characters makes no title.
        {"https://www.a", false, false, std::nullopt, 0},
        {"ab", true, true, std::nullopt, 0},
        {"chrome://newtab", false, false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Title> title = TitleParser::titleFromUrl(QString::fromUtf8(c.url), c.subforum, c.video);
        EXPECT_EQ(textOf(title), c.text) << c.url;
        if (title && c.text) {
            EXPECT_EQ(title->source(), c.source) << c.url;
        }
    }
    EXPECT_EQ(TitleParser::titleFromUrl(QStringLiteral("https://www.reddit.com/r/cpp"))->source(),
              TitleSource::webDomain);
}

TEST(TitleParser, InternationalDomainsShowTheirUnicodeForm)
{
    const std::optional<Title> title =
        TitleParser::titleFromUrl(QStringLiteral("https://www.xn--bcher-kva.de/katalog"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("xn--bcher-kva.de"));
    EXPECT_EQ(title->unicodeText(), QStringLiteral("b\u00FCcher.de"));
    EXPECT_EQ(title->text(), QStringLiteral("xn--bcher-kva.de"));
    // Outside the registry's usual list of IDN top-level domains too.
    EXPECT_EQ(TitleParser::titleFromUrl(QStringLiteral("https://xn--mnchen-3ya.example/"))->unicodeText(),
              QStringLiteral("m\u00FCnchen.example"));
}

TEST(TitleParser, WindowNames)
{
    struct Case {
        const char* name;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"report.final.pdf \u2014 Edited", QStringLiteral("report.final.pdf")},
        {"*notes.txt", QStringLiteral("notes.txt")},
        {"notes.txt*", QStringLiteral("notes.txt")},
        {"a*", QStringLiteral("a*")},
        {"ab*", QStringLiteral("ab")},
        {"*a*", QStringLiteral("*a")},
        {"Inbox @ Work", QStringLiteral("Inbox")},
        {"Folder \u25B8 Subfolder", QStringLiteral("Folder")},
        {"Mail \u2014 Inbox \u2014 Account", QStringLiteral("Mail")},
        {"main.cpp @ project \u2014 Editor", QStringLiteral("main.cpp")},
        {"First line\nsecond.txt", QStringLiteral("First line")},
        {"Caf\u00E9 Men\u00FC.\u00E4pfel trailing", QStringLiteral("Caf\u00E9 Men\u00FC.\u00E4pfel")},
        {"Version 1.2 beta", QStringLiteral("Version 1.2")},
        {"", std::nullopt},
        {"\nsecond", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Title> title = TitleParser::titleFromWindowName(QString::fromUtf8(c.name));
        EXPECT_EQ(textOf(title), c.text) << c.name;
        if (title) {
            EXPECT_EQ(title->source(), TitleSource::windowTitle);
        }
    }
}

TEST(TitleParser, ExecutablePaths)
{
    struct Case {
        const char* path;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {"/home/u/.steam/steam/steamapps/common/Portal 2/portal2_linux", QStringLiteral("Portal 2")},
        {"/home/u/.steam/steam/steamapps/common/dota 2 beta/game/bin/linuxsteamrt64/dota2", QStringLiteral("Dota 2")},
        {"/home/u/.steam/steam/steamapps/common/Game", std::nullopt},
        {"/opt/android-sdk/emulator/qemu/linux-x86_64/qemu-system", QStringLiteral("Android Emulator")},
        {"/home/u/Android/sdk/emulator/emulator", QStringLiteral("Android Emulator")},
        {"/home/u/android/sdk/emulator/emulator", std::nullopt},
        {"/usr/bin/wine", QStringLiteral("Wine")},
        {"/usr/bin/wine64", std::nullopt},
        {"/usr/local/comsol62/Multiphysics/bin/maci64/comsollauncher", QStringLiteral("COMSOL Multiphysics")},
        {"/usr/bin/firefox", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Title> title = TitleParser::titleFromExecutablePath(QString::fromUtf8(c.path));
        EXPECT_EQ(textOf(title), c.name) << c.path;
        if (title) {
            EXPECT_EQ(title->source(), TitleSource::applicationName);
        }
    }
}

TEST(TitleParser, VideoSiteTitles)
{
    struct Case {
        const char* title;
        const char* cleaned;
    };
    const Case cases[] = {
        {"(12) Song - YouTube - Browser", "(12) Song"},
        {"(3) Song", "Song"},
        {"(3) A", "(3) A"},
        {"Song - YouTube - Firefox - YouTube - x", "Song"},
        {"\U0001F50A Song\U0001F509 - YouTube - Chromium", "Song"},
        // The site's tail is cut before the speakers go.
        {"Song \U0001F507- YouTube - Chromium", "Song - YouTube - Chromium"},
        {" \tSong\t ", "Song"},
        {"Song\n", "Song\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleParser::cleanYouTubeTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.cleaned)) << c.title;
}

TEST(TitleParser, WorkplaceChatTitles)
{
    const QString title = QStringLiteral("Slack | general | Team");
    EXPECT_EQ(TitleParser::cleanSlackTitle(title, true), QStringLiteral("general (Team)"));
    EXPECT_EQ(TitleParser::cleanSlackTitle(title, false), QStringLiteral("Team"));
    EXPECT_EQ(TitleParser::cleanSlackTitle(QStringLiteral("a | b | c | d"), false), QStringLiteral("c"));
    EXPECT_FALSE(TitleParser::cleanSlackTitle(QStringLiteral("Slack | general"), true));
    EXPECT_FALSE(TitleParser::cleanSlackTitle(QStringLiteral("Slack|general|Team"), true));
}

TEST(TitleParser, DeveloperToolsTitles)
{
    const QString dash = QStringLiteral(" \u2014 ");
    EXPECT_EQ(TitleParser::cleanSafariDevToolsTitle("Web Inspector" + dash + "example.com" + dash + "page.html"),
              "Web Inspector" + dash + "example.com");
    EXPECT_EQ(TitleParser::cleanSafariDevToolsTitle("Web Inspector" + dash + "example.com"),
              "Web Inspector" + dash + "example.com");
    EXPECT_EQ(TitleParser::cleanSafariDevToolsTitle("Web Inspector: Console" + dash + "x"),
              QStringLiteral("Web Inspector: Console"));
    EXPECT_EQ(TitleParser::cleanSafariDevToolsTitle(QStringLiteral("Elements: body")),
              QStringLiteral("Elements: body"));
    EXPECT_FALSE(TitleParser::cleanSafariDevToolsTitle(QStringLiteral("Web Inspector")));
}

TEST(Title, TextsAndDisplayForms)
{
    const QString longText(200, QLatin1Char('x'));
    EXPECT_EQ(Title::titleWithText(longText, TitleSource::windowTitle)->text().size(), 200);
    EXPECT_FALSE(Title::titleWithText(QString(), TitleSource::webDomain));

    struct Case {
        const char* text;
        int source;
        const char* display;
    };
    const Case cases[] = {
        {"a%20b", TitleSource::windowTitle, "a b"},
        {"caf%C3%A9", TitleSource::windowTitle, "caf\u00E9"},
        // A lone Latin-1 escape is not UTF-8, and neither is a cut-off sequence.
        {"caf%E9", TitleSource::windowTitle, "<NO NAME>"},
        {"%C3", TitleSource::windowTitle, "<NO NAME>"},
        {"100%", TitleSource::windowTitle, "100%"},
        {"a%20b", TitleSource::applicationName, "a%20b"},
        {"example.com", TitleSource::webDomain, "example.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Title::titleWithText(QString::fromUtf8(c.text), c.source)->unicodeText(),
                  QString::fromUtf8(c.display))
            << c.text;

    // The display form is kept once computed, also when the text changes.
    std::optional<Title> title = Title::titleWithText(QStringLiteral("a%20b"), TitleSource::windowTitle);
    EXPECT_EQ(title->unicodeText(), QStringLiteral("a b"));
    title->setText(QStringLiteral("c%20d"));
    EXPECT_EQ(title->unicodeText(), QStringLiteral("a b"));
    title->setUnicodeText(QStringLiteral("shown"));
    EXPECT_EQ(title->unicodeText(), QStringLiteral("shown"));
}
