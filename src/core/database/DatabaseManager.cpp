#include "core/database/DatabaseManager.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseAlerts.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseBookkeeping.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseFiles.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseInvoices.h"
#include "core/database/DatabaseManualTime.h"
#include "core/database/DatabaseNotes.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"
#include "core/database/DatabaseSchema.h"
#include "core/database/DatabaseTotals.h"
#include "core/database/StorageHealth.h"

#include <QFileInfo>

DatabaseManager::DatabaseManager(std::unique_ptr<DatabaseConnection> configDatabase,
                                 std::unique_ptr<DatabaseConnection> userDatabase,
                                 BackupSettingsProvider backupSettings, QStringList customAppBundles,
                                 const Clock& clock, NotificationCenter* notificationCenter)
    : m_configDatabase(std::move(configDatabase)), m_userDatabase(std::move(userDatabase)),
      m_customAppBundles(std::move(customAppBundles)), m_clock(clock)
{
    if (!m_configDatabase || !m_userDatabase) {
        m_openError = QStringLiteral("No database connection was given");
        Log::error(m_openError);
        return;
    }
    // Without the configuration database the user database is not opened either: nothing could be
    // filed under a category.
    if (!openWithForeignKeys(*m_configDatabase, QStringLiteral("Failed to open config database: %1")) ||
        !openWithForeignKeys(*m_userDatabase, QStringLiteral("Failed to open user database: %1")))
        return;

    // Checked before anything reads or changes it: on a damaged file every table and category of the
    // schema check would fail on its own.
    const StorageCheck check = StorageHealth::quickCheck(*m_userDatabase);
    if (check.isDamaged()) {
        m_openDamage = check.finding;
    } else {
        if (!check.isSound())
            Log::warn(QStringLiteral("The user database could not be checked: %1").arg(check.finding));
        switchUserDatabaseToWriteAheadLog();
    }
    m_bookkeeping = std::make_unique<DatabaseBookkeeping>(*m_userDatabase);
    m_backups = std::make_unique<DatabaseBackups>(*m_userDatabase, *m_bookkeeping, std::move(backupSettings), m_clock);
    m_historyTables = std::make_unique<DatabaseHistoryTables>(*m_userDatabase, m_clock);
    m_categories = std::make_unique<DatabaseCategories>(*m_configDatabase, *m_userDatabase);
    m_apps =
        std::make_unique<DatabaseApps>(*m_configDatabase, *m_userDatabase, *m_categories, m_customAppBundles, m_clock);
    m_activities = std::make_unique<DatabaseActivities>(*m_configDatabase, *m_userDatabase, *m_apps, *m_categories,
                                                        *m_historyTables, m_clock);
    m_history = std::make_unique<DatabaseHistory>(
        *m_userDatabase, *m_historyTables, *m_apps, *m_activities, *m_categories, m_clock,
        notificationCenter ? *notificationCenter : NotificationCenter::defaultCenter());
    m_manualTime = std::make_unique<DatabaseManualTime>(*m_userDatabase, *m_historyTables, *m_history, m_clock);
    m_notes = std::make_unique<DatabaseNotes>(*m_userDatabase);
    m_projects = std::make_unique<DatabaseProjects>(*m_userDatabase);
    m_rules = std::make_unique<DatabaseRules>(*m_userDatabase);
    m_alerts = std::make_unique<DatabaseAlerts>(*m_userDatabase);
    m_invoices = std::make_unique<DatabaseInvoices>(*m_userDatabase, m_clock);
    m_totals = std::make_unique<DatabaseTotals>(*m_userDatabase, *m_historyTables, *m_categories, m_clock);
    if (!m_openDamage)
        checkUserTables();
}

DatabaseManager::~DatabaseManager()
{
    onAppExit();
}

bool DatabaseManager::openWithForeignKeys(DatabaseConnection& database, const QString& failureLine)
{
    if (!database.open()) {
        m_openError = failureLine.arg(database.lastErrorMessage());
        Log::error(m_openError);
        return false;
    }
    if (!database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"))) {
        m_openError = failureLine.arg(database.lastErrorMessage());
        Log::error(m_openError);
        database.close();
        return false;
    }
    return true;
}

void DatabaseManager::checkUserTables()
{
    if (m_historyTables)
        DatabaseSchema::checkUserTables(*m_userDatabase, *m_configDatabase, *m_historyTables);
}

bool DatabaseManager::reopenDatabase()
{
    if (!m_userDatabase)
        return false;
    m_userDatabase->close();
    if (openWithForeignKeys(*m_userDatabase, QStringLiteral("Failed to reopen user database: %1"))) {
        m_openError.clear();
        m_openDamage.reset();
        switchUserDatabaseToWriteAheadLog();
        return true;
    }
    return false;
}

void DatabaseManager::closeUserDatabase()
{
    if (m_userDatabase)
        m_userDatabase->close();
}

void DatabaseManager::switchUserDatabaseToWriteAheadLog()
{
    const QString folder = QFileInfo(m_userDatabase->path()).absolutePath();
    m_writeAheadLog = DatabaseFiles::isOnLocalFileSystem(folder) && m_userDatabase->useWriteAheadLog();
    if (!m_writeAheadLog)
        Log::info(QStringLiteral("The user database keeps its rollback journal: history is written once a minute"));
}

void DatabaseManager::onAppExit()
{
    if (m_userDatabase)
        m_userDatabase->close();
    if (m_configDatabase)
        m_configDatabase->close();
}

qint64 DatabaseManager::lastBackupTime()
{
    return m_bookkeeping ? m_bookkeeping->lastBackupTime() : 0;
}

DatabaseBackups::Outcome DatabaseManager::checkForBackup()
{
    return m_backups ? m_backups->checkForBackup() : DatabaseBackups::Outcome::Failed;
}

bool DatabaseManager::createTimestampBackup()
{
    return m_backups && m_backups->createTimestampBackup().has_value();
}

QString DatabaseManager::backupFolder() const
{
    return m_backups ? m_backups->backupFolder() : QString();
}

bool DatabaseManager::keepPeriodicBackupAside()
{
    return m_backups && m_backups->keepPeriodicBackupAside();
}

std::optional<ScheduledExportMark> DatabaseManager::scheduledExportMark()
{
    return m_bookkeeping ? m_bookkeeping->scheduledExportMark() : std::nullopt;
}

bool DatabaseManager::saveScheduledExportMark(qint64 firstUnexported, std::optional<qint64> latestCoveredStart)
{
    return m_bookkeeping && m_bookkeeping->saveScheduledExportMark(firstUnexported, latestCoveredStart);
}

TotalsSnapshot DatabaseManager::findHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength,
                                                     std::optional<qint64> dayStartShift)
{
    if (!m_totals)
        return TotalsSnapshot({}, {}, {}, {}, range, timeFrameLength, {}, m_clock);
    return m_totals->findHistoryTotalsFor(range, timeFrameLength, dayStartShift);
}
