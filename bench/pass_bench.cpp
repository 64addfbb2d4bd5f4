// What one tracking pass costs: under a private Xvfb with a few application windows, the real
// tracker runs passes over the real window layer, title finder, idle detector and history buffer
// (on a user database in a temporary folder) with 50 classification rules, a third of them regular
// expressions. The last line is "pass_cpu_us=<median microseconds>", the CPU time of this process's
// thread per pass.
#include "FakeClock.h"
#include "X11Desktop.h"

#include "core/Clock.h"
#include "core/Nexador.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"
#include "platform/ApplicationIdentity.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyListReader.h"
#include "platform/ScriptRunner.h"
#include "platform/Workspace.h"
#include "platform/X11AxBackend.h"
#include "platform/X11InputSource.h"
#include "platform/X11WindowSource.h"
#include "tracking/Cache.h"
#include "tracking/IdleDetector.h"
#include "tracking/Observer.h"
#include "tracking/TrackingCache.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 50 rules of every source and match type; only the last one matches the benchmark's windows, so
// every pass tests them all.
void addRules(DatabaseManager& manager)
{
    // The project that all 50 rules point to; if it can't be made, no rules are added and the
    // summary line shows rules=0.
    const auto project = manager.projects()->addNewProject(
        ProjectRecord(-1, QStringLiteral("Benchmark"), QStringLiteral("#336699"), false, 0));
    if (!project) {
        std::fprintf(stderr, "no project\n");
        return;
    }
    // Rule index modulo 5 picks the source, so the five source types rotate across the rules.
    const int sourceTypes[] = {RuleSourceType::pageUrl, RuleSourceType::documentPath, RuleSourceType::windowTitle,
                               RuleSourceType::chatName, RuleSourceType::anySource};
    // Indices 0 to 48 cycle regex, contains, equals by index modulo 3: 17 regexes, 16 contains and
    // 16 equals, so with the last rule 18 of 50 are regular expressions.
    for (int index = 0; index < 49; ++index) {
        const int matchType = index % 3 == 0   ? RuleMatchType::regex
                              : index % 3 == 1 ? RuleMatchType::contains
                                               : RuleMatchType::equals;
        // Neither text can occur in titles of the form "draft-N.odt – Writer ✎", so these rules
        // are tested and fail on every pass.
        const QString text = matchType == RuleMatchType::regex
                                 ? QStringLiteral("^(client|customer)-%1\\s+\\w+ (report|invoice)$").arg(index)
                                 : QStringLiteral("nothing-like-this-%1").arg(index);
        manager.rules()->addNewRule(RuleRecord(-1, sourceTypes[index % 5], matchType, text, RuleTargetType::project,
                                               project->databaseId(), index));
    }
    // The only rule written to match the benchmark's titles, which contain "draft-N.odt"; given
    // last, after all 49 failing ones.
    manager.rules()->addNewRule(RuleRecord(-1, RuleSourceType::anySource, RuleMatchType::regex,
                                           QStringLiteral("draft-\\d+\\.odt"), RuleTargetType::project,
                                           project->databaseId(), 49));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    X11Desktop desktop;
    // Six windows, but index modulo 3 gives three applications (writer0 to writer2, pids 2000 to
    // 2002), each owning two windows, e.g. windows 0 and 3 share pid 2000.
    const bool opened = desktop.open(6, [](int index) {
        X11Harness::WindowSpec spec;
        spec.instance = QStringLiteral("writer%1").arg(index % 3);
        spec.className = QStringLiteral("Writer%1").arg(index % 3);
        spec.pid = 2000 + index % 3;
        spec.utf8Title = QStringLiteral("draft-%1.odt – Writer ✎").arg(index);
        spec.x = 30 * index;
        spec.y = 20 * index;
        return spec;
    });
    if (!opened)
        return 1;
    const std::vector<xcb_window_t>& windows = desktop.windows();

    QTemporaryDir folder;
    FakeClock databaseClock(QDateTime::currentMSecsSinceEpoch());
    // The configuration database is opened read-only from the build, and the user database is
    // created in the temporary folder, so each run starts with no history.
    DatabaseManager manager(
        std::make_unique<DatabaseConnection>(QStringLiteral(ZENTALO_BUILT_CONFIGDB),
                                             DatabaseConnection::OpenMode::ReadOnly),
        std::make_unique<DatabaseConnection>(folder.filePath(QStringLiteral("UserDatabase.sqlite"))), {}, QStringList(),
        databaseClock);
    // A user database that did not open would leave the rules and the tracker nothing to work on,
    // so the run stops here.
    if (!manager.isReady()) {
        std::fprintf(stderr, "the user database did not open\n");
        return 1;
    }
    addRules(manager);
    Nexador locator;
    Cache cache(manager, locator);
    // The observer takes the cache through this adapter, so both must live until the loop ends.
    TrackingCacheAdapter<Cache> trackingCache(cache);

    X11WindowSource windowSource(desktop.display());
    X11InputSource input(desktop.display());
    X11AxBackend accessibility(windowSource);
    const ApplicationIdentity identity;
    Workspace workspace(windowSource, identity);
    NullScriptRunner scripts;
    LinuxProcessInfo processInfo;
    NullPropertyListReader propertyLists;

    // Settings live in the temporary folder, so this run neither reads nor changes any other
    // configuration.
    QSettings settings(folder.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat);
    NotificationCenter center;
    StateServices stateServices;
    stateServices.notificationCenter = &center;
    // The factory holds input and locator by reference; both are declared before state, so they
    // outlive it and every idle detector it makes.
    stateServices.idleDetectorFactory = [&](State& owner) {
        return std::make_unique<IdleDetector>(owner, input, Clock::system(), locator);
    };
    State state(settings, std::move(stateServices));

    TitleFinderServices finderServices;
    finderServices.accessibility = &accessibility;
    finderServices.windowSource = &windowSource;
    finderServices.scriptRunner = &scripts;
    finderServices.serverPort = 0;
    TitleFinderCapture titles(state, finderServices);

    ObserverServices services;
    services.workspace = &workspace;
    services.titles = &titles;
    services.processInfo = &processInfo;
    services.propertyLists = &propertyLists;
    Observer observer(state, trackingCache, services);
    qsizetype consoleLines = 0;
    // Log lines are only counted, so console output doesn't add to the measured CPU time.
    observer.setLogCallback([&consoleLines](const QString&, int) { ++consoleLines; });

    constexpr int passes = 3000;
    std::vector<double> costs;
    costs.reserve(passes);
    qsizetype tracked = 0;
    qsizetype projectMatches = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Now and then another application comes to the front (its own pass is not measured).
        if (pass % 100 == 0) {
            // Pass 0 fronts windows[0], pass 100 windows[1], up to windows[5] at pass 500, then
            // around again: 30 switches in 3000 passes. Events are handled before the clock
            // starts.
            desktop.harness().setActiveWindow(windows[(pass / 100) % windows.size()]);
            QCoreApplication::processEvents();
        }
        // Thread CPU time, so time spent waiting on the X server or the disk doesn't count.
        const double start = threadCpuMicroseconds();
        observer.refreshCurrentApp();
        costs.push_back(threadCpuMicroseconds() - start);
        // Passes that left a current record are counted as tracked; those whose record has a
        // project (id not -1) as project matches.
        if (const auto& record = state.currentRecord()) {
            ++tracked;
            projectMatches += record->projectDatabaseId() != -1 ? 1 : 0;
        }
    }
    // Sorted so that percentiles can be read by index.
    std::sort(costs.begin(), costs.end());
    std::printf("passes=%d rules=%lld tracked=%lld project_matches=%lld console_lines=%lld\n", passes,
                static_cast<long long>(cache.rules().size()), static_cast<long long>(tracked),
                static_cast<long long>(projectMatches), static_cast<long long>(consoleLines));
    // With 3000 costs, index 2700 is the 2701st smallest.
    std::printf("pass_cpu_us_p90=%.1f\n", costs[costs.size() * 9 / 10]);
    // Index 1500, the upper of the two middle values of an even count.
    std::printf("pass_cpu_us=%.1f\n", costs[costs.size() / 2]);
    return 0;
}
