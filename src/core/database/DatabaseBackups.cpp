#include "core/database/DatabaseBackups.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "core/database/DatabaseBookkeeping.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseFiles.h"
#include "core/database/DatabaseTools.h"
#include "core/database/FilePermissions.h"
#include "core/database/StorageHealth.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr qint64 secondsPerHour = 3600;

QString pathIn(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace

DatabaseBackups::DatabaseBackups(DatabaseConnection& userDatabase, DatabaseBookkeeping& bookkeeping,
                                 BackupSettingsProvider settings, const Clock& clock)
    : m_database(userDatabase), m_bookkeeping(bookkeeping), m_settings(std::move(settings)), m_clock(clock)
{
}

QString DatabaseBackups::backupFolder() const
{
    const QString databaseFolder = QFileInfo(m_database.path()).absolutePath();
    const QString chosen = m_settings ? m_settings().directoryPath : QString();
    if (chosen.isEmpty())
        return databaseFolder;
    const bool existed = QFileInfo(chosen).isDir();
    if (Tools::directoryExistsOrCreated(chosen)) {
        // A folder made here for backups is as private as the backups themselves.
        if (!existed)
            FilePermissions::createOwnerOnlyFolder(chosen);
        return chosen;
    }
    Log::warn(QStringLiteral("Backup folder %1 is not available; this backup goes to %2").arg(chosen, databaseFolder));
    return databaseFolder;
}

DatabaseBackups::Outcome DatabaseBackups::checkForBackup()
{
    const int hours = m_settings ? m_settings().frequencyInHours : BackupSettings().frequencyInHours;
    const qint64 period = std::max<qint64>(hours, 1) * secondsPerHour;
    const qint64 now = m_clock.now();
    const qint64 last = m_bookkeeping.lastBackupTime();
    // A last backup "in the future" (the clock was wrong then) would hold off every backup until that
    // day comes; it counts as due instead.
    if (last <= now && now - last < period)
        return Outcome::NotDue;
    // The backup time stays when the check fails, so it runs again after the next write.
    if (const std::optional<Outcome> unsound = checkBeforeCopy(QStringLiteral("Database is corrupted!")))
        return *unsound;
    const QString folder = backupFolder();
    const QString baseName = QString::fromLatin1(periodicBaseName);
    const std::optional<QString> temporary =
        copyToTemporaryFile(folder, baseName, QStringLiteral("Can't backup database, code: %1"));
    if (!temporary)
        return Outcome::Failed;
    // Stored before the rename: a rename that keeps failing is retried a period later, not every minute.
    m_bookkeeping.saveBackupTime(now);
    keepOlderBackupWithMoreHistory(folder, *temporary);
    return moveIntoPlace(*temporary, folder, baseName) ? Outcome::Written : Outcome::Failed;
}

std::optional<DatabaseBackups::Outcome> DatabaseBackups::checkBeforeCopy(const QString& corruptionLine)
{
    const StorageCheck check = StorageHealth::integrityCheck(m_database);
    if (check.isSound())
        return std::nullopt;
    if (!check.isDamaged()) {
        Log::warn(QStringLiteral("Can't check the database before its backup: %1").arg(check.finding));
        return Outcome::Failed;
    }
    Log::error(corruptionLine);
    Log::error(QStringLiteral("The integrity check says: %1").arg(check.finding));
    m_database.reportDamage(check.finding);
    return Outcome::DatabaseCorrupted;
}

void DatabaseBackups::keepOlderBackupWithMoreHistory(const QString& folder, const QString& newBackup)
{
    const QString previous = periodicBackupPath(folder);
    if (!QFileInfo::exists(previous))
        return;
    std::optional<qint64> previousSeconds;
    {
        DatabaseConnection old(previous, DatabaseConnection::OpenMode::ReadOnly);
        if (old.open())
            previousSeconds = StorageHealth::historySeconds(old);
    }
    std::optional<qint64> newSeconds;
    {
        DatabaseConnection copy(newBackup, DatabaseConnection::OpenMode::ReadOnly);
        if (copy.open())
            newSeconds = StorageHealth::historySeconds(copy);
    }
    // Replacing loses nothing when the new copy holds at least the history of the old one.
    if (previousSeconds && newSeconds && *previousSeconds <= *newSeconds)
        return;
    const QString kept = movePeriodicBackupAside(folder);
    if (!kept.isEmpty())
        Log::warn(QStringLiteral("The previous backup holds more history (%1 s) than the database (%2 s) or can't be "
                                 "read; it is kept as %3")
                      .arg(previousSeconds ? QString::number(*previousSeconds) : QStringLiteral("?"),
                           newSeconds ? QString::number(*newSeconds) : QStringLiteral("?"), kept));
}

QString DatabaseBackups::movePeriodicBackupAside(const QString& folder)
{
    const QString previous = periodicBackupPath(folder);
    const QString kept =
        DatabaseFiles::datedPath(folder, QString::fromLatin1(periodicBaseName), QFileInfo(previous).lastModified());
    return DatabaseFiles::moveWithCompanions(previous, kept) ? kept : QString();
}

bool DatabaseBackups::keepPeriodicBackupAside()
{
    const QString folder = backupFolder();
    if (!QFileInfo::exists(periodicBackupPath(folder)))
        return false;
    const QString kept = movePeriodicBackupAside(folder);
    if (!kept.isEmpty())
        Log::info(QStringLiteral("The periodic backup is kept as %1").arg(kept));
    return !kept.isEmpty();
}

QString DatabaseBackups::periodicBackupPath(const QString& folder)
{
    return pathIn(folder, QString::fromLatin1(periodicBaseName) + QStringLiteral(".sqlite"));
}

std::optional<QString> DatabaseBackups::createTimestampBackup()
{
    if (checkBeforeCopy(QStringLiteral("Database is corrupted! (TS)")))
        return std::nullopt;
    const QString baseName =
        QStringLiteral("Backup_%1")
            .arg(QDateTime::fromSecsSinceEpoch(m_clock.now()).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    const QString folder = backupFolder();
    const std::optional<QString> temporary =
        copyToTemporaryFile(folder, baseName, QStringLiteral("Can't backup database (TS), code: %1"));
    if (!temporary)
        return std::nullopt;
    return moveIntoPlace(*temporary, folder, baseName);
}

std::optional<QString> DatabaseBackups::copyToTemporaryFile(const QString& folder, const QString& baseName,
                                                            const QString& failureLine)
{
    const QString temporary = pathIn(folder, baseName + QStringLiteral("_temp.sqlite"));
    // A leftover of an interrupted attempt; the copy below would overwrite it anyway.
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        Log::error(QStringLiteral("Can't remove old temp backup: %1").arg(temporary));
    const int code = DatabaseTools::backup(m_database, temporary);
    if (code != 0) {
        Log::error(failureLine.arg(code));
        QFile::remove(temporary);
        return std::nullopt;
    }
    return temporary;
}

std::optional<QString> DatabaseBackups::moveIntoPlace(const QString& temporaryPath, const QString& folder,
                                                      const QString& baseName)
{
    const QString finalPath = pathIn(folder, baseName + QStringLiteral(".sqlite"));
    // rename(2) replaces the old file atomically: there is always one complete backup under the name.
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        Log::error(QStringLiteral("Can't rename backup: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    return finalPath;
}
