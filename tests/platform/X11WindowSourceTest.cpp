#include "TestNames.h"
#include "X11Fixture.h"

#include "platform/ApplicationIdentity.h"
#include "platform/Workspace.h"
#include "platform/X11WindowSource.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

using X11WindowSourceTest = X11Fixture;

double processCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

} // namespace

TEST_F(X11WindowSourceTest, ReportsActivationAtOnceWithPidClassAndUtf8Title)
{
    const xcb_window_t editor = makeWindow(QStringLiteral("Gedit"), 4242, QStringLiteral("Grüße – 日本.txt"));
    X11WindowSource source(server.display());
    ASSERT_TRUE(source.isAvailable());
    QSignalSpy changes(&source, &WindowSource::activeWindowChanged);

    harness->setActiveWindow(editor);
    ASSERT_TRUE(changes.wait(5000));

    const std::optional<WindowInfo> active = source.activeWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->windowId, editor);
    EXPECT_EQ(active->processId, 4242);
    EXPECT_TRUE(active->hasClassHint);
    EXPECT_EQ(active->classInstance, QStringLiteral("gedit"));
    EXPECT_EQ(active->className, QStringLiteral("Gedit"));
    EXPECT_EQ(active->title, QStringLiteral("Grüße – 日本.txt"));
    EXPECT_EQ(active->bounds, QRect(10, 10, 200, 100));
}

// The window manager names no window for a moment; this process reads the change only a second later,
// as a loaded machine keeps it waiting. The stretch still lasts what the server's clock dated.
TEST_F(X11WindowSourceTest, TimesAMomentWithNoActiveWindowByTheServersClockHoweverLateItIsRead)
{
    const xcb_window_t editor = makeWindow(QStringLiteral("Gedit"), 4242, QStringLiteral("notes"));
    const xcb_window_t browser = makeWindow(QStringLiteral("Firefox"), 4243, QStringLiteral("page"));
    harness->setActiveWindow(editor);
    X11WindowSource source(server.display());
    ASSERT_TRUE(source.activeWindow());
    EXPECT_FALSE(source.noActiveWindowStretches().current());
    QSignalSpy changes(&source, &WindowSource::activeWindowChanged);

    // The server takes each change somewhere between the start of its write and the end of its round trip.
    QElapsedTimer elapsed;
    elapsed.start();
    harness->setActiveWindow(XCB_WINDOW_NONE);
    const qint64 noneWritten = elapsed.elapsed();
    ASSERT_TRUE(changes.wait(5000));
    ASSERT_FALSE(source.activeWindow());
    const std::optional<quint64> stretch = source.noActiveWindowStretches().current();
    ASSERT_TRUE(stretch);
    QTest::qSleep(300);
    const qint64 browserWriteBegins = elapsed.elapsed();
    harness->setActiveWindow(browser);
    const qint64 browserWritten = elapsed.elapsed();
    QTest::qSleep(1000);
    ASSERT_TRUE(changes.wait(5000));

    const std::optional<WindowInfo> active = source.activeWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->windowId, browser);
    EXPECT_FALSE(source.noActiveWindowStretches().current());
    const std::optional<NoActiveWindowStretches::Since> since = source.noActiveWindowStretches().since(*stretch);
    ASSERT_TRUE(since);
    // The server's clock counts whole milliseconds.
    EXPECT_GE(since->longestEndedMs, browserWriteBegins - noneWritten - 1);
    EXPECT_LE(since->longestEndedMs, browserWritten + 1);
}

TEST_F(X11WindowSourceTest, TakesTheLegacyTitleAndToleratesMissingProperties)
{
    X11Harness::WindowSpec spec;
    spec.withClassHint = false;
    spec.latin1Title = QByteArray("Caf\xe9");
    const xcb_window_t bare = harness->createWindow(spec);
    harness->setActiveWindow(bare);

    X11WindowSource source(server.display());
    const std::optional<WindowInfo> active = source.activeWindow();
    ASSERT_TRUE(active);
    EXPECT_FALSE(active->hasClassHint);
    EXPECT_EQ(active->processId, 0);
    EXPECT_EQ(active->title, QStringLiteral("Café"));
}

