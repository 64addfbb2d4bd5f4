// Prints what title capture costs per tracking pass: the finder over a Chromium-family window
// (paths, private-window test; on X11 the title mark and the extension's report), a Safari-family
// window (twenty address-bar walks and folded word searches), an unprofiled window, and the endpoint's
// decoding of a report value.
#include "FakeAxBackend.h"
#include "FakeClock.h"
#include "FakeScriptRunner.h"
#include "FakeWindowSource.h"
#include "core/Clock.h"
#include "core/NotificationCenter.h"
#include "core/State.h"
#include "platform/ScriptRunner.h"
#include "tracking/Server.h"
#include "tracking/TitleFinder.h"
#include "tracking/profiles/CaptureProfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Calls work once untimed as a warm-up, then times rounds more calls and prints the mean in
// microseconds; for example, 20000 rounds taking 40,000,000 ns print 2.00. Rounds has to be above
// zero because the mean divides by it.
void measure(const char* what, int rounds, const std::function<void()>& work)
{
    work();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work();
    const double microseconds = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / rounds;
    std::printf("%-48s %9.2f us per call\n", what, microseconds);
}

// The owner is the same number as the application handed to the finder and the "app N" block of
// the fake tree, which is how each measured window is paired with its process.
WindowInfo windowOf(qint64 owner, const QString& title)
{
    WindowInfo window;
    window.processId = owner;
    window.title = title;
    window.bounds = QRect(0, 0, 800, 600);
    return window;
}

RunningApplication applicationOf(qint64 owner, const QString& bundleId, const QString& name)
{
    RunningApplication application;
    application.processId = owner;
    application.bundleIdentifier = bundleId;
    application.localizedName = name;
    return application;
}

} // namespace

int main(int argc, char** argv)
{
    // The settings live in a temporary folder, so each run starts from empty settings, and the
    // fake clock keeps the finder's time-based work the same every run.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("bench.conf")), QSettings::IniFormat);
    FakeClock clock;
    NotificationCenter center;
    StateServices stateServices;
    stateServices.customAppBehaviours = createCustomAppBehaviours();
    stateServices.clock = &clock;
    stateServices.notificationCenter = &center;
    State state(settings, std::move(stateServices));
    // This is switched on so that the finder takes the private-window test that the first and
    // third measurements name.
    state.setIgnorePrivateBrowsers(true);

    // App 1 is a Chromium-like window with an address field, app 2 a Safari-like window whose
    // search field and web area the finder walks, and app 3 a plain document window.
    FakeAxBackend ax;
    ax.load(QStringLiteral(
        "app 1\n"
        "  AXWindow focused AXTitle=\"(2) Some video - YouTube - Google Chrome\"\n"
        "    AXGroup\n"
        "      AXButton AXTitle=\"Back\"\n      AXButton AXTitle=\"Forward\"\n      AXButton AXTitle=\"Profile\"\n"
        "    AXToolbar\n"
        "      AXTextField AXFocused=false AXValue=\"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42\"\n"
        "app 2\n"
        "  AXWindow focused AXTitle=\"Example page\"\n"
        "    AXToolbar\n      AXGroup\n      AXGroup\n"
        "        AXTextField AXDescription=\"Smart search field, Ιδιωτική περιήγηση\" AXRoleDescription=\"text\"\n"
        "    AXGroup\n      AXGroup\n        AXScrollArea\n"
        "          AXWebArea AXURL=url:\"https://www.example.org/some/long/path?with=query\"\n"
        "app 3\n"
        "  AXWindow focused AXTitle=\"draft.odt - Writer\"\n"));
    FakeWindowSource windows;
    NullScriptRunner scripts;
    TitleFinderServices services;
    services.accessibility = &ax;
    services.windowSource = &windows;
    services.scriptRunner = &scripts;
    services.clock = &clock;
    services.serverPort = 0;
    TitleFinder finder(state, services);
    // Where browsers can be scripted, the Chromium family is read from its element tree.
    FakeScriptRunner scriptable;
    services.scriptRunner = &scriptable;
    TitleFinder scriptingFinder(state, services);

    const int rounds = 20000;
    // Each window list is set before its measurements, so the finder sees only the window whose
    // owner matches the application asked about.
    windows.setWindowList(QList<WindowInfo>{windowOf(1, QStringLiteral("video"))});
    measure("Chromium window (private test + address)", rounds, [&] {
        scriptingFinder.findAppActivityTitle(
            applicationOf(1, QStringLiteral("com.google.chrome"), QStringLiteral("Chrome")));
    });
    measure("Chromium window on X11 (title mark, report)", rounds, [&] {
        finder.findAppActivityTitle(applicationOf(1, QStringLiteral("com.google.chrome"), QStringLiteral("Chrome")));
    });
    windows.setWindowList(QList<WindowInfo>{windowOf(2, QStringLiteral("page"))});
    measure("Safari window (private test over 20 paths)", rounds, [&] {
        finder.findAppActivityTitle(applicationOf(2, QStringLiteral("com.apple.safari"), QStringLiteral("Safari")));
    });
    windows.setWindowList(QList<WindowInfo>{windowOf(3, QStringLiteral("draft.odt - Writer"))});
    measure("Unprofiled window (document, window name)", rounds, [&] {
        finder.findAppActivityTitle(applicationOf(3, QStringLiteral("org.example.writer"), QStringLiteral("Writer")));
    });
    // The value is percent-encoded twice ("%25" stands for "%"), which is the "twice" in the
    // label; it runs for rounds * 10, that is 200,000 calls.
    const QByteArray value = "https%3A%2F%2Fwww.example.org%2Fa%2520path%3Fq%3D%25C3%25A9t%25C3%25A9";
    measure("Endpoint value decoding (twice)", rounds * 10, [&] { Server::decodeReportValue(value); });
    return 0;
}
