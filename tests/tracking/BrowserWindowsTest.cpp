// Browser windows on an X11 desktop, through the whole tracker: the window facts as the X11 layers give
// them (a fake window source, the X11 accessibility answers, the shipped window-class table), the real
// endpoint for browser extensions and a Model over a temporary database. With the switch that leaves
// private windows out, neither a private window's title nor its page's address reaches the database or
// the log; without it they are tracked as any window.
#include "LogCapture.h"
#include "ModelFixture.h"
#include "TabReportClient.h"
#include "TestNames.h"

#include "core/State.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseHistoryTables.h"
#include "tracking/Observer.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

constexpr qint64 browserPid = 7100;
constexpr qint64 editorPid = 7200;
constexpr quint32 startWindowId = 0x400003;
constexpr quint32 privateWindowId = 0x400021;
constexpr qint64 secondsPerVisit = 15;

const char* const firefoxOrigin = "moz-extension://5f1c-4a2b";
const char* const chromiumOrigin = "chrome-extension://abcdefghijklmnop";
const char* const bankReport = "url=https%3A%2F%2Fbank.example%2Flogin&title=Bank+Login";

struct PrivateWindowCase {
    const char* name;
    // The browser's window class as Firefox ESR and Chromium set it, and the name Zentalo gives it.
    const char* windowClass;
    const char* windowInstance;
    // The titles the private window shows, one visit each.
    QStringList titles;
    // The report the browser's extension sent before the visits; none when empty.
    QByteArray report;
    const char* origin;
    // What the switch must keep out: the page's address and title, the window's title.
    QStringList secrets;
    // What is recorded for the window with the switch off.
    QString recordedWhenTracked;
    // Whether the extension repeats its report during the first visit, where a pass reads it.
    bool repeatedInFront;
};

QString firefoxTitle(const QString& page, const QString& suffix = QStringLiteral(" Private Browsing"))
{
    return page + QStringLiteral(" \u2014 Mozilla Firefox") + suffix;
}

const PrivateWindowCase privateWindowCases[] = {
    // Firefox ends the title of every private window so (Firefox ESR 153 under xprop).
    {"FirefoxTitleMark",
     "firefox-esr",
     "Navigator",
     {firefoxTitle(QStringLiteral("Bank Login"))},
     QByteArray(bankReport) + "&private=false",
     firefoxOrigin,
     {QStringLiteral("bank.example"), QStringLiteral("Bank Login")},
     QStringLiteral("bank.example"),
     false},
    // A Firefox whose title shows no mark (another language): the extension's flag alone tells.
    {"FirefoxExtensionFlag",
     "firefox-esr",
     "Navigator",
     {firefoxTitle(QStringLiteral("Bank Login"), {})},
     QByteArray(bankReport) + "&private=true",
     firefoxOrigin,
     {QStringLiteral("bank.example"), QStringLiteral("Bank Login")},
     QStringLiteral("bank.example"),
     false},
    // Chromium marks only the page a new incognito window opens with; the window stays private after.
    {"ChromiumNewIncognitoTab",
     "Chromium",
     "chromium",
     {QStringLiteral("New Incognito Tab - Chromium"), QStringLiteral("Bank Login - Chromium")},
     {},
     chromiumOrigin,
     {QStringLiteral("Bank Login"), QStringLiteral("New Incognito Tab")},
     QStringLiteral("Bank Login - Chromium"),
     false},
    {"ChromiumExtensionFlag",
     "Chromium",
     "chromium",
     {QStringLiteral("Bank Login - Chromium")},
     QByteArray(bankReport) + "&private=true",
     chromiumOrigin,
     {QStringLiteral("bank.example"), QStringLiteral("Bank Login")},
     QStringLiteral("bank.example"),
     false},
    // Away and back three times, long after the repeat that told the window private while it was in front:
    // the first pass of every return runs before any new report.
    {"ChromiumExtensionFlagThreeReturns",
     "Chromium",
     "chromium",
     {QStringLiteral("Bank Login - Chromium"), QStringLiteral("Bank Login - Chromium"),
      QStringLiteral("Bank Login - Chromium")},
     QByteArray(bankReport) + "&private=true",
     chromiumOrigin,
     {QStringLiteral("bank.example"), QStringLiteral("Bank Login")},
     QStringLiteral("bank.example"),
     true},
};