// Tools that write plain STRING properties (xdotool's set_window --name) give _NET_WM_NAME the wrong
// type; such a title is no UTF-8 title, and WM_NAME holds the real one.
TEST_F(X11WindowSourceTest, TitlesComeFromUtf8NetWmNameElseFromWmNameInItsOwnEncoding)
{
    X11Harness::WindowSpec spec;
    spec.instance = QStringLiteral("oldtool");
    spec.className = QStringLiteral("OldTool");
    const xcb_window_t window = harness->createWindow(spec);
    harness->setActiveWindow(window);
    X11WindowSource source(server.display());

    struct Case {
        const char* name;
        QByteArray netWmName;
        const char* netWmNameType;
        QByteArray wmName;
        const char* wmNameType;
        QString title;
    };
    const Case cases[] = {
        {"StringOnBoth", "Caf\xe9 cr\xe8me", "STRING", "Caf\xe9 cr\xe8me", "STRING", QStringLiteral("Café crème")},
        {"Utf8NetWmName", "Gr\xc3\xbc\xc3\x9f", "UTF8_STRING", "Gruss", "STRING", QStringLiteral("Grüß")},
        {"EmptyUtf8NetWmName", "", "UTF8_STRING", "Caf\xe9", "STRING", QStringLiteral("Café")},
        {"Utf8WmName", QByteArray(), nullptr, "\xe6\x97\xa5\xe6\x9c\xac", "UTF8_STRING", QStringLiteral("日本")},
        // Latin-1 text, then Cyrillic through the ISO 8859-5 right half, as Xlib writes it.
        {"CompoundTextWmName", QByteArray(), nullptr, "Caf\xe9 \x1b-L\xbf\xe0\xd8\xd2\xd5\xe2", "COMPOUND_TEXT",
         QStringLiteral("Café Привет")},
        // What xterm -title and other Xlib programs write, in a UTF-8 locale (C.UTF-8) and outside one (C):
        // Latin-1 in the right half, the CJK double-byte sets in the left half, anything else as UTF-8.
        {"CompoundTextLatin1", QByteArray(), nullptr, "Gr\xf6\xdf\x65 Caf\xe9", "COMPOUND_TEXT",
         QStringLiteral("Größe Café")},
        {"CompoundTextEmDash", QByteArray(), nullptr, "xterm \x1b%G\xe2\x80\x94\x1b%@ notes", "COMPOUND_TEXT",
         QStringLiteral("xterm — notes")},
        {"CompoundTextJapanese", QByteArray(), nullptr, "\x1b$(BF|K\\8l", "COMPOUND_TEXT", QStringLiteral("日本語")},
        {"CompoundTextJapaneseThroughTwoSets", QByteArray(), nullptr, "\x1b$(AHU1>\x1b$(B8l", "COMPOUND_TEXT",
         QStringLiteral("日本語")},
        {"CompoundTextChinese", QByteArray(), nullptr, "\x1b$(AVPND", "COMPOUND_TEXT", QStringLiteral("中文")},
        {"CompoundTextKorean", QByteArray(), nullptr, "\x1b$(CGQ1[", "COMPOUND_TEXT", QStringLiteral("한글")},
        {"CompoundTextMixed", QByteArray(), nullptr, "xterm \x1b$(BF|K\\\x1b(B notes \x1b%G\xe2\x80\x94\x1b%@ caf\xe9",
         "COMPOUND_TEXT", QStringLiteral("xterm 日本 notes — café")},
        {"CompoundTextGreek", QByteArray(), nullptr, "\x1b-F\xe1\xe2", "COMPOUND_TEXT", QStringLiteral("αβ")},
        {"CompoundTextLatin9", QByteArray(), nullptr, "caf\xe9 \x1b-b\xa4", "COMPOUND_TEXT", QStringLiteral("café €")},
        {"CompoundTextLatin10", QByteArray(), nullptr, "\x1b-f\xba\xfe", "COMPOUND_TEXT", QStringLiteral("șț")},
        {"CompoundTextHebrew", QByteArray(), nullptr, "\x1b-H\xf9\xec", "COMPOUND_TEXT", QStringLiteral("של")},
        {"CompoundTextThai", QByteArray(), nullptr, "\x1b-T\xa1", "COMPOUND_TEXT", QStringLiteral("ก")},
        {"CompoundTextHalfWidthKatakana", QByteArray(), nullptr, "\xa5\x1b)I\xb1", "COMPOUND_TEXT",
         QStringLiteral("¥ｱ")},
        {"CompoundTextEmoji", QByteArray(), nullptr, "\x1b%G\xf0\x9f\x98\x80\x1b%@", "COMPOUND_TEXT",
         QStringLiteral("😀")},
        // A double-byte set in the right half, and segments that name their own encoding: one X11 names,
        // as Xlib writes it, and one it does not, which any client may write.
        {"CompoundTextChineseInTheRightHalf", QByteArray(), nullptr, "\x1b$)A\xd6\xd0\xce\xc4", "COMPOUND_TEXT",
         QStringLiteral("中文")},
        {"CompoundTextLatin9Segment", QByteArray(), nullptr, "caf\xe9 \x1b%/1\x80\x8ciso8859-15\x02\xa4 ok",
         "COMPOUND_TEXT", QStringLiteral("café € ok")},
        {"CompoundTextTsciiSegment", QByteArray(), nullptr, "\x1b%/1\x80\x08tscii\x02\x82\xa0 ok", "COMPOUND_TEXT",
         QStringLiteral("\uFFFD\uFFFD ok")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xcb_delete_property(harness->connection(), window, harness->atom("_NET_WM_NAME"));
        harness->roundTrip();
        if (c.netWmNameType)
            harness->setTextProperty(window, "_NET_WM_NAME", c.netWmNameType, c.netWmName);
        harness->setTextProperty(window, "WM_NAME", c.wmNameType, c.wmName);
        const auto active = source.activeWindow();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->title, c.title);
        harness->setStacking({window});
        ASSERT_TRUE(source.windowList());
        ASSERT_EQ(source.windowList()->size(), 1);
        EXPECT_EQ(source.windowList()->front().title, c.title);
    }
}

