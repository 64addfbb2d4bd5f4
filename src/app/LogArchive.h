#pragma once

#include <QString>

// Zip archives of the log folder for support.
class LogArchive {
public:
    // The name offered when saving the archive.
    static QString proposedFileName() { return QStringLiteral("Zentalo-logs.zip"); }

    // True when the path is a folder holding at least one file (in it or below) that write takes.
    static bool folderHasFiles(const QString& folder);

    // Writes every plain file of the user's of the folder and below, whatever other names it has (entries
    // named relative to it, with '/' between folders, names in UTF-8, mode 0644), into a new zip archive at
    // zipPath; symbolic links are neither written nor followed, and another user's files are left out. A
    // half-written archive is removed. On failure answers false, logs the reason and gives it in errorText
    // when asked.
    static bool write(const QString& folder, const QString& zipPath, QString* errorText = nullptr);
};
