// The Model's watch over the user database: the check at start, damage found later, and the two ways
// on that the user chooses from (a backup, or an empty database).
#include "tracking/Model.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/database/DatabaseBackups.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseFiles.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabasePaths.h"
#include "core/database/StorageHealth.h"
#include "tracking/Cache.h"
#include "tracking/Observer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

namespace {

QString dateText(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time).toString(Qt::ISODate);
}

} // namespace

void Model::watchForDamage()
{
    // Called from inside the failing statement: the handling waits for the event loop.
    m_dbManager->userDatabase().setDamageHandler([this](const QString& finding) { onDamageFound(finding); });
}

void Model::onDamageFound(const QString& finding)
{
    if (m_storageIssue || m_damageHandlingScheduled)
        return;
    m_damageHandlingScheduled = true;
    Log::error(QStringLiteral("The user database reports damage: %1").arg(finding));
    QTimer::singleShot(0, this, [this, finding] { handleDamage(finding); });
}

void Model::inspectStorage()
{
    // The file itself was checked as it was opened (DatabaseManager).
    if (!m_dbManager || !m_dbManager->isReady() || m_storageIssue)
        return;
    if (std::optional<StorageIssue> missing = findMissingHistory())
        raiseStorageIssue(std::move(*missing));
}

std::optional<StorageIssue> Model::findMissingHistory()
{
    if (StorageHealth::hasHistory(m_dbManager->userDatabase()).value_or(true))
        return std::nullopt;
    // A database without history is new, or was emptied, deleted or replaced: only the latter leaves a
    // periodic backup with history behind, which the next backup would replace.
    const QString periodic = DatabaseBackups::periodicBackupPath(m_dbManager->backupFolder());
    if (!QFileInfo::exists(periodic))
        return std::nullopt;
    DatabaseConnection backup(periodic, DatabaseConnection::OpenMode::ReadOnly);
    if (!backup.open() || !StorageHealth::hasHistory(backup).value_or(false))
        return std::nullopt;
    StorageIssue issue;
    issue.kind = StorageIssue::Kind::historyMissing;
    issue.databasePath = m_dbManager->userDatabase().path();
    issue.finding = QStringLiteral("the database holds no history, but its backup %1 does").arg(periodic);
    Log::error(QStringLiteral("History is missing: %1").arg(issue.finding));
    issue.backup = findRestorableBackup(issue.damagedBackups);
    return issue;
}

void Model::handleDamage(const QString& finding)
{
    m_damageHandlingScheduled = false;
    if (m_storageIssue || !m_dbManager)
        return;
    StorageIssue issue;
    issue.kind = StorageIssue::Kind::damaged;
    issue.finding = finding;
    Log::error(QStringLiteral("The user database is damaged: %1").arg(finding));
    // Whatever still may be saved is not written into a damaged file: the tracker and the writes stop
    // first, and the buffered spans stay for the database the user chooses.
    if (m_cache)
        m_cache->holdWrites(true);
    m_dbManager->closeUserDatabase();
    const QString path = m_dbManager->userDatabase().path();
    issue.databasePath = path;
    const QString keptAside =
        DatabaseFiles::datedPath(QFileInfo(path).absolutePath(), QStringLiteral("UserDatabase_damaged"),
                                 QDateTime::fromSecsSinceEpoch(m_clock.now()));
    if (DatabaseFiles::moveWithCompanions(path, keptAside)) {
        issue.keptAsidePath = keptAside;
        Log::info(QStringLiteral("The damaged database is kept as %1; it is never deleted").arg(keptAside));
    } else {
        Log::error(QStringLiteral("The damaged database could not be moved aside; it stays at %1").arg(path));
    }
    issue.backup = findRestorableBackup(issue.damagedBackups);
    raiseStorageIssue(std::move(issue));
}

std::optional<RestorableBackup> Model::findRestorableBackup(QStringList& damagedBackups)
{
    const QStringList folders{m_dbManager->backupFolder(), m_programFolder};
    for (const DatabaseFiles::BackupFile& file : DatabaseFiles::backupFiles(folders)) {
        DatabaseConnection backup(file.path, DatabaseConnection::OpenMode::ReadOnly);
        const StorageCheck check = backup.open()
                                       ? StorageHealth::integrityCheck(backup)
                                       : StorageCheck{StorageCheck::Verdict::damaged, backup.lastErrorMessage()};
        if (!check.isSound()) {
            Log::error(QStringLiteral("The backup %1 fails the integrity check: %2").arg(file.path, check.finding));
            damagedBackups.append(file.path);
            continue;
        }
        RestorableBackup found;
        found.path = file.path;
        found.written = file.modified;
        found.latestSpanStart = StorageHealth::latestSpanStart(backup).value_or(0);
        found.historySeconds = StorageHealth::historySeconds(backup).value_or(0);
        Log::info(QStringLiteral("The backup %1 of %2 passes the integrity check; it holds history up to %3")
                      .arg(found.path, dateText(found.written), dateText(found.latestSpanStart)));
        return found;
    }
    // A damaged backup was logged as such; having none at all is no failure.
    Log::info(QStringLiteral("No backup passes the integrity check"));
    return std::nullopt;
}