TEST_F(X11WindowSourceTest, TheActiveWindowsFactsFollowItsChangesAndTheNextActiveWindow)
{
    const xcb_window_t first = makeWindow(QStringLiteral("First"), 31, QStringLiteral("one"));
    const xcb_window_t second = makeWindow(QStringLiteral("Second"), 32, QStringLiteral("two"));
    harness->setActiveWindow(first);
    X11WindowSource source(server.display());
    ASSERT_EQ(source.activeWindow()->title, QStringLiteral("one"));

    // Asked again with nothing changed, the same facts.
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("one"));
    // Its title, class, owner and place change while it stays active: each reaches the next answer.
    harness->setTextProperty(first, "_NET_WM_NAME", "UTF8_STRING", "one, edited");
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("one, edited"));
    harness->setTextProperty(first, "WM_CLASS", "STRING", QByteArray("renamed\0Renamed\0", 16));
    EXPECT_EQ(source.activeWindow()->className, QStringLiteral("Renamed"));
    const uint32_t owner = 77;
    xcb_change_property(harness->connection(), XCB_PROP_MODE_REPLACE, first, harness->atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &owner);
    harness->roundTrip();
    EXPECT_EQ(source.activeWindow()->processId, 77);
    harness->moveWindow(first, 300, 200);
    EXPECT_EQ(source.activeWindow()->bounds.topLeft(), QPoint(300, 200));

    // Another window becomes active: its facts, and the one before no longer counts.
    harness->setActiveWindow(second);
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("two"));
    harness->setTextProperty(first, "_NET_WM_NAME", "UTF8_STRING", "one, in the back");
    harness->setTextProperty(second, "_NET_WM_NAME", "UTF8_STRING", "two, edited");
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("two, edited"));
    harness->setActiveWindow(first);
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("one, in the back"));

    // Gone while active: no window, also when asked again.
    harness->destroyWindow(first);
    EXPECT_FALSE(source.activeWindow());
    EXPECT_FALSE(source.activeWindow());
    harness->setActiveWindow(second);
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("two, edited"));
}

