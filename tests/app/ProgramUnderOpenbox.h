#pragma once

// The real program under a private X server with a real window manager (openbox), which frames,
// focuses and stacks windows the way a desktop does; and what a test reads of the screen there.
#include "ProgramUnderX11.h"

#include "core/Localizer.h"

#include <QFile>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Round trips to the window manager, on an X connection of its own: it answers a request for the
// frame extents of an unmapped window of this connection by writing them there, and it handles what
// the X server hands it in turn, so its answer comes once it has carried out everything before it
// (a move or a resize a program asked for).
class WindowManagerPing {
public:
    explicit WindowManagerPing(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        m_extents = internAtom(m_connection, "_NET_FRAME_EXTENTS");
        m_request = internAtom(m_connection, "_NET_REQUEST_FRAME_EXTENTS");
    }
    ~WindowManagerPing() { xcb_disconnect(m_connection); }
    WindowManagerPing(const WindowManagerPing&) = delete;
    WindowManagerPing& operator=(const WindowManagerPing&) = delete;

    // Asks the window manager for the extents and waits for its answer.
    bool roundTrip()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_delete_property(m_connection, m_window, m_extents);
        sendClientMessage(m_connection, m_root,
                          XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, m_window,
                          m_request, {});
        return QTest::qWaitFor([this] { return extentsWritten(); }, 30000);
    }

