#include "core/database/DatabaseApps.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Title.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

DatabaseApps::DatabaseApps(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase,
                           DatabaseCategories& categories, const QStringList& customAppBundles, const Clock& clock)
    : m_configDatabase(configDatabase), m_userDatabase(userDatabase), m_categories(categories),
      m_customAppBundles(customAppBundles), m_clock(clock),
      m_lastUse(userDatabase, QStringLiteral("Apps"), QStringLiteral("app"))
{
    // Video and forum pages are filed under pseudo-applications that show their pages like a browser.
    m_customAppBundles << QString::fromLatin1(youtubeBundle) << QString::fromLatin1(redditBundle);
}

const QStringList& DatabaseApps::extensionBasedBrowsers()
{
    static const QStringList browsers = {
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("org.mozilla.nightly"),
        QStringLiteral("org.mozilla.firefoxdeveloperedition"),
        QStringLiteral("org.mozilla.firefox developer edition"),
        QStringLiteral("ru.yandex.desktop.yandex-browser"),
        QStringLiteral("com.vivaldi.vivaldi"),
    };
    return browsers;
}

bool DatabaseApps::isCustomBundle(const QString& bundleId) const
{
    return m_customAppBundles.contains(bundleId.toLower());
}

AppRecord DatabaseApps::appRecordFromResult(const DatabaseCursor& row)
{
    AppRecord app(row.intValue(QStringLiteral("_id")), row.textValue(QStringLiteral("bundle")).value_or(QString()),
                  row.textValue(QStringLiteral("localized_name")).value_or(QString()),
                  row.intValue(QStringLiteral("category_id")), row.boolValue(QStringLiteral("track_windows")),
                  row.boolValue(QStringLiteral("show_windows_as_activities")),
                  row.boolValue(QStringLiteral("is_ignored")));
    if (row.columnIndex(QStringLiteral("latest_use")) >= 0)
        app.setLatestUse(row.int64Value(QStringLiteral("latest_use")));
    return app;
}

std::optional<AppRecord> DatabaseApps::findAppByBundle(const QString& bundleId)
{
    // The bundle column compares without regard to letter case.
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT * FROM Apps WHERE bundle=:bundle LIMIT 1;"), {bundleId});
    if (!cursor.next())
        return std::nullopt;
    return appRecordFromResult(cursor);
}

std::optional<AppRecord> DatabaseApps::findAppByDatabaseId(int appId)
{
    const std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(QStringLiteral("Apps"), QStringLiteral("_id"), appId, m_userDatabase);
    if (!row)
        return std::nullopt;
    return appRecordFromResult(*row);
}

int DatabaseApps::defaultCategoryId(const QString& bundleId)
{
    DatabaseCursor cursor = m_configDatabase.query(
        QStringLiteral("SELECT category_id FROM DefaultApps WHERE bundle=:bundle LIMIT 1;"), {bundleId});
    if (cursor.next())
        return m_categories.categoryUserIdFromConfigId(cursor.intValue(QStringLiteral("category_id")));
    return m_categories.categoryUserIdByName(QString::fromLatin1(DatabaseCategories::uncategorizedKey));
}

std::optional<AppRecord> DatabaseApps::findOrAddApp(const QString& bundleId, const QString& localizedName)
{
    if (bundleId.isEmpty() || localizedName.isEmpty())
        return std::nullopt;
    const qint64 now = m_clock.now();
    const bool custom = isCustomBundle(bundleId);

    if (const std::optional<AppRecord> stored = findAppByBundle(bundleId)) {
        // The caller's identifier and name are the current ones; the stored name is left as it was.
        const bool showWindows = stored->showWindowsAsActivities() || custom;
        if (showWindows && !stored->showWindowsAsActivities())
            setAppToShowWindowsAsActivities(stored, true);
        return AppRecord(stored->databaseId(), bundleId, localizedName, stored->categoryId(), stored->trackWindows(),
                         showWindows, stored->isIgnored());
    }

    const int categoryId = defaultCategoryId(bundleId);
    const std::optional<qint64> id = m_userDatabase.insert(
        QStringLiteral(
            "INSERT INTO Apps(bundle, localized_name, category_id, track_windows, "
            "show_windows_as_activities, is_ignored, latest_use)"
            "VALUES(:bundle, :localized_name, :category_id, 1, :show_windows_as_activities, 0, :latest_use);"),
        {bundleId, localizedName, categoryId, custom, now});
    if (!id)
        Log::error(QStringLiteral("Can't insert new app: %1").arg(m_userDatabase.lastErrorMessage()));
    return AppRecord(id ? static_cast<int>(*id) : -1, bundleId, localizedName, categoryId, true, custom, false);
}

bool DatabaseApps::writeField(const AppRecord& app, const FieldChange& change, const QVariant& value)
{
    // The column name is one of the fixed names of the setters, never text from outside.
    if (m_userDatabase.execute(
            QStringLiteral("UPDATE Apps SET %1=:value WHERE bundle=:bundle;").arg(QString::fromLatin1(change.column)),
            {value, app.bundleId()}))
        return true;
    Log::error(QString::fromLatin1(change.cantUpdateLine).arg(m_userDatabase.lastErrorMessage()));
    return false;
}