TEST_F(X11WindowSourceTest, ReadsCarelessClassHints)
{
    X11Harness::WindowSpec spec;
    spec.withClassHint = false;
    const xcb_window_t window = harness->createWindow(spec);
    harness->setActiveWindow(window);
    X11WindowSource source(server.display());

    struct Case {
        QByteArray bytes;
        const char* instance;
        const char* className;
    };
    const Case cases[] = {
        {QByteArray("inst\0Cls\0", 9), "inst", "Cls"},
        {QByteArray("inst\0Cls", 8), "inst", "Cls"},
        {QByteArray("OnlyInstance\0", 13), "OnlyInstance", ""},
        {QByteArray("NoTerminator"), "NoTerminator", ""},
        {QByteArray(), "", ""},
    };
    for (const Case& hint : cases) {
        SCOPED_TRACE(hint.instance);
        xcb_change_property(harness->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            hint.bytes.size(), hint.bytes.constData());
        harness->roundTrip();
        const auto active = source.activeWindow();
        ASSERT_TRUE(active);
        EXPECT_TRUE(active->hasClassHint);
        EXPECT_EQ(active->classInstance, QString::fromLatin1(hint.instance));
        EXPECT_EQ(active->className, QString::fromLatin1(hint.className));
    }
}

TEST_F(X11WindowSourceTest, NoActiveWindowMeansNoFrontmostApplication)
{
    X11WindowSource source(server.display());
    harness->setActiveWindow(XCB_WINDOW_NONE);
    EXPECT_FALSE(source.activeWindow());
}

TEST_F(X11WindowSourceTest, VanishedActiveWindowGivesNoneWithoutCrash)
{
    const xcb_window_t doomed = makeWindow(QStringLiteral("Doomed"), 7, QStringLiteral("gone soon"));
    harness->setActiveWindow(doomed);
    harness->setStacking({doomed});
    X11WindowSource source(server.display());
    ASSERT_TRUE(source.activeWindow());

    harness->destroyWindow(doomed);
    EXPECT_FALSE(source.activeWindow());
    const auto list = source.windowList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEmpty());
    // The source keeps working afterwards.
    const xcb_window_t next = makeWindow(QStringLiteral("Next"), 8, QStringLiteral("next"));
    harness->setActiveWindow(next);
    ASSERT_TRUE(source.activeWindow());
    EXPECT_EQ(source.activeWindow()->windowId, next);
}

// What the window manager does about a new window that comes under the id of one gone: either
// tells the source to look again.
struct WindowUnderReusedIdCase {
    const char* name;
    bool listsIt;
    bool namesItActive;
};

class WindowUnderReusedId : public X11WindowSourceTest,
                            public ::testing::WithParamInterface<WindowUnderReusedIdCase> {};

TEST_P(WindowUnderReusedId, IsSeenWhenActive)
{
    X11WindowSource source(server.display());
    // The server hands a program that starts the ids of one that quit: the window of the one, and
    // that of the next, each a client of its own.
    X11Harness::WindowSpec spec;
    spec.instance = QStringLiteral("xterm");
    spec.className = QStringLiteral("XTerm");
    spec.pid = 501;
    spec.utf8Title = QStringLiteral("first");
    auto firstProgram = std::make_unique<X11Harness>(server.display());
    const xcb_window_t first = firstProgram->createWindow(spec);
    harness->setStacking({first});
    harness->setActiveWindow(first);
    ASSERT_EQ(source.activeWindow()->title, QStringLiteral("first"));

    // The program quits. The window manager takes its window off the list and, with no other window
    // to give the focus to, still names it active (as openbox does): no window, also when asked again.
    firstProgram.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness->areaOf(first).isEmpty(); }, 5000));
    harness->setStacking({});
    EXPECT_FALSE(source.activeWindow());
    EXPECT_FALSE(source.activeWindow());

    X11Harness secondProgram(server.display());
    spec.pid = 502;
    spec.utf8Title = QStringLiteral("second");
    const xcb_window_t second = secondProgram.createWindow(spec);
    ASSERT_EQ(second, first) << "the new program's window is to have the id of the one gone";
    if (GetParam().listsIt)
        harness->setStacking({second});
    if (GetParam().namesItActive)
        harness->setActiveWindow(second);
    const std::optional<WindowInfo> active = source.activeWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->processId, 502);
    EXPECT_EQ(active->title, QStringLiteral("second"));
    // Its changes reach the answers as those of any active window.
    secondProgram.setTextProperty(second, "_NET_WM_NAME", "UTF8_STRING", "second, edited");
    EXPECT_EQ(source.activeWindow()->title, QStringLiteral("second, edited"));
}

