#include "tracking/Model.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Nexador.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/StatisticsSubmitter.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabasePaths.h"
#include "core/database/DatabaseRules.h"
#include "core/database/DatabaseTransaction.h"
#include "core/money/CurrencyManager.h"
#include "platform/InputSource.h"
#include "platform/Workspace.h"
#include "tracking/Cache.h"
#include "tracking/IdleDetector.h"
#include "tracking/Observer.h"
#include "tracking/ProductivityRank.h"
#include "tracking/TitleCapture.h"
#include "tracking/TrackedHistorySource.h"
#include "tracking/TrackingCache.h"
#include "tracking/profiles/CaptureProfiles.h"

#include <QCoreApplication>
#include <QSettings>

Model::Model(QSettings& settings, ModelServices services, QObject* parent)
    : QObject(parent), m_settings(settings), m_clock(services.clock ? *services.clock : Clock::system()),
      m_center(services.notificationCenter ? *services.notificationCenter : NotificationCenter::defaultCenter()),
      m_locator(services.locator ? *services.locator : Nexador::shared()), m_userNotifier(services.userNotifier),
      m_refreshTimer(this)
{
    m_refreshTimer.setObjectName(QStringLiteral("refreshTimer"));
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &Model::refreshTodayDynamicTotals);

    m_customAppBehaviours = createCustomAppBehaviours();
    m_programFolder = services.programFolder.isEmpty() ? DatabasePaths::programFolder() : services.programFolder;
    if (!createProgramFolder())
        return;
    createStatisticsSubmitter(services.httpClient);
    createState(services);
    if (createDatabaseManager(services.configDatabasePath)) {
        watchForDamage();
        // Damage found as the file was opened is handled before anything reads it, so that it is told
        // once and the tracker starts only on the database the user chooses.
        if (const std::optional<QString>& damage = m_dbManager->openDamage())
            handleDamage(*damage);
        createTracking(services);
    }
    m_currencyManager = std::make_unique<CurrencyManager>();
    if (services.invoiceGeneratorFactory)
        m_invoiceGenerator = services.invoiceGeneratorFactory(*m_currencyManager);
    if (m_startupProblem == StartupProblem::none && !m_storageIssue)
        seedFirstLaunchDefaults();
    m_registeredAtLocator = m_locator.registerMethod<ReqSharedState>(&Model::onSharedStateRequest, this);
    if (!m_registeredAtLocator)
        Log::warn(QStringLiteral("Another object answers the shared-state request; this model does not"));
    if (m_startupProblem == StartupProblem::none)
        refreshTodayDynamicTotals();
}

Model::~Model()
{
    m_refreshTimer.stop();
    if (m_registeredAtLocator)
        m_locator.unregisterMethod<ReqSharedState>(&Model::onSharedStateRequest, this);
    // Reverse order of creation: whatever refers back to a service is gone before the service.
    m_invoiceGenerator.reset();
    m_currencyManager.reset();
    m_exportManager.reset();
    m_alertManager.reset();
    m_observer.reset();
    m_titleCapture.reset();
    m_workspace.reset();
    m_trackedHistory.reset();
    m_trackingCache.reset();
    m_cache.reset();
    m_dbManager.reset();
    m_state.reset();
    m_platform = TrackingPlatform();
    m_statisticsSubmitter.reset();
}

bool Model::createProgramFolder()
{
    if (DatabasePaths::createProgramFolder(m_programFolder))
        return true;
    Log::error(QStringLiteral("Can't create ApplicationSupport Directory!"));
    m_startupProblem = StartupProblem::programFolder;
    m_startupError = QStringLiteral("The folder %1 cannot be created.").arg(m_programFolder);
    return false;
}

void Model::createStatisticsSubmitter(HttpClient* httpClient)
{
    if (httpClient)
        m_statisticsSubmitter = std::make_unique<StatisticsSubmitter>(*httpClient, m_clock);
}

void Model::createState(ModelServices& services)
{
    if (services.trackingPlatform)
        m_platform = services.trackingPlatform();
    StateServices stateServices;
    stateServices.submitter = m_statisticsSubmitter.get();
    stateServices.customAppBehaviours = m_customAppBehaviours;
    stateServices.loginItem = std::move(services.loginItem);
    stateServices.userNotifier = services.userNotifier;
    if (!services.applicationId.isEmpty())
        stateServices.applicationId = services.applicationId;
    if (InputSource* input = m_platform.input.get()) {
        stateServices.idleDetectorFactory = [input, this](State& state) -> std::unique_ptr<IdleSource> {
            return std::make_unique<IdleDetector>(state, *input, m_clock, m_locator);
        };
    }
    stateServices.clock = &m_clock;
    stateServices.notificationCenter = &m_center;
    m_state = std::make_unique<State>(m_settings, std::move(stateServices));
    if (m_statisticsSubmitter)
        m_statisticsSubmitter->setSettingsStore(m_state.get());
}

