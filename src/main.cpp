#include "app/AppDelegate.h"
#include "app/RollingLog.h"
#include "app/SingleInstance.h"
#include "app/ToolTipStyle.h"
#include "app/UnixSignalWatcher.h"
#include "core/Log.h"
#include "platform/UserDefaults.h"
#include "shell/Brand.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentalo"));
    QApplication::setApplicationVersion(QStringLiteral(ZENTALO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zentalo"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ToolTipStyle(QApplication::style()->name()));
    QApplication::setWindowIcon(Brand::icon());

    // Two trackers must never write one database: a second launch shows the running copy.
    SingleInstance instance(SingleInstance::defaultServerName(QStringLiteral(ZENTALO_APP_ID)));
    if (instance.claim() == SingleInstance::Outcome::otherInstanceNotified)
        return 0;

    RollingLog::install();
    Log::info(QStringLiteral("Zentalo %1 (%2) starting")
                  .arg(QStringLiteral(ZENTALO_VERSION), QStringLiteral(ZENTALO_BUILD_NUMBER)));

    // Termination, interruption, hang-up and the end of the session all quit through the event loop,
    // so the buffered history is written on the way out.
    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::received, &app, [](int signalNumber) {
        Log::info(QStringLiteral("Quitting on signal %1").arg(signalNumber));
        QCoreApplication::quit();
    });

    std::unique_ptr<QSettings> settings = UserDefaults::openDefault();
    AppDelegate delegate(*settings);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager&) {
        Log::info(QStringLiteral("The session ends: quitting"));
        delegate.applicationWillTerminate();
        QTimer::singleShot(0, &QCoreApplication::quit);
    });
    QObject::connect(&instance, &SingleInstance::showRequested, &delegate, &AppDelegate::onLaunchedAgain);
    QTimer::singleShot(0, &delegate, [&delegate, &sinceStart] {
        delegate.applicationDidFinishLaunching();
        Log::info(QStringLiteral("Started in %1 ms").arg(sinceStart.elapsed()));
    });

    const int result = app.exec();
    Log::info(QStringLiteral("Zentalo stopped"));
    return result;
}
