// Page addresses, window names and executable paths as reports and windows bring them, through the
// parser that makes titles of them and the titles' display forms (international domain names, escapes).
#include "RandomInput.h"

#include "core/Title.h"
#include "tracking/TitleParser.h"

#include <gtest/gtest.h>

namespace {

std::vector<QByteArray> validTexts()
{
    return {
        "https://www.example.com/path?q=1#frag",
        "view-source:https://xn--caf-dma.example:8080/x",
        "http://localhost:8080/x",
        "https://www.reddit.com/r/cpp_questions/comments/1",
        "https://m.youtube.com/watch?v=dQw4w9WgXcQ",
        "chrome-extension://abc/page.html",
        "file:///home/user/report.final.pdf",
        "https://[::1]:27272/",
        "http://user:pass@host.example/",
        "xn--zzzzzzzzzzzzzzzzzzzzzzzz.xn--",
        "report.final.pdf \xe2\x80\x94 Edited",
        "*notes.txt @ host \xe2\x96\xb8 folder",
        "Caf%C3%A9%20%E9%25",
        "(3) Song - YouTube - Firefox \xf0\x9f\x94\x8a",
        "Slack | general | Team",
        "Elements \xe2\x80\x94 Console \xe2\x80\x94 page: x",
        "/home/u/.steam/steamapps/common/dota 2 beta/game/bin/dota2",
        "/home/u/Android/sdk/emulator/qemu",
        "/opt/wine/bin/wine",
        "first line\r\nsecond\xe2\x80\xa8third",
    };
}

std::vector<QByteArray> textTokens()
{
    return {"://",
            "www.",
            ".",
            "-",
            "xn--",
            "%",
            "%25",
            "%E9",
            "/",
            "?",
            "#",
            ":",
            "@",
            " ",
            "\n",
            "*",
            " | ",
            " @ ",
            "\xe2\x80\x94",
            "\xe2\x96\xb8",
            "(",
            ") ",
            "v=",
            "/r/",
            "steamapps/common/",
            "\xf0\x9f\x94\x8a",
            "\xed\xa0\x80"};
}

// Every parse of the text, as each caller would make it: none gives a longer text than it was given, and
// a display form (an international domain name decoded and normalized) at most a few times as long.
void parseEveryWay(const QString& text)
{
    const qsizetype most = 4 * text.size() + 16;
    if (const auto domain = TitleParser::domainFromURL(text))
        EXPECT_LE(domain->size(), text.size());
    for (const bool subforum : {false, true}) {
        for (const bool video : {false, true}) {
            if (const auto title = TitleParser::titleFromUrl(text, subforum, video))
                EXPECT_LE(title->unicodeText().size(), most);
        }
    }
    if (const auto window = TitleParser::titleFromWindowName(text))
        EXPECT_LE(window->unicodeText().size(), most);
    if (const auto application = TitleParser::titleFromExecutablePath(text))
        EXPECT_FALSE(application->text().isEmpty());
    EXPECT_LE(TitleParser::cleanYouTubeTitle(text).size(), text.size());
    for (const bool channel : {false, true}) {
        if (const auto chat = TitleParser::cleanSlackTitle(text, channel))
            EXPECT_LE(chat->size(), text.size() + 3);
    }
    if (const auto devTools = TitleParser::cleanSafariDevToolsTitle(text))
        EXPECT_LE(devTools->size(), text.size());
    for (const int source : {TitleSource::webDomain, TitleSource::windowTitle}) {
        if (const auto title = Title::titleWithText(text, source))
            EXPECT_LE(title->unicodeText().size(), most);
    }
}

// The bytes as UTF-8 (what reports and titles become) and as raw UTF-16 (lone surrogates included).
void parseBothWays(const QByteArray& bytes)
{
    parseEveryWay(QString::fromUtf8(bytes));
    parseEveryWay(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
}

TEST(HostileAddresses, LongAndMalformedTexts)
{
    RandomInput random({}, {});
    const qsizetype big = 64 * 1024;
    const std::vector<QByteArray> texts = {
        "",
        "%",
        "xn--",
        "https://xn--" + QByteArray(big, 'z'),
        "https://" + QByteArray(big, '.'),
        "https://" + QByteArray("a.").repeated(big / 2),
        "https://www." + QByteArray(big, '-'),
        QByteArray("%25").repeated(big / 3),
        QByteArray("%C3").repeated(big / 3),
        QByteArray("\xe2\x80\xa8").repeated(big / 3),
        QByteArray("\xed\xa0\x80").repeated(big / 3),
        QByteArray(" | ").repeated(big / 3),
        QByteArray(" \xe2\x80\x94 ").repeated(big / 5),
        "(" + QByteArray(big, ')'),
        QByteArray("steamapps/common/").repeated(big / 17),
        random.randomBytes(big),
    };
    for (const QByteArray& text : texts)
        parseBothWays(text);
}

TEST(HostileAddresses, RandomTexts)
{
    RandomInput input(validTexts(), textTokens());
    EXPECT_GT(runRandomInputs(input, std::chrono::seconds(3), 200000, parseBothWays), 0);
}

} // namespace