struct PrivateWindowRun {
    PrivateWindowCase window;
    bool leftOut;
    std::string label;
};

std::vector<PrivateWindowRun> privateWindowRuns()
{
    std::vector<PrivateWindowRun> runs;
    for (const PrivateWindowCase& window : privateWindowCases) {
        runs.push_back({window, true, std::string(window.name) + "_LeftOut"});
        runs.push_back({window, false, std::string(window.name) + "_Tracked"});
    }
    return runs;
}

class BrowserWindowsTest : public ::testing::Test, public ModelFixture {
protected:
    // Timed passes run only while a test waits for one.
    static constexpr int passIntervalMs = 20;

    void SetUp() override { desktop.likeX11 = true; }

    void startTracking()
    {
        ModelServices made = services();
        made.passIntervalMs = passIntervalMs;
        start(std::move(made));
        ASSERT_TRUE(model->isTracking());
        model->setLogCallback([this](const QString& message, int type) {
            console.append(message);
            if (type == ConsoleMessageType::timeCredited)
                ++creditingPasses;
        });
    }

    WindowInfo browserWindow(const char* windowClass, const char* instance, quint32 id, const QString& title) const
    {
        return FakeDesktop::window(QString::fromLatin1(windowClass), browserPid, title, id,
                                   QString::fromLatin1(instance));
    }
    // Each visit begins and ends with a switch of application, so each has its pass at both ends. What
    // happens during the visit, when given, happens a second in, and a timed pass a second later reads it.
    void visit(const WindowInfo& window, qint64 seconds, const std::function<void()>& during = {})
    {
        desktop.activate(window);
        if (during) {
            clock.advance(1);
            during();
            timedPassAfter(1);
            seconds -= 2;
        }
        clock.advance(seconds);
        desktop.activate(QStringLiteral("Editor"), editorPid, QStringLiteral("notes.txt"));
    }
    // Lets the next timed pass run, the seconds given after the pass before: it books them to what the
    // pass before found, and reads the window in front.
    void timedPassAfter(qint64 seconds)
    {
        const int before = creditingPasses;
        clock.advance(seconds);
        ASSERT_TRUE(QTest::qWaitFor([&] { return creditingPasses > before; }, 5000));
    }

