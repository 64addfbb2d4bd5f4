// The real program under openbox with its console open, which is kept above all other windows: About,
// opened from the app menu of the main window, comes up above the console instead of hidden under it;
// and when the console first shows, none of its controls takes the keys, also once the window manager
// has activated it.
#include "ProgramUnderOpenbox.h"

#include "core/Localizer.h"

#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr quint32 controlKeysym = 0xffe3;
constexpr quint32 shiftKeysym = 0xffe1;
constexpr quint32 downKeysym = 0xff54;
constexpr quint32 returnKeysym = 0xff0d;
constexpr quint32 tabKeysym = 0xff09;
constexpr uint8_t rightButton = 3;

class ConsoleUnderOpenboxTest : public ProgramUnderOpenbox {
protected:
    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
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

    // Starts the program, whose main window opens (there is no tray host), and opens the console from
    // it with its shortcut.
    void openTheConsole()
    {
        ASSERT_NO_FATAL_FAILURE(launchUntilTheMainWindowIsActive(program, main));
        harness->press({controlKeysym, shiftKeysym}, 'l');
        const QString consoleTitle = Localizer::text(QStringLiteral("console.window.title"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (console = activeWindowTitled(consoleTitle)).has_value(); }, 10000));
    }

    // Whether the console shows a line of text at the top of its text area.
    bool consoleShowsALine()
    {
        const QImage firstLine = pictureOf(*console, QRect(16, 14, 160, 14));
        int dark = 0;
        for (int y = 0; y < firstLine.height(); ++y)
            for (int x = 0; x < firstLine.width(); ++x)
                dark += qGray(firstLine.pixel(x, y)) < 128 ? 1 : 0;
        return dark >= 20;
    }

    xcb_window_t primarySelectionOwner()
    {
        xcb_connection_t* connection = harness->connection();
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, XCB_ATOM_PRIMARY), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        free(reply);
        return owner;
    }

    std::unique_ptr<QProcess> program;
    std::optional<xcb_window_t> main;
    std::optional<xcb_window_t> console;
};

TEST_F(ConsoleUnderOpenboxTest, AboutOpenedFromTheAppMenuComesUpAboveTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(openTheConsole());
    const QRect consoleFrame = frameOf(*console);
    // The console lies over the middle of the main window; the free end of the toolbar is beside it.
    ASSERT_TRUE(consoleFrame.intersects(frameOf(*main)));
    const QRect inside = areaOf(*main);
    const QPoint toolbarEnd(inside.right() - 4, inside.top() + 4);
    ASSERT_FALSE(consoleFrame.contains(toolbarEnd));

    // The app menu, and its first command, About.
    harness->click(toolbarEnd.x(), toolbarEnd.y(), rightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuIsShown(); }, 10000));
    harness->press({}, downKeysym);
    harness->press({}, returnKeysym);
    const QString aboutTitle = Localizer::text(QStringLiteral("about.window.title"));
    std::optional<xcb_window_t> about;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (about = managedWindowTitled(aboutTitle)).has_value(); }, 10000));
    ASSERT_TRUE(frameOf(*about).intersects(consoleFrame));

    EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(*about, *console); }, 10000));
    saveScreen(QStringLiteral("about-above-the-console.png"));
}

// A focused text area would take Ctrl+A and select its lines, which on X11 makes the program the
// owner of the primary selection. Nothing is focused, so nothing is selected; Tab focuses the text area.
TEST_F(ConsoleUnderOpenboxTest, AtItsFirstShowNoControlOfTheConsoleTakesTheKeys)
{
    environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("100"));
    ASSERT_EQ(primarySelectionOwner(), xcb_window_t(XCB_WINDOW_NONE));
    ASSERT_NO_FATAL_FAILURE(openTheConsole());
    ASSERT_TRUE(QTest::qWaitFor([&] { return consoleShowsALine(); }, 15000));

    harness->press({controlKeysym}, 'a');
    // The console reads its keys in order: once it has seen the request to close, it has seen Ctrl+A.
    sendToWindowManager(*console, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*console); }, 10000));
    EXPECT_EQ(primarySelectionOwner(), xcb_window_t(XCB_WINDOW_NONE));

    // Shown again and given the keys with Tab, the text area takes Ctrl+A.
    sendToWindowManager(*main, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == main; }, 10000));
    harness->press({controlKeysym, shiftKeysym}, 'l');
    const QString consoleTitle = Localizer::text(QStringLiteral("console.window.title"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (console = activeWindowTitled(consoleTitle)).has_value(); }, 10000))
        << "active " << activeWindow().value_or(0) << ", managed console "
        << managedWindowTitled(consoleTitle).value_or(0);
    harness->press({}, tabKeysym);
    harness->press({controlKeysym}, 'a');
    EXPECT_TRUE(QTest::qWaitFor([&] { return primarySelectionOwner() != XCB_WINDOW_NONE; }, 10000));
}

} // namespace
