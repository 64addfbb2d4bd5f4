#include "LogCapture.h"

#include "platform/ShellScriptRunner.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace {

struct Ended {
    int exitCode = 0;
    bool timedOut = false;
};

std::optional<Ended> waitForEnd(ShellScriptRunner& runner, int timeoutMs = 10000)
{
    std::optional<Ended> ended;
    const QMetaObject::Connection connection =
        QObject::connect(&runner, &ShellScriptRunner::scriptFinished, [&ended](int exitCode, bool timedOut) {
            ended = Ended{exitCode, timedOut};
        });
    (void)QTest::qWaitFor([&ended] { return ended.has_value(); }, timeoutMs);
    QObject::disconnect(connection);
    return ended;
}

TEST(ShellScriptRunner, GivesAlertScriptsThirtySecondsByDefault)
{
    EXPECT_EQ(ShellScriptRunner::defaultTimeLimitMs, 30000);
}

TEST(ShellScriptRunner, LogsTheExitStatusAndWhatTheScriptPrintedButNotTheScript)
{
    ShellScriptRunner runner;
    LogCapture log;
    runner.run(QStringLiteral("echo \"answer $((6*7))\"; echo complaint >&2; exit 3 # secret-token"));
    const std::optional<Ended> ended = waitForEnd(runner);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->exitCode, 3);
    EXPECT_FALSE(ended->timedOut);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Alert script error: exit status 3"),
                                        QStringLiteral("Alert script output: answer 42"),
                                        QStringLiteral("Alert script error output: complaint")}));
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("secret-token")));
    EXPECT_EQ(runner.runningCount(), 0);
}

TEST(ShellScriptRunner, ASuccessfulScriptIsLoggedAsSuch)
{
    ShellScriptRunner runner;
    LogCapture log;
    runner.run(QStringLiteral("pwd"));
    ASSERT_TRUE(waitForEnd(runner));
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Alert script finished with exit status 0"),
                                        QStringLiteral("Alert script output: ") + QDir::homePath()}));
}

// The script runs beside the event loop, and the time limit ends it and whatever it started.
TEST(ShellScriptRunner, ASleepingScriptIsKilledAtTheLimitWhileTheEventLoopKeepsRunning)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    ShellScriptRunner runner(500);
    LogCapture log;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);

    QElapsedTimer elapsed;
    elapsed.start();
    runner.run(QStringLiteral("echo $$ > '%1'; sleep 30 & sleep 30; echo too late").arg(pidFile));
    EXPECT_LT(elapsed.elapsed(), 250);
    EXPECT_EQ(runner.runningCount(), 1);

    const std::optional<Ended> ended = waitForEnd(runner);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->timedOut);
    EXPECT_GE(elapsed.elapsed(), 450);
    EXPECT_LT(elapsed.elapsed(), 5000);
    // About 25 ticks in 500 ms: the loop never stopped while the script slept.
    EXPECT_GE(ticks, 15);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Alert script error: still running after 0.5 s, stopped")});

    // The shell's process group, its two sleeps included, is gone.
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t group = pid_t(file.readAll().trimmed().toLongLong());
    ASSERT_GT(group, 0);
    ASSERT_TRUE(QTest::qWaitFor([group] { return ::kill(-group, 0) == -1 && errno == ESRCH; }, 3000));
}

TEST(ShellScriptRunner, OnlyTheFirst64KiBOfOutputAreKept)
{
    ShellScriptRunner runner;
    LogCapture log;
    runner.run(QStringLiteral("head -c 200000 /dev/zero | tr '\\0' x"));
    ASSERT_TRUE(waitForEnd(runner));
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("Alert script output: ") + QString(64 * 1024, QLatin1Char('x')) +
                            QStringLiteral(" [cut at 64 KiB]"));
}

TEST(ShellScriptRunner, ScriptsStillRunningWhenTheRunnerGoesAreKilled)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    {
        ShellScriptRunner runner;
        runner.run(QStringLiteral("echo $$ > '%1'; sleep 30").arg(pidFile));
        ASSERT_TRUE(QTest::qWaitFor([&pidFile] { return QFileInfo(pidFile).size() > 0; }, 5000));
    }
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t group = pid_t(file.readAll().trimmed().toLongLong());
    ASSERT_TRUE(QTest::qWaitFor([group] { return ::kill(-group, 0) == -1 && errno == ESRCH; }, 3000));
}

} // namespace
