// What the start and a year's report cost in the real program, build against build: each program named
// is started in turn, alternating launch by launch, on copies of one generated profile (three years of
// history unless told), under a private Xvfb with openbox and no tray host, so the main window opens at
// every start. For each launch:
// - the start: the "Started in" figure, and the time from the log's "starting" line to its "Icon mode"
//   line (the database, the Model and the main window);
// - on the dashboard, then on the detailed history: "Today", then "This year" chosen in the period
//   control as a person does (a click opens the list of periods, keys choose the entry); the time from
//   the key that chooses "This year" to the window's settled picture (its pixels then stay the same for
//   a second), and the CPU time the program took over that stretch.
// A first launch of each build on its copy seeds what a first start seeds and is not counted.
//
// Usage: year_report_bench program [program...] [--runs N] [--switches N] [--years N] [--pictures FOLDER]
// Runs 10 launches of each program unless told, with 3 switches to "This year" on each screen. Every
// launch prints a line; the last lines give, for each program, the median and the range of each
// figure. Other work on the machine shows in the figures: pin the benchmark (it starts the programs,
// the X server and the window manager) to a few cores with taskset, and compare medians.
#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "ProcessCpu.h"
#include "ProgramRun.h"
#include "X11Harness.h"
#include "XvfbServer.h"

#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "core/TimeRange.h"
#include "reports/DashboardController.h"
#include "reports/DetailedHistoryController.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr quint32 controlKeysym = 0xffe3;
constexpr quint32 homeKeysym = 0xff50;
constexpr quint32 downKeysym = 0xff54;
constexpr quint32 returnKeysym = 0xff0d;
// The window's pixels are read this often while it settles, and it has settled once they stay the
// same this long while the program is idle.
constexpr int pictureIntervalMs = 10;
constexpr int settledAfterMs = 1000;
// At most this much CPU time over that stretch: an idle program (its passes cost far less).
constexpr double idleCpuMs = 20;
constexpr int settleTimeoutMs = 300000;

struct Options {
    QStringList programs;
    int runs = 10;
    int switches = 3;
    int years = 3;
    QString pictures;
};

std::optional<Options> optionsFrom(const QStringList& arguments)
{
    Options options;
    for (int index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (!argument.startsWith(QLatin1String("--"))) {
            options.programs.append(argument);
            continue;
        }
        const QString value = arguments.value(++index);
        if (argument == QLatin1String("--runs"))
            options.runs = value.toInt();
        else if (argument == QLatin1String("--switches"))
            options.switches = value.toInt();
        else if (argument == QLatin1String("--years"))
            options.years = value.toInt();
        else if (argument == QLatin1String("--pictures"))
            options.pictures = value;
        else
            return std::nullopt;
    }
    if (options.programs.isEmpty() || options.runs < 1 || options.switches < 1 || options.years < 1)
        return std::nullopt;
    for (const QString& program : options.programs) {
        if (!QFile::exists(program)) {
            std::fprintf(stderr, "no program at %s\n", qPrintable(program));
            return std::nullopt;
        }
    }
    return options;
}

// openbox on the display, as a desktop's window manager frames, focuses and stacks the windows.
class Openbox {
public:
    bool start(X11Harness& harness, const QString& display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(5000))
            return false;
        return QTest::qWaitFor(
            [&] { return !harness.cardinals(harness.root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); },
            20000);
    }
    ~Openbox()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// Where the period controls lie in the main window of a given size: the program's own layout, made
// here over a model of its own.
class PeriodControls {
public:
    PeriodControls()
    {
        m_fixture.clock.setNowMs(QDateTime::currentMSecsSinceEpoch());
        m_fixture.start();
        m_window = std::make_unique<WindowController>(std::make_unique<WindowViewModel>(*m_fixture.model),
                                                      ScreenServices{m_dialogs, {}, {}});
        m_window->show();
    }

    // The centre of the screen's period pop-up, in the window's coordinates.
    QPoint popupCentre(WindowScreen screen, const QSize& windowSize)
    {
        m_window->onMenuItems(WindowNavigation::menuTag(screen));
        m_window->setMinimumSize(0, 0);
        m_window->resize(windowSize);
        QCoreApplication::processEvents();
        const PeriodSelectorController* selector = screen == WindowScreen::dashboard
                                                       ? m_window->dashboard()->periodSelectorController()
                                                       : m_window->detailedHistory()->periodSelectorController();
        const StyledPopUpButton& popup = *selector->periodPopup();
        return popup.mapTo(m_window.get(), popup.rect().center());
    }

private:
    ModelFixture m_fixture;
    FakeDialogs m_dialogs;
    std::unique_ptr<WindowController> m_window;
};