    // The recorded seconds by activity title.
    QHash<QString, qint64> secondsByTitle()
    {
        QHash<QString, qint64> seconds;
        DatabaseConnection connection(userDatabasePath());
        if (!connection.open())
            return seconds;
        DatabaseCursor cursor = connection.query(
            QStringLiteral("SELECT Activities.title AS title, SUM(h.duration) AS seconds FROM %1 h JOIN Activities ON "
                           "Activities._id=h.activity_id GROUP BY Activities.title;")
                .arg(DatabaseHistoryTables::tableNameForTime(clock.now())));
        while (cursor.next()) {
            seconds.insert(cursor.textValue(QStringLiteral("title")).value_or(QString()),
                           cursor.int64Value(QStringLiteral("seconds")));
        }
        return seconds;
    }
    // Every byte the program's folder keeps: the database, its write-ahead log, the backups.
    QByteArray storedBytes() const
    {
        QByteArray bytes;
        QDirIterator files(programFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

    QStringList console;
    int creditingPasses = 0;
};

// Without a window title the domain could not be recorded as one: its seconds were lost.
TEST_F(BrowserWindowsTest, ADomainTrackedByWindowTitleTakesTheExtensionFedBrowsersWindowTitle)
{
    settingsFile.settings().setValue(QStringLiteral("trackDomainsAsWindows"),
                                     QStringList{QStringLiteral("mail.example")});
    startTracking();
    const QString inbox = QStringLiteral("Inbox (3) \u2014 Mozilla Firefox");
    visit(browserWindow("firefox-esr", "Navigator", startWindowId, inbox), 1);
    ASSERT_NE(model->extensionEndpoint(), nullptr);
    ASSERT_EQ(postTabReport(model->extensionEndpoint()->port(), "url=https%3A%2F%2Fmail.example%2Finbox&title=Inbox",
                            firefoxOrigin),
              200);
    visit(browserWindow("firefox-esr", "Navigator", startWindowId, inbox), secondsPerVisit);
    ASSERT_TRUE(model->saveCache());
    EXPECT_EQ(secondsByTitle().value(inbox), secondsPerVisit);
}

// Incognito and normal windows of Chromium on pages of the same title, private windows left out. The
// incognito window's report, still the last when the user turns to the normal window, leaves the normal
// window out only for the passes that read it: the normal window's own reports book its page, and the
// incognito window stays private after a return. So also when the extension looked at the incognito window
// just before the switch and its report arrives in the same millisecond as the first pass that sees the
// normal window, or a little after it: the look decides, not the arrival. An extension of an earlier
// release does not say when it looked: its report counts as looked a little before it arrived.
struct IncognitoReportCase {
    const char* name;
    // When the report of the look just before the switch arrives, after the pass that first sees the
    // normal window; none when no report is on its way.
    std::optional<qint64> arrivalAfterPassMs;
    bool saysWhenItLooked;
};

const IncognitoReportCase incognitoReportCases[] = {
    {"NoReportOnItsWay", std::nullopt, false},     {"SameMillisecond", 0, true},
    {"TwentyMillisecondsLater", 20, true},         {"SameMillisecondUndated", 0, false},
    {"TwentyMillisecondsLaterUndated", 20, false},
};

class IncognitoReportTest : public BrowserWindowsTest, public ::testing::WithParamInterface<IncognitoReportCase> {};

TEST_P(IncognitoReportTest, LeavesANormalWindowOfTheSameTitleOutOnlyForThePassesThatReadIt)
{
    const IncognitoReportCase& row = GetParam();
    startTracking();
    model->state()->setIgnorePrivateBrowsers(true);
    const WindowInfo normal = browserWindow("Chromium", "chromium", startWindowId, QStringLiteral("Google - Chromium"));
    const WindowInfo incognito =
        browserWindow("Chromium", "chromium", privateWindowId, QStringLiteral("Google - Chromium"));
    const auto reportGoogle = [this, &row](const QByteArray& isPrivate, qint64 lookedAtMs) {
        const QByteArray time = row.saysWhenItLooked ? "&time=" + QByteArray::number(lookedAtMs) : QByteArray();
        return postTabReport(model->extensionEndpoint()->port(),
                             "private=" + isPrivate + time + "&url=https%3A%2F%2Fwww.google.com%2F&title=Google",
                             chromiumOrigin);
    };

    // The first pass starts the endpoint and waits for the window's report.
    desktop.activate(incognito);
    ASSERT_NE(model->extensionEndpoint(), nullptr);
    clock.advance(1);
    ASSERT_EQ(reportGoogle("true", clock.nowMs()), 200);
    timedPassAfter(2);
    timedPassAfter(3);
    // The extension looks at the incognito window; 30 ms later the user turns to the normal one, and the
    // next pass sees it there at once, before the extension's next report.
    clock.advanceMs(970);
    const qint64 lookedAtMs = clock.nowMs();
    clock.advanceMs(30);
    desktop.activate(normal);
    timedPassAfter(0);
    if (row.arrivalAfterPassMs) {
        clock.advanceMs(*row.arrivalAfterPassMs);
        ASSERT_EQ(reportGoogle("true", lookedAtMs), 200);
    }
    timedPassAfter(3);
    // The normal window's own reports, every few seconds.
    for (int repeat = 0; repeat < 2; ++repeat) {
        ASSERT_EQ(reportGoogle("false", clock.nowMs()), 200);
        timedPassAfter(3);
        timedPassAfter(3);
    }
    desktop.activate(QStringLiteral("Editor"), editorPid, QStringLiteral("notes.txt"));
    visit(incognito, 10);
    ASSERT_TRUE(model->saveCache());

    const QHash<QString, qint64> booked = secondsByTitle();
    const QString console = this->console.join(QLatin1Char('\n'));
    // Until a pass read the incognito window's first report.
    EXPECT_EQ(booked.value(QStringLiteral("Chromium")), 3) << console.toStdString();
    // The incognito window's 4 s before the switch and 10 s after its return, and the 6 s of the two passes
    // that read its reports for the normal window.
    EXPECT_EQ(booked.value(QStringLiteral("Chromium \u2013 Private")), 20) << console.toStdString();
    EXPECT_EQ(booked.value(QStringLiteral("google.com")), 9) << console.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BrowserWindowsTest, IncognitoReportTest, ::testing::ValuesIn(incognitoReportCases),
                         TestNames::ByName());

// A normal window's report, looked at 10 ms before the user turned to an incognito window of the same title,
// arrives 700 ms after the pass that first sees the incognito window, while the wall clock is set back or
// ahead (after that pass, or just before it): it never counts as the incognito window's own. The incognito
// window, returned to later, waits under the browser's name for its own report, which leaves it out; its
// title is recorded at no moment. So as without a step. (Set an hour back, the clock is put right before
// the return: until it passes the history stored, nothing is recorded.)
struct StepInFlightCase {
    const char* name;
    qint64 wallStepMs;
    // The step comes between the look and the pass that first sees the incognito window, else after that pass.
    bool beforeThePass;
    bool putRightBeforeTheReturn;
};

const StepInFlightCase stepInFlightCases[] = {
    {"NoStep", 0, false, false},
    {"BackASecond", -1000, false, false},
    {"BackAnHour", -3'600'000, false, true},
    {"AheadASecond", 1000, false, false},
    {"BackHalfASecond", -500, false, false},
    {"BackASecondBeforeThePass", -1000, true, false},
};

class StepInFlightTest : public BrowserWindowsTest, public ::testing::WithParamInterface<StepInFlightCase> {
protected:
    // Lets the next timed pass run, after the seconds given, and waits until it read a page from a report
    // (it may credit nothing: the wall clock may lie behind the pass before).
    bool aPassReadsAPageAfter(qint64 seconds)
    {
        const auto pagesRead = [this] {
            return console.filter(QRegularExpression(QStringLiteral("^\\[Activity\\] URL: "))).size();
        };
        const qsizetype before = pagesRead();
        clock.advance(seconds);
        return QTest::qWaitFor([&] { return pagesRead() > before; }, 5000);
    }
};

TEST_P(StepInFlightTest, NeverGivesTheIncognitoWindowItsTitle)
{
    const StepInFlightCase& row = GetParam();
    startTracking();
    model->state()->setIgnorePrivateBrowsers(true);
    const QString title = QStringLiteral("Google - Chromium");
    const WindowInfo normal = browserWindow("Chromium", "chromium", startWindowId, title);
    const WindowInfo incognito = browserWindow("Chromium", "chromium", privateWindowId, title);
    const auto reportGoogle = [this](const QByteArray& isPrivate, qint64 lookedAtMs) {
        return postTabReport(model->extensionEndpoint()->port(),
                             "private=" + isPrivate + "&time=" + QByteArray::number(lookedAtMs) +
                                 "&url=https%3A%2F%2Fwww.google.com%2F&title=Google",
                             chromiumOrigin);
    };
    const auto stepTheWallClock = [&] { clock.setNowMs(clock.nowMs() + row.wallStepMs); };

    desktop.activate(normal);
    ASSERT_NE(model->extensionEndpoint(), nullptr);
    clock.advance(1);
    ASSERT_EQ(reportGoogle("false", clock.nowMs()), 200);
    timedPassAfter(2);
    clock.advanceMs(1990);
    const qint64 lookedAtMs = clock.nowMs();
    clock.advanceMs(10);
    if (row.beforeThePass)
        stepTheWallClock();
    desktop.activate(incognito);
    timedPassAfter(0);
    if (!row.beforeThePass)
        stepTheWallClock();
    clock.advanceMs(700);
    ASSERT_EQ(reportGoogle("false", lookedAtMs), 200);
    // Which page is booked goes by the arrival: the pass that reads the report books its page.
    ASSERT_TRUE(aPassReadsAPageAfter(3));
    if (row.putRightBeforeTheReturn)
        clock.setNowMs(clock.nowMs() - row.wallStepMs);
    desktop.activate(QStringLiteral("Editor"), editorPid, QStringLiteral("notes.txt"));
    clock.advance(15);
    ASSERT_TRUE(model->saveCache());
    const QHash<QString, qint64> bookedBefore = secondsByTitle();

    // Back: the extension looks a second later, and its report says the window is private.
    desktop.activate(incognito);
    clock.advanceMs(1000);
    ASSERT_EQ(reportGoogle("true", clock.nowMs() - 10), 200);
    timedPassAfter(2);
    timedPassAfter(3);
    desktop.activate(QStringLiteral("Editor"), editorPid, QStringLiteral("notes.txt"));
    ASSERT_TRUE(model->saveCache());

    const QHash<QString, qint64> booked = secondsByTitle();
    const auto bookedOnReturn = [&](const QString& activity) {
        return booked.value(activity) - bookedBefore.value(activity);
    };
    const QString console = this->console.join(QLatin1Char('\n'));
    EXPECT_EQ(booked.value(title), 0) << console.toStdString();
    // The return's first seconds, until a pass read the window's own report.
    EXPECT_EQ(bookedOnReturn(QStringLiteral("Chromium")), 3) << console.toStdString();
    EXPECT_EQ(bookedOnReturn(QStringLiteral("Chromium \u2013 Private")), 3) << console.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BrowserWindowsTest, StepInFlightTest, ::testing::ValuesIn(stepInFlightCases),
                         TestNames::ByName());

// Long pages as the extension reports them: an address of 8,000 characters and a title of 1,000 CJK
// characters are booked to their own domain; a report too long for the endpoint leaves the browser its
// window title or its name from then on, and never books the page reported before it, also where the
// window still shows that page's title.
struct LongReportCase {
    const char* name;
    const char* windowClass;
    const char* windowInstance;
    const char* origin;
    // What the browser's window title adds to its page's title.
    QString titleSuffix;
    // Whether the browser without a page is booked to its window title, or else to its name.
    bool fallsBackToItsWindowTitle;
};

const LongReportCase longReportCases[] = {
    {"Firefox", "firefox-esr", "Navigator", firefoxOrigin, QStringLiteral(" \u2014 Mozilla Firefox"), false},
    {"Chromium", "Chromium", "chromium", chromiumOrigin, QStringLiteral(" - Chromium"), true},
};

class LongReportsTest : public BrowserWindowsTest, public ::testing::WithParamInterface<LongReportCase> {};

TEST_P(LongReportsTest, AreBookedToTheirOwnDomain)
{
    const LongReportCase& browser = GetParam();
    constexpr qint64 seconds = 5;
    const QString longTitle(1000, QChar(0x6F22));
    const WindowInfo window =
        browserWindow(browser.windowClass, browser.windowInstance, startWindowId, longTitle + browser.titleSuffix);
    const QString withoutPage =
        browser.fallsBackToItsWindowTitle ? window.title : QString::fromLatin1(browser.windowClass);
    startTracking();
    visit(window, 1);
    ASSERT_NE(model->extensionEndpoint(), nullptr);
    const auto report = [this, &browser](const QString& url, const QString& title) {
        return postTabReport(model->extensionEndpoint()->port(),
                             "private=false&url=" + extensionEncoded(url) + "&title=" + extensionEncoded(title),
                             browser.origin);
    };

    ASSERT_EQ(report(QStringLiteral("https://before.example/"), QStringLiteral("Before")), 200);
    visit(window, seconds);
    const QString longAddress = QStringLiteral("https://long.example/search?q=") + QString(7970, QLatin1Char('x'));
    ASSERT_EQ(longAddress.size(), 8000);
    ASSERT_EQ(report(longAddress, longTitle), 200);
    visit(window, seconds);
    // The browser goes on to a page whose report is too long, while the report before is fresh and
    // its title is still in the window's.
    const QString tooLong = QStringLiteral("https://huge.example/?") +
                            QString(static_cast<qsizetype>(Server::maxRequestLineBytes), QLatin1Char('x'));
    ASSERT_EQ(report(tooLong, QStringLiteral("Huge")), 414);
    visit(window, seconds);
    ASSERT_TRUE(model->saveCache());

    const QHash<QString, qint64> booked = secondsByTitle();
    EXPECT_EQ(booked.value(QStringLiteral("before.example")), seconds) << console.join('\n').toStdString();
    EXPECT_EQ(booked.value(QStringLiteral("long.example")), seconds);
    // And the first second, before any report.
    EXPECT_EQ(booked.value(withoutPage), seconds + 1);
    EXPECT_FALSE(booked.contains(QStringLiteral("huge.example")));
}

INSTANTIATE_TEST_SUITE_P(BrowserWindowsTest, LongReportsTest, ::testing::ValuesIn(longReportCases),
                         TestNames::ByName());

class PrivateBrowserWindowsTest : public BrowserWindowsTest, public ::testing::WithParamInterface<PrivateWindowRun> {
protected:
    WindowInfo browserWindow(const PrivateWindowCase& window, quint32 id, const QString& title) const
    {
        return BrowserWindowsTest::browserWindow(window.windowClass, window.windowInstance, id, title);
    }
};

TEST_P(PrivateBrowserWindowsTest, AreLeftOutOnlyWhenAsked)
{
    const PrivateWindowRun& run = GetParam();
    const PrivateWindowCase& window = run.window;
    LogCapture log;
    startTracking();
    model->state()->setIgnorePrivateBrowsers(run.leftOut);

    // An ordinary window first starts the endpoint; the extension then reports.
    visit(browserWindow(window, startWindowId, QStringLiteral("Start Page")), 1);
    ASSERT_NE(model->extensionEndpoint(), nullptr);
    if (!window.report.isEmpty()) {
        ASSERT_EQ(postTabReport(model->extensionEndpoint()->port(), window.report, window.origin), 200);
        // Sent before the private window comes to the front.
        clock.advance(1);
    }
    for (qsizetype index = 0; index < window.titles.size(); ++index) {
        const WindowInfo shown = browserWindow(window, privateWindowId, window.titles.at(index));
        if (index == 0 && window.repeatedInFront) {
            visit(shown, secondsPerVisit, [&] {
                ASSERT_EQ(postTabReport(model->extensionEndpoint()->port(), window.report, window.origin), 200);
            });
        } else {
            visit(shown, secondsPerVisit);
        }
    }
    ASSERT_TRUE(model->saveCache());

    const QHash<QString, qint64> seconds = secondsByTitle();
    const QByteArray stored = storedBytes();
    const QString console = this->console.join(QLatin1Char('\n'));
    const QString logged = log.lines().join(QLatin1Char('\n'));
    if (run.leftOut) {
        const QString privateTitle = QStringLiteral("%1 \u2013 Private").arg(QString::fromLatin1(window.windowClass));
        EXPECT_EQ(seconds.value(privateTitle), secondsPerVisit * window.titles.size()) << console.toStdString();
        for (const QString& secret : window.secrets) {
            EXPECT_FALSE(stored.contains(secret.toUtf8())) << secret.toStdString();
            EXPECT_FALSE(console.contains(secret)) << secret.toStdString() << "\n" << console.toStdString();
            EXPECT_FALSE(logged.contains(secret)) << secret.toStdString() << "\n" << logged.toStdString();
        }
    } else {
        EXPECT_GE(seconds.value(window.recordedWhenTracked), secondsPerVisit) << console.toStdString();
        EXPECT_TRUE(stored.contains(window.recordedWhenTracked.toUtf8()));
    }
}

INSTANTIATE_TEST_SUITE_P(PrivateBrowserWindows, PrivateBrowserWindowsTest, ::testing::ValuesIn(privateWindowRuns()),
                         TestNames::ByLabel());

} // namespace
