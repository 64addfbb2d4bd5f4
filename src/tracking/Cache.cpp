#include "tracking/Cache.h"

#include "core/Log.h"
#include "core/Nexador.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"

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
    if (DatabaseApps* apps = m_dbManager.apps())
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
}

void Cache::resetTimer()
{
    m_timer.start();
}

bool Cache::dumpToDatabase()
{
    resetTimer();
    if (m_history.isEmpty())
        return true;
    DatabaseHistory* store = m_dbManager.history();
    if (!store || !store->recordActivityHistory(m_history.spans(), false)) {
        const int dropped = m_history.dropOldestBeyond(maxUnwrittenSeconds);
        Log::error(
            QStringLiteral("History not written; %1 spans are kept for the next try").arg(m_history.spans().size()));
        if (dropped > 0)
            Log::error(QStringLiteral("Dropped the %1 oldest unwritten history spans to keep at most a day of them")
                           .arg(dropped));
        return false;
    }
    m_history.clear();
    m_dbManager.checkForBackup();
    return true;
}

std::optional<AppRecord> Cache::findApp(const QString& bundleId, const QString& appLocalizedName)
{
    const auto cached = m_appsCache.constFind(bundleId);
    if (cached != m_appsCache.constEnd())
        return *cached;
    DatabaseApps* apps = m_dbManager.apps();
    const std::optional<AppRecord> app = apps ? apps->findOrAddApp(bundleId, appLocalizedName) : std::nullopt;
    if (!app) {
        Log::error(QStringLiteral("Can't retrieve app from database: %1").arg(bundleId));
        return std::nullopt;
    }
    if (isStored(app))
        m_appsCache.insert(bundleId, *app);
    return app;
}

std::optional<ActivityRecord> Cache::findActivity(const Title& title, const AppRecord& app)
{
    if (title.source() == 0) {
        Log::error(QStringLiteral("No activity title source!"));
        return std::nullopt;
    }
    return cachedOrLoadedActivity(
        [&](const ActivityRecord& activity) {
            return activity.app() && activity.app()->databaseId() == app.databaseId() &&
                   activity.title().source() == title.source() && activity.title().text() == title.text();
        },
        [&](DatabaseActivities& activities) { return activities.findOrAddActivity(title, app); });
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
