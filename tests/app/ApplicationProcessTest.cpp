// The real program under a private X server: it tracks a window the harness keeps in front, writes
// that time when it is terminated, and a second launch hands over to the running copy.
#include "PrivateSessionBus.h"
#include "ProgramUnderX11.h"

#include <QElapsedTimer>

#include <csignal>

namespace {

class ApplicationProcessTest : public ProgramUnderX11 {
protected:
    void SetUp() override
    {
        ProgramUnderX11::SetUp();
        // Passes every quarter second: the seconds since the last pass, which an exit cannot credit, stay few.
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
        // The program asks the system bus for a shutdown delay lock: never the real one's.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-system-bus")));
    }

    // The window the program tracks, in front for the whole test.
    void putEditorInFront()
    {
        const xcb_window_t editor =
            makeWindow(QStringLiteral("Harnesseditor"), uint32_t(QCoreApplication::applicationPid()),
                       QStringLiteral("Notes – draft"));
        harness->setStacking({editor});
        harness->setActiveWindow(editor);
    }
};

} // namespace

TEST_F(ApplicationProcessTest, TerminationWritesTheTrackedSecondsAndASecondLaunchHandsOver)
{
    putEditorInFront();

    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProcess> first = launch();
    ASSERT_TRUE(first->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("starting"), 10000)) << first->readAll().toStdString();

    // A second launch finds the first, asks it for its window and ends at once.
    std::unique_ptr<QProcess> second = launch();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("Another launch asked for the main window"), 5000));
    EXPECT_EQ(first->state(), QProcess::Running);

    // The launch brought up Zentalo's own window; the user goes back to the editor and keeps it in
    // front for a while, then the program is ended the way a desktop does.
    ASSERT_TRUE(waitForLog(QStringLiteral("Passes every 250 ms"), 10000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000));
    putEditorInFront();
    QTest::qWait(8000);
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    ASSERT_TRUE(first->waitForFinished(15000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("Quitting on signal 15")));

    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 3) << logText().toStdString();
    EXPECT_LE(seconds, runningSeconds);
}

// The end of an X11 session: the display goes away under the program, and Qt ends the process at
// once. The seconds it tracked are written all the same.
TEST_F(ApplicationProcessTest, LosingTheDisplayLeavesTheTrackedSecondsInTheDatabase)
{
    putEditorInFront();

    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    QTest::qWait(15000);
    killServer();
    ASSERT_TRUE(program->waitForFinished(15000));

    EXPECT_TRUE(logText().contains(QStringLiteral("writing the tracked time first"))) << logText().toStdString();
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 9) << logText().toStdString();
    EXPECT_LE(seconds, 17);
}

// A copy started with another runtime folder does not find the running one's socket; the lock in the
// data folder stops it all the same, so one copy tracks.
TEST_F(ApplicationProcessTest, TwoCopiesWithDifferentRuntimeFoldersLeaveOneTracking)
{
    putEditorInFront();

    std::unique_ptr<QProcess> first = launch();
    ASSERT_TRUE(first->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << first->readAll().toStdString();

    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("runtime-2"))));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime-2")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime-2")));
    std::unique_ptr<QProcess> second = launch();
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("already tracks into"))) << logText().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    QTest::qWait(10000);
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(15000));
    // Only the first copy's seconds: nothing was counted twice.
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 5) << logText().toStdString();
    EXPECT_LE(seconds, 30);
}

// logind announces a shutdown: the program writes what it tracked, lets the shutdown go on and ends.
TEST_F(ApplicationProcessTest, AnAnnouncedShutdownWritesTheTrackedSecondsFirst)
{
    PrivateSessionBus systemBus;
    ASSERT_TRUE(systemBus.isRunning());
    TestLoginService login;
    ASSERT_TRUE(login.registerOn(systemBus.connect(QStringLiteral("login"))));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.address());

    putEditorInFront();
    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&login] { return !login.locksAsked.isEmpty(); }, 15000));
    QTest::qWait(12000);

    login.announceShutdown(true);
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(login.lockReleased());
    EXPECT_TRUE(logText().contains(QStringLiteral("The system is shutting down"))) << logText().toStdString();
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 6) << logText().toStdString();
    EXPECT_LE(seconds, 14);
}