// The figures of one launch.
struct Launch {
    qint64 startedInMs = -1;
    qint64 startingToIconModeMs = -1;
    // Until the main window first settled: the start and the first pictures.
    double startCpuMs = -1;
    std::vector<double> dashboardYearMs;
    std::vector<double> dashboardYearCpuMs;
    std::vector<double> historyYearMs;
    std::vector<double> historyYearCpuMs;
};

// The program's main window as the bench sees and works it: through the X server, as a person does.
class MainWindow {
public:
    MainWindow(X11Harness& harness, xcb_window_t window, qint64 pid) : m_harness(harness), m_window(window), m_pid(pid)
    {
    }

    // The milliseconds from `since` (on the clock) until the picture that stayed showed first; -1 when
    // the window did not settle in time. Settled means the same picture for a while with the program
    // idle meanwhile: a program still at work may change the picture later.
    qint64 settle(const QElapsedTimer& clock, qint64 since)
    {
        const QRect area(QPoint(), m_harness.areaOf(m_window).size());
        QByteArray shown = m_harness.pixels(m_window, area);
        qint64 changedAt = since;
        qint64 quietSince = since;
        double cpuQuietSince = ProcessCpu::seconds(m_pid);
        for (;;) {
            if (clock.elapsed() - since > settleTimeoutMs)
                return -1;
            QThread::msleep(pictureIntervalMs);
            const qint64 readAt = clock.elapsed();
            QByteArray now = m_harness.pixels(m_window, area);
            if (now != shown) {
                changedAt = quietSince = readAt;
                cpuQuietSince = ProcessCpu::seconds(m_pid);
                shown = std::move(now);
            } else if (readAt - quietSince >= settledAfterMs) {
                const double cpu = ProcessCpu::seconds(m_pid);
                if ((cpu - cpuQuietSince) * 1000.0 < idleCpuMs)
                    break;
                quietSince = readAt;
                cpuQuietSince = cpu;
            }
        }
        m_lastPicture = shown;
        m_lastPictureSize = area.size();
        return changedAt - since;
    }

    QSize size() const { return m_harness.areaOf(m_window).size(); }

    bool showScreen(WindowScreen screen, const QElapsedTimer& clock)
    {
        m_harness.press({controlKeysym}, '1' + int(screen));
        return settle(clock, clock.elapsed()) >= 0;
    }

    // Chooses the period in the screen's pop-up, where its centre lies; the milliseconds until the
    // window settled and the CPU milliseconds the program took meanwhile, none when it did not settle.
    std::optional<std::pair<double, double>> choose(qint64 period, const QPoint& popupCentre,
                                                    const QElapsedTimer& clock)
    {
        const QPoint at = m_harness.areaOf(m_window).topLeft() + popupCentre;
        m_harness.click(at.x(), at.y());
        // The list of periods is a pop-up far taller than a tool tip.
        if (!QTest::qWaitFor(
                [&] {
                    const std::optional<xcb_window_t> list = m_harness.largestShownPopup();
                    return list && m_harness.areaOf(*list).height() > 100;
                },
                100000))
            return std::nullopt;
        // The pointer leaves the list, so it neither picks an entry nor brings up a tool tip.
        m_harness.movePointerTo(0, 0);
        m_harness.press({}, homeKeysym);
        for (int row = 0; row < PeriodSelection::popupTags().indexOf(period); ++row)
            m_harness.press({}, downKeysym);
        const double cpuBefore = ProcessCpu::seconds(m_pid);
        const qint64 chosenAt = clock.elapsed();
        m_harness.press({}, returnKeysym);
        const qint64 settled = settle(clock, chosenAt);
        if (settled < 0)
            return std::nullopt;
        return std::make_pair(double(settled), (ProcessCpu::seconds(m_pid) - cpuBefore) * 1000.0);
    }

    void keepPicture(const QString& path) const
    {
        const qsizetype bytes = qsizetype(m_lastPictureSize.width()) * m_lastPictureSize.height() * 4;
        if (m_lastPicture.size() >= bytes)
            QImage(reinterpret_cast<const uchar*>(m_lastPicture.constData()), m_lastPictureSize.width(),
                   m_lastPictureSize.height(), QImage::Format_RGB32)
                .save(path);
    }

private:
    X11Harness& m_harness;
    const xcb_window_t m_window;
    const qint64 m_pid;
    QByteArray m_lastPicture;
    QSize m_lastPictureSize;
};