bool Model::createDatabaseManager(const QString& configDatabasePath)
{
    QString configPath = configDatabasePath;
    if (configPath.isEmpty())
        configPath = DatabasePaths::findConfigDatabase(QCoreApplication::applicationDirPath()).value_or(QString());
    auto configDatabase = std::make_unique<DatabaseConnection>(configPath, DatabaseConnection::OpenMode::ReadOnly);
    auto userDatabase = std::make_unique<DatabaseConnection>(DatabasePaths::userDatabasePath(m_programFolder));
    State* state = m_state.get();
    BackupSettingsProvider backupSettings = [state] {
        return BackupSettings{state->backupFrequencyInHours(), state->backupDirectoryPath()};
    };
    m_dbManager =
        std::make_unique<DatabaseManager>(std::move(configDatabase), std::move(userDatabase), std::move(backupSettings),
                                          m_customAppBehaviours.keys(), m_clock, &m_center);
    if (!m_dbManager->isReady()) {
        // Tracking into a database that is not there would lose every second: nothing is started.
        m_startupProblem = StartupProblem::storage;
        m_startupError = m_dbManager->openError();
        Log::error(QStringLiteral("Storage is not available; tracking is not started"));
        return false;
    }
    if (m_dbManager->openDamage())
        return true;
    // A browser tracked before counts as told about the extension, unless the notice is known to be
    // still due (it was never shown).
    SavedUIState& uiState = m_state->uiState();
    const bool stored = uiState.isBrowserExtensionSuggestedStored();
    const bool noticeDue = stored && !uiState.browserExtensionSuggested();
    const bool suggested = !noticeDue && m_dbManager->apps()->hasRecordsForExtensionBasedBrowsers();
    // Written only when it changes: each write syncs the settings file, on the start path.
    if (!stored || suggested != uiState.browserExtensionSuggested())
        uiState.setBrowserExtensionSuggested(suggested);
    return true;
}

void Model::createTracking(ModelServices& services)
{
    m_passIntervalMs = services.passIntervalMs;
    m_cache = std::make_unique<Cache>(*m_dbManager, m_locator);
    // A commit that costs no sync makes it cheap to write every pass: a killed process loses nothing.
    m_cache->setWriteEveryCredit(m_dbManager->usesWriteAheadLog());
    m_cache->holdWrites(m_storageIssue.has_value());
    m_trackingCache = std::make_unique<TrackingCacheAdapter<Cache>>(*m_cache);
    m_trackedHistory = std::make_unique<ModelTrackedHistory>(*m_state, *m_cache, m_clock);
    if (m_platform.isComplete()) {
        m_workspace = std::make_unique<Workspace>(*m_platform.windows, *m_platform.identity);
        TitleFinderServices finderServices;
        finderServices.accessibility = m_platform.accessibility.get();
        finderServices.windowSource = m_platform.windows.get();
        finderServices.scriptRunner = m_platform.scripts.get();
        finderServices.userNotifier = services.userNotifier.get();
        finderServices.clock = &m_clock;
        finderServices.serverPort = services.extensionEndpointPort;
        m_titleCapture = std::make_unique<TitleFinderCapture>(*m_state, finderServices);
        startObserver();
    } else {
        Log::error(QStringLiteral("The desktop parts the tracker reads are missing; tracking is not started"));
    }
    if (services.alertEngineFactory)
        m_alertManager = services.alertEngineFactory(*this, m_settings);
    if (services.exportEngineFactory)
        m_exportManager = services.exportEngineFactory(*m_dbManager, *m_trackedHistory, m_settings);
}

void Model::startObserver()
{
    // Not while the user database awaits the user's choice: resuming on the chosen one starts it.
    if (m_observer || m_storageIssue || !m_titleCapture || !m_workspace)
        return;
    ObserverServices observerServices;
    observerServices.workspace = m_workspace.get();
    observerServices.titles = m_titleCapture.get();
    observerServices.processInfo = m_platform.processInfo.get();
    observerServices.propertyLists = m_platform.propertyLists.get();
    observerServices.clock = &m_clock;
    observerServices.passIntervalMs = m_passIntervalMs;
    m_observer = std::make_unique<Observer>(*m_state, *m_trackingCache, observerServices);
    if (m_logCallback)
        m_observer->setLogCallback(m_logCallback);
}

