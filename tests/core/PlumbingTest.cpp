#include "FakeClock.h"
#include "LogCapture.h"
#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

TEST(Clock, WholeSecondsRoundDownAlsoBeforeTheEpoch)
{
    FakeClock clock(1'500);
    EXPECT_EQ(clock.now(), 1);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 1.5);
    clock.setNowMs(-1'500);
    EXPECT_EQ(clock.now(), -2);
    clock.setNow(100);
    clock.advanceMs(950);
    EXPECT_EQ(clock.now(), 100);
    clock.advance(2);
    EXPECT_EQ(clock.nowMs(), 102'950);
}

TEST(Localizer, KnownKeyHasTextAndMissingKeyIsEmpty)
{
    EXPECT_EQ(Localizer::text(QStringLiteral("app.name")), QStringLiteral("Zentalo"));
    EXPECT_TRUE(Localizer::text(QStringLiteral("no.such.key")).isEmpty());
    EXPECT_FALSE(Localizer::has(QStringLiteral("no.such.key")));
}

// Every feature brings its own text table; a key two tables give different texts would show one
// feature's words in another, depending on the order the tables load in.
TEST(Localizer, NoKeyHasTwoDifferentTexts)
{
    const QDir folder(QStringLiteral(":/strings"));
    QHash<QString, std::pair<QString, QJsonValue>> seen; // key -> (file, text or counted forms)
    for (const QString& fileName : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(folder.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = table.begin(); it != table.end(); ++it) {
            const auto earlier = seen.constFind(it.key());
            if (earlier != seen.constEnd()) {
                EXPECT_EQ(earlier->second, it.value())
                    << it.key().toStdString() << " in " << earlier->first.toStdString() << " and "
                    << fileName.toStdString();
            }
            seen.insert(it.key(), {fileName, it.value()});
        }
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("app.name")));
}

TEST(NotificationCenter, DeliversByExactNameInOrderAndEndsWithContext)
{
    NotificationCenter center;
    QStringList seen;
    auto first = std::make_unique<QObject>();
    QObject second;
    center.observe(Notifications::productivityDisplayStateChanged, first.get(),
                   [&](const Notification& n) { seen << QStringLiteral("first:") + n.userInfo.value("k").toString(); });
    center.observe(Notifications::productivityDisplayStateChanged, &second,
                   [&](const Notification&) { seen << QStringLiteral("second"); });

    QSignalSpy spy(&center, &NotificationCenter::posted);
    // Without the trailing blank it is another name.
    center.post(QStringLiteral("productivityDisplayStateChanged"));
    EXPECT_TRUE(seen.isEmpty());

    center.post(Notifications::productivityDisplayStateChanged, nullptr, {{QStringLiteral("k"), 7}});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("first:7"), QStringLiteral("second")}));

    first.reset();
    center.removeObserver(&second);
    seen.clear();
    center.post(Notifications::productivityDisplayStateChanged);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(spy.count(), 3);
}

TEST(Log, ErrorsCarryThePrefix)
{
    LogCapture log;
    Log::error(QStringLiteral("could not open %1").arg(QStringLiteral("x")));
    Log::info(QStringLiteral("plain"));
    EXPECT_EQ(log.text(), "~x~> could not open x\nplain\n");
}

