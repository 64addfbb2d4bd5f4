#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The files of a database on disk: moving one aside under a dated name (never deleting it), putting a
// copy of a backup in its place, and finding the backups a user database can be restored from.
namespace DatabaseFiles {

// The files SQLite keeps beside a database while it works: "-wal", "-shm", "-journal".
QStringList companionSuffixes();

// "<folder>/<base>_<yyyy-MM-dd_HH-mm-ss><suffix>", with "_2", "_3"... added before the suffix while a
// file of that name exists.
QString datedPath(const QString& folder, const QString& baseName, const QDateTime& stamp,
                  const QString& suffix = QStringLiteral(".sqlite"));

// Renames the database file and its companions to the new path (the companions keep their suffixes).
// False, with the files left where they were as far as possible, when the database file cannot be
// moved. Nothing is ever deleted.
bool moveWithCompanions(const QString& from, const QString& to);

// Copies the database at the source path (opened read-only) to the destination with SQLite's online
// backup, through a temporary file renamed over the destination only when the copy is complete.
// The destination's old companions, which would belong to another file, must be gone already.
bool copyDatabase(const QString& sourcePath, const QString& destinationPath, QString* failure = nullptr);

// False for a folder on a network file system (NFS, SMB, sshfs and other FUSE file systems, 9p...),
// where SQLite's write-ahead log must not be used: its shared memory does not work across hosts.
bool isOnLocalFileSystem(const QString& path);

// A backup file of the user database.
struct BackupFile {
    QString path;
    // When the file was last written; Unix seconds.
    qint64 modified = 0;
};

// "Backup.sqlite" and the time-stamped "Backup_*.sqlite" copies in the folders (temporary files of an
// unfinished backup left out), newest first; each file once, however often its folder is named.
QList<BackupFile> backupFiles(const QStringList& folders);

} // namespace DatabaseFiles
