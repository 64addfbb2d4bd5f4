// The real program under a window manager that frames a window in two steps, as a busy one does: it
// first puts the window into an empty frame smaller than the window, and only later gives the frame
// its size and the window its place inside it, with a title bar taller than the program estimates.
// The main window ends up with its whole frame in the work area all the same.
#include "ProgramUnderX11.h"

#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr QSize screenSize(1024, 600);
// The room a panel along the lower edge leaves.
constexpr QRect workArea(0, 0, 1024, 572);
// The finished frame: taller than the title bar the program reckons with before it knows better.
constexpr QMargins finishedFrame(4, 44, 4, 4);

// A window manager on an X connection of its own that frames each window the program maps, first in
// an empty frame of one pixel, the whole frame only when asked.
class WindowManagerFramingInSteps {
public:
    explicit WindowManagerFramingInSteps(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t redirect =
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_generic_error_t* error = xcb_request_check(m_connection, redirect);
        m_runs = !error;
        free(error);
        const uint32_t area[] = {uint32_t(workArea.x()), uint32_t(workArea.y()), uint32_t(workArea.width()),
                                 uint32_t(workArea.height())};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32,
                            4, area);
        const xcb_atom_t supported[] = {atom("_NET_WORKAREA"), atom("_NET_FRAME_EXTENTS")};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2,
                            supported);
        xcb_flush(m_connection);
    }
    ~WindowManagerFramingInSteps() { xcb_disconnect(m_connection); }
    WindowManagerFramingInSteps(const WindowManagerFramingInSteps&) = delete;
    WindowManagerFramingInSteps& operator=(const WindowManagerFramingInSteps&) = delete;

    bool runs() const { return m_runs && !xcb_connection_has_error(m_connection); }

    // Handles what the program asked for so far: windows to show, places and sizes.
    void handleRequests()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                frameInEmptyFrame(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                configure(*reinterpret_cast<const xcb_configure_request_event_t*>(event));
                break;
            default:
                break;
            }
            free(event);
        }
        xcb_flush(m_connection);
    }

    // The frames made so far, by the window inside.
    std::vector<xcb_window_t> framedWindows() const
    {
        std::vector<xcb_window_t> windows;
        for (const auto& [window, frame] : m_frames)
            windows.push_back(window);
        return windows;
    }

    // The second step: each frame gets its size and its window the place inside it.
    void finishFrames()
    {
        for (auto& [window, frame] : m_frames) {
            frame.margins = finishedFrame;
            const uint32_t extents[] = {uint32_t(finishedFrame.left()), uint32_t(finishedFrame.right()),
                                        uint32_t(finishedFrame.top()), uint32_t(finishedFrame.bottom())};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_FRAME_EXTENTS"),
                                XCB_ATOM_CARDINAL, 32, 4, extents);
            const uint32_t inside[] = {uint32_t(finishedFrame.left()), uint32_t(finishedFrame.top())};
            xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, inside);
            // The window stays where it is on the screen; the frame grows around it.
            frame.outer = frame.inside.marginsAdded(finishedFrame);
            applyFrame(frame);
            tellPlace(window, frame.inside);
        }
        xcb_flush(m_connection);
    }

    // The frame around the window on the screen, as the window manager keeps it.
    std::optional<QRect> frameOf(xcb_window_t window) const
    {
        const auto found = m_frames.find(window);
        if (found == m_frames.end())
            return std::nullopt;
        return found->second.outer;
    }

