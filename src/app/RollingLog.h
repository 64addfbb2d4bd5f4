#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace spdlog {
class logger;
}

// The program's file log, at all levels, bounded in days and in bytes: one file per day
// ("Zentalo_<date>.log"), and another part of the same day ("Zentalo_<date>.1.log", ".2.log", ...) when a
// file would grow past its share of the bytes. The files of the newest days are kept, all parts of a day
// counting as that one day, as long as together they stay within the folder's bytes (a share for each day
// kept); older ones are removed at start, whenever a file is begun and when the file in use would take the
// folder past its bytes. Only the user's plain files with the names the log writes count, also those with a
// second name elsewhere (a backup tool's hard link), which are never written through, also when the link
// is made while the log writes the file: the log goes on in the day's next part, the lines written before in
// the linked file, and the days before stay. Any other file in the folder is left alone, and so are a
// symbolic link named as a log file (neither followed nor written through) and another user's file under
// such a name (passed over like a link). A day's parts end at LogFilePlace::lastPart, which begins again
// once full or linked. Nothing another program does (a window title it makes as long as it likes, names it
// puts into the folder) can fill the disk through the log.
class RollingLog {
public:
    static constexpr int keptDays = 7;
    static constexpr qint64 fileShareBytes = 8 * 1024 * 1024;

    struct Limits {
        int days = keptDays;
        // The most bytes of one file; a line longer by itself is cut to fit.
        qint64 fileBytes = fileShareBytes;

        qint64 folderBytes() const { return days * fileBytes; }
    };

    // "<program folder>/Logs" (~/.local/share/Zentalo/Logs).
    static QString defaultFolder();

    // The name of a day's file; part 0 is the day's first.
    static QString fileName(const QDate& day, int part = 0);

    // Removes the oldest log files of the folder (by the day and the part their names give) so that the
    // files of at most `keepDays` days remain and together they take at most `maxBytes`; the file in use,
    // when named, stays whatever its age. A log file is a plain file of the user's named as fileName names it, whatever
    // other names it has (only its name in the folder is removed); every other file is left alone and not counted, also
    // one whose name merely looks alike ("Zentalo_notes.log"), a symbolic link named as a log file and another user's
    // file. Answers how many were removed.
    static int sweep(const QString& folder, int keepDays = keptDays, qint64 maxBytes = keptDays * fileShareBytes,
                     const QString& inUse = {});

    // Creates the folder (owner-only) and makes the file logger writing into it, its files within the
    // limits (by default the program's); none, with the reason on the current log, when the folder or the
    // file cannot be made.
    static std::shared_ptr<spdlog::logger> create(const QString& folder);
    static std::shared_ptr<spdlog::logger> create(const QString& folder, const Limits& limits);

    // Makes the file logger and installs it, echoing to the terminal as before; the folder in use on
    // success, empty when the program keeps logging to the terminal only.
    static QString install(const QString& folder = defaultFolder());

    // The folder of the installed file log; empty when there is none.
    static QString installedFolder();
};
