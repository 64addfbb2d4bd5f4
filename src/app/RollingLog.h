#pragma once

#include <QString>

#include <memory>

namespace spdlog {
class logger;
}

// The program's file log: one file per day ("Zentalo_<date>.log") in the log folder, at all levels,
// with the newest files kept and older ones removed at start and at each day's rotation.
class RollingLog {
public:
    static constexpr int keptFiles = 7;

    // "<program folder>/Logs" (~/.local/share/Zentalo/Logs).
    static QString defaultFolder();

    // Removes the oldest log files of the folder so that at most `keep` remain; other files are left
    // alone. Answers how many were removed.
    static int sweep(const QString& folder, int keep = keptFiles);

    // Creates the folder (owner-only), sweeps it and makes the daily file logger writing into it;
    // none, with the reason on the current log, when the folder or the file cannot be made.
    static std::shared_ptr<spdlog::logger> create(const QString& folder);

    // Makes the daily file logger and installs it, echoing to the terminal as before; the folder in
    // use on success, empty when the program keeps logging to the terminal only.
    static QString install(const QString& folder = defaultFolder());

    // The folder of the installed file log; empty when there is none.
    static QString installedFolder();
};
