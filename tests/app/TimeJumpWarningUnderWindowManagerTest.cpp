// The real program under openbox finds stored history after the present time (the clock went back)
// while its main window is out of sight and the user types into another program: every key reaches that
// program, the desktop's notification service (a stand-in on a private session bus) is told once, and the
// warning shows inside the main window once that window comes up.
#include "PrivateSessionBus.h"
#include "ProgramUnderOpenbox.h"
#include "TestNames.h"
#include "TypingTarget.h"

#include "app/window/ToolbarViewController.h"
#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/database/DatabaseHistoryTables.h"

#include <QImage>
#include <QRegularExpression>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// The box of a notice drawn in the window's middle just under the toolbar: a one-pixel outline of one
// colour, narrower than the window, going down on both sides.
std::optional<QRect> noticeUnderTheToolbar(const QImage& picture)
{
    if (picture.height() < ToolbarViewController::viewHeight + 62)
        return std::nullopt;
    const int middle = picture.width() / 2;
    for (int y = ToolbarViewController::viewHeight; y < ToolbarViewController::viewHeight + 12; ++y) {
        const QRgb outline = picture.pixel(middle, y);
        int left = middle;
        int right = middle;
        while (left > 0 && picture.pixel(left - 1, y) == outline)
            --left;
        while (right + 1 < picture.width() && picture.pixel(right + 1, y) == outline)
            ++right;
        if (right - left < 200 || left == 0 || right + 1 == picture.width())
            continue;
        const auto isSideLine = [&](int x, int inward) {
            for (int down = 1; down < 50; ++down) {
                if (y + down >= picture.height() || picture.pixel(x, y + down) != outline)
                    return false;
            }
            return picture.pixel(x + inward, y + 20) != outline;
        };
        if (isSideLine(left, 1) && isSideLine(right, -1))
            return QRect(QPoint(left, y), QPoint(right, y + 49));
    }
    return std::nullopt;
}

// The program with passes four times a second, telling the desktop's notifications to a stand-in.
class ClockWarningProgramTest : public ProgramUnderOpenbox {
protected:
    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(notifications.registerOn(bus.connect(QStringLiteral("notification-service"))));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    // The passes that credited the other program's window so far, as the log tells them.
    qsizetype notesPasses() const
    {
        static const QRegularExpression credited(QStringLiteral("Logged \\d+ seconds? for [^\\n]*\\(Notes\\)"));
        return logText().count(credited);
    }

    void expectTheClockWarningTold(const TestNotificationService::Call& told)
    {
        EXPECT_EQ(told.appName, QStringLiteral("Zentalo"));
        EXPECT_EQ(told.summary, Localizer::text(QStringLiteral("notifications.time-jump.title")));
        EXPECT_FALSE(told.summary.isEmpty());
        EXPECT_TRUE(told.body.contains(QStringLiteral("the latest stored record starts at ")))
            << told.body.toStdString();
        EXPECT_TRUE(told.body.contains(QStringLiteral("New time is not recorded until the clock passes that moment")))
            << told.body.toStdString();
    }

    PrivateSessionBus bus;
    TestNotificationService notifications;
    std::unique_ptr<QProcess> program;
};

class TimeJumpWarningUnderWindowManagerTest : public ClockWarningProgramTest {
protected:
    // The desktop brings the program's window up minimized, so the program never tracks its own
    // window: the clock is found gone back only while the user types into another program.
    TimeJumpWarningUnderWindowManagerTest()
    {
        windowRules = QStringLiteral("<application class=\"Zentalo\"><iconic>yes</iconic></application>");
    }

    void SetUp() override
    {
        ClockWarningProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A minute written while the clock was an hour ahead.
        storeBeforeTheStart([](ModelBuilder& build, qint64 now) {
            const std::optional<ActivityRecord> editor =
                build.activity(QStringLiteral("org.gnome.texteditor"), QStringLiteral("plan.txt"));
            ASSERT_TRUE(editor);
            ASSERT_TRUE(build.historySpan(*editor, now + 3600, 60));
        });
    }

    bool isMinimized(xcb_window_t window)
    {
        const std::vector<uint32_t> states = cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return !isViewable(window) &&
               std::find(states.begin(), states.end(), harness->atom("_NET_WM_STATE_HIDDEN")) != states.end();
    }
};

TEST_F(TimeJumpWarningUnderWindowManagerTest, KeysReachTheProgramInFrontAndTheWarningWaitsForTheMinimizedWindow)
{
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = mainWindow()).has_value() && isMinimized(*window); }, 30000))
        << logText().toStdString();

    TypingTarget notes(server.display(), uint32_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(notes.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == notes.window() && notes.hasTheKeyboard(); }, 10000));
    // The program tracks the notes and finds the clock gone back behind what it stored.
    ASSERT_TRUE(waitForLog(QStringLiteral("the clock went back"), 30000)) << logText().toStdString();
    // The desktop tells the user at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.calls.empty(); }, 10000)) << logText().toStdString();
    expectTheClockWarningTold(notifications.calls.front());

    std::vector<uint8_t> typed;
    for (const char letter : {'n', 'o', 't', 'e'}) {
        harness->press({}, uint32_t(letter));
        typed.push_back(harness->keycodeOf(uint32_t(letter)));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes.keysPressed().size() >= typed.size(); }, 10000))
        << notes.keysPressed().size() << " of " << typed.size() << " keys arrived";
    EXPECT_EQ(notes.keysPressed(), typed);
    EXPECT_TRUE(notes.hasTheKeyboard());
    EXPECT_TRUE(isMinimized(*window));
    EXPECT_TRUE(logText().contains(QStringLiteral("The clock warning waits")));
    EXPECT_FALSE(logText().contains(QStringLiteral("The clock warning is shown")));
    saveScreen(QStringLiteral("clock-warning-minimized.png"));

    // Restored, as from a task bar.
    sendToWindowManager(*window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownMainWindow().has_value(); }, 10000));
    EXPECT_TRUE(waitForLog(QStringLiteral("The clock warning is shown in the main window"), 10000))
        << logText().toStdString();
    std::optional<QRect> notice;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (notice = noticeUnderTheToolbar(pictureOf(*window))).has_value(); }, 10000));
    saveScreen(QStringLiteral("clock-warning-restored.png"));
    EXPECT_NEAR(notice->center().x(), areaOf(*window).width() / 2, 2);

    // A click on the toolbar's free end closes it.
    const QRect inside = areaOf(*window);
    harness->click(inside.right() - 4, inside.top() + 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !noticeUnderTheToolbar(pictureOf(*window)); }, 10000));
    saveScreen(QStringLiteral("clock-warning-closed.png"));
    EXPECT_EQ(notifications.calls.size(), 1u);
}