const WindowUnderReusedIdCase windowUnderReusedIdCases[] = {
    {"ListedOnly", true, false},
    {"NamedActiveOnly", false, true},
    {"ListedAndNamedActive", true, true},
};
INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowUnderReusedId, ::testing::ValuesIn(windowUnderReusedIdCases),
                         TestNames::ByName());

TEST_F(X11WindowSourceTest, WithoutWindowManagerTheInputFocusStandsIn)
{
    const xcb_window_t top = makeWindow(QStringLiteral("Xterm"), 99, QStringLiteral("shell"));
    X11Harness::WindowSpec childSpec;
    childSpec.withClassHint = false;
    childSpec.parent = top;
    childSpec.x = 5;
    childSpec.y = 5;
    childSpec.width = 20;
    childSpec.height = 20;
    const xcb_window_t child = harness->createWindow(childSpec);
    harness->removeActiveWindow();
    X11WindowSource source(server.display());

    xcb_set_input_focus(harness->connection(), XCB_INPUT_FOCUS_PARENT, child, XCB_CURRENT_TIME);
    harness->roundTrip();
    std::optional<WindowInfo> active = source.activeWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->windowId, top);
    EXPECT_EQ(active->className, QStringLiteral("Xterm"));

    xcb_set_input_focus(harness->connection(), XCB_INPUT_FOCUS_NONE, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    harness->roundTrip();
    EXPECT_FALSE(source.activeWindow());
}

TEST_F(X11WindowSourceTest, ListsViewableWindowsFrontToBackWithScreenBounds)
{
    const xcb_window_t bottom = makeWindow(QStringLiteral("Bottom"), 1, QStringLiteral("bottom"));
    X11Harness::WindowSpec hiddenSpec;
    hiddenSpec.className = QStringLiteral("Hidden");
    hiddenSpec.mapped = false;
    const xcb_window_t hidden = harness->createWindow(hiddenSpec);
    // A reparenting window manager puts the client inside a frame: bounds still come in screen coordinates.
    X11Harness::WindowSpec frameSpec;
    frameSpec.withClassHint = false;
    frameSpec.x = 300;
    frameSpec.y = 200;
    frameSpec.width = 400;
    frameSpec.height = 300;
    const xcb_window_t frame = harness->createWindow(frameSpec);
    X11Harness::WindowSpec clientSpec;
    clientSpec.className = QStringLiteral("Framed");
    clientSpec.pid = 3;
    clientSpec.utf8Title = QStringLiteral("framed");
    clientSpec.parent = frame;
    clientSpec.x = 4;
    clientSpec.y = 24;
    clientSpec.width = 392;
    clientSpec.height = 272;
    const xcb_window_t framed = harness->createWindow(clientSpec);
    const xcb_window_t top = makeWindow(QStringLiteral("Top"), 2, QStringLiteral("top"));
    harness->setStacking({bottom, hidden, framed, top});

    X11WindowSource source(server.display());
    const auto list = source.windowList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(0).windowId, top);
    EXPECT_EQ(list->at(1).windowId, framed);
    EXPECT_EQ(list->at(2).windowId, bottom);
    EXPECT_EQ(list->at(1).processId, 3);
    EXPECT_EQ(list->at(1).title, QStringLiteral("framed"));
    EXPECT_EQ(list->at(1).bounds, QRect(304, 224, 392, 272));

    const auto owned = source.windowList(3);
    ASSERT_TRUE(owned);
    ASSERT_EQ(owned->size(), 1);
    EXPECT_EQ(owned->front(), list->at(1));
    EXPECT_TRUE(source.windowList(12345)->isEmpty());
}

