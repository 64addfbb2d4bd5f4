// The real program under openbox on a 1024 x 600 screen with a panel along its lower edge, as on a
// small laptop: the main window opens wholly in the room the panel leaves and asks the window manager
// for no more, and the wheel scrolls each of its five screens to its end; on the Dashboard the bar
// chart under the top-five cards comes into view.
#include "Keysyms.h"
#include "ProgramUnderOpenbox.h"

#include "app/window/ToolbarViewController.h"
#include "reports/DashboardController.h"

#include <QImage>

#include <xcb/xcb.h>

#include <cstring>
#include <optional>

namespace {

constexpr QSize smallScreen(1024, 600);
constexpr int panelHeight = 28;

// How far the picture moved up between two pictures of a window: the shift that lines up the most
// rows below the toolbar, leaving out the scroll bar along the right edge.
int movedUpBy(const QImage& before, const QImage& after, int toolbarHeight)
{
    const int width = before.width() - 20;
    const auto sameRow = [&](int afterRow, int beforeRow) {
        return std::memcmp(after.constScanLine(afterRow), before.constScanLine(beforeRow), size_t(width) * 4) == 0;
    };
    int best = 0;
    double bestMismatch = 2;
    for (int shift = 0; before.height() - toolbarHeight - shift >= 100; ++shift) {
        int compared = 0;
        int mismatched = 0;
        for (int row = toolbarHeight; row + shift < before.height(); ++row, ++compared)
            mismatched += sameRow(row, row + shift) ? 0 : 1;
        const double mismatch = double(mismatched) / compared;
        if (mismatch < bestMismatch) {
            bestMismatch = mismatch;
            best = shift;
        }
    }
    return best;
}

class SmallDesktopTest : public ProgramUnderOpenbox {
protected:
    SmallDesktopTest() { server.setScreenSize(smallScreen); }

    void SetUp() override
    {
        ProgramUnderOpenbox::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPanel();
        ASSERT_TRUE(QTest::qWaitFor([this] { return workArea() == room(); }, 10000))
            << workArea().x() << "," << workArea().y() << " " << workArea().width() << "x" << workArea().height();
        storeTodaysHistory();
    }

    void TearDown() override
    {
        stopIfRunning(program.get());
        ProgramUnderOpenbox::TearDown();
    }

    static QRect room() { return QRect(0, 0, smallScreen.width(), smallScreen.height() - panelHeight); }

