// The tracker on a real X server: a harness plays the window manager and switches between two
// application windows while the tracker runs on the event loop with the real window layer and title finder.
#include "ObserverTestSupport.h"

#include "../platform/X11Fixture.h"

#include "core/TimeTools.h"
#include "platform/ScriptRunner.h"
#include "platform/X11AxBackend.h"
#include "platform/X11WindowSource.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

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

        state = makeStateWithFakeIdle(settingsFile.settings(), center, &Clock::system(), idleSource);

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
        observer = std::make_unique<Observer>(*state, cache, services);
        observer->setLogCallback([this](const QString& message, int type) { console.append({message, type}); });
        passes = std::make_unique<QSignalSpy>(observer.get(), &Observer::passFinished);
    }

    // Plays the window manager's switch and waits for the pass it causes.
    bool switchTo(xcb_window_t window)
    {
        const qsizetype before = passes->count();
        harness->setActiveWindow(window);
        return passes->count() > before || passes->wait(100);
    }

    QString currentTitle() const
    {
        const auto& record = state->currentRecord();
        return record ? record->activityRecord().title().text() : QString();
    }

    QStringList consoleLines(int type) const { return linesOfType(console, type); }

    xcb_window_t alpha = 0;
    xcb_window_t beta = 0;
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
    ConsoleLines console;
};

} // namespace

TEST_F(ObserverX11Test, TheCurrentRecordFollowsTheActiveWindowAndTheCreditsMatchTheWallClock)
{
    // Time in front per window, in the order of the switches; the longer stretches include timed passes.
    const QList<std::pair<xcb_window_t, int>> schedule{{alpha, 2500}, {beta, 3500}, {alpha, 1500}, {beta, 2500}};
    struct Stretch {
        QString title;
        qsizetype firstCredit;
        double wallClockSeconds;
    };
    QList<Stretch> stretches;
    for (const auto& [window, milliseconds] : schedule) {
        ASSERT_TRUE(switchTo(window)) << "no pass within 100 ms of the switch";
        const QString expected = window == alpha ? alphaTitle : betaTitle;
        EXPECT_EQ(currentTitle(), expected);
        EXPECT_EQ(state->currentRecord()->activityRecord().app()->bundleId(),
                  window == alpha ? QStringLiteral("alpha") : QStringLiteral("beta"));
        QElapsedTimer stretch;
        stretch.start();
        const qsizetype firstCredit = cache.credits.size();
        const qsizetype passesBefore = passes->count();
        QTest::qWait(milliseconds);
        // Timed passes keep the record on the same window.
        EXPECT_EQ(currentTitle(), expected);
        if (milliseconds > 3100) {
            EXPECT_GE(passes->count() - passesBefore, 1);
        }
        stretches.append({expected, firstCredit, stretch.elapsed() / 1000.0});
    }
    // The pass after the last stretch credits its remainder.
    observer->refreshCurrentApp();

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

    const qint64 secondsIntoDay = TimeTools::secondsFromDayStart(QDateTime::currentDateTime());
    const qint64 start = (secondsIntoDay + 7200) % 86000;
    state->setHoursToObserve(TimeRange{start, start + 300, 10, 0, 86399});
    ASSERT_FALSE(state->canObserveThisDayAndTime());
    idleSource->secondsWithoutInput = 4;
    console.clear();
    ASSERT_TRUE(switchTo(beta));
    EXPECT_FALSE(state->currentRecord());
    // The stretch before is still credited; the hours themselves are not reported.
    EXPECT_EQ(consoleLines(ConsoleMessageType::timeCredited).size(), 1);
    EXPECT_TRUE(consoleLines(ConsoleMessageType::notTracking).isEmpty());
    ASSERT_TRUE(switchTo(alpha));
    EXPECT_FALSE(state->currentRecord());
    EXPECT_EQ(
        consoleLines(ConsoleMessageType::notTracking),
        QStringList{QStringLiteral("Not tracking – idle for %1").arg(TimeTools::localizedDurationStringFor(4, 4))});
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
    harness->destroyWindow(beta);
    harness->setActiveWindow(beta);
    QTest::qWait(50);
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
