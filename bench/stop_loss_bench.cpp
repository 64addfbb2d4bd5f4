// How much tracked time a stop loses: the real program under a private Xvfb, at its usual 3.05 s
// between passes, with one application window in front, is stopped after a few seconds (a different
// fraction of the pass interval each time) and the history it left for that window is read back. The
// loss of one stop is the time from the stop back to where the last stored span ends (history is kept
// in whole seconds, so up to a second of it is the second the stop fell in). Measured for SIGKILL (a
// killed or crashed program, which loses the time since its last pass) and SIGTERM (an orderly stop,
// which books the time up to the stop).
//
// Usage: stop_loss_bench [program] [stops per signal, default 12]
// The program defaults to the one built next to this benchmark (../src/zentalo). The last lines are
// "<signal>_loss_ms_max=" and "<signal>_loss_ms_mean=" for "sigkill" and "sigterm".
#include "ProgramRun.h"
#include "StoredHistory.h"
#include "X11Desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct Way {
    const char* name;
    int signalNumber;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString program = ProgramRun::programFrom(arguments);
    const int stops = arguments.value(2, QStringLiteral("12")).toInt();
    if (program.isEmpty())
        return 1;
    X11Desktop desktop;
    const bool opened = desktop.open(1, [](int) {
        X11Harness::WindowSpec editor;
        editor.instance = QStringLiteral("benchloss");
        editor.className = QStringLiteral("Benchloss");
        editor.pid = uint32_t(QCoreApplication::applicationPid());
        editor.utf8Title = QStringLiteral("notes.txt");
        return editor;
    });
    if (!opened)
        return 1;
    X11Harness& harness = desktop.harness();
    const xcb_window_t front = desktop.windows().front();

    // Tracking time before each stop, spread over more than one pass interval.
    std::mt19937 random(20260310);
    std::uniform_int_distribution<int> trackedMs(6000, 9500);
    for (const Way way : {Way{"sigkill", SIGKILL}, Way{"sigterm", SIGTERM}}) {
        std::vector<qint64> losses;
        for (int stop = 0; stop < stops; ++stop) {
            // A fresh profile each time: the last stored span is this run's.
            ProgramRun run(program, desktop.display());
            if (!run.start() || run.startedInMs(30000) < 0) {
                std::fprintf(stderr, "the program did not start\n");
                return 1;
            }
            harness.setActiveWindow(front);
            QThread::msleep(static_cast<unsigned long>(trackedMs(random)));
            const qint64 stopMs = QDateTime::currentMSecsSinceEpoch();
            if (!run.stopWith(way.signalNumber)) {
                std::fprintf(stderr, "the program did not end on %s\n", way.name);
                return 1;
            }
            const StoredHistory::Spans stored =
                StoredHistory::spansOf(run.userDatabasePath(), QStringLiteral("benchloss"));
            if (stored.end <= 0) {
                std::fprintf(stderr, "nothing stored for the window\n");
                return 1;
            }
            losses.push_back(stopMs - stored.end * 1000);
            std::printf("%s_stop_%d_loss_ms=%lld\n", way.name, stop + 1, static_cast<long long>(losses.back()));
        }
        const qint64 worst = *std::max_element(losses.begin(), losses.end());
        const double mean = double(std::accumulate(losses.begin(), losses.end(), qint64(0))) / double(losses.size());
        std::printf("%s_loss_ms_max=%lld\n", way.name, static_cast<long long>(worst));
        std::printf("%s_loss_ms_mean=%.0f\n", way.name, mean);
    }
    return 0;
}