    // A panel along the screen's lower edge that keeps its strip for itself, as a desktop's does.
    void addPanel()
    {
        X11Harness::WindowSpec spec;
        spec.instance = QStringLiteral("panel");
        spec.className = QStringLiteral("Panel");
        spec.x = 0;
        spec.y = smallScreen.height() - panelHeight;
        spec.width = smallScreen.width();
        spec.height = panelHeight;
        spec.mapped = false;
        const xcb_window_t panel = harness->createWindow(spec);
        xcb_connection_t* connection = harness->connection();
        const xcb_atom_t dock = harness->atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, harness->atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &dock);
        const uint32_t strut[] = {0, 0, 0, uint32_t(panelHeight)};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, harness->atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                            32, 4, strut);
        const uint32_t partial[] = {
            0, 0, 0, uint32_t(panelHeight), 0, 0, 0, 0, 0, 0, 0, uint32_t(smallScreen.width() - 1)};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, harness->atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, partial);
        // Where it asked to be, not where the window manager would place a new window.
        uint32_t hints[18] = {};
        hints[0] = 1u | 4u;
        hints[2] = uint32_t(spec.y);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                            32, 18, hints);
        // A window manager still starting up may miss it: it is shown again until it is taken in.
        for (int attempt = 0; attempt < 20 && !isManaged(panel); ++attempt) {
            harness->unmapWindow(panel);
            xcb_map_window(connection, panel);
            harness->roundTrip();
            if (QTest::qWaitFor([&] { return isManaged(panel); }, 1000))
                break;
        }
    }

    bool isManaged(xcb_window_t window)
    {
        const std::vector<uint32_t> clients = cardinals(harness->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        return std::find(clients.begin(), clients.end(), window) != clients.end();
    }

    QRect workArea()
    {
        const std::vector<uint32_t> area = cardinals(harness->root(), "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
    }

    // The least size the window asks the window manager for, inside its frame.
    std::optional<QSize> minimumSizeAsked(xcb_window_t window)
    {
        const std::vector<uint32_t> hints = cardinals(window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
        constexpr uint32_t minimumSizeGiven = 1u << 4;
        if (hints.size() < 7 || !(hints[0] & minimumSizeGiven))
            return std::nullopt;
        return QSize(int(hints[5]), int(hints[6]));
    }

    // An hour and a half of today's time, productive, neutral and distracting, written as the
    // program's first start would find it.
    void storeTodaysHistory()
    {
        storeBeforeTheStart([](ModelBuilder& build, qint64 now) {
            qint64 start = now - 5400;
            for (const auto& [category, minutes] : {std::pair{"development", 50}, {"email", 25}, {"news", 15}}) {
                const QString name = QString::fromLatin1(category);
                const std::optional<ActivityRecord> activity =
                    build.activity(QStringLiteral("org.zentalo.") + name, QStringLiteral("window"), 111, name);
                ASSERT_TRUE(activity);
                ASSERT_TRUE(build.historySpan(*activity, start, minutes * 60));
                start += minutes * 60;
            }
        });
    }

    std::unique_ptr<QProcess> program;
};

TEST_F(SmallDesktopTest, TheWindowFitsTheRoomLeftAndTheWheelScrollsEveryScreenToItsEnd)
{
    program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = shownMainWindow()).has_value(); }, 30000))
        << logText().toStdString();

    // Wholly in the room the panel leaves, once the window manager has framed it.
    QRect frame;
    EXPECT_TRUE(QTest::qWaitFor([&] { return room().contains(frame = frameOf(*window)); }, 30000))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QRect inside = areaOf(*window);
    const std::optional<QSize> least = minimumSizeAsked(*window);
    ASSERT_TRUE(least);
    EXPECT_LE(least->width() + frame.width() - inside.width(), room().width());
    EXPECT_LE(least->height() + frame.height() - inside.height(), room().height());

    // The window takes the keyboard from a click on the toolbar's free end.
    harness->click(inside.right() - 4, inside.top() + 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindow() == *window; }, 10000));
    ASSERT_TRUE(programPing().roundTrip(*window));
    const int toolbarHeight = ToolbarViewController::viewHeight;
    const std::pair<const char*, int> screens[] = {
        {"dashboard", 1}, {"detailed-history", 2}, {"timesheet", 3}, {"advanced", 4}, {"settings", 5}};
    for (const auto& [name, tag] : screens) {
        SCOPED_TRACE(name);
        const QImage before = pictureOf(*window);
        harness->press({controlKeysym}, uint32_t('0' + tag));
        // Another screen changes the picture; the Dashboard is shown already.
        if (tag != 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return pictureOf(*window) != before; }, 30000));
        }
        const QImage top = settledPicture(*window);
        // The window takes each screen's size, as far as the room lets it.
        const QRect shown = areaOf(*window);
        const QPoint middle(shown.center().x(), shown.top() + (toolbarHeight + shown.height()) / 2);
        saveScreen(QStringLiteral("small-%1-top.png").arg(QLatin1String(name)));
        // A screen that has nothing to move may not change.
        harness->turnWheel(middle.x(), middle.y(), 60);
        const QImage end = settledPicture(*window);
        saveScreen(QStringLiteral("small-%1-end.png").arg(QLatin1String(name)));
        // Further turns move nothing: the screen shows its end.
        harness->turnWheel(middle.x(), middle.y(), 10);
        EXPECT_EQ(movedUpBy(end, settledPicture(*window), toolbarHeight), 0);
        if (tag == 1) {
            // The Dashboard moved up by all it held below the window: its bar chart is in view.
            EXPECT_EQ(movedUpBy(top, end, toolbarHeight),
                      DashboardController::viewSize.height() - (shown.height() - toolbarHeight));
        }
    }
}

} // namespace