// The main window once the window manager has made it active.
std::optional<xcb_window_t> activeMainWindow(X11Harness& harness)
{
    const std::vector<uint32_t> active = harness.cardinals(harness.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE || !harness.isViewable(active.front()))
        return std::nullopt;
    if (harness.text(active.front(), "_NET_WM_NAME", harness.atom("UTF8_STRING")) != "Zentalo")
        return std::nullopt;
    return active.front();
}

class Bench {
public:
    Bench(const Options& options, X11Harness& harness, const QString& display)
        : m_options(options), m_harness(harness), m_display(display)
    {
        m_clock.start();
    }

    // One profile of history, copied for each program, and each program's first launch on its copy.
    bool prepare()
    {
        std::printf("generating %d years of history...\n", m_options.years);
        std::fflush(stdout);
        for (const QString& program : m_options.programs)
            m_profiles.push_back(std::make_unique<ProgramRun>(program, m_display));
        if (!m_profiles.front()->fillWithHistory(m_options.years * 365)) {
            std::fprintf(stderr, "can't fill the history\n");
            return false;
        }
        for (size_t index = 1; index < m_profiles.size(); ++index) {
            if (!m_profiles[index]->copyProfileFrom(*m_profiles.front())) {
                std::fprintf(stderr, "can't copy the profile\n");
                return false;
            }
        }
        for (size_t index = 0; index < m_profiles.size(); ++index) {
            if (!launch(index, nullptr))
                return false;
        }
        return true;
    }

    bool run()
    {
        const int programs = int(m_profiles.size());
        for (int run = 0; run < m_options.runs; ++run) {
            // Each run begins with another program, so none is always the first after a pause.
            for (int turn = 0; turn < programs; ++turn) {
                const int index = (run + turn) % programs;
                Launch figures;
                if (!launch(size_t(index), &figures))
                    return false;
                printLaunch(run, index, figures);
                m_launches[index].push_back(figures);
            }
        }
        return true;
    }

    void printSummary() const
    {
        for (size_t index = 0; index < m_profiles.size(); ++index) {
            std::printf("program %c: %s\n", 'A' + int(index), qPrintable(m_options.programs.at(int(index))));
            const auto figure = [&](const char* name, const auto& take) {
                std::vector<double> values;
                for (const Launch& launch : m_launches.value(int(index)))
                    take(launch, values);
                printFigure(char('A' + int(index)), name, values);
            };
            figure("started_in_ms", [](const Launch& l, auto& v) { v.push_back(double(l.startedInMs)); });
            figure("starting_to_icon_mode_ms",
                   [](const Launch& l, auto& v) { v.push_back(double(l.startingToIconModeMs)); });
            figure("start_cpu_ms", [](const Launch& l, auto& v) { v.push_back(l.startCpuMs); });
            figure("dashboard_year_ms", [](const Launch& l, auto& v) {
                v.insert(v.end(), l.dashboardYearMs.begin(), l.dashboardYearMs.end());
            });
            figure("dashboard_year_cpu_ms", [](const Launch& l, auto& v) {
                v.insert(v.end(), l.dashboardYearCpuMs.begin(), l.dashboardYearCpuMs.end());
            });
            figure("history_year_ms",
                   [](const Launch& l, auto& v) { v.insert(v.end(), l.historyYearMs.begin(), l.historyYearMs.end()); });
            figure("history_year_cpu_ms", [](const Launch& l, auto& v) {
                v.insert(v.end(), l.historyYearCpuMs.begin(), l.historyYearCpuMs.end());
            });
        }
    }

private:
    // Starts the program on its profile, takes the figures when asked, and ends it as a logout would.
    bool launch(size_t index, Launch* figures)
    {
        ProgramRun& program = *m_profiles[index];
        m_harness.movePointerTo(0, 0);
        if (!program.start()) {
            std::fprintf(stderr, "the program did not start\n");
            return false;
        }
        // Launches on a profile add their lines to its log: each one's line is read, the first one's too.
        const qint64 startedInMs = program.startedInMs(600000);
        const bool worked =
            figures ? measure(program, int(index), startedInMs, *figures) : settledMainWindow(program).has_value();
        program.stopWith(SIGTERM);
        return worked;
    }