private:
    bool extentsWritten()
    {
        return eventsWaitingInclude(m_connection, [this](const xcb_generic_event_t& event) {
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return (event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change.atom == m_extents &&
                   change.state == XCB_PROPERTY_NEW_VALUE;
        });
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
    xcb_atom_t m_request = XCB_ATOM_NONE;
};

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

    // The window the window manager manages under that title, once it is shown and framed.
    std::optional<xcb_window_t> managedWindowTitled(const QString& title)
    {
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (isViewable(window) && cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4 &&
                QString::fromUtf8(text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING"))) == title)
                return window;
        }
        return std::nullopt;
    }

    // Gives the window the keys as a click on its taskbar button would, again should a request of the
    // program's own, made before, still take them to another of its windows; whether it has them.
    bool giveKeysTo(xcb_window_t window)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            sendToWindowManager(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
            if (QTest::qWaitFor([&] { return activeWindow() == window; }, 1000))
                return true;
        }
        return false;
    }

    // Whether a menu is open: a shown window the window manager leaves alone (menus, tool tips) that
    // is large enough to be a menu.
    bool menuIsShown()
    {
        xcb_connection_t* connection = harness->connection();
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, harness->root()), nullptr);
        if (!tree)
            return false;
        bool shown = false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int index = 0; index < xcb_query_tree_children_length(tree) && !shown; ++index) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[index]), nullptr);
            const QRect area = areaOf(children[index]);
            shown = attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                    area.width() >= 80 && area.height() >= 60;
            free(attributes);
        }
        free(tree);
        return shown;
    }

    // The managed windows from the bottom of the stack to its top, as the window manager keeps them.
    std::vector<uint32_t> stacking()
    {
        return cardinals(harness->root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    }

    bool isAbove(xcb_window_t upper, xcb_window_t lower)
    {
        const std::vector<uint32_t> order = stacking();
        const auto upperAt = std::find(order.cbegin(), order.cend(), upper);
        const auto lowerAt = std::find(order.cbegin(), order.cend(), lower);
        return upperAt != order.cend() && lowerAt != order.cend() && upperAt > lowerAt;
    }

    bool isTopmost(xcb_window_t window)
    {
        const std::vector<uint32_t> order = stacking();
        return !order.empty() && order.back() == window;
    }

    // The shown windows of the program with that process id among those the window manager manages.
    std::vector<xcb_window_t> programWindows(qint64 processId)
    {
        std::vector<xcb_window_t> windows;
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            const std::vector<uint32_t> pid = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            if (isViewable(window) && !pid.empty() && qint64(pid.front()) == processId)
                windows.push_back(window);
        }
        return windows;
    }

    // The program's window the window manager made active that is none of those known already: a
    // question or a panel that just came up.
    std::optional<xcb_window_t> newActiveWindow(qint64 processId, const std::vector<xcb_window_t>& known)
    {
        const std::optional<xcb_window_t> active = activeWindow();
        const std::vector<xcb_window_t> ours = programWindows(processId);
        if (!active || std::find(known.cbegin(), known.cend(), *active) != known.cend() ||
            std::find(ours.cbegin(), ours.cend(), *active) == ours.cend())
            return std::nullopt;
        return active;
    }

    // The shown managed windows, the active one and the stacking, for a failure's message.
    std::string describeWindows()
    {
        std::string description;
        for (const uint32_t window : cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (isViewable(window))
                description += std::to_string(window) + " \"" +
                               text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING")).toStdString() + "\"; ";
        }
        description += "active " + std::to_string(activeWindow().value_or(0)) + ", stacking";
        for (const uint32_t window : stacking())
            description += " " + std::to_string(window);
        return description;
    }

    void activate(xcb_window_t window) { ASSERT_TRUE(giveKeysTo(window)) << describeWindows(); }

    // Clicks at that point of the window (in its own coordinates).
    void clickAt(xcb_window_t window, const QPoint& inside)
    {
        const QPoint at = areaOf(window).topLeft() + inside;
        harness->click(at.x(), at.y());
    }

    // From the main window: Ctrl+4 for the Advanced screen (whose window has that size), then its button
    // for a new invoice without a project. Gives the invoice's window once it is shown and active.
    void openNewInvoice(xcb_window_t main, const QSize& advancedScreenSize, const QPoint& newInvoiceButton,
                        std::optional<xcb_window_t>& invoice)
    {
        ASSERT_NO_FATAL_FAILURE(activate(main));
        constexpr uint32_t controlKeysym = 0xffe3;
        harness->press({controlKeysym}, '4');
        ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(main).size() == advancedScreenSize; }, 10000))
            << "the Advanced screen's window is " << areaOf(main).width() << "x" << areaOf(main).height();
        clickAt(main, newInvoiceButton);
        const QString title = Localizer::text(QStringLiteral("invoice.window.title.create"))
                                  .arg(Localizer::text(QStringLiteral("invoice.window.title.no-project")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (invoice = managedWindowTitled(title)).has_value(); }, 10000))
            << logText().toStdString();
        // Given the keys as a click on it would, should it not have them yet.
        ASSERT_NO_FATAL_FAILURE(activate(*invoice));
    }

    // Waits for the question or panel the program opens over the window, none of the windows known
    // before, and gives it: the topmost window, active, the window's child.
    void waitForDialogOver(qint64 processId, xcb_window_t owner, const std::vector<xcb_window_t>& known,
                           std::optional<xcb_window_t>& dialog)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = newActiveWindow(processId, known)).has_value(); }, 10000))
            << "no new window of the program took the keys: " << describeWindows();
        EXPECT_TRUE(QTest::qWaitFor([&] { return isTopmost(*dialog); }, 10000)) << "the dialog is not the topmost";
        const std::vector<uint32_t> transientFor = cardinals(*dialog, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
        EXPECT_EQ(transientFor, std::vector<uint32_t>{owner});
    }

    // Before the start: the program finds the user away after a minute without input, its passes a
    // quarter of a second apart, and offers manual time for any minute away, also before anything was
    // tracked today.
    void offerManualTimeAfterAMinuteAway()
    {
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
        const std::unique_ptr<QSettings> settings =
            UserDefaults::open(home.filePath(QStringLiteral("config/Zentalo/Zentalo.conf")));
        settings->setValue(QStringLiteral("minutesUntilIdle"), 1);
        settings->setValue(QStringLiteral("idleMinutesBeforeManualTimeWindow"), 1);
        settings->setValue(QStringLiteral("showManualTimeWindowAfterNight"), true);
        settings->sync();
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

    // The window's frame once neither the program nor the window manager moves it any more: the same
    // across a few round trips to the program, each followed by one to the window manager, which
    // carries out what the program asked before its answer.
    QRect settledFrameOf(xcb_window_t window)
    {
        const auto carriedOut = [&]() -> std::optional<QRect> {
            if (!windowManagerPing().roundTrip())
                return std::nullopt;
            return frameOf(window);
        };
        const std::optional<std::optional<QRect>> frame = settled(window, carriedOut);
        if (!frame || !*frame) {
            ADD_FAILURE() << "the window's frame did not settle";
            return {};
        }
        return **frame;
    }

    WindowManagerPing& windowManagerPing()
    {
        if (!m_windowManagerPing)
            m_windowManagerPing = std::make_unique<WindowManagerPing>(server.display());
        return *m_windowManagerPing;
    }

    // Asks the window manager, as a pager would, to close, move or activate the window.
    void sendToWindowManager(xcb_window_t window, const char* message, const std::array<uint32_t, 5>& data)
    {
        sendClientMessage(harness->connection(), harness->root(),
                          XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window,
                          harness->atom(message), data);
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

private:
    std::unique_ptr<WindowManagerPing> m_windowManagerPing;
};
