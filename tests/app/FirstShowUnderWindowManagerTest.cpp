// The real program under a private X server with a real window manager (openbox), which frames the
// window with a title bar: the main window opens centred with its title bar on the screen, comes back
// where it was after being closed and launched again, is brought back wholly on screen when it was left
// with its title bar off every screen, and comes back where it was left after the program quit.
#include "ProgramUnderX11.h"

#include <QDirIterator>
#include <QImage>
#include <QRect>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

namespace {

const QRect screenArea(0, 0, 1280, 1024);

class FirstShowUnderWindowManagerTest : public ProgramUnderX11 {
protected:
    void SetUp() override
    {
        ProgramUnderX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        windowManager.setProcessEnvironment(environment);
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return windowManagerRuns(); }, 20000));
    }

    void TearDown() override
    {
        if (program && program->state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
            program->waitForFinished(15000);
        }
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.terminate();
            windowManager.waitForFinished(5000);
        }
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        xcb_connection_t* connection = harness->connection();
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, harness->atom(property), type, 0, 1024), nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }

    QByteArray text(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        xcb_connection_t* connection = harness->connection();
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, harness->atom(property), type, 0, 1024), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    bool windowManagerRuns()
    {
        return !cardinals(harness->root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
    }

    // The program's main window among the windows the window manager manages.
    std::optional<xcb_window_t> mainWindow()
    {
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING")) == "Zentalo")
                return window;
        }
        return std::nullopt;
    }

    bool isViewable(xcb_window_t window)
    {
        xcb_connection_t* connection = harness->connection();
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

    std::optional<xcb_window_t> shownMainWindow()
    {
        const std::optional<xcb_window_t> window = mainWindow();
        if (window && isViewable(*window) && cardinals(*window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4)
            return window;
        return std::nullopt;
    }

    // The window with the window manager's frame around it, in root coordinates.
    QRect frameOf(xcb_window_t window)
    {
        xcb_connection_t* connection = harness->connection();
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, harness->root(), 0, 0), nullptr);
        QRect inner;
        if (geometry && origin)
            inner = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        free(geometry);
        free(origin);
        const std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() != 4)
            return inner;
        return inner.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }

    int titleBarHeight(xcb_window_t window)
    {
        const std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        return extents.size() == 4 ? int(extents[2]) : 0;
    }

    // Asks the window manager, as a pager would, to close or move the window.
    void sendToWindowManager(xcb_window_t window, const char* message, const std::array<uint32_t, 5>& data)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = harness->atom(message);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(harness->connection(), 0, harness->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        harness->roundTrip();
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

    void closeAndLaunchAgain(xcb_window_t window)
    {
        sendToWindowManager(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(window); }, 10000));
        std::unique_ptr<QProcess> second = launch();
        ASSERT_TRUE(second->waitForFinished(15000));
        EXPECT_EQ(second->exitCode(), 0);
    }

    // Keeps a picture of the whole screen for people to look at, when a folder is given.
    void saveScreen(const QString& name)
    {
        const QByteArray folder = qgetenv("ZENTALO_TEST_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        xcb_connection_t* connection = harness->connection();
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, harness->root(), 0, 0,
                                              uint16_t(screenArea.width()), uint16_t(screenArea.height()), ~0u),
                                nullptr);
        if (!reply)
            return;
        const QImage image(xcb_get_image_data(reply), screenArea.width(), screenArea.height(), QImage::Format_RGB32);
        image.copy().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
        free(reply);
    }

    QProcess windowManager;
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
    QTest::qWait(500);
    saveScreen(QStringLiteral("first-show.png"));

    const QRect first = frameOf(*window);
    EXPECT_GT(titleBarHeight(*window), 0);
    EXPECT_TRUE(screenArea.contains(first))
        << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
    // Centred; the frame's height is estimated before the window manager framed it.
    EXPECT_NEAR(first.center().x(), screenArea.center().x(), 2);
    EXPECT_NEAR(first.center().y(), screenArea.center().y(), 20);

    closeAndLaunchAgain(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 15000));
    QTest::qWait(500);
    const QRect again = frameOf(*window);
    EXPECT_NEAR(again.left(), first.left(), 2);
    EXPECT_NEAR(again.top(), first.top(), 2);

    // Dragged up and left until its title bar is off the screen, then closed and launched again.
    sendToWindowManager(*window, "_NET_MOVERESIZE_WINDOW",
                        {XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9), uint32_t(-300), uint32_t(-200), 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(*window).top() < 0; }, 10000));
    closeAndLaunchAgain(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 15000));
    QTest::qWait(500);
    const QRect back = frameOf(*window);
    EXPECT_TRUE(screenArea.contains(back))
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
    QTest::qWait(500);
    saveScreen(QStringLiteral("after-restart.png"));
    EXPECT_EQ(frameOf(*window), left);
}

} // namespace
