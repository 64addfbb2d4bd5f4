#include "app/AppDelegate.h"
#include "app/DataFolderLock.h"
#include "app/ExitFlush.h"
#include "app/OwnLookKeeper.h"
#include "app/RollingLog.h"
#include "app/SingleInstance.h"
#include "app/UnixSignalWatcher.h"
#include "core/BuildInfo.h"
#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/database/DatabasePaths.h"
#include "platform/ShutdownWatcher.h"
#include "platform/UserDefaults.h"
#include "shell/Brand.h"
#include "shell/kit/KeyboardFocusFrame.h"
#include "tracking/Model.h"
#include "tracking/Observer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

#include <optional>

namespace {

// A development build runs its passes as often as ZENTALO_PASS_INTERVAL_MS says (100 ms to 3.05 s), so
// a test of the whole program needs not wait many seconds for them; the release build keeps its rhythm.
AppDelegateServices developmentServices(bool& passesSetByTheEnvironment)
{
    AppDelegateServices services;
    passesSetByTheEnvironment = false;
    if (BuildInfo::applicationId() == BuildInfo::releaseApplicationId())
        return services;
    bool valid = false;
    const int interval = qEnvironmentVariableIntValue("ZENTALO_PASS_INTERVAL_MS", &valid);
    if (valid && interval >= 100 && interval <= services.modelServices.passIntervalMs) {
        services.modelServices.passIntervalMs = interval;
        passesSetByTheEnvironment = true;
        Log::info(QStringLiteral("Passes every %1 ms").arg(interval));
    }
    return services;
}

// Such a build also writes the time each pass credits, or why it credits none, to the log (until the
// console takes the tracker's reports), so a test of the whole program can wait until the time it
// needs is tracked, or the user counts as away.
void logPasses(Model& model)
{
    model.setLogCallback([](const QString& message, int type) {
        // The line names the window, whose title another program chooses.
        if (type == ConsoleMessageType::timeCredited || type == ConsoleMessageType::notTracking)
            Log::info(Log::excerpt(message));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentalo"));
    QApplication::setApplicationVersion(BuildInfo::version());
    QApplication::setDesktopFileName(QStringLiteral("zentalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The program's style, and its own colours and style through whatever the desktop changes later.
    const OwnLookKeeper lookKeeper;
    // Where the keyboard's focus is, in every window, once the keyboard put it there.
    const KeyboardFocusFrame focusFrame;
    QApplication::setWindowIcon(Brand::icon());

    // Two trackers must never write one database: a second launch shows the running copy.
    SingleInstance instance(SingleInstance::defaultServerName(BuildInfo::applicationId()));
    if (instance.claim() == SingleInstance::Outcome::otherInstanceNotified)
        return 0;

    RollingLog::install();
    Log::info(QStringLiteral("Zentalo %1 (%2) starting").arg(BuildInfo::version(), BuildInfo::buildNumber()));

    // The socket reaches a copy started with the same runtime folder; the lock also stops a copy
    // started anywhere else (another session, another runtime folder) from tracking into the same data.
    DataFolderLock folderLock(DatabasePaths::programFolder());
    if (folderLock.tryLock() == DataFolderLock::Outcome::heldElsewhere) {
        Log::warn(QStringLiteral("Another copy of Zentalo already tracks into %1; this one quits")
                      .arg(DatabasePaths::programFolder()));
        return 0;
    }

    // Termination, interruption, hang-up, the end of the session and a shutdown all end the program
    // through the event loop, so the time tracked up to that moment is booked and written on the way
    // out; none of them waits for a question to be answered.
    UnixSignalWatcher signalWatcher;
    std::unique_ptr<QSettings> settings = UserDefaults::openDefault();
    bool passesSetByTheEnvironment = false;
    AppDelegate delegate(*settings, developmentServices(passesSetByTheEnvironment));
    QObject::connect(&signalWatcher, &UnixSignalWatcher::received, &delegate, [&delegate](int signalNumber) {
        Log::info(QStringLiteral("Quitting on signal %1").arg(signalNumber));
        delegate.terminateWithoutAsking();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager&) {
        Log::info(QStringLiteral("The session ends: quitting"));
        delegate.terminateWithoutAsking();
    });
    QObject::connect(&instance, &SingleInstance::showRequested, &delegate, &AppDelegate::onLaunchedAgain);
    // A shutdown or restart announced by logind: write first, then let it go on.
    ShutdownWatcher shutdownWatcher;
    QObject::connect(&shutdownWatcher, &ShutdownWatcher::shutdownPending, &delegate, [&delegate, &shutdownWatcher] {
        delegate.terminateWithoutAsking();
        shutdownWatcher.release();
    });
    // Qt ends the process at once when the display goes away (the end of an X11 session); the time
    // tracked up to that moment is booked and written on the way out all the same.
    std::optional<ExitFlush> exitFlush;
    QTimer::singleShot(0, &delegate, [&delegate, &sinceStart, &exitFlush, passesSetByTheEnvironment] {
        delegate.applicationDidFinishLaunching();
        if (passesSetByTheEnvironment && delegate.model())
            logPasses(*delegate.model());
        exitFlush.emplace([&delegate] {
            Log::warn(QStringLiteral("Ending outside the event loop (the display went away?): writing the tracked "
                                     "time first"));
            delegate.applicationWillTerminate();
        });
        Log::info(QStringLiteral("Started in %1 ms").arg(sinceStart.elapsed()));
    });

    const int result = app.exec();
    Log::info(QStringLiteral("Zentalo stopped"));
    return result;
}
