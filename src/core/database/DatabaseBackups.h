#pragma once

#include <QString>

#include <functional>
#include <optional>

class Clock;
class DatabaseBookkeeping;
class DatabaseConnection;

// What the backups need from the user's settings, read afresh at every backup.
struct BackupSettings {
    // Hours between periodic backups; anything below 1 counts as 1.
    int frequencyInHours = 24;
    // The folder the user chose; empty for none (then the database's own folder is used).
    QString directoryPath;
};

using BackupSettingsProvider = std::function<BackupSettings()>;

// Copies of the user database: a periodic "Backup.sqlite" replaced at most once per configured number
// of hours, and time-stamped "Backup_yyyy-MM-dd_HH-mm-ss.sqlite" copies before destructive operations.
// A copy is made only of a database that passes the integrity check, into a temporary file that then
// replaces the final one in a single rename, so a good backup is never lost to a failed or corrupt one.
// A periodic backup that holds more history than the new copy (the database was emptied, replaced or
// started afresh) is not replaced: it is kept under its own dated name first.
class DatabaseBackups {
public:
    enum class Outcome { NotDue, Written, DatabaseCorrupted, Failed };

    DatabaseBackups(DatabaseConnection& userDatabase, DatabaseBookkeeping& bookkeeping, BackupSettingsProvider settings,
                    const Clock& clock);

    // The periodic backup, when due.
    Outcome checkForBackup();
    // A new time-stamped backup; its path, or none on failure.
    std::optional<QString> createTimestampBackup();

    // The chosen folder when it exists or can be created, else the database's own folder (for this
    // backup only: the setting is left as the user made it).
    QString backupFolder() const;

    static constexpr const char* periodicBaseName = "Backup";
    // "<folder>/Backup.sqlite".
    static QString periodicBackupPath(const QString& folder);
    // Moves the periodic backup of the backup folder to "Backup_<its date>.sqlite"; false when there is
    // none or it cannot be moved.
    bool keepPeriodicBackupAside();

private:
    // None when the database passed the integrity check; else what the backup gives (the line is
    // logged when the file is damaged; a check that could not run is not taken for damage).
    std::optional<Outcome> checkBeforeCopy(const QString& corruptionLine);
    // Moves the periodic backup of the folder to a dated name when it holds more history than the new
    // copy, or when its history cannot be read.
    void keepOlderBackupWithMoreHistory(const QString& folder, const QString& newBackup);
    // The dated name the periodic backup of the folder is kept under; empty when it cannot be moved.
    QString movePeriodicBackupAside(const QString& folder);
    // The copy in "<base>_temp.sqlite" of the folder, or none.
    std::optional<QString> copyToTemporaryFile(const QString& folder, const QString& baseName,
                                               const QString& failureLine);
    // Renames the temporary file over "<base>.sqlite" in one step.
    std::optional<QString> moveIntoPlace(const QString& temporaryPath, const QString& folder, const QString& baseName);

    DatabaseConnection& m_database;
    DatabaseBookkeeping& m_bookkeeping;
    BackupSettingsProvider m_settings;
    const Clock& m_clock;
};
