// The real program under openbox with its console open, which is kept above all other windows: About,
// opened from the app menu of the main window, comes up above the console instead of hidden under it;
// an invoice's question and save panel come up above everything and take the keys, the console's
// on-top switched off and on again or not; once the console is closed, none of the program's windows
// stays above other programs; and when the console first shows, none of its controls takes the keys,
// also once the window manager has activated it.
#include "ControlPlaces.h"
#include "Keysyms.h"
#include "ProgramUnderOpenbox.h"
#include "TestNames.h"
#include "TypingTarget.h"

#include "core/Localizer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr uint8_t rightButton = 3;

class ConsoleUnderOpenboxTest : public ProgramUnderOpenbox {
protected:
    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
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

    // Whether the window manager keeps the window above all others.
    bool isKeptAbove(xcb_window_t window)
    {
        const std::vector<uint32_t> states = cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(states.cbegin(), states.cend(), harness->atom("_NET_WM_STATE_ABOVE")) != states.cend();
    }

    // A new invoice without a project, opened from the main window.
    void openNewInvoice(std::optional<xcb_window_t>& invoice)
    {
        ASSERT_NO_FATAL_FAILURE(
            ProgramUnderOpenbox::openNewInvoice(*main, newInvoicePlace.windowSize, newInvoicePlace.centre, invoice));
    }

    // Waits for the question or panel the program opens over the window and gives it: the topmost
    // window, above the console too, active, the window's child.
    void waitForDialogOver(xcb_window_t owner, std::optional<xcb_window_t>& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(ProgramUnderOpenbox::waitForDialogOver(program->processId(), owner,
                                                                       programWindows(program->processId()), dialog));
        EXPECT_TRUE(isAbove(*dialog, *console));
    }

    ControlPlace newInvoicePlace;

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

// Opens About from the main window's app menu over the console.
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

// The console gives way to About while About is in front, and is above all again, About not, once the
// user is in another program. Closed, it leaves nothing of the program kept above other programs.
TEST_F(ConsoleUnderOpenboxTest, OnceTheConsoleIsClosedNoWindowOfTheProgramStaysAboveOthers)
{
    ASSERT_NO_FATAL_FAILURE(openTheConsole());
    ASSERT_TRUE(isKeptAbove(*console));
    const QRect inside = areaOf(*main);
    harness->click(inside.right() - 4, inside.top() + 4, rightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menuIsShown(); }, 10000));
    harness->press({}, downKeysym);
    harness->press({}, returnKeysym);
    std::optional<xcb_window_t> about;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (about = activeWindowTitled(Localizer::text(QStringLiteral("about.window.title")))).has_value(); },
        10000));
    // The console gives way while another window of the program is in front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isKeptAbove(*console); }, 10000));
    EXPECT_FALSE(isKeptAbove(*about));

    TypingTarget notes(server.display(), uint32_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(notes.isConnected());
    // The user turns to the notes from the taskbar: a window that appears within moments of the last
    // key typed elsewhere is kept from taking the focus by the window manager.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return managedWindowTitled(QStringLiteral("Notes - draft")).has_value(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(activate(notes.window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isKeptAbove(*console); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isAbove(*console, notes.window()); }, 10000));
    EXPECT_FALSE(isKeptAbove(*about));

    sendToWindowManager(*console, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*console); }, 10000));
    for (const xcb_window_t window : programWindows(program->processId()))
        EXPECT_FALSE(isKeptAbove(window)) << "window " << window << " is kept above others";
}

// How the console's on-top stands when the user turns to the invoice.
struct OnTopCase {
    const char* name;
    // Switched off, then on again, in the console while the invoice is open.
    bool switchedOffAndOn;
};

void PrintTo(const OnTopCase& onTop, std::ostream* out)
{
    *out << onTop.name;
}

