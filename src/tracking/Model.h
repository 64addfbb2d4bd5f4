#pragma once

#include "core/Clock.h"
#include "core/LoginItem.h"
#include "core/NexadorRequests.h"
#include "core/TimeRange.h"
#include "core/database/DatabaseAlerts.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/ManualTimeBooking.h"
#include "core/money/Decimal.h"
#include "core/money/InvoiceRecord.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AlertEvents.h"
#include "core/records/AlertRecord.h"
#include "core/records/AppRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/NoteRecord.h"
#include "core/records/ProjectRecord.h"
#include "core/records/ReminderRecord.h"
#include "core/records/RuleRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "core/totals/ProjectTotals.h"
#include "core/totals/TotalsSnapshot.h"
#include "platform/TrackingPlatform.h"
#include "tracking/ModelEngines.h"
#include "tracking/Server.h"
#include "tracking/StorageIssue.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class Cache;
class Clock;
class CurrencyManager;
class CustomAppBehaviour;
class DatabaseManager;
class HttpClient;
class Model;
class ModelTrackedHistory;
class Nexador;
class NotificationCenter;
class Observer;
class QSettings;
class State;
class StatisticsSubmitter;
class TitleFinderCapture;
class TrackingCache;
class UserNotifier;
class Workspace;

// What the Model is built with besides the settings file. Everything borrowed must outlive it.
struct ModelServices {
    // The program's folder; "<data folder>/Zentalo" when empty.
    QString programFolder;
    // The read-only configuration database; the one installed with the program when empty.
    QString configDatabasePath;
    // Makes the desktop parts the tracker reads; nothing is tracked without them.
    std::function<TrackingPlatform()> trackingPlatform;
    // Time between tracking passes (3.05 s); shorter only for tests of the whole program.
    int passIntervalMs = 3050;
    // Where the endpoint for browser extensions listens; 0 picks a free port.
    quint16 extensionEndpointPort = Server::defaultPort;
    // Carries the statistics requests; none sends none. Must outlive the Model.
    HttpClient* httpClient = nullptr;
    // Tells the user about ended pauses, the browser extension and a clock gone back; none tells nobody.
    std::shared_ptr<UserNotifier> userNotifier;
    // Launch at login; none leaves the login items alone.
    std::unique_ptr<LoginItem> loginItem;
    // The application identifier the settings store sees; this build's when empty.
    QString applicationId;
    // The alerts and the export engines, made in their place of the start-up order; none until the
    // features that provide them pass a factory.
    std::function<std::unique_ptr<AlertEngine>(Model&, QSettings&)> alertEngineFactory;
    std::function<std::unique_ptr<ExportEngine>(DatabaseManager&, ModelTrackedHistory&, QSettings&)>
        exportEngineFactory;
    // The invoice PDF writer, made right after the currency table and given it; none until the
    // application passes a factory.
    std::function<std::unique_ptr<InvoiceEngine>(CurrencyManager&)> invoiceGeneratorFactory;
    // The system clock, the program's notification centre and the shared locator when none.
    const Clock* clock = nullptr;
    NotificationCenter* notificationCenter = nullptr;
    Nexador* locator = nullptr;
};

// The facade through which the user interface reads and changes data. It makes and owns every
// long-lived service in a fixed order (the statistics submitter, the settings store, the databases,
// the history buffer, the tracker and the engines), seeds the defaults of a first launch, answers the
// locator's shared-state request and keeps today's totals fresh: a one-shot 60 s timer that every
// refresh re-arms.
//
// Every record kind is changed through one operation of one shape, overwrite...Record(old, new): no
// old record adds the new one, no new record removes the old one, both write each field that differs.
//
// When the program's folder or the databases cannot be opened, the Model says so (startupProblem) and
// does not track: every operation then does nothing and gives empty or zero results.
class Model : public QObject {
    Q_OBJECT
public:
    enum class StartupProblem { none, programFolder, storage };

    static constexpr int refreshIntervalMs = 60000;
    // "firstLaunch" holds this once the defaults are seeded.
    static constexpr const char* firstLaunchKey = "firstLaunch";
    static constexpr const char* seededMarker = ":3";

