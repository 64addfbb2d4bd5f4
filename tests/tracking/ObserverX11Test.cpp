// The tracker on a real X server: a harness plays the window manager and switches between two
// application windows while the tracker runs on the event loop with the real window layer and title finder.
#include "ObserverTestSupport.h"

#include "../platform/X11Fixture.h"

#include "core/TimeTools.h"
#include "platform/ScriptRunner.h"
#include "platform/X11AxBackend.h"
#include "platform/X11WindowSource.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <ctime>

namespace {

const QString alphaTitle = QStringLiteral("Größenübersicht März");
const QString betaTitle = QStringLiteral("日本語のメモ");

double processCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

// The wall clock, moved ahead by what the test lets pass at once. Passes on a fast machine can fall
// into the same millisecond; a stretch the test means to be credited is given its time this way.
class SteppedWallClock final : public Clock {
public:
    qint64 nowMs() const override { return Clock::system().nowMs() + m_shiftMs; }
    qint64 monotonicMs() const override { return Clock::system().monotonicMs() + m_shiftMs; }
    void advance(qint64 seconds) { m_shiftMs += seconds * 1000; }

private:
    qint64 m_shiftMs = 0;
};

class ObserverX11Test : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        alpha = makeWindow(QStringLiteral("Alpha"), 5001, alphaTitle);
        beta = makeWindow(QStringLiteral("Beta"), 5002, betaTitle);
        harness->setStacking({alpha, beta});

        state = makeStateWithFakeIdle(settingsFile.settings(), center, &clock, idleSource);

        windows = std::make_unique<X11WindowSource>(server.display());
        ASSERT_TRUE(windows->isAvailable());
        accessibility = std::make_unique<X11AxBackend>(*windows);
        workspace = std::make_unique<Workspace>(*windows, identity);
        TitleFinderServices finderServices;
        finderServices.accessibility = accessibility.get();
        finderServices.windowSource = windows.get();
        finderServices.scriptRunner = &scripts;
        finderServices.serverPort = 0;
        titles = std::make_unique<TitleFinderCapture>(*state, finderServices);

        ObserverServices services;
        services.workspace = workspace.get();
        services.titles = titles.get();
        services.processInfo = &processInfo;
        services.propertyLists = &propertyLists;
        services.clock = &clock;
        observer = std::make_unique<Observer>(*state, cache, services);
        observer->setLogCallback([this](const QString& message, int type) { console.append({message, type}); });
        passes = std::make_unique<QSignalSpy>(observer.get(), &Observer::passFinished);
        // Connected after the tracker: when the spy hears of an activation, the pass it causes is over.
        activations = std::make_unique<QSignalSpy>(workspace.get(), &Workspace::applicationActivated);
    }

    // Plays the window manager's switch and waits for the pass it causes; a timed pass that happens
    // to come first is not taken for it.
    bool switchTo(xcb_window_t window)
    {
        const qsizetype before = activations->count();
        harness->setActiveWindow(window);
        return activations->count() > before || activations->wait(5000);
    }

    QString currentTitle() const
    {
        const auto& record = state->currentRecord();
        return record ? record->activityRecord().title().text() : QString();
    }

    QStringList consoleLines(int type) const { return linesOfType(console, type); }

    xcb_window_t alpha = 0;
    xcb_window_t beta = 0;
    SteppedWallClock clock;
    SettingsFile settingsFile;
    NotificationCenter center;
    FakeIdleSource* idleSource = nullptr;
    std::unique_ptr<State> state;
    std::unique_ptr<X11WindowSource> windows;
    std::unique_ptr<X11AxBackend> accessibility;
    const ApplicationIdentity identity{QHash<QString, QString>(), DesktopEntries(QStringList())};
    std::unique_ptr<Workspace> workspace;
    NullScriptRunner scripts;
    std::unique_ptr<TitleFinderCapture> titles;
    LinuxProcessInfo processInfo;
    NullPropertyListReader propertyLists;
    FakeTrackingCache cache;
    std::unique_ptr<Observer> observer;
    std::unique_ptr<QSignalSpy> passes;
    std::unique_ptr<QSignalSpy> activations;
    ConsoleLines console;
};

} // namespace

