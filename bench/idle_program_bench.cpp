// What the running program costs while the user works elsewhere: the real program under a private Xvfb,
// with one application window in front that the harness keeps active and no tray host (so the main
// window opens at start). Measured from the outside: the CPU time the program takes over a stretch with
// its main window open, then over one with the window closed, as a share of one core; its resident
// memory; and the start-up time it logs ("Started in"): first launches on an empty profile, and
// launches on a profile holding a year of history.
//
// Usage: idle_program_bench [program] [seconds per stretch, default 60] [launches, default 3]
// The program defaults to the one built next to this benchmark (../src/zentalo). The last lines are
// "idle_cpu_percent_window_open=", "idle_cpu_percent_window_closed=", "rss_mb=", "first_start_ms=" and
// "year_start_ms=".
#include "ProcessCpu.h"
#include "ProgramRun.h"
#include "X11Harness.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The mapped top-level windows of the process.
std::vector<xcb_window_t> windowsOf(X11Harness& harness, qint64 pid)
{
    xcb_connection_t* connection = harness.connection();
    std::vector<xcb_window_t> owned;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, harness.root()), nullptr);
    if (!tree)
        return owned;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const xcb_atom_t pidAtom = harness.atom("_NET_WM_PID");
    for (int index = 0; index < xcb_query_tree_children_length(tree); ++index) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[index]), nullptr);
        xcb_get_property_reply_t* owner = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[index], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool mapped =
            attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect;
        const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                          *static_cast<const uint32_t*>(xcb_get_property_value(owner)) == uint32_t(pid);
        if (mapped && ours)
            owned.push_back(children[index]);
        std::free(attributes);
        std::free(owner);
    }
    std::free(tree);
    return owned;
}

// Asks the window to close, as a window manager's close button does.
void closeWindow(X11Harness& harness, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = harness.atom("WM_PROTOCOLS");
    message.data.data32[0] = harness.atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(harness.connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    harness.roundTrip();
}

double cpuPercentOver(qint64 pid, int seconds)
{
    const double before = ProcessCpu::seconds(pid);
    QThread::sleep(static_cast<unsigned long>(seconds));
    return (ProcessCpu::seconds(pid) - before) / seconds * 100.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString program = ProgramRun::programFrom(arguments);
    const int seconds = arguments.value(2, QStringLiteral("60")).toInt();
    const int launches = arguments.value(3, QStringLiteral("3")).toInt();
    if (program.isEmpty())
        return 1;
    XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Harness harness(server.display());
    X11Harness::WindowSpec terminal;
    terminal.instance = QStringLiteral("xterm");
    terminal.className = QStringLiteral("XTerm");
    terminal.pid = uint32_t(QCoreApplication::applicationPid());
    terminal.utf8Title = QStringLiteral("user@host: ~/work");
    const xcb_window_t front = harness.createWindow(terminal);
    harness.setStacking({front});
    harness.setActiveWindow(front);

    // First launches, each on an empty profile.
    std::vector<qint64> starts;
    for (int launch = 0; launch < launches; ++launch) {
        ProgramRun run(program, server.display());
        if (!run.start())
            return 1;
        starts.push_back(run.startedInMs(30000));
        std::printf("first_start_%d_ms=%lld\n", launch + 1, static_cast<long long>(starts.back()));
        run.stop();
    }

    // Launches on a profile with a year of history: the first one, then the ones after it.
    std::vector<qint64> yearStarts;
    {
        ProgramRun yearRun(program, server.display());
        if (!yearRun.fillWithAYearOfHistory()) {
            std::fprintf(stderr, "can't fill a year of history\n");
            return 1;
        }
        for (int launch = 0; launch < launches; ++launch) {
            if (!yearRun.start())
                return 1;
            yearStarts.push_back(yearRun.startedInMs(30000));
            std::printf("year_start_%d_ms=%lld\n", launch + 1, static_cast<long long>(yearStarts.back()));
            yearRun.stop();
        }
    }

    ProgramRun run(program, server.display());
    if (!run.start() || run.startedInMs(30000) < 0) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // Settle past the first minute: the first passes, the first totals, and the first flush, which on a
    // profile that has no backup yet makes one (a once-a-day cost, not a cost of the idle program).
    QThread::sleep(65);
    harness.setActiveWindow(front);
    const std::vector<xcb_window_t> shown = windowsOf(harness, run.pid());
    std::printf("windows_shown=%zu\n", shown.size());
    const double open = cpuPercentOver(run.pid(), seconds);
    std::printf("idle_cpu_percent_window_open=%.3f\n", open);

    for (const xcb_window_t window : shown)
        closeWindow(harness, window);
    harness.setActiveWindow(front);
    QThread::sleep(2);
    std::printf("windows_after_close=%zu\n", windowsOf(harness, run.pid()).size());
    const double closed = cpuPercentOver(run.pid(), seconds);
    std::printf("idle_cpu_percent_window_closed=%.3f\n", closed);
    std::printf("rss_mb=%.1f\n", residentMegabytes(run.pid()));
    run.stop();

    std::sort(starts.begin(), starts.end());
    std::printf("first_start_ms=%lld\n", static_cast<long long>(starts[starts.size() / 2]));
    std::sort(yearStarts.begin(), yearStarts.end());
    std::printf("year_start_ms=%lld\n", static_cast<long long>(yearStarts[yearStarts.size() / 2]));
    return 0;
}