// The main window opens at start (there is no tray host) and the user closes it, which keeps the program
// tracking the window in front. Then stored history turns up ahead of the present time, as it does when
// the clock is set back that far (the test cannot set the program's clock): a step beyond the warning's
// threshold is told once by the desktop's notification while passes go on, a smaller one is not; opening
// the window (a second launch) shows the warning of the step told.
struct ClosedWindowCase {
    const char* name;
    qint64 storedAheadSeconds;
    bool told;
};

class ClockGoneBackWithTheWindowClosedTest : public ClockWarningProgramTest,
                                             public ::testing::WithParamInterface<ClosedWindowCase> {
protected:
    void SetUp() override
    {
        ClockWarningProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        storeBeforeTheStart([this](ModelBuilder& build, qint64) {
            const std::optional<ActivityRecord> editor =
                build.activity(QStringLiteral("org.gnome.texteditor"), QStringLiteral("plan.txt"));
            ASSERT_TRUE(editor);
            editorActivityId = editor->databaseId();
        });
    }

    // A minute of the editor starting that far after now, written beside the running program; false
    // while the program holds the database.
    bool storeAMinuteAhead(qint64 seconds)
    {
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")));
        if (!connection.open())
            return false;
        const qint64 start = Clock::system().now() + seconds;
        const std::optional<QString> table = DatabaseHistoryTables(connection, Clock::system()).historyTableFor(start);
        return table && connection.execute(QStringLiteral("INSERT INTO \"%1\"(activity_id, start_time, duration) "
                                                          "VALUES(?, ?, 60);")
                                               .arg(*table),
                                           {editorActivityId, start});
    }

    int editorActivityId = -1;
};

TEST_P(ClockGoneBackWithTheWindowClosedTest, IsToldOnceByTheDesktopAndWarnsWhenTheWindowOpens)
{
    const ClosedWindowCase& row = GetParam();
    std::optional<xcb_window_t> window;
    launchUntilTheMainWindowIsActive(program, window);
    sendToWindowManager(*window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*window); }, 10000));

    TypingTarget notes(server.display(), uint32_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(notes.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == notes.window(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notesPasses() >= 2; }, 30000)) << logText().toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return storeAMinuteAhead(row.storedAheadSeconds); }, 10000));
    // The span the passes are growing goes on to the end of its minute; the next one meets the stored start.
    const qint64 nextMinute = (Clock::system().now() / 60 + 1) * 60;
    if (row.told) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.calls.empty(); }, 90000)) << logText().toStdString();
        expectTheClockWarningTold(notifications.calls.front());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Clock::system().now() > nextMinute; }, 90000));
    // The passes go on behind the stored start, recording nothing.
    const qsizetype passesBehind = notesPasses();
    const qint64 storedNotes = storedSeconds(QStringLiteral("notes"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notesPasses() >= passesBehind + 10; }, 30000));
    EXPECT_EQ(storedSeconds(QStringLiteral("notes")), storedNotes);
    EXPECT_EQ(notifications.calls.size(), row.told ? 1u : 0u);
    EXPECT_EQ(logText().count(QStringLiteral("the clock went back")), row.told ? 1 : 0);
    saveScreen(QStringLiteral("clock-warning-window-closed-%1.png").arg(QString::fromLatin1(row.name)));

    // Opened from the menu, which launches the program again.
    std::unique_ptr<QProcess> again = launch();
    ASSERT_TRUE(again->waitForFinished(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 10000))
        << logText().toStdString();
    if (row.told) {
        EXPECT_TRUE(waitForLog(QStringLiteral("The clock warning is shown in the main window"), 10000))
            << logText().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return noticeUnderTheToolbar(pictureOf(*window)).has_value(); }, 10000));
    } else {
        ProgramPing ping(server.display());
        ASSERT_TRUE(ping.roundTrip(*window));
        EXPECT_FALSE(logText().contains(QStringLiteral("The clock warning is shown")));
    }
    saveScreen(QStringLiteral("clock-warning-window-opened-%1.png").arg(QString::fromLatin1(row.name)));
    EXPECT_EQ(notifications.calls.size(), row.told ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ClosedWindow, ClockGoneBackWithTheWindowClosedTest,
                         ::testing::Values(ClosedWindowCase{"AnHourBack", 3600, true},
                                           ClosedWindowCase{"TenMinutesBack", 600, false}),
                         TestNames::ByName());

} // namespace