void Model::raiseStorageIssue(StorageIssue issue)
{
    m_storageIssue = std::move(issue);
    m_observer.reset();
    if (m_state)
        m_state->setCurrentRecord(std::nullopt);
    if (m_cache)
        m_cache->holdWrites(true);
    Log::info(QStringLiteral("Tracking is paused until the user chooses how to go on"));
    emit storageIssueFound();
}

bool Model::restoreBackup()
{
    if (!m_storageIssue || !m_storageIssue->backup) {
        Log::error(QStringLiteral("No backup to restore"));
        return false;
    }
    const RestorableBackup backup = *m_storageIssue->backup;
    const QString path = m_dbManager->userDatabase().path();
    m_dbManager->closeUserDatabase();
    // The file at the path (a database without history, or a damaged one that could not be moved) is
    // kept too, never overwritten.
    if (QFileInfo::exists(path) &&
        !DatabaseFiles::moveWithCompanions(
            path, DatabaseFiles::datedPath(QFileInfo(path).absolutePath(), QStringLiteral("UserDatabase_replaced"),
                                           QDateTime::fromSecsSinceEpoch(m_clock.now())))) {
        Log::error(QStringLiteral("The backup is not restored: %1 cannot be moved aside").arg(path));
        return false;
    }
    QString failure;
    if (!DatabaseFiles::copyDatabase(backup.path, path, &failure)) {
        Log::error(QStringLiteral("Can't restore the backup %1: %2").arg(backup.path, failure));
        return false;
    }
    return resumeOnReplacedDatabase(QStringLiteral("Restored the backup %1 of %2; history after %3 is missing from it")
                                        .arg(backup.path, dateText(backup.written), dateText(backup.latestSpanStart)));
}

bool Model::startWithEmptyDatabase()
{
    if (!m_storageIssue)
        return false;
    const QString path = m_dbManager->userDatabase().path();
    if (m_storageIssue->kind == StorageIssue::Kind::damaged && QFileInfo::exists(path)) {
        Log::error(QStringLiteral("Can't start afresh: the damaged database is still at %1").arg(path));
        return false;
    }
    // The old history lives on in the periodic backup: kept under its own name, the next backup of the
    // new database does not replace it.
    m_dbManager->keepPeriodicBackupAside();
    const bool fresh = !QFileInfo::exists(path);
    return resumeOnReplacedDatabase(QStringLiteral("Started with %1 database")
                                        .arg(fresh ? QStringLiteral("an empty") : QStringLiteral("the current")),
                                    fresh);
}

bool Model::resumeOnReplacedDatabase(const QString& what, bool seedFirstLaunchDefaults)
{
    if (!m_dbManager->reopenDatabase()) {
        Log::error(QStringLiteral("Can't open the user database: %1").arg(m_dbManager->openError()));
        return false;
    }
    const StorageCheck check = StorageHealth::quickCheck(m_dbManager->userDatabase());
    if (!check.isSound()) {
        Log::error(QStringLiteral("The new user database fails the check: %1").arg(check.finding));
        m_dbManager->closeUserDatabase();
        return false;
    }
    m_dbManager->checkUserTables();
    m_storageIssue.reset();
    Log::info(what);
    // A new database gets what a first launch makes: default alerts, containers with their rules and
    // manual activities.
    if (seedFirstLaunchDefaults && !seedDefaults(true, true, true))
        Log::error(QStringLiteral("The defaults of the new database could not be made"));
    if (m_cache) {
        m_cache->databaseReplaced();
        m_cache->holdWrites(false);
        m_cache->setWriteEveryCredit(m_dbManager->usesWriteAheadLog());
        const int spans = m_cache->history().size();
        if (m_cache->dumpToDatabase() && spans > 0)
            Log::info(QStringLiteral("The %1 history spans kept meanwhile are written").arg(spans));
    }
    startObserver();
    refreshTodayDynamicTotals();
    return true;
}