    // The settings file must outlive the Model.
    explicit Model(QSettings& settings, ModelServices services = {}, QObject* parent = nullptr);
    // Unregisters from the locator, then destroys the services in reverse order of their creation.
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    StartupProblem startupProblem() const { return m_startupProblem; }
    // Why the Model cannot work, in technical words for the log and the details of the message the
    // start-up shows; empty when it can.
    const QString& startupError() const { return m_startupError; }
    // True while the tracker runs.
    bool isTracking() const { return m_observer != nullptr; }

    // The user database's health. A damaged file (found by SQLite's quick check as the database is
    // opened, before its schema is read, or by any statement later) is moved aside under a dated name
    // and never deleted; a database without history beside a periodic backup with history (an emptied or
    // deleted file) is left in place. Either way the user is asked how to go on (storageIssueFound, once
    // per issue; damage found as the Model is made is there before anyone listens, as storageIssue()):
    // until then tracking is paused and the spans not yet written are kept, and they are written into
    // the database chosen.
    //
    // The look at start for history gone missing. The application runs it right after its window is up.
    void inspectStorage();
    // What is wrong until the user chose; none while the database is sound.
    const std::optional<StorageIssue>& storageIssue() const { return m_storageIssue; }
    // Puts a copy of the offered backup in place of the user database and tracks on. False (the issue
    // stays) when there is no such backup or the copy fails.
    bool restoreBackup();
    // Tracks on with an empty database (or, when only the history was missing, the database as it is).
    // The periodic backup that holds the old history is kept under a dated name first.
    bool startWithEmptyDatabase();

    // Accessors; each is null while the Model could not make the service.
    State* state() const { return m_state.get(); }
    // The settings file the Model was given.
    QSettings& settings() const { return m_settings; }
    StatisticsSubmitter* statisticsSubmitter() const { return m_statisticsSubmitter.get(); }
    CurrencyManager* currencyManager() const { return m_currencyManager.get(); }
    AlertEngine* alertManager() const { return m_alertManager.get(); }
    ExportEngine* exportManager() const { return m_exportManager.get(); }
    InvoiceEngine* invoiceGenerator() const { return m_invoiceGenerator.get(); }
    const QString& zentaloApplicationSupportPath() const { return m_programFolder; }
    // "Now" for everything that works with the Model, and the centre its notifications go through.
    const Clock& clock() const { return m_clock; }
    NotificationCenter& notificationCenter() const { return m_center; }
    // What tells the user outside the program's windows; none when nobody is told.
    UserNotifier* userNotifier() const { return m_userNotifier.get(); }
    // The capture profiles by lower-case application identifier.
    const QHash<QString, std::shared_ptr<CustomAppBehaviour>>& customAppBehaviours() const
    {
        return m_customAppBehaviours;
    }
    // The endpoint for browser extensions, once a browser needed it.
    const Server* extensionEndpoint() const;

    // Totals.
    // Today's totals in 3600 s frames; none before the first refresh. Replaced, never changed.
    std::shared_ptr<const TotalsSnapshot> todayDynamicTotals() const { return m_todayDynamicTotals; }
    // The totals of the range a report screen asked for last; none before the first request.
    std::shared_ptr<const TotalsSnapshot> historyTotals() const { return m_historyTotals; }
    const TimeRange& currentTotalsRange() const { return m_currentTotalsRange; }
    qint64 lastTotalsUpdate() const { return m_lastTotalsUpdate; }
    // Rebuilds today's totals from the database, posts "todayTotalsUpdated", lets the alert and export
    // engines look at them and re-arms the 60 s timer.
    void refreshTodayDynamicTotals();
    bool isRefreshScheduled() const { return m_refreshTimer.isActive(); }
    int refreshRemainingTimeMs() const { return m_refreshTimer.remainingTime(); }
    // Writes the buffered history first, so the report sees time tracked up to now.
    void updateHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength);
    // A new snapshot the Model does not keep.
    TotalsSnapshot calcIndividualTotalsSnapshot(const TimeRange& range, qint64 timeFrameLength) const;
    // Writes the buffered history to the database; true when nothing is left unwritten.
    bool saveCache();
    // Where the tracker's next pass begins to credit time (Observer::nextCreditStart); none while it
    // does not track.
    std::optional<qint64> nextCreditStart() const;
    // The last stretch the tracker credited to no record, on the monotonic clock
    // (Observer::lastStretchLeftOut); none while it does not track.
    std::optional<MonotonicSpan> lastStretchLeftOut() const;
    // The program stops: the tracker books the seconds since its last pass (Observer::stop) and
    // passes no more, and the buffered history is written. True when nothing is left unwritten.
    bool stopTracking();
    // 0, 1 or 2: how well today goes by the figure the menu-bar item shows.
    int productivityRank() const;

    // The tracker reports every pass through the callback (a message and its kind).
    void setLogCallback(std::function<void(const QString& message, int type)> callback);

