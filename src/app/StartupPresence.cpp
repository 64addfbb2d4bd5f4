/*
 * Decides what the program shows at start from the icon mode, the tray's availability and the
 * uptime, and reads the uptime from the first number of an uptime file.
 */
#include "app/StartupPresence.h"

#include <QFile>

StartupPresence StartupPresence::decide(int iconMode, bool trayAvailable, std::optional<double> uptimeSeconds)
{
    StartupPresence presence;
    presence.windowIcon = iconMode == 0 || iconMode == 2;
    presence.trayItem = iconMode == 1 || iconMode == 2;
    // Example: an uptime of 30 s keeps the window closed, and so does exactly 60 s; 61 s or an
    // unknown uptime opens it.
    presence.showMainWindow = !uptimeSeconds || *uptimeSeconds > minimumUptimeSeconds;
    if (iconMode < 0 || iconMode > 2)
        presence.reason = QStringLiteral("the icon mode %1 is unknown").arg(iconMode);
    else if (!presence.trayItem)
        presence.reason = QStringLiteral("the icon mode shows no tray item");
    else if (!trayAvailable)
        presence.reason = QStringLiteral("there is no system tray to show the tray item");
    // Any reason overrides the uptime, so an unknown mode, a mode without a tray item or a missing
    // tray always opens the window.
    if (!presence.reason.isEmpty())
        presence.showMainWindow = true;
    return presence;
}

std::optional<double> systemUptimeSeconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A line such as "12345.67 54321.00" is split on blanks; only the first field, the uptime, is
    // read.
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    bool ok = false;
    const double seconds = fields.value(0).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return seconds;
}
