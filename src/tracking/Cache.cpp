#include "tracking/Cache.h"

#include "core/Log.h"
#include "core/LogExcerpt.h"
#include "core/Nexador.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"

#include <QSet>

#include <algorithm>

namespace {

// A record the store could not store (id -1) is not remembered, so the next pass asks again.
template <typename Record> bool isStored(const std::optional<Record>& record)
{
    return record && record->databaseId() > 0;
}

} // namespace

Cache::Cache(DatabaseManager& dbManager, Nexador& locator, QObject* parent) : QObject(parent), m_dbManager(dbManager)
{
    // A database found damaged at start is closed before the cache is made: nothing is added to it,
    // and the wrapper is read once the user chose another database (databaseReplaced).
    DatabaseApps* apps = m_dbManager.apps();
    if (apps && m_dbManager.userDatabase().isOpen())
        m_containerWrapper = apps->findOrAddContainerWrapper();
    loadCategories();
    if (!locator.registerMethod<ReqCategoryRecord>(&Cache::onCategoryRecordRequest, this))
        Log::warn(QStringLiteral("Another object answers category requests; this history cache does not"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(flushIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Cache::dumpToDatabase);
    resetTimer();
}

Cache::Cache(DatabaseManager& dbManager, QObject* parent) : Cache(dbManager, Nexador::shared(), parent) {}

void Cache::addToHistory(const SingleHistoryRecord& record, qint64 seconds)
{
    m_history.add(record, seconds);
    if (m_writeEveryCredit)
        writeBuffer();
}

void Cache::resetTimer()
{
    m_timer.start();
}

void Cache::setWriteEveryCredit(bool on)
{
    m_writeEveryCredit = on;
}

bool Cache::dumpToDatabase()
{
    resetTimer();
    if (!writeBuffer())
        return false;
    // After history was written (now, or by the passes since the last flush), a backup may be due.
    if (m_writtenSinceFlush) {
        m_writtenSinceFlush = false;
        m_dbManager.checkForBackup();
    }
    return true;
}

bool Cache::writeBuffer()
{
    if (!m_history.hasUnwritten())
        return true;
    if (m_writesHeld)
        return false;
    DatabaseHistory* store = m_dbManager.history();
    std::optional<WrittenHistoryRow> last;
    if (!store || !store->recordTrackedHistory(m_history.spans(), m_history.firstWritten(), last)) {
        const int dropped = m_history.dropOldestBeyond(maxUnwrittenSeconds);
        // Said once when writing starts to fail, not at every try.
        if (m_failedWrites++ == 0)
            Log::error(QStringLiteral("History not written; %1 spans are kept for the next try")
                           .arg(m_history.spans().size()));
        if (dropped > 0)
            Log::error(QStringLiteral("Dropped the %1 oldest unwritten history spans to keep at most a day of them")
                           .arg(dropped));
        return false;
    }
    if (m_failedWrites > 0)
        Log::info(QStringLiteral("History written again after %1 failed tries").arg(m_failedWrites));
    m_failedWrites = 0;
    m_writtenSinceFlush = true;
    // Written at every credit, the last span stays to grow its row; written once a minute, the next
    // credits start a span of their own.
    if (last && m_writeEveryCredit)
        m_history.keepLastAsWritten(*last);
    else
        m_history.clear();
    // What could not be stored when it was met is stored now: the next lookups find the rows.
    forgetUnstored();
    return true;
}

void Cache::holdWrites(bool held)
{
    m_writesHeld = held;
}

void Cache::databaseReplaced()
{
    dropCache();
    m_containerWrapper.reset();
    if (DatabaseApps* apps = m_dbManager.apps())
        m_containerWrapper = apps->findOrAddContainerWrapper();
    loadCategories();
    QSet<int> projects;
    if (DatabaseProjects* store = m_dbManager.projects()) {
        for (const bool active : {true, false}) {
            for (const ProjectRecord& project : store->findActiveProjects(active))
                projects.insert(project.databaseId());
        }
    }
    const int rehomed = m_history.forgetStoredIds([&projects](int projectId) { return projects.contains(projectId); });
    if (rehomed > 0)
        Log::info(QStringLiteral("%1 unwritten history spans are kept for the new database").arg(rehomed));
}

void Cache::forgetUnstored()
{
    m_unstoredActivities.clear();
    for (auto app = m_appsCache.begin(); app != m_appsCache.end();) {
        if (app->databaseId() < 1)
            app = m_appsCache.erase(app);
        else
            ++app;
    }
}

bool Cache::lastFailureWasStorage() const
{
    return DatabaseConnection::isStorageFailure(m_dbManager.userDatabase().lastErrorCode());
}

std::optional<AppRecord> Cache::findApp(const QString& bundleId, const QString& appLocalizedName)
{
    const auto cached = m_appsCache.constFind(bundleId);
    if (cached != m_appsCache.constEnd())
        return *cached;
    DatabaseApps* apps = m_dbManager.apps();
    const std::optional<AppRecord> app = apps ? apps->findOrAddApp(bundleId, appLocalizedName) : std::nullopt;
    if (!app) {
        Log::error(QStringLiteral("Can't retrieve app from database: %1").arg(Log::excerpt(bundleId)));
        return std::nullopt;
    }
    // An application that could not be stored for now (a full disk) is remembered as it is, so the
    // store is not asked again every pass; the next write of history stores it.
    if (isStored(app) || lastFailureWasStorage())
        m_appsCache.insert(bundleId, *app);
    return app;
}

std::optional<ActivityRecord> Cache::findActivity(const Title& title, const AppRecord& app)
{
    if (title.source() == 0) {
        Log::error(QStringLiteral("No activity title source!"));
        return std::nullopt;
    }
    const auto sameActivity = [&](const ActivityRecord& activity) {
        return activity.app() && activity.app()->bundleId() == app.bundleId() &&
               activity.title().source() == title.source() && activity.title().text() == title.text();
    };
    const auto unstored = std::find_if(m_unstoredActivities.cbegin(), m_unstoredActivities.cend(), sameActivity);
    if (unstored != m_unstoredActivities.cend())
        return *unstored;
    // An application without a row cannot have an activity row yet.
    if (app.databaseId() < 1)
        return unstoredActivity(title, app);
    const std::optional<ActivityRecord> found = cachedOrLoadedActivity(
        [&](const ActivityRecord& activity) {
            return activity.app() && activity.app()->databaseId() == app.databaseId() &&
                   activity.title().source() == title.source() && activity.title().text() == title.text();
        },
        [&](DatabaseActivities& activities) { return activities.findOrAddActivity(title, app); });
    if (!found && lastFailureWasStorage())
        return unstoredActivity(title, app);
    return found;
}

ActivityRecord Cache::unstoredActivity(const Title& title, const AppRecord& app)
{
    // Filed as a new activity would be, so idle detection and rules treat it as usual; its time is
    // buffered under its title and application and both are stored with the next write that succeeds.
    DatabaseActivities* activities = m_dbManager.activities();
    int categoryId = activities ? activities->determineActivityCategory(title, app) : -1;
    if (categoryId == -1)
        categoryId = app.categoryId();
    const ActivityRecord activity(-1, title, app, categoryId, false);
    m_unstoredActivities.append(activity);
    Log::warn(QStringLiteral("Can't store the activity \"%1\" of %2 now; its time is kept until it can be")
                  .arg(Log::excerpt(title.text()), Log::excerpt(app.bundleId())));
    return activity;
}

std::optional<ActivityRecord> Cache::findContainerActivity(int activityId)
{
    return cachedOrLoadedActivity(
        [&](const ActivityRecord& activity) { return activity.databaseId() == activityId; },
        [&](DatabaseActivities& activities) { return activities.activityForId(activityId, m_containerWrapper); });
}

std::optional<ActivityRecord>
Cache::cachedOrLoadedActivity(const std::function<bool(const ActivityRecord&)>& matches,
                              const std::function<std::optional<ActivityRecord>(DatabaseActivities&)>& load)
{
    const auto cached = std::find_if(m_activitiesCache.cbegin(), m_activitiesCache.cend(), matches);
    if (cached != m_activitiesCache.cend())
        return *cached;
    DatabaseActivities* activities = m_dbManager.activities();
    const std::optional<ActivityRecord> activity = activities ? load(*activities) : std::nullopt;
    if (isStored(activity))
        m_activitiesCache.append(*activity);
    return activity;
}

std::optional<ProjectRecord> Cache::findProject(int projectId)
{
    if (!m_activeProjectsCache) {
        DatabaseProjects* projects = m_dbManager.projects();
        m_activeProjectsCache = projects ? projects->findActiveProjects(true) : QList<ProjectRecord>();
    }
    const auto found = std::find_if(m_activeProjectsCache->cbegin(), m_activeProjectsCache->cend(),
                                    [&](const auto& project) { return project.databaseId() == projectId; });
    return found == m_activeProjectsCache->cend() ? std::nullopt : std::optional<ProjectRecord>(*found);
}

QList<RuleRecord> Cache::rules()
{
    if (!m_rulesCache) {
        DatabaseRules* store = m_dbManager.rules();
        m_rulesCache = store ? store->findRules() : QList<RuleRecord>();
    }
    return *m_rulesCache;
}

std::optional<CategoryRecord> Cache::onCategoryRecordRequest(const ReqCategoryRecord& request)
{
    if (m_categoriesCache.isEmpty())
        loadCategories();
    const auto found = m_categoriesCache.constFind(request.categoryId());
    return found == m_categoriesCache.constEnd() ? std::nullopt : std::optional<CategoryRecord>(*found);
}

void Cache::dropCache()
{
    m_unstoredActivities.clear();
    m_appsCache.clear();
    m_activitiesCache.clear();
    m_categoriesCache.clear();
    m_rulesCache.reset();
    m_activeProjectsCache.reset();
}

void Cache::loadCategories()
{
    if (DatabaseCategories* categories = m_dbManager.categories())
        m_categoriesCache = categories->findCategories();
}
