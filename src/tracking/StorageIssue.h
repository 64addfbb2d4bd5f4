#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A backup the user database can be restored from: it passed the integrity check.
struct RestorableBackup {
    QString path;
    // When the backup was written; Unix seconds.
    qint64 written = 0;
    // The start of its latest span: time tracked after it is missing from the backup. 0 without history.
    qint64 latestSpanStart = 0;
    qint64 historySeconds = 0;
};

// What is wrong with the user database, found at start or while tracking, and what the user may
// choose. Until the user chose, tracking is paused and the spans not yet written are kept.
struct StorageIssue {
    enum class Kind {
        // The file is damaged, or is no database at all.
        damaged,
        // The database holds no history while the periodic backup beside it does: the file was
        // emptied, deleted or replaced.
        historyMissing,
    };

    Kind kind = Kind::damaged;
    // What the check or the failing statement said.
    QString finding;
    // The user database's file.
    QString databasePath;
    // Where the damaged file was moved (under a dated name, never deleted); empty when it could not be
    // moved, and for missing history.
    QString keptAsidePath;
    // The newest backup that passed the integrity check, if any.
    std::optional<RestorableBackup> backup;
    // Newer backups that did not pass it.
    QStringList damagedBackups;
};