signals:
    // The user database needs the user's choice (storageIssue()).
    void storageIssueFound();

public:
    // The locator's shared-state request.
    State* onSharedStateRequest(const ReqSharedState& request);

    // Edits. Add when old is none, remove when new is none, else write the changed fields, all of them or
    // none. True when the edit was stored.
    bool overwriteActivityRecord(const std::optional<ActivityRecord>& oldRecord,
                                 const std::optional<ActivityRecord>& newRecord);
    bool overwriteAppRecord(const std::optional<AppRecord>& oldRecord, const std::optional<AppRecord>& newRecord);
    bool overwriteCategoryRecord(const std::optional<CategoryRecord>& oldRecord,
                                 const std::optional<CategoryRecord>& newRecord);
    // Removing a project takes its rules, invoices and time assignments with it, all or nothing.
    bool overwriteProjectRecord(const std::optional<ProjectRecord>& oldRecord,
                                const std::optional<ProjectRecord>& newRecord);
    // An alert or reminder is reset only after a change stored whole.
    bool overwriteRuleRecord(const std::optional<RuleRecord>& oldRecord, const std::optional<RuleRecord>& newRecord);
    bool overwriteAlertRecord(const std::optional<AlertRecord>& oldRecord, const std::optional<AlertRecord>& newRecord);
    bool overwriteReminderRecord(const std::optional<ReminderRecord>& oldRecord,
                                 const std::optional<ReminderRecord>& newRecord);
    bool overwriteNoteRecord(const std::optional<NoteRecord>& oldRecord, const std::optional<NoteRecord>& newRecord);
    bool overwriteInvoiceRecord(const std::optional<InvoiceRecord>& oldRecord,
                                const std::optional<InvoiceRecord>& newRecord);
    // Replaces (or, given none, removes) the alert's webhook, then its script.
    void updateEventsForAlert(const AlertRecord& alert, const std::optional<AlertWebhook>& webhook,
                              const std::optional<AlertScript>& script);
    bool setInvoiceWithId(qint32 invoiceId, bool paidState);

    // Manual time. The buffered history is written first, so the booking is checked against every
    // minute tracked so far.
    bool recordManualTime(const SingleHistoryRecord& record)
    {
        return bookManualTime(record) == ManualTimeBooking::booked;
    }
    // The same, answering why a booking was refused.
    ManualTimeBooking bookManualTime(const SingleHistoryRecord& record);
    // Removes the activity's spans that start in the range (its last second included). Only for a
    // manual activity; any other activity gives false and changes nothing.
    bool removeManualTime(int activityId, const TimeRange& range);
    bool setManualActivityPositions(const QList<ActivityRecord>& manualActivities);

    // Queries.
    QHash<int, int> findCategoriesForActivityIds(const QList<int>& activityIds);
    // One pseudo-activity per ignored application (id -1, its name as source 101), then the ignored
    // activities.
    QList<ActivityRecord> findIgnoredActivitiesAndApps();
    QList<ActivityRecord> findContainers();
    std::optional<AppRecord> findOrAddContainerWrapper();
    QList<ActivityRecord> findManualActivities();
    std::optional<AppRecord> findOrAddManualActivityWrapper();
    QMap<int, CategoryRecord> findAllCategories();
    int categoryIdByName(const QString& name);
    // By position, or by title when the projects list is sorted by title.
    QList<ProjectRecord> findActiveProjects(bool active);
    qint64 findDurationForProjectId(int projectId);
    QList<ProjectTotals> findGroupedDurationsForProjectId(int projectId, qint64 frameLength);
    bool assignRecords(const QList<int>& activityIds, const TimeRange& range, int fromProject, int toProject);
    bool assignHistoryDayRanges(const QList<HistoryDayRange>& ranges, int projectId);
    qint64 findProjectTimestampBefore(int projectId, qint64 time);
    qint64 findProjectTimestampAfter(int projectId, qint64 time);
    QList<InvoiceRecord> invoicesForProject(qint32 projectId);
    QList<InvoiceRecord> findAllInvoices();
    QHash<QString, Decimal> ratesForProject(qint32 projectId);
    std::optional<InvoiceRecord> templateForProject(qint32 projectId);
    std::optional<InvoiceRecord> lastTemplate();
    QList<RuleRecord> findRules();
    AlertsAndReminders findAlertsAndReminders();
    QList<NoteRecord> findNotesForTimeRange(const TimeRange& range);
    qint64 firstHistoryRecordStartTime();

    // Maintenance.
    // Removes the history that starts in the future, after a safety backup; when the backup fails
    // nothing is removed and the answer is false.
    bool removeHistoryFromFuture();
    bool removeHistoryDayRanges(const QList<HistoryDayRange>& ranges);
    bool createCleanupBackup();
    QStringList findOldTables();
    bool dropOldTables(const QStringList& tables);
    QSet<int> findActivityIdsOlderThan(qint64 time);
    bool cleanupActivitiesByIds(const QList<int>& activityIds);
    QSet<int> findAppIdsOlderThan(qint64 time);
    bool cleanupAppsByIds(const QList<int>& appIds);