TEST_F(ObserverX11Test, TheCurrentRecordFollowsTheActiveWindowAndTheCreditsMatchTheWallClock)
{
    // Time in front per window, in the order of the switches; a stretch of none stays in front until a
    // timed pass has come.
    const QList<std::pair<xcb_window_t, int>> schedule{{alpha, 2500}, {beta, 0}, {alpha, 1500}, {beta, 2500}};
    struct Stretch {
        QString title;
        qsizetype firstCredit;
        double wallClockSeconds;
    };
    QList<Stretch> stretches;
    // Since the pass that began the stretch: its credits run from that pass to the one that ends it.
    QElapsedTimer sincePass;
    for (const auto& [window, milliseconds] : schedule) {
        ASSERT_TRUE(switchTo(window)) << "no pass after the switch";
        if (!stretches.isEmpty())
            stretches.last().wallClockSeconds = sincePass.elapsed() / 1000.0;
        sincePass.start();
        const QString expected = window == alpha ? alphaTitle : betaTitle;
        EXPECT_EQ(currentTitle(), expected);
        EXPECT_EQ(state->currentRecord()->activityRecord().app()->bundleId(),
                  window == alpha ? QStringLiteral("alpha") : QStringLiteral("beta"));
        const qsizetype firstCredit = cache.credits.size();
        const qsizetype passesBefore = passes->count();
        if (milliseconds > 0)
            QTest::qWait(milliseconds);
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return passes->count() > passesBefore; }, 15000)) << "no timed pass";
        // Timed passes keep the record on the same window.
        EXPECT_EQ(currentTitle(), expected);
        stretches.append({expected, firstCredit, 0});
    }
    // The pass after the last stretch credits its remainder.
    observer->refreshCurrentApp();
    stretches.last().wallClockSeconds = sincePass.elapsed() / 1000.0;

    // Each stretch's credits (up to and including the next switch's pass) go to its window and add up
    // to the time it was in front.
    for (qsizetype index = 0; index < stretches.size(); ++index) {
        const qsizetype end = index + 1 < stretches.size() ? stretches[index + 1].firstCredit : cache.credits.size();
        qint64 seconds = 0;
        for (qsizetype credit = stretches[index].firstCredit; credit < end; ++credit) {
            EXPECT_EQ(cache.credits[credit].record.activityRecord().title().text(), stretches[index].title);
            seconds += cache.credits[credit].seconds;
        }
        EXPECT_NEAR(static_cast<double>(seconds), stretches[index].wallClockSeconds, 1.0) << "stretch " << index;
    }
    EXPECT_FALSE(consoleLines(ConsoleMessageType::timeCredited).isEmpty());
    EXPECT_TRUE(
        consoleLines(ConsoleMessageType::capturedText).contains(QStringLiteral("[Activity] Window: ") + betaTitle));
}

// A timed pass falls into a moment the window manager names no window, before the tracker heard of the
// moment; the same window is back when the reports come. Its return brings a pass at once, and the
// window goes on where its last credit ended.
TEST_F(ObserverX11Test, AWindowBackAfterAPassFoundNothingInFrontBringsAPassAtOnce)
{
    ASSERT_TRUE(switchTo(alpha));
    clock.advance(2);
    harness->setActiveWindow(XCB_WINDOW_NONE);
    // The window layer has the report once it answers none; the workspace has not heard of it, as long
    // as the event loop does not run.
    const QDeadlineTimer deadline(5000);
    while (windows->activeWindow() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_FALSE(windows->activeWindow()) << "the window layer never read that no window is active";
    observer->refreshCurrentApp();
    ASSERT_FALSE(state->currentRecord());
    ASSERT_FALSE(cache.credits.isEmpty());
    const qint64 creditEnd = cache.credits.last().record.time()->start() + cache.credits.last().seconds;

    const qsizetype before = activations->count();
    harness->setActiveWindow(alpha);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations->count() > before; }, 5000)) << "no pass for the return";
    EXPECT_EQ(currentTitle(), alphaTitle);
    EXPECT_EQ(state->currentRecord()->time()->start(), creditEnd);
}

// On a loaded machine the tracker hears of the next window seconds after a short moment with nothing in
// front (the test keeps its event loop waiting): the window is credited from where the last credit ended.
TEST_F(ObserverX11Test, OnALoadedMachineTheNextWindowGoesOnWhereTheLastCreditEnded)
{
    ASSERT_TRUE(switchTo(alpha));
    clock.advance(2);
    ASSERT_TRUE(switchTo(XCB_WINDOW_NONE));
    ASSERT_FALSE(state->currentRecord());
    ASSERT_FALSE(cache.credits.isEmpty());
    const qint64 creditEnd = cache.credits.last().record.time()->start() + cache.credits.last().seconds;

    QTest::qSleep(200);
    harness->setActiveWindow(beta);
    QTest::qSleep(1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentTitle() == betaTitle; }, 5000)) << "no pass for the switch";
    EXPECT_EQ(state->currentRecord()->time()->start(), creditEnd);
}

// A window that stays on top (the program's own console, say) comes first in the stacking order; the
// window the user works in is the one with the focus, and it is the one recorded.
TEST_F(ObserverX11Test, TheFocusedWindowOfTheFrontApplicationIsRecordedNotTheOneOnTop)
{
    const xcb_window_t onTop = makeWindow(QStringLiteral("Alpha"), 5001, QStringLiteral("Console"));
    harness->setStacking({alpha, beta, onTop});
    ASSERT_TRUE(switchTo(beta));
    ASSERT_TRUE(switchTo(alpha));
    EXPECT_EQ(currentTitle(), alphaTitle);
    EXPECT_EQ(state->currentRecord()->activityRecord().app()->bundleId(), QStringLiteral("alpha"));

    // The focus moves to the window on top, within the same application: the next pass records it.
    harness->setActiveWindow(onTop);
    observer->refreshCurrentApp();
    EXPECT_EQ(currentTitle(), QStringLiteral("Console"));
    harness->setActiveWindow(alpha);
    observer->refreshCurrentApp();
    EXPECT_EQ(currentTitle(), alphaTitle);
}

