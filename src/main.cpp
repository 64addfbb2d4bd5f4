#include "core/Log.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentalo"));
    QApplication::setApplicationVersion(QStringLiteral(ZENTALO_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Log::info(QStringLiteral("Zentalo %1 (%2) starting").arg(QStringLiteral(ZENTALO_VERSION), QStringLiteral(ZENTALO_BUILD_NUMBER)));
    // The application shell is not built yet: start and leave cleanly.
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int result = app.exec();
    Log::info(QStringLiteral("Zentalo stopped"));
    return result;
}
