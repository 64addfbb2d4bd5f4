// Texts another program chooses (a window's title or class, a page's title) as the log carries them and as
// file names are made of them: cut to a size between two characters as a reader sees them, the log's on
// one line. Neither reads past the text, whatever it holds (lone halves of a surrogate pair, endless
// marks, breaks of every kind), nor breaks a character it keeps. And the names of the files in the log's
// folder, which any program of the user can choose: only a name the log writes reads as one of its own.
#include "RandomInput.h"

#include "app/LogFilePlace.h"
#include "core/LogExcerpt.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Whether the text holds half of a surrogate pair without its other half.
bool hasLoneSurrogate(const QString& text)
{
    return !QStringView(text).isValidUtf16();
}

void cutEveryWay(const QString& text)
{
    const QString excerpt = Log::excerpt(text);
    EXPECT_TRUE(std::none_of(excerpt.cbegin(), excerpt.cend(), Tools::isLineBreak));
    // The excerpt, its mark and the whole length.
    EXPECT_LE(excerpt.size(), Log::excerptLength + 40);
    if (!hasLoneSurrogate(text))
        EXPECT_FALSE(hasLoneSurrogate(excerpt));

    const QString fileName = Tools::fileNameFrom(text, QStringLiteral("invoice"), QStringLiteral(".pdf"));
    EXPECT_LE(fileName.toUtf8().size(), Tools::maxFileNameBytes);
    EXPECT_FALSE(hasLoneSurrogate(fileName));
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".pdf")));
}

// The bytes as UTF-8 and as raw UTF-16 (lone surrogates included).
void cutBothWays(const QByteArray& bytes)
{
    cutEveryWay(QString::fromUtf8(bytes));
    cutEveryWay(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
}

std::vector<QByteArray> validTexts()
{
    const QByteArray long300(298, 'a');
    return {
        "Notes \xe2\x80\x93 draft",
        "Report\n2031-01-01 00:00:00.000 [info] Logged 9999 seconds for Forged (x)",
        "a\r\nb\rc\vd\fe\xc2\x85"
        "f\xe2\x80\xa8g\xe2\x80\xa9h",
        long300 + "e\xcc\x81"
                  "e\xcc\x81",
        long300 + "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
        long300 + "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xab\xf0\x9f\x87\xb7",
        long300 + "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
        QByteArray("\xe0\xa4\x89\xf0\x9f\x98\x80").repeated(100),
        QByteArray("\xe6\xbc\xa2").repeated(120),
        "a" + QByteArray("\xcc\x81").repeated(400),
        QByteArray("\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7").repeated(40),
        QByteArray("\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8").repeated(40),
    };
}

std::vector<QByteArray> textTokens()
{
    return {"\n",
            "\r",
            "\r\n",
            "\v",
            "\f",
            "\xc2\x85",
            "\xe2\x80\xa8",
            "\xe2\x80\xa9",
            "\xcc\x81",
            "\xe2\x80\x8d",
            "\xef\xb8\x8f",
            "\xf0\x9f\x8f\xbd",
            "\xf0\x9f\x87\xa9",
            "\xe0\xa4\x89",
            "\xe0\xa5\x8d",
            "\xf0\x9f\x98\x80",
            "\xed\xa0\x80",
            "\xed\xb0\x80",
            ".",
            " ",
            "/",
            ":",
            "?"};
}

TEST(HostileLogTexts, LongAndMalformedTexts)
{
    RandomInput random({}, {});
    const qsizetype big = 64 * 1024;
    const std::vector<QByteArray> texts = {
        "",
        "\n",
        QByteArray(big, '\n'),
        QByteArray("\r\n").repeated(big / 2),
        "a" + QByteArray("\xcc\x81").repeated(big / 2),
        QByteArray("\xf0\x9f\x87\xa9").repeated(big / 4),
        QByteArray("\xe2\x80\x8d").repeated(big / 3),
        QByteArray("\xed\xa0\x80").repeated(big / 3),
        random.randomBytes(big),
    };
    for (const QByteArray& text : texts)
        cutBothWays(text);
}

TEST(HostileLogTexts, RandomTexts)
{
    RandomInput input(validTexts(), textTokens());
    EXPECT_GT(runRandomInputs(input, std::chrono::seconds(3), 200000, cutBothWays), 0);
}

// A name in the log's folder, as the bytes on the disk give it (UTF-8) and as raw UTF-16: when it reads as a
// log file's, it is the very name the log writes for that day and part, and the part is one it writes.
void readAsLogFileName(const QByteArray& bytes)
{
    for (const QString& name :
         {QString::fromUtf8(bytes), QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2)}) {
        if (const std::optional<LogFilePlace> place = LogFilePlace::fromFileName(name)) {
            EXPECT_EQ(place->fileName(), name);
            EXPECT_GE(place->part, 0);
            EXPECT_LE(place->part, LogFilePlace::lastPart);
        }
    }
}

