#pragma once

#include "core/NexadorRequests.h"
#include "core/Title.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/RuleRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "tracking/HistoryBuffer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class DatabaseActivities;
class DatabaseManager;
class Nexador;

// Stands between the tracking pass and the user database. It buffers the tracked seconds and writes
// them to the month's history table once a minute (after which the database manager decides whether a
// backup is due), and it keeps the catalogue rows every pass looks up again (applications, activities,
// categories, rules, active projects), so a pass reads the database only when it meets something new.
// It answers the locator's category requests.
class Cache : public QObject {
    Q_OBJECT
public:
    static constexpr int flushIntervalMs = 60000;
    // Unwritten history kept while writes fail; older spans are dropped beyond it.
    static constexpr qint64 maxUnwrittenSeconds = 86400;

    // The manager must outlive the cache. Registers the category answer at the locator and starts the
    // flush timer.
    Cache(DatabaseManager& dbManager, Nexador& locator, QObject* parent = nullptr);
    explicit Cache(DatabaseManager& dbManager, QObject* parent = nullptr);

    // Buffers seconds credited to the record.
    void addToHistory(const SingleHistoryRecord& record, qint64 seconds);
    // Restarts the 60 s period until the next flush.
    void resetTimer();
    bool isFlushScheduled() const { return m_timer.isActive(); }
    // Writes the buffer and restarts the flush period; once the write succeeded, the periodic backup
    // when due. True when nothing is left unwritten; a failed write keeps the spans for the next try.
    bool dumpToDatabase();
    // Writes every credit as it comes (a small transaction per tracking pass) instead of once a minute,
    // so a killed process loses nothing; for a database whose commits cost no sync.
    void setWriteEveryCredit(bool on);
    bool writesEveryCredit() const { return m_writeEveryCredit; }
    // While held, the buffer is kept and nothing is written (the database awaits the user's choice).
    void holdWrites(bool held);
    bool areWritesHeld() const { return m_writesHeld; }
    // The user database was replaced (restored from a backup, or started afresh): every row id known so
    // far is forgotten, the buffered spans are filed by their title and application in the new database
    // at the next write, and a span keeps its project only when the new database has it.
    void databaseReplaced();

    // The application with the identifier (exact), from the cache or found or added in the database.
    std::optional<AppRecord> findApp(const QString& bundleId, const QString& appLocalizedName);
    // The activity of the title in the application, from the cache or found or added in the database.
    // When the database cannot store a new one now (a full disk, a read-only folder), an activity
    // without a row (id -1) that carries its title and application: its time is buffered as usual.
    std::optional<ActivityRecord> findActivity(const Title& title, const AppRecord& app);
    // A container's activity by id.
    std::optional<ActivityRecord> findContainerActivity(int activityId);
    // An active (not archived) project by id.
    std::optional<ProjectRecord> findProject(int projectId);
    // The classification rules in evaluation order.
    QList<RuleRecord> rules();
    // A copy of the buffered spans (the last one may be written already and still growing).
    QList<SingleHistoryRecord> history() const { return m_history.spans(); }
    bool hasUnwrittenHistory() const { return m_history.hasUnwritten(); }
    // Where the buffered time may still reach or change the database, for the next credit going to the
    // record (HistoryBuffer::firstOpenStart).
    std::optional<qint64> firstOpenStart(const std::optional<SingleHistoryRecord>& next) const
    {
        return m_history.firstOpenStart(next);
    }
    // The row written last, when it starts before the time, takes no more seconds
    // (HistoryBuffer::finishRowStartedBefore).
    void finishRowStartedBefore(qint64 time) { m_history.finishRowStartedBefore(time); }

    // The locator's category request: the category with the id, or none.
    std::optional<CategoryRecord> onCategoryRecordRequest(const ReqCategoryRecord& request);

    // Forgets the catalogue caches after the user edited records; the buffer and the container wrapper
    // stay. The next lookups read the database again.
    void dropCache();

private:
    // The first cached activity that matches, else the one the activities store gives (cached when stored).
    std::optional<ActivityRecord>
    cachedOrLoadedActivity(const std::function<bool(const ActivityRecord&)>& matches,
                           const std::function<std::optional<ActivityRecord>(DatabaseActivities&)>& load);
    void loadCategories();
    // Writes what the buffer holds that is not written yet; false when that failed (spans kept).
    bool writeBuffer();
    ActivityRecord unstoredActivity(const Title& title, const AppRecord& app);
    // Forgets the activities and applications that had no row, once a write has stored them.
    void forgetUnstored();
    // The user database's last statement failed for a reason outside it (full disk, lock...).
    bool lastFailureWasStorage() const;

    DatabaseManager& m_dbManager;
    QTimer m_timer;
    HistoryBuffer m_history;
    std::optional<AppRecord> m_containerWrapper;
    QHash<QString, AppRecord> m_appsCache;
    QList<ActivityRecord> m_activitiesCache;
    QList<ActivityRecord> m_unstoredActivities;
    bool m_writesHeld = false;
    bool m_writeEveryCredit = false;
    int m_failedWrites = 0;
    bool m_writtenSinceFlush = false;
    QMap<int, CategoryRecord> m_categoriesCache;
    std::optional<QList<RuleRecord>> m_rulesCache;
    std::optional<QList<ProjectRecord>> m_activeProjectsCache;
};
