// What the window and input layers cost the tracking pass: under a private Xvfb with a dozen
// windows, the CPU time this process spends per pass on the frontmost application, the windows of
// its process and the idle time, and apart from that on the full window list and the always-idle
// check (asked once a second). The last line is "x11_queries_cpu_us=<median microseconds>".
#include "X11Desktop.h"

#include "platform/ApplicationIdentity.h"
#include "platform/Workspace.h"
#include "platform/X11InputSource.h"
#include "platform/X11WindowSource.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    X11Desktop desktop;
    const bool opened = desktop.open(12, [](int index) {
        X11Harness::WindowSpec spec;
        spec.instance = QStringLiteral("app%1").arg(index % 4);
        spec.className = QStringLiteral("App%1").arg(index % 4);
        spec.pid = 1000 + index % 4;
        spec.utf8Title = QStringLiteral("Window %1 – document.txt").arg(index);
        spec.x = 20 * index;
        spec.y = 10 * index;
        return spec;
    });
    if (!opened)
        return 1;

    X11WindowSource windowSource(desktop.display());
    X11InputSource input(desktop.display());
    const ApplicationIdentity identity;
    Workspace workspace(windowSource, identity);

    constexpr int passes = 2000;
    const auto median = [](std::vector<double>& costs) {
        std::sort(costs.begin(), costs.end());
        return costs[costs.size() / 2];
    };
    qsizetype answers = 0;
    std::vector<double> fullList;
    std::vector<double> alwaysIdle;
    for (int pass = 0; pass < passes / 4; ++pass) {
        double start = threadCpuMicroseconds();
        answers += windowSource.windowList()->size();
        fullList.push_back(threadCpuMicroseconds() - start);
        start = threadCpuMicroseconds();
        answers += input.isAlwaysIdle() ? 1 : 0;
        alwaysIdle.push_back(threadCpuMicroseconds() - start);
    }
    std::vector<double> costs;
    costs.reserve(passes);
    for (int pass = 0; pass < passes; ++pass) {
        const double start = threadCpuMicroseconds();
        const auto front = workspace.frontmostApplication();
        const auto owned = windowSource.windowList(front ? front->processId : 0);
        const double idle = input.secondsSinceLastInput();
        costs.push_back(threadCpuMicroseconds() - start);
        answers += (front ? 1 : 0) + (owned ? owned->size() : 0) + (idle >= 0 ? 1 : 0);
    }
    std::printf("passes=%d windows=%zu answers=%lld\n", passes, desktop.windows().size(),
                static_cast<long long>(answers));
    std::printf("full_window_list_cpu_us=%.1f\n", median(fullList));
    std::printf("always_idle_cpu_us=%.1f\n", median(alwaysIdle));
    std::printf("x11_queries_cpu_us=%.1f\n", median(costs));
    return 0;
}