// Text another program chooses reaches a log line cut to its first characters, with its whole length told.
TEST(Log, OutsideTextIsCutToAnExcerptThatSaysSo)
{
    const QString shortText(Log::excerptLength, QLatin1Char('a'));
    EXPECT_EQ(Log::excerpt(shortText), shortText);
    EXPECT_EQ(Log::excerpt(QString()), QString());

    const QString title = QStringLiteral("%2 ") + QString(1024 * 1024, QChar(0x6F22));
    EXPECT_EQ(Log::excerpt(title),
              title.first(Log::excerptLength) + QStringLiteral("\u2026 [cut from 1048579 characters]"));

    // A character that takes two is kept whole or not at all.
    const QString emoji = QString(Log::excerptLength - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600").repeated(10);
    EXPECT_EQ(Log::excerpt(emoji),
              QString(Log::excerptLength - 1, QLatin1Char('a')) + QStringLiteral("\u2026 [cut from 319 characters]"));
}

// A line break in a text another program chose shows as a mark: the text cannot write a line of its own
// that reads as one of the program's.
TEST(Log, OutsideTextStaysOnOneLine)
{
    const QString forged = QStringLiteral("2031-01-01 00:00:00.000 [info] Logged 9999 seconds for Forged (x)");
    const QString mark(QChar(Log::lineBreakMark));
    EXPECT_EQ(Log::excerpt(QStringLiteral("Report\n") + forged), QStringLiteral("Report") + mark + forged);
    // A "\r\n" is one break; every other kind of break is one too.
    EXPECT_EQ(Log::excerpt(QStringLiteral("a\r\nb\rc\vd\fe\u0085f\u2028g\u2029h\n")),
              QStringLiteral("a%1b%1c%1d%1e%1f%1g%1h%1").arg(mark));
    // Also in a text long enough to be cut.
    EXPECT_EQ(Log::excerpt(QStringLiteral("a\nb") + QString(Log::excerptLength, QLatin1Char('c'))),
              QStringLiteral("a") + mark + QStringLiteral("b") + QString(Log::excerptLength - 3, QLatin1Char('c')) +
                  QStringLiteral("\u2026 [cut from 303 characters]"));

    LogCapture log;
    Log::info(
        QStringLiteral("Logged 3 seconds for %1 (Editor)").arg(Log::excerpt(QStringLiteral("Report\n") + forged)));
    const std::string text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// The cut falls between two characters as a reader sees them: a letter keeps its accent, an emoji its skin
// tone, a flag both halves.
TEST(Log, OutsideTextIsCutBetweenCharactersAReaderSees)
{
    const auto cutAfter = [](qsizetype letters, const QString& character) {
        const QString text = QString(letters, QLatin1Char('a')) + character.repeated(10);
        return std::pair{Log::excerpt(text), QString(letters, QLatin1Char('a')) +
                                                 QStringLiteral("\u2026 [cut from %1 characters]").arg(text.size())};
    };
    for (const auto& [excerpt, expected] :
         {cutAfter(Log::excerptLength - 1, QStringLiteral("e\u0301")),
          cutAfter(Log::excerptLength - 2, QStringLiteral("\U0001F44D\U0001F3FD")),
          cutAfter(Log::excerptLength - 3, QStringLiteral("\U0001F1E9\U0001F1EA")),
          cutAfter(Log::excerptLength - 2, QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"))})
        EXPECT_EQ(excerpt, expected);
    // One letter with more marks than an excerpt holds keeps the marks that fit.
    const QString marked = QStringLiteral("a") + QString(1000, QChar(0x0301));
    EXPECT_EQ(Log::excerpt(marked),
              marked.first(Log::excerptLength) + QStringLiteral("\u2026 [cut from 1001 characters]"));
}

TEST(LogCapture, CollectsEveryLineWrittenFromManyThreadsAtOnce)
{
    LogCapture log;
    constexpr int threads = 4;
    constexpr int linesPerThread = 2000;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < threads; ++thread) {
        writers.emplace_back([thread] {
            for (int line = 0; line < linesPerThread; ++line)
                Log::info(QStringLiteral("thread %1 line %2").arg(thread).arg(line));
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), threads * linesPerThread);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^thread \\d line \\d+$"))).size(), lines.size());
}

TEST(LogCapture, AWriterThatOutlivesTheCaptureWritesIntoALiveSink)
{
    LogCapture outer;
    std::atomic<bool> stop = false;
    std::thread writer;
    {
        LogCapture inner;
        writer = std::thread([&stop] {
            while (!stop)
                Log::info(QStringLiteral("still writing"));
        });
        while (inner.lines().isEmpty())
            std::this_thread::yield();
    }
    // The inner capture is gone while the writer may still hold its logger; its lines now reach the outer.
    while (outer.lines().isEmpty())
        std::this_thread::yield();
    stop = true;
    writer.join();
    EXPECT_TRUE(outer.lines().contains(QStringLiteral("still writing")));
}

#include "core/Title.h"

TEST(Title, EmptyTextIsNoTitleAndDisplayFormsDecode)
{
    EXPECT_FALSE(Title::titleWithText(QString(), 111));
    EXPECT_FALSE(Title::titleWithText(QStringLiteral(""), 111));
    EXPECT_EQ(Title::titleWithText(QStringLiteral("xn--bcher-kva.example"), 222)->unicodeText(),
              QStringLiteral("b\u00FCcher.example"));
    EXPECT_EQ(Title::titleWithText(QStringLiteral("a%20b"), 111)->unicodeText(), QStringLiteral("a b"));
    // A lone Latin-1 escape is not UTF-8.
    EXPECT_EQ(Title::titleWithText(QStringLiteral("caf%E9"), 111)->unicodeText(), QStringLiteral("<NO NAME>"));
    EXPECT_EQ(Title::titleWithText(QStringLiteral("a%20b"), 101)->unicodeText(), QStringLiteral("a%20b"));
    EXPECT_FALSE(*Title::titleWithText(QStringLiteral("x"), 111) == *Title::titleWithText(QStringLiteral("x"), 101));
}