std::optional<AppRecord> DatabaseApps::readBack(const AppRecord& app, const FieldChange& change)
{
    std::optional<AppRecord> changed = findAppByBundle(app.bundleId());
    if (!changed)
        Log::error(QString::fromLatin1(change.cantGetLine));
    return changed;
}

std::optional<AppRecord> DatabaseApps::changeField(const AppRecord& app, const FieldChange& change,
                                                   const QVariant& value)
{
    if (!writeField(app, change, value))
        return std::nullopt;
    return readBack(app, change);
}

std::optional<AppRecord> DatabaseApps::setAppToCategory(const std::optional<AppRecord>& app, int categoryId)
{
    if (!app)
        return std::nullopt;
    if (categoryId == -1) {
        Log::error(QStringLiteral("Can't update app category - wrong name!"));
        return std::nullopt;
    }
    const FieldChange change{"category_id", "Can't get changed app (category) from the table!",
                             "Can't update app category: %1"};
    if (!writeField(*app, change, categoryId))
        return std::nullopt;
    // Activities follow their application unless the user filed them by hand; web domains keep the
    // category they were given on their own.
    if (!m_userDatabase.execute(
            QStringLiteral("UPDATE Activities SET category_id=:category_id WHERE app_id=:app_id AND source<>:domain "
                           "AND auto_category=1;"),
            {categoryId, app->databaseId(), TitleSource::webDomain}))
        Log::error(QStringLiteral("Can't update activities category after app category: %1")
                       .arg(m_userDatabase.lastErrorMessage()));
    return readBack(*app, change);
}

std::optional<AppRecord> DatabaseApps::setAppToCategoryNamed(const std::optional<AppRecord>& app,
                                                             const QString& categoryKey)
{
    if (!app || categoryKey.isEmpty())
        return std::nullopt;
    return setAppToCategory(app, m_categories.categoryUserIdByName(categoryKey));
}

std::optional<AppRecord> DatabaseApps::setAppToTrackWindows(const std::optional<AppRecord>& app, bool trackWindows)
{
    if (!app)
        return std::nullopt;
    return changeField(*app,
                       {"track_windows", "Can't get changed app (track_windows) from the table!",
                        "Can't update track_windows flag: %1"},
                       trackWindows);
}

std::optional<AppRecord> DatabaseApps::setAppToShowWindowsAsActivities(const std::optional<AppRecord>& app, bool show)
{
    if (!app)
        return std::nullopt;
    return changeField(*app,
                       {"show_windows_as_activities",
                        "Can't get changed app (show_windows_as_activities) from the table!",
                        "Can't update show_windows_as_activities flag: %1"},
                       show);
}

std::optional<AppRecord> DatabaseApps::setAppToBeIgnored(const std::optional<AppRecord>& app, bool ignored)
{
    if (!app)
        return std::nullopt;
    return changeField(
        *app,
        {"is_ignored", "Can't get changed app (is_ignored) from the table!", "Can't update app is_ignored flag: %1"},
        ignored);
}

bool DatabaseApps::removeApp(const AppRecord& app)
{
    Q_UNUSED(app);
    return false;
}

QSet<int> DatabaseApps::findAppIdsOlderThan(qint64 time)
{
    // The wrappers are made once, at the first launch, and never stamped as used: they own the
    // containers and manual activities, and go only with the profile.
    return m_lastUse.idsLastUsedBy(
        time, QStringLiteral("bundle NOT IN (:container_wrapper, :manual_wrapper)"),
        {QString::fromLatin1(containerWrapperBundle), QString::fromLatin1(manualActivityWrapperBundle)});
}

bool DatabaseApps::cleanupAppByIds(const QList<int>& appIds)
{
    return m_lastUse.removeRows(appIds);
}

void DatabaseApps::updateLastUseTimes(const QList<int>& appIds)
{
    // The reason stands in the line before, where the savepoint's release failed.
    if (m_lastUse.stampLastUse(appIds, m_clock.now()))
        Log::error(QStringLiteral("App last use times transaction failed!"));
}

QList<AppRecord> DatabaseApps::findIgnored()
{
    QList<AppRecord> apps;
    DatabaseCursor cursor = m_userDatabase.query(QStringLiteral("SELECT * FROM Apps WHERE is_ignored=1 ORDER BY _id;"));
    while (cursor.next())
        apps.append(appRecordFromResult(cursor));
    return apps;
}

std::optional<AppRecord> DatabaseApps::findOrAddContainerWrapper()
{
    return findOrAddApp(QString::fromLatin1(containerWrapperBundle), QStringLiteral("Container Wrapper"));
}

std::optional<AppRecord> DatabaseApps::findOrAddManualActivityWrapper()
{
    return findOrAddApp(QString::fromLatin1(manualActivityWrapperBundle), QStringLiteral("Manual Activity Wrapper"));
}

bool DatabaseApps::hasRecordsForExtensionBasedBrowsers()
{
    for (const QString& browser : extensionBasedBrowsers()) {
        if (findAppByBundle(browser))
            return true;
    }
    return false;
}