private:
    struct Frame {
        xcb_window_t window = XCB_WINDOW_NONE;
        QRect inside;
        QMargins margins;
        QRect outer;
    };

    xcb_atom_t atom(const char* name) { return internAtom(m_connection, name); }

    void frameInEmptyFrame(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return;
        Frame frame;
        frame.window = xcb_generate_id(m_connection);
        frame.inside = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        free(geometry);
        frame.outer = QRect(frame.inside.topLeft(), QSize(1, 1));
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame.window, m_root, int16_t(frame.outer.x()),
                          int16_t(frame.outer.y()), 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_reparent_window(m_connection, window, frame.window, 0, 0);
        xcb_map_window(m_connection, window);
        xcb_map_window(m_connection, frame.window);
        m_frames[window] = frame;
    }

    void configure(const xcb_configure_request_event_t& request)
    {
        const auto found = m_frames.find(request.window);
        if (found == m_frames.end()) {
            // Not shown yet: as asked.
            uint32_t values[4];
            int count = 0;
            const uint16_t mask = request.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                        XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            if (mask & XCB_CONFIG_WINDOW_X)
                values[count++] = uint32_t(request.x);
            if (mask & XCB_CONFIG_WINDOW_Y)
                values[count++] = uint32_t(request.y);
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values[count++] = request.width;
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values[count++] = request.height;
            xcb_configure_window(m_connection, request.window, mask, values);
            return;
        }
        Frame& frame = found->second;
        // The program places its window by where the inside goes (static gravity).
        if (request.value_mask & XCB_CONFIG_WINDOW_X)
            frame.inside.moveLeft(request.x);
        if (request.value_mask & XCB_CONFIG_WINDOW_Y)
            frame.inside.moveTop(request.y);
        if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            frame.inside.setWidth(request.width);
        if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            frame.inside.setHeight(request.height);
        const uint32_t size[] = {uint32_t(frame.inside.width()), uint32_t(frame.inside.height())};
        xcb_configure_window(m_connection, request.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        frame.outer = frame.margins.isNull() ? QRect(frame.inside.topLeft(), QSize(1, 1))
                                             : frame.inside.marginsAdded(frame.margins);
        applyFrame(frame);
        tellPlace(request.window, frame.inside);
    }

    void applyFrame(const Frame& frame)
    {
        const uint32_t values[] = {uint32_t(frame.outer.x()), uint32_t(frame.outer.y()), uint32_t(frame.outer.width()),
                                   uint32_t(frame.outer.height())};
        xcb_configure_window(
            m_connection, frame.window,
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    }

    // Tells the window where it is on the screen, as window managers do after a move.
    void tellPlace(xcb_window_t window, const QRect& inside)
    {
        xcb_configure_notify_event_t notice;
        std::memset(&notice, 0, sizeof notice);
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = window;
        notice.window = window;
        notice.x = int16_t(inside.x());
        notice.y = int16_t(inside.y());
        notice.width = uint16_t(inside.width());
        notice.height = uint16_t(inside.height());
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notice));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    bool m_runs = false;
    std::map<xcb_window_t, Frame> m_frames;
};

class FramedInStepsTest : public ProgramUnderX11 {
protected:
    FramedInStepsTest() { server.setScreenSize(screenSize); }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderX11::TearDown();
    }

    // The program's main window among the framed ones.
    std::optional<xcb_window_t> mainWindow()
    {
        for (const xcb_window_t window : windowManager->framedWindows()) {
            if (text(window, "_NET_WM_NAME", harness->atom("UTF8_STRING")) == "Zentalo")
                return window;
        }
        return std::nullopt;
    }

    std::unique_ptr<WindowManagerFramingInSteps> windowManager;
    std::unique_ptr<QProcess> program;
};

TEST_F(FramedInStepsTest, TheMainWindowIsPlacedInTheWorkAreaOnceItsFrameIsFinished)
{
    windowManager = std::make_unique<WindowManagerFramingInSteps>(server.display());
    ASSERT_TRUE(windowManager->runs());
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            windowManager->handleRequests();
            return (window = mainWindow()).has_value() && isViewable(*window);
        },
        30000))
        << logText().toStdString();
    // The program has seen its window in the empty frame and done what it does then.
    ProgramPing ping(server.display());
    for (int trip = 0; trip < 3; ++trip) {
        windowManager->handleRequests();
        ASSERT_TRUE(ping.roundTrip(*window));
    }
    windowManager->handleRequests();

    windowManager->finishFrames();
    std::optional<QRect> frame;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            windowManager->handleRequests();
            frame = windowManager->frameOf(*window);
            return frame && workArea.contains(*frame);
        },
        10000))
        << frame.value_or(QRect()).x() << "," << frame.value_or(QRect()).y() << " " << frame.value_or(QRect()).width()
        << "x" << frame.value_or(QRect()).height();
}

} // namespace
