#pragma once

#include <QString>

#include <optional>

// What the program puts on screen at start: the tray item and the window icon chosen by the icon
// mode, and whether the main window opens. Right after the system starts (login) the window stays
// closed; but the program is never left without anything visible: when no tray item can be seen
// the window opens whatever the uptime.
struct StartupPresence {
    bool windowIcon = false;
    bool trayItem = false;
    bool showMainWindow = false;
    // Why the window opens although the uptime would keep it closed; empty otherwise.
    QString reason;

    static constexpr double minimumUptimeSeconds = 60;

    // iconMode: 0 window icon only, 1 tray item only, 2 both. uptimeSeconds: none when unknown
    // (counts as a long uptime).
    static StartupPresence decide(int iconMode, bool trayAvailable, std::optional<double> uptimeSeconds);
};

// The system's uptime in seconds from /proc/uptime (or the given file); none when unreadable.
std::optional<double> systemUptimeSeconds(const QString& path = QStringLiteral("/proc/uptime"));
