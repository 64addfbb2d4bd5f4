#pragma once

// The real program under a private X server with a real window manager (openbox), which frames,
// focuses and stacks windows the way a desktop does; and what a test reads of the screen there.
#include "ProgramUnderX11.h"

#include <QFile>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

class ProgramUnderOpenbox : public ProgramUnderX11 {
protected:
    // The private X server's screen.
    QRect screenArea() const { return QRect(QPoint(), server.screenSize()); }

    void SetUp() override
    {
        ProgramUnderX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty())
            GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
        QStringList arguments{QStringLiteral("--sm-disable")};
        if (!windowRules.isEmpty()) {
            const std::optional<QString> config = configWithWindowRules();
            ASSERT_TRUE(config) << "openbox's own configuration is not readable";
            arguments << QStringLiteral("--config-file") << *config;
        }
        windowManager.setProcessEnvironment(environment);
        windowManager.start(openbox, arguments);
        ASSERT_TRUE(windowManager.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return windowManagerRuns(); }, 20000));
    }

    void TearDown() override
    {
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.terminate();
            windowManager.waitForFinished(5000);
        }
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, const char* property, xcb_atom_t type)
    {
        return harness->cardinals(window, property, type);
    }

    // openbox's own configuration with the window rules added, written into the home folder.
    std::optional<QString> configWithWindowRules()
    {
        QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
        if (!system.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray config = system.readAll();
        const QByteArray section("<applications>");
        if (!config.contains(section))
            return std::nullopt;
        config.replace(section, section + windowRules.toUtf8());
        const QString path = home.filePath(QStringLiteral("openbox-rc.xml"));
        QFile written(path);
        if (!written.open(QIODevice::WriteOnly) || written.write(config) != config.size())
            return std::nullopt;
        return path;
    }

    bool windowManagerRuns()
    {
        return !cardinals(harness->root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
    }

    // The window the window manager has given the focus, if any.
    std::optional<xcb_window_t> activeWindow()
    {
        const std::vector<uint32_t> active = cardinals(harness->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        if (active.empty() || active.front() == XCB_WINDOW_NONE)
            return std::nullopt;
        return active.front();
    }

    // The window the window manager manages under that title, once it is shown and active.
    std::optional<xcb_window_t> activeWindowTitled(const QString& title)
    {
        const std::optional<xcb_window_t> active = activeWindow();
        if (active && isViewable(*active) &&
            QString::fromUtf8(text(*active, "_NET_WM_NAME", harness->atom("UTF8_STRING"))) == title)
            return active;
        return std::nullopt;
    }

    // Starts the program with the pointer off its windows, so nothing is drawn hovered and no tool tip
    // opens, and gives its main window once the window manager has made it active.
    void launchUntilTheMainWindowIsActive(std::unique_ptr<QProcess>& program, std::optional<xcb_window_t>& main)
    {
        harness->movePointerTo(0, screenArea().bottom());
        program = launch();
        ASSERT_TRUE(program->waitForStarted(5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (main = activeWindowTitled(QStringLiteral("Zentalo"))).has_value(); }, 30000))
            << logText().toStdString();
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
        const QRect inner = areaOf(window);
        const std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() != 4)
            return inner;
        return inner.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }

    // Asks the window manager, as a pager would, to close, move or activate the window.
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

    // Keeps a picture of the whole screen, as keepPicture does.
    void saveScreen(const QString& name)
    {
        if (!qEnvironmentVariableIsEmpty("ZENTALO_TEST_SCREENSHOTS"))
            keepPicture(pictureOf(harness->root()), name);
    }

    QProcess windowManager;
    // What the window manager does with certain windows as they appear (openbox's application
    // elements), as a desktop's settings would say; set before SetUp.
    QString windowRules;
};