TEST_F(X11WindowSourceTest, WindowListFollowsTheWindowManagersChanges)
{
    const xcb_window_t first = makeWindow(QStringLiteral("First"), 21, QStringLiteral("first"));
    const xcb_window_t second = makeWindow(QStringLiteral("Second"), 22, QStringLiteral("second"));
    harness->setStacking({first, second});
    X11WindowSource source(server.display());
    const auto frontIds = [&source](std::optional<qint64> owner = std::nullopt) {
        std::vector<xcb_window_t> ids;
        for (const WindowInfo& window : source.windowList(owner).value_or(QList<WindowInfo>()))
            ids.push_back(window.windowId);
        return ids;
    };
    ASSERT_EQ(frontIds(), (std::vector<xcb_window_t>{second, first}));
    ASSERT_EQ(frontIds(21), (std::vector<xcb_window_t>{first}));

    harness->setStacking({second, first});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIds() == std::vector<xcb_window_t>{first, second}; }, 10000));

    const xcb_window_t third = makeWindow(QStringLiteral("Third"), 21, QStringLiteral("third"));
    harness->setStacking({second, first, third});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIds(21) == std::vector<xcb_window_t>{third, first}; }, 10000));
}

TEST_F(X11WindowSourceTest, NoStackingListGivesNoList)
{
    X11WindowSource source(server.display());
    EXPECT_FALSE(source.windowList());
}

TEST_F(X11WindowSourceTest, WorkspaceReportsApplicationSwitchesOnly)
{
    const xcb_window_t firstBrowserWindow = makeWindow(QStringLiteral("Firefox"), 10, QStringLiteral("one"));
    const xcb_window_t secondBrowserWindow = makeWindow(QStringLiteral("Firefox"), 10, QStringLiteral("two"));
    const xcb_window_t terminal = makeWindow(QStringLiteral("XTerm"), 11, QStringLiteral("shell"));
    harness->setActiveWindow(firstBrowserWindow);

    X11WindowSource source(server.display());
    const ApplicationIdentity identity({{QStringLiteral("firefox"), QStringLiteral("org.mozilla.firefox")}},
                                       DesktopEntries(QStringList()));
    Workspace workspace(source, identity);
    QSignalSpy windowChanges(&source, &WindowSource::activeWindowChanged);
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    harness->setActiveWindow(secondBrowserWindow);
    ASSERT_TRUE(windowChanges.wait(5000));
    EXPECT_EQ(activations.count(), 0);

    harness->setActiveWindow(terminal);
    ASSERT_TRUE(activations.wait(5000));
    std::optional<RunningApplication> front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("xterm"));
    EXPECT_EQ(front->localizedName, QStringLiteral("XTerm"));
    EXPECT_EQ(front->processId, 11);

    harness->setActiveWindow(firstBrowserWindow);
    ASSERT_TRUE(activations.wait(5000));
    front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(front->windowId, firstBrowserWindow);
}

TEST_F(X11WindowSourceTest, LosingTheServerStopsWatchingWithoutSpinning)
{
    X11WindowSource source(server.display());
    ASSERT_TRUE(source.isWatching());
    QSignalSpy lost(&source, &WindowSource::connectionLost);
    killServer();
    ASSERT_TRUE(lost.wait(5000));
    EXPECT_FALSE(source.isWatching());
    EXPECT_FALSE(source.isAvailable());
    EXPECT_FALSE(source.activeWindow());
    EXPECT_FALSE(source.windowList());

    // With the notifier off, a second of event processing costs next to no CPU time.
    const double cpuBefore = processCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LT(processCpuSeconds() - cpuBefore, 0.3);
    EXPECT_EQ(lost.count(), 1);
}

TEST(X11WindowSourceWithoutServer, AnswersNotAvailable)
{
    X11WindowSource source(QStringLiteral(":65000"));
    EXPECT_FALSE(source.isAvailable());
    EXPECT_FALSE(source.isWatching());
    EXPECT_FALSE(source.activeWindow());
    EXPECT_FALSE(source.windowList());
}
