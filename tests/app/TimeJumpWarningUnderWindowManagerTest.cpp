// The real program under openbox finds stored history an hour after the present time (the clock went
// back) while its main window is minimized and the user types into another program: every key reaches
// that program, the warning waits, and it shows inside the main window once that window is restored.
#include "ProgramUnderOpenbox.h"
#include "TypingTarget.h"

#include "app/window/ToolbarViewController.h"

#include <QImage>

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

class TimeJumpWarningUnderWindowManagerTest : public ProgramUnderOpenbox {
protected:
    // The desktop brings the program's window up minimized, so the program never tracks its own
    // window: the clock is found gone back only while the user types into another program.
    TimeJumpWarningUnderWindowManagerTest()
    {
        windowRules = QStringLiteral("<application class=\"Zentalo\"><iconic>yes</iconic></application>");
    }

    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
        // A minute written while the clock was an hour ahead.
        storeBeforeTheStart([](ModelBuilder& build, qint64 now) {
            const std::optional<ActivityRecord> editor =
                build.activity(QStringLiteral("org.gnome.texteditor"), QStringLiteral("plan.txt"));
            ASSERT_TRUE(editor);
            ASSERT_TRUE(build.historySpan(*editor, now + 3600, 60));
        });
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    bool isMinimized(xcb_window_t window)
    {
        const std::vector<uint32_t> states = cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return !isViewable(window) &&
               std::find(states.begin(), states.end(), harness->atom("_NET_WM_STATE_HIDDEN")) != states.end();
    }

    std::unique_ptr<QProcess> program;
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
}

} // namespace