    std::optional<MainWindow> settledMainWindow(ProgramRun& program)
    {
        std::optional<xcb_window_t> window;
        if (!QTest::qWaitFor([&] { return (window = activeMainWindow(m_harness)).has_value(); }, 600000)) {
            std::fprintf(stderr, "the main window did not come up\n");
            return std::nullopt;
        }
        MainWindow main(m_harness, *window, program.pid());
        if (main.settle(m_clock, m_clock.elapsed()) < 0)
            return std::nullopt;
        return main;
    }

    bool measure(ProgramRun& program, int index, qint64 startedInMs, Launch& figures)
    {
        figures.startedInMs = startedInMs;
        figures.startingToIconModeMs = program.loggedGapMs(QStringLiteral(") starting"), QStringLiteral("Icon mode"));
        std::optional<MainWindow> main = settledMainWindow(program);
        if (!main)
            return false;
        figures.startCpuMs = ProcessCpu::seconds(program.pid()) * 1000.0;
        for (const WindowScreen screen : {WindowScreen::dashboard, WindowScreen::detailedHistory}) {
            // The window takes each screen's own size.
            if (!main->showScreen(screen, m_clock))
                return false;
            const QPoint popup = m_controls.popupCentre(screen, main->size());
            for (int switchNumber = 0; switchNumber < m_options.switches; ++switchNumber) {
                const auto today = main->choose(DisplayPeriod::today, popup, m_clock);
                const auto year = main->choose(DisplayPeriod::thisYear, popup, m_clock);
                if (!today || !year) {
                    std::fprintf(stderr, "the window did not settle after a period was chosen\n");
                    return false;
                }
                const bool dashboard = screen == WindowScreen::dashboard;
                (dashboard ? figures.dashboardYearMs : figures.historyYearMs).push_back(year->first);
                (dashboard ? figures.dashboardYearCpuMs : figures.historyYearCpuMs).push_back(year->second);
            }
            if (!m_options.pictures.isEmpty() && m_launches.value(index).isEmpty())
                main->keepPicture(
                    QDir(m_options.pictures)
                        .filePath(QStringLiteral("year-%1-%2.png")
                                      .arg(QChar(QLatin1Char('A' + index)))
                                      .arg(screen == WindowScreen::dashboard ? QStringLiteral("dashboard")
                                                                             : QStringLiteral("history"))));
        }
        return true;
    }

    static QString listed(const std::vector<double>& values)
    {
        QStringList texts;
        for (const double value : values)
            texts.append(QString::number(value, 'f', 0));
        return texts.join(QLatin1Char(','));
    }

    static void printLaunch(int run, int index, const Launch& figures)
    {
        std::printf("run %d program %c: started_in_ms=%lld starting_to_icon_mode_ms=%lld start_cpu_ms=%.0f "
                    "dashboard_year_ms=%s cpu_ms=%s history_year_ms=%s cpu_ms=%s\n",
                    run + 1, 'A' + index, static_cast<long long>(figures.startedInMs),
                    static_cast<long long>(figures.startingToIconModeMs), figures.startCpuMs,
                    qPrintable(listed(figures.dashboardYearMs)), qPrintable(listed(figures.dashboardYearCpuMs)),
                    qPrintable(listed(figures.historyYearMs)), qPrintable(listed(figures.historyYearCpuMs)));
        std::fflush(stdout);
    }

    static void printFigure(char program, const char* name, std::vector<double> values)
    {
        if (values.empty())
            return;
        std::sort(values.begin(), values.end());
        std::printf("%c %s=%.0f (%.0f-%.0f, %zu values)\n", program, name, values[values.size() / 2], values.front(),
                    values.back(), values.size());
    }

    const Options m_options;
    X11Harness& m_harness;
    const QString m_display;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<ProgramRun>> m_profiles;
    QMap<int, QList<Launch>> m_launches;
    PeriodControls m_controls;
};

} // namespace

int main(int argc, char** argv)
{
    // The bench's own copy of the window, which tells where the controls lie, is never shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::optional<Options> options = optionsFrom(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: year_report_bench program [program...] [--runs N] [--switches N] [--years N] "
                             "[--pictures FOLDER]\n");
        return 1;
    }
    XvfbServer server;
    if (!server.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    X11Harness harness(server.display());
    Openbox windowManager;
    if (!windowManager.start(harness, server.display())) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    Bench bench(*options, harness, server.display());
    if (!bench.prepare() || !bench.run())
        return 1;
    bench.printSummary();
    return 0;
}