const Server* Model::extensionEndpoint() const
{
    return m_titleCapture ? m_titleCapture->finder().server() : nullptr;
}

void Model::refreshTodayDynamicTotals()
{
    if (!m_state)
        return;
    m_refreshTimer.start();
    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, m_state->dayStartTime(), m_clock);
    m_todayDynamicTotals = std::make_shared<const TotalsSnapshot>(calcIndividualTotalsSnapshot(today, 3600));
    m_center.post(Notifications::todayTotalsUpdated);
    if (m_alertManager)
        m_alertManager->refresh();
    // The export reads the user database itself: not while it awaits the user's choice.
    if (m_exportManager && readyDatabase())
        m_exportManager->checkScheduledExport();
}

void Model::updateHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength)
{
    saveCache();
    m_lastTotalsUpdate = m_clock.now();
    m_currentTotalsRange = range;
    m_historyTotals = std::make_shared<const TotalsSnapshot>(calcIndividualTotalsSnapshot(range, timeFrameLength));
}

TotalsSnapshot Model::calcIndividualTotalsSnapshot(const TimeRange& range, qint64 timeFrameLength) const
{
    if (!readyDatabase())
        return TotalsSnapshot({}, {}, {}, {}, range, timeFrameLength, {}, m_clock);
    return m_dbManager->findHistoryTotalsFor(range, timeFrameLength,
                                             m_state ? std::optional<qint64>(m_state->dayStartTime()) : std::nullopt);
}

bool Model::saveCache()
{
    return m_cache ? m_cache->dumpToDatabase() : false;
}

std::optional<qint64> Model::nextCreditStart() const
{
    return m_observer ? m_observer->nextCreditStart() : std::nullopt;
}

std::optional<MonotonicSpan> Model::lastStretchLeftOut() const
{
    return m_observer ? m_observer->lastStretchLeftOut() : std::nullopt;
}

bool Model::stopTracking()
{
    if (m_observer)
        m_observer->stop();
    const bool written = saveCache();
    if (m_exportManager && readyDatabase())
        m_exportManager->trackingStopped();
    return written;
}

int Model::productivityRank() const
{
    if (!m_state)
        return ProductivityRank::high;
    return ProductivityRank::rankFor(m_state->menuBarTextMode(), ProductivityRank::limitsFrom(*m_state),
                                     m_todayDynamicTotals.get());
}

void Model::setLogCallback(std::function<void(const QString& message, int type)> callback)
{
    // Kept for a tracker started again after the database was replaced.
    m_logCallback = std::move(callback);
    if (m_observer)
        m_observer->setLogCallback(m_logCallback);
}

State* Model::onSharedStateRequest(const ReqSharedState&)
{
    return m_state.get();
}

void Model::seedFirstLaunchDefaults()
{
    const QString marker = m_settings.value(QString::fromLatin1(firstLaunchKey)).toString();
    bool seeded = true;
    if (!m_settings.contains(QString::fromLatin1(firstLaunchKey)))
        seeded = seedDefaults(true, true, true);
    else if (marker == QLatin1String(":P"))
        seeded = seedDefaults(false, true, true);
    else if (marker == QLatin1String(":D"))
        seeded = seedDefaults(false, false, true);
    else
        return;
    // Written only after the defaults are in place, so a failed seeding is tried again next launch.
    if (seeded)
        m_settings.setValue(QString::fromLatin1(firstLaunchKey), QString::fromLatin1(seededMarker));
    else
        Log::error(QStringLiteral("First-launch defaults not seeded; they are tried again at the next start"));
}

bool Model::seedDefaults(bool alerts, bool containers, bool manualActivities)
{
    DatabaseManager& db = *m_dbManager;
    // All defaults or none: a launch that could not seed them tries again from a clean state.
    Savepoint savepoint(db.userDatabase());
    if (!savepoint.isActive())
        return false;
    if (alerts && m_alertManager)
        m_alertManager->addDefaultAlerts();
    if (containers) {
        // None also when there were containers already; only an empty list afterwards is a failure.
        if (const std::optional<QList<ActivityRecord>> made = db.activities()->createDefaultContainers())
            db.rules()->addRulesForDefaultContainers(*made);
        if (db.activities()->findContainers().isEmpty())
            return false;
    }
    if (manualActivities) {
        db.activities()->createDefaultManualActivities();
        if (db.activities()->findManualActivities().isEmpty())
            return false;
    }
    return savepoint.release();
}
