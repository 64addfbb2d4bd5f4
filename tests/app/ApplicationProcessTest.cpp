// The real program under a private X server: it tracks a window the harness keeps in front, writes
// that time when it is terminated, and a second launch hands over to the running copy.
#include "ProgramUnderX11.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"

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
    }

    // Seconds stored for the application of the given window class, all months together.
    qint64 storedSeconds(const QString& bundleId)
    {
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")));
        if (!connection.open())
            return -1;
        QStringList tables;
        DatabaseCursor index = connection.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                               "AND name LIKE 'z_HistoryLog_%'"));
        while (index.next())
            tables.append(index.textValue(0).value_or(QString()));
        qint64 total = 0;
        for (const QString& table : tables) {
            DatabaseCursor sum = connection.query(
                QStringLiteral("SELECT COALESCE(SUM(h.duration), 0) FROM \"%1\" h JOIN Activities a ON a._id = "
                               "h.activity_id JOIN Apps p ON p._id = a.app_id WHERE p.bundle = ?")
                    .arg(table),
                {bundleId});
            if (sum.next())
                total += sum.int64Value(0);
        }
        return total;
    }
};

} // namespace

TEST_F(ApplicationProcessTest, TerminationWritesTheTrackedSecondsAndASecondLaunchHandsOver)
{
    const xcb_window_t editor = makeWindow(
        QStringLiteral("Harnesseditor"), uint32_t(QCoreApplication::applicationPid()), QStringLiteral("Notes – draft"));
    harness->setStacking({editor});
    harness->setActiveWindow(editor);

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

    // Keep the window in front for a while; the history buffer writes only every minute, so these
    // seconds reach the database only through the orderly exit.
    ASSERT_TRUE(waitForLog(QStringLiteral("Passes every 250 ms"), 10000));
    QTest::qWait(5000);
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