// A title that changes while its window stays in front reaches the next pass.
TEST_F(ObserverX11Test, ATitleChangedInFrontReachesTheNextPass)
{
    ASSERT_TRUE(switchTo(alpha));
    ASSERT_EQ(currentTitle(), alphaTitle);
    harness->setTextProperty(alpha, "_NET_WM_NAME", "UTF8_STRING", QByteArray("Quartalsbericht"));
    observer->refreshCurrentApp();
    EXPECT_EQ(currentTitle(), QStringLiteral("Quartalsbericht"));
    // A tool that writes a plain STRING title, as older programs do.
    xcb_delete_property(harness->connection(), alpha, harness->atom("_NET_WM_NAME"));
    harness->setTextProperty(alpha, "WM_NAME", "STRING", QByteArray("Caf\xe9 Men\xfc"));
    observer->refreshCurrentApp();
    EXPECT_EQ(currentTitle(), QStringLiteral("Café Menü"));
}

TEST_F(ObserverX11Test, APauseAndUnobservedHoursStopTrackingWithTheirConsoleLines)
{
    ASSERT_TRUE(switchTo(alpha));
    ASSERT_EQ(currentTitle(), alphaTitle);

    state->enterPrivateModeFor(5);
    console.clear();
    ASSERT_TRUE(switchTo(beta));
    EXPECT_FALSE(state->currentRecord());
    EXPECT_EQ(consoleLines(ConsoleMessageType::notTracking), QStringList{QStringLiteral("Not tracking – paused")});

    state->exitPrivateMode();
    ASSERT_TRUE(switchTo(alpha));
    EXPECT_EQ(currentTitle(), alphaTitle);

    const qint64 secondsIntoDay = TimeTools::secondsFromDayStart(QDateTime::fromMSecsSinceEpoch(clock.nowMs()));
    const qint64 start = (secondsIntoDay + 7200) % 86000;
    state->setHoursToObserve(TimeRange{start, start + 300, 10, 0, 86399});
    ASSERT_FALSE(state->canObserveThisDayAndTime());
    idleSource->secondsWithoutInput = 4;
    // Alpha stays in front for two seconds; without them the switch may come within the same
    // millisecond, with nothing to credit.
    clock.advance(2);
    console.clear();
    const qsizetype creditsBefore = cache.credits.size();
    ASSERT_TRUE(switchTo(beta));
    EXPECT_FALSE(state->currentRecord());
    // The stretch before is still credited; the hours themselves are not reported.
    EXPECT_EQ(consoleLines(ConsoleMessageType::timeCredited).size(), 1);
    ASSERT_EQ(cache.credits.size(), creditsBefore + 1);
    EXPECT_EQ(cache.credits.last().record.activityRecord().title().text(), alphaTitle);
    EXPECT_GE(cache.credits.last().seconds, 2);
    EXPECT_TRUE(consoleLines(ConsoleMessageType::notTracking).isEmpty());
    // Nor on the next pass: four seconds without input are no idle time to report.
    ASSERT_TRUE(switchTo(alpha));
    EXPECT_FALSE(state->currentRecord());
    EXPECT_TRUE(consoleLines(ConsoleMessageType::notTracking).isEmpty());
}

TEST_F(ObserverX11Test, VanishedWindowsAndALostServerNeitherCrashNorSpin)
{
    ASSERT_TRUE(switchTo(alpha));
    ASSERT_EQ(currentTitle(), alphaTitle);

    // The active window is destroyed while the window manager still names it.
    harness->destroyWindow(alpha);
    observer->refreshCurrentApp();
    EXPECT_FALSE(state->currentRecord());
    ASSERT_TRUE(switchTo(beta));
    EXPECT_EQ(currentTitle(), betaTitle);
    // The window manager names the window again after it is gone; once the tracker's window layer has
    // heard of that, it has heard of the destruction before it too.
    QSignalSpy activeChanged(windows.get(), &WindowSource::activeWindowChanged);
    harness->destroyWindow(beta);
    harness->setActiveWindow(beta);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activeChanged.isEmpty(); }, 5000));
    observer->refreshCurrentApp();
    EXPECT_FALSE(state->currentRecord());

    // The server goes away: one pass every 3.05 s at most, nothing in between.
    killServer();
    const qsizetype passesBefore = passes->count();
    const double cpuBefore = processCpuSeconds();
    QTest::qWait(3500);
    EXPECT_LE(passes->count() - passesBefore, 2);
    EXPECT_LT(processCpuSeconds() - cpuBefore, 1.0);
    EXPECT_FALSE(windows->isAvailable());
    observer->refreshCurrentApp();
    EXPECT_FALSE(state->currentRecord());
}