private:
    // The test support sets up stored data through the stores themselves.
    friend class ModelStores;

    bool createProgramFolder();
    void createStatisticsSubmitter(HttpClient* httpClient);
    void createState(ModelServices& services);
    bool createDatabaseManager(const QString& configDatabasePath);
    void createTracking(ModelServices& services);
    // The tracker over the history cache; it starts at once.
    void startObserver();
    // Storage health (ModelStorage.cpp).
    void watchForDamage();
    void onDamageFound(const QString& finding);
    void handleDamage(const QString& finding);
    std::optional<StorageIssue> findMissingHistory();
    // Pauses tracking (keeping the unwritten spans) and tells whoever asks the user.
    void raiseStorageIssue(StorageIssue issue);
    std::optional<RestorableBackup> findRestorableBackup(QStringList& damagedBackups);
    // Opens the database now at the user database's path (seeding a new one like a first launch) and
    // tracks on into it.
    bool resumeOnReplacedDatabase(const QString& what, bool seedFirstLaunchDefaults = false);
    void seedFirstLaunchDefaults();
    bool seedDefaults(bool alerts, bool containers, bool manualActivities);
    // The databases' manager while they are open, else null.
    DatabaseManager* readyDatabase() const;
    // The answer of the call on the open databases; the empty answer while they are not open.
    template <typename Result, typename Call> Result askStores(Call call);
    bool removeContainer(const ActivityRecord& container);
    bool removeProject(const ProjectRecord& project);
    void dropCache();
    QStringList allHistoryTables();

    // Created in this order and destroyed in the reverse one.
    QSettings& m_settings;
    const Clock& m_clock;
    NotificationCenter& m_center;
    Nexador& m_locator;
    std::shared_ptr<UserNotifier> m_userNotifier;
    QHash<QString, std::shared_ptr<CustomAppBehaviour>> m_customAppBehaviours;
    QString m_programFolder;
    std::unique_ptr<StatisticsSubmitter> m_statisticsSubmitter;
    TrackingPlatform m_platform;
    std::unique_ptr<State> m_state;
    std::unique_ptr<DatabaseManager> m_dbManager;
    std::unique_ptr<Cache> m_cache;
    std::unique_ptr<TrackingCache> m_trackingCache;
    std::unique_ptr<ModelTrackedHistory> m_trackedHistory;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<TitleFinderCapture> m_titleCapture;
    std::unique_ptr<Observer> m_observer;
    std::unique_ptr<AlertEngine> m_alertManager;
    std::unique_ptr<ExportEngine> m_exportManager;
    std::unique_ptr<CurrencyManager> m_currencyManager;
    std::unique_ptr<InvoiceEngine> m_invoiceGenerator;
    bool m_registeredAtLocator = false;
    QTimer m_refreshTimer;
    std::function<void(const QString& message, int type)> m_logCallback;
    // As the services gave it: the tracker may start only once the user chose a database.
    int m_passIntervalMs = 3050;
    std::optional<StorageIssue> m_storageIssue;
    bool m_damageHandlingScheduled = false;

    StartupProblem m_startupProblem = StartupProblem::none;
    QString m_startupError;
    std::shared_ptr<const TotalsSnapshot> m_todayDynamicTotals;
    std::shared_ptr<const TotalsSnapshot> m_historyTotals;
    TimeRange m_currentTotalsRange{};
    qint64 m_lastTotalsUpdate = 0;
};
