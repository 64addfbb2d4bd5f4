// The real program under a private X server with a real window manager (openbox), which frames the
// window with a title bar: the main window opens centred with its title bar on the screen, comes back
// where it was after being closed and launched again, is brought back wholly on screen when it was left
// with its title bar off every screen, and comes back where it was left after the program quit.
#include "ProgramUnderOpenbox.h"

#include <QDirIterator>
#include <QRect>

#include <xcb/xcb.h>

#include <csignal>
#include <optional>
#include <vector>

namespace {

class FirstShowUnderWindowManagerTest : public ProgramUnderOpenbox {
protected:
    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    int titleBarHeight(xcb_window_t window)
    {
        const std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        return extents.size() == 4 ? int(extents[2]) : 0;
    }

    void closeAndLaunchAgain(xcb_window_t window)
    {
        sendToWindowManager(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(window); }, 10000));
        std::unique_ptr<QProcess> second = launch();
        ASSERT_TRUE(second->waitForFinished(15000));
        EXPECT_EQ(second->exitCode(), 0);
    }

    // Everything the running copy keeps in its settings files.
    QString settingsText() const
    {
        QString text;
        QDirIterator files(home.filePath(QStringLiteral("config")), {QStringLiteral("*.conf")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    void quitAndStartAgain()
    {
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        ASSERT_TRUE(program->waitForFinished(15000));
        program = launch();
        ASSERT_TRUE(program->waitForStarted(5000));
    }

    std::unique_ptr<QProcess> program;
};

TEST_F(FirstShowUnderWindowManagerTest, TheWindowOpensCentredAndComesBackWhereItWasWhollyOnScreenAlsoAfterARestart)
{
    harness->movePointerTo(640, 512);
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 30000))
        << logText().toStdString();
    const QRect first = settledFrameOf(*window);
    saveScreen(QStringLiteral("first-show.png"));
    EXPECT_GT(titleBarHeight(*window), 0);
    EXPECT_TRUE(screenArea().contains(first))
        << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
    // Centred; the frame's height is estimated before the window manager framed it.
    EXPECT_NEAR(first.center().x(), screenArea().center().x(), 2);
    EXPECT_NEAR(first.center().y(), screenArea().center().y(), 20);

    closeAndLaunchAgain(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 15000));
    const QRect again = settledFrameOf(*window);
    EXPECT_NEAR(again.left(), first.left(), 2);
    EXPECT_NEAR(again.top(), first.top(), 2);

    // Dragged up and left until its title bar is off the screen, then closed and launched again.
    sendToWindowManager(*window, "_NET_MOVERESIZE_WINDOW",
                        {XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9), uint32_t(-300), uint32_t(-200), 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(*window).top() < 0; }, 10000));
    closeAndLaunchAgain(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 15000));
    const QRect back = settledFrameOf(*window);
    EXPECT_TRUE(screenArea().contains(back))
        << back.x() << "," << back.y() << " " << back.width() << "x" << back.height();

    // Left elsewhere, then the program quits and starts again.
    sendToWindowManager(*window, "_NET_MOVERESIZE_WINDOW",
                        {XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9), 90, 70, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(*window).topLeft() == QPoint(90, 70); }, 10000));
    const QRect left = frameOf(*window);
    // The window manager has moved the frame; the program keeps the place once it has heard of it.
    const std::vector<uint32_t> extents = cardinals(*window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    ASSERT_EQ(extents.size(), 4u);
    const QString kept = QStringLiteral("mainWindowGeometry=@Rect(%1 %2 ")
                             .arg(left.x() + int(extents[0]))
                             .arg(left.y() + int(extents[2]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settingsText().contains(kept); }, 15000)) << settingsText().toStdString();
    quitAndStartAgain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 30000))
        << logText().toStdString();
    const QRect restarted = settledFrameOf(*window);
    saveScreen(QStringLiteral("after-restart.png"));
    EXPECT_EQ(restarted, left);
}

} // namespace
