#pragma once

#include "core/database/DatabaseBackups.h"
#include "core/database/DatabaseBookkeeping.h"
#include "core/totals/TotalsSnapshot.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Clock;
class DatabaseActivities;
class DatabaseAlerts;
class DatabaseApps;
class DatabaseCategories;
class DatabaseConnection;
class DatabaseHistory;
class DatabaseHistoryTables;
class DatabaseInvoices;
class DatabaseManualTime;
class DatabaseNotes;
class DatabaseProjects;
class DatabaseRules;
class DatabaseTotals;
class NotificationCenter;

// Holds the two databases (the shipped read-only configuration database and the user database) and the
// table stores every other part goes through. Construction opens both, switches foreign keys on, checks
// the user database's file and brings the user schema up to date. When a database cannot be opened the
// manager has no stores, isReady() is false and openError() says why, so start-up can tell the user
// instead of tracking into nothing. A user database found damaged is left as it is (openDamage() says
// what the check found): the schema is not touched, so the damage is told once rather than by every
// statement that fails on it.
class DatabaseManager {
public:
    DatabaseManager(std::unique_ptr<DatabaseConnection> configDatabase,
                    std::unique_ptr<DatabaseConnection> userDatabase, BackupSettingsProvider backupSettings,
                    QStringList customAppBundles, const Clock& clock, NotificationCenter* notificationCenter = nullptr);
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    bool isReady() const { return m_historyTables != nullptr; }
    // Why the databases are not usable; empty while they are.
    const QString& openError() const { return m_openError; }
    // What the check of the user database's file found when it was opened; none when it was sound or
    // could not be checked.
    const std::optional<QString>& openDamage() const { return m_openDamage; }

    DatabaseConnection& configDatabase() const { return *m_configDatabase; }
    DatabaseConnection& userDatabase() const { return *m_userDatabase; }
    // The lower-case identifiers of the applications with a capture profile.
    const QStringList& customAppBundles() const { return m_customAppBundles; }

    // Table stores; null while the databases are not open.
    DatabaseHistoryTables* historyTables() const { return m_historyTables.get(); }
    DatabaseCategories* categories() const { return m_categories.get(); }
    DatabaseApps* apps() const { return m_apps.get(); }
    DatabaseActivities* activities() const { return m_activities.get(); }
    DatabaseHistory* history() const { return m_history.get(); }
    DatabaseManualTime* manualTime() const { return m_manualTime.get(); }
    DatabaseNotes* notes() const { return m_notes.get(); }
    DatabaseProjects* projects() const { return m_projects.get(); }
    DatabaseRules* rules() const { return m_rules.get(); }
    DatabaseAlerts* alerts() const { return m_alerts.get(); }
    DatabaseInvoices* invoices() const { return m_invoices.get(); }

    // Creates what is missing of the user schema and runs the migrations. Called by the constructor.
    void checkUserTables();
    // Closes and reopens the user database (foreign keys on again); false when it cannot be reopened.
    bool reopenDatabase();
    // Closes the user database, so its file can be moved or replaced; reopenDatabase opens it again.
    void closeUserDatabase();
    // The user database logs ahead (DatabaseConnection::useWriteAheadLog): on a local file system it
    // is switched on every open; a commit then costs no sync.
    bool usesWriteAheadLog() const { return m_writeAheadLog; }
    // Closes the user database, then the configuration database.
    void onAppExit();

    qint64 lastBackupTime();
    // The periodic backup, when due.
    DatabaseBackups::Outcome checkForBackup();
    // True when the time-stamped backup file is in place.
    bool createTimestampBackup();
    // Where the backups go now (see DatabaseBackups::backupFolder).
    QString backupFolder() const;
    // Moves the periodic backup to a dated name, so the next one does not replace it; false when there
    // is none or it cannot be moved.
    bool keepPeriodicBackupAside();
    // See DatabaseBookkeeping; none while the database is not open.
    std::optional<ScheduledExportMark> scheduledExportMark();
    bool saveScheduledExportMark(qint64 firstUnexported, std::optional<qint64> latestCoveredStart);

    // The totals of the range in frames of the given length (day frames are the user's days with that
    // day-start time, see DatabaseTotals); a snapshot without time while the databases are not open.
    TotalsSnapshot findHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength,
                                        std::optional<qint64> dayStartShift = std::nullopt);

private:
    bool openWithForeignKeys(DatabaseConnection& database, const QString& failureLine);
    void switchUserDatabaseToWriteAheadLog();

    std::unique_ptr<DatabaseConnection> m_configDatabase;
    std::unique_ptr<DatabaseConnection> m_userDatabase;
    QStringList m_customAppBundles;
    const Clock& m_clock;
    QString m_openError;
    std::optional<QString> m_openDamage;
    bool m_writeAheadLog = false;

    std::unique_ptr<DatabaseBookkeeping> m_bookkeeping;
    std::unique_ptr<DatabaseBackups> m_backups;
    std::unique_ptr<DatabaseHistoryTables> m_historyTables;
    std::unique_ptr<DatabaseCategories> m_categories;
    std::unique_ptr<DatabaseApps> m_apps;
    std::unique_ptr<DatabaseActivities> m_activities;
    std::unique_ptr<DatabaseHistory> m_history;
    std::unique_ptr<DatabaseManualTime> m_manualTime;
    std::unique_ptr<DatabaseNotes> m_notes;
    std::unique_ptr<DatabaseProjects> m_projects;
    std::unique_ptr<DatabaseRules> m_rules;
    std::unique_ptr<DatabaseAlerts> m_alerts;
    std::unique_ptr<DatabaseInvoices> m_invoices;
    std::unique_ptr<DatabaseTotals> m_totals;
};