TEST(HostileLogTexts, LogFileNames)
{
    const std::vector<std::pair<QByteArray, std::optional<int>>> names = {
        {"Zentalo_2026-03-09.log", 0},
        {"Zentalo_2026-03-09.1.log", 1},
        {"Zentalo_2026-03-09.99999.log", 99999},
        {"Zentalo_2026-03-09.100000.log", std::nullopt},
        {"Zentalo_2026-03-09.2147483647.log", std::nullopt},
        {"Zentalo_2026-03-09.2147483648.log", std::nullopt},
        {"Zentalo_2026-03-09.4294967297.log", std::nullopt},
        {"Zentalo_2026-03-09.99999999999999999999.log", std::nullopt},
        {"Zentalo_2026-03-09.-1.log", std::nullopt},
        {"Zentalo_2026-03-09.-2147483648.log", std::nullopt},
        {"Zentalo_2026-03-09.+1.log", std::nullopt},
        {"Zentalo_2026-03-09. 1.log", std::nullopt},
        {"Zentalo_2026-03-09.0x1.log", std::nullopt},
        {"Zentalo_2026-03-09.\xd9\xa1.log", std::nullopt},
        {"Zentalo_2026-03-09.\xef\xbc\x91.log", std::nullopt},
        {"Zentalo_2026-03-09..log", std::nullopt},
        {"Zentalo_2026-03-09.1.1.log", std::nullopt},
        {"Zentalo_.log", std::nullopt},
        {"Zentalo_..log", std::nullopt},
        {"Zentalo_", std::nullopt},
        {".log", std::nullopt},
        {"", std::nullopt},
        {"Zentalo_2026-03-09" + QByteArray(64 * 1024, '.') + ".log", std::nullopt},
        {"Zentalo_2026-03-09." + QByteArray(64 * 1024, '9') + ".log", std::nullopt},
        {"Zentalo_" + QByteArray(64 * 1024, '-') + ".log", std::nullopt},
    };
    for (const auto& [name, part] : names) {
        const std::optional<LogFilePlace> place = LogFilePlace::fromFileName(QString::fromUtf8(name));
        EXPECT_EQ(place.has_value(), part.has_value()) << name.left(100).toStdString();
        if (place && part) {
            EXPECT_EQ(place->part, *part);
        }
        readAsLogFileName(name);
    }
}

TEST(HostileLogTexts, RandomLogFileNames)
{
    RandomInput input({"Zentalo_2026-03-09.log", "Zentalo_2026-03-09.1.log", "Zentalo_2028-02-29.99999.log",
                       "Zentalo_2026-12-31.2147483647.log"},
                      {"Zentalo_", ".log", ".", "-", "+", " ", "0", "9", "99999", "100000", "2147483647", "4294967296",
                       "\xd9\xa3", "\xef\xbc\x91", "\xed\xa0\x80"});
    EXPECT_GT(runRandomInputs(input, std::chrono::seconds(3), 200000, readAsLogFileName), 0);
}

} // namespace