class InvoiceOverTheConsoleTest : public ConsoleUnderOpenboxTest, public ::testing::WithParamInterface<OnTopCase> {
protected:
    void SetUp() override
    {
        ConsoleUnderOpenboxTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The save panel opens in the Documents folder.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        newInvoicePlace = newInvoiceButtonPlace();
        exportPlace = invoiceExportButtonPlace();
        onTopPlace = consoleOnTopButtonPlace();
    }

    ControlPlace exportPlace;
    ControlPlace onTopPlace;
};

// With the console kept above all others, a new invoice's close question ("Discard this invoice?") and
// its save panel ("Export PDF…") come up as the topmost windows, children of the invoice, and take the
// keys: the invoice can be kept, discarded and exported. The same once the console's on-top was
// switched off and on again while the invoice was open.
TEST_P(InvoiceOverTheConsoleTest, TheQuestionAndTheSavePanelAreTopmostAndTakeTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(openTheConsole());
    ASSERT_TRUE(isKeptAbove(*console));
    // Moved to the screen's corner, the console leaves the main window's button for a new invoice free.
    constexpr uint32_t moveFromAPager = 1 | 1 << 8 | 1 << 9 | 2 << 12;
    sendToWindowManager(*console, "_NET_MOVERESIZE_WINDOW", {moveFromAPager, 0, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(*console).topLeft() == QPoint(0, 0); }, 10000));
    std::optional<xcb_window_t> invoice;
    ASSERT_NO_FATAL_FAILURE(openNewInvoice(invoice));
    EXPECT_FALSE(isKeptAbove(*invoice));
    if (GetParam().switchedOffAndOn) {
        ASSERT_NO_FATAL_FAILURE(activate(*console));
        ASSERT_EQ(areaOf(*console).size(), onTopPlace.windowSize);
        clickAt(*console, onTopPlace.centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isKeptAbove(*console); }, 10000));
        clickAt(*console, onTopPlace.centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return isKeptAbove(*console); }, 10000));
        ASSERT_NO_FATAL_FAILURE(activate(*invoice));
    }

    // Closed as from its title bar: the question comes, and Escape keeps the invoice.
    sendToWindowManager(*invoice, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    std::optional<xcb_window_t> question;
    ASSERT_NO_FATAL_FAILURE(waitForDialogOver(*invoice, question));
    saveScreen(QStringLiteral("invoice-question-above-the-console.png"));
    harness->press({}, escapeKeysym);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*question); }, 10000));
    EXPECT_TRUE(isViewable(*invoice));

    // Again, and Shift+Tab from "Cancel" to "Discard" and Space: the invoice is gone.
    sendToWindowManager(*invoice, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    ASSERT_NO_FATAL_FAILURE(waitForDialogOver(*invoice, question));
    harness->press({shiftKeysym}, tabKeysym);
    harness->press({}, spaceKeysym);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(*invoice); }, 10000)) << "the invoice was not discarded";

    // A new one exported: the save panel takes the file's name and writes it.
    ASSERT_NO_FATAL_FAILURE(openNewInvoice(invoice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*invoice).size() == exportPlace.windowSize; }, 10000));
    clickAt(*invoice, exportPlace.centre);
    std::optional<xcb_window_t> panel;
    ASSERT_NO_FATAL_FAILURE(waitForDialogOver(*invoice, panel));
    saveScreen(QStringLiteral("invoice-save-panel-above-the-console.png"));
    harness->press({controlKeysym}, 'a');
    for (const char character : QByteArrayLiteral("exported.pdf"))
        harness->press({}, uint32_t(character));
    harness->press({}, returnKeysym);
    const QString exported = QDir(home.path()).filePath(QStringLiteral("Documents/exported.pdf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(exported).size() > 0; }, 15000)) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isViewable(*panel); }, 10000));
    // Exported, it closes without a question.
    sendToWindowManager(*invoice, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(*invoice); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Console, InvoiceOverTheConsoleTest,
                         ::testing::Values(OnTopCase{"KeptOnTop", false}, OnTopCase{"SwitchedOffAndOnAgain", true}),
                         TestNames::ByName());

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
