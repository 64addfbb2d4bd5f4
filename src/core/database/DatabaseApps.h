#pragma once

#include "core/database/DatabaseLastUse.h"
#include "core/records/AppRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class DatabaseCategories;
class DatabaseConnection;
class DatabaseCursor;

// The user database's applications, one row per application ever seen, including the two wrapper
// applications that own containers and manual activities. New applications take their category from
// the configuration database; applications with a capture profile always list their windows as
// activities of their own.
class DatabaseApps {
public:
    static constexpr const char* containerWrapperBundle = "com.pelinor.zentalo.containerwrapper";
    static constexpr const char* manualActivityWrapperBundle = "com.pelinor.zentalo.manualactivitywrapper";
    static constexpr const char* youtubeBundle = "com.pelinor.zentalo.youtube";
    static constexpr const char* redditBundle = "com.pelinor.zentalo.reddit";

    // customAppBundles: the lower-case identifiers of the applications with a capture profile.
    DatabaseApps(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase, DatabaseCategories& categories,
                 const QStringList& customAppBundles, const Clock& clock);

    // The stored application (matched without regard to letter case) with the identifier and name as
    // given, or a new row. A failed insert still gives a record, with id -1. None for an empty argument.
    std::optional<AppRecord> findOrAddApp(const QString& bundleId, const QString& localizedName);
    std::optional<AppRecord> findAppByDatabaseId(int appId);
    static AppRecord appRecordFromResult(const DatabaseCursor& row);

    // Each writes one column of the application's row and gives the row read back, or none. A new
    // category also moves the application's automatically filed activities, except its web domains.
    std::optional<AppRecord> setAppToCategory(const std::optional<AppRecord>& app, int categoryId);
    std::optional<AppRecord> setAppToCategoryNamed(const std::optional<AppRecord>& app, const QString& categoryKey);
    std::optional<AppRecord> setAppToTrackWindows(const std::optional<AppRecord>& app, bool trackWindows);
    std::optional<AppRecord> setAppToShowWindowsAsActivities(const std::optional<AppRecord>& app, bool show);
    std::optional<AppRecord> setAppToBeIgnored(const std::optional<AppRecord>& app, bool ignored);

    // Single applications are not removed; always false, nothing changes.
    bool removeApp(const AppRecord& app);

    // Ids of the applications last used at or before the time that nothing refers to any more (no
    // activity is theirs); the container and manual-activity wrappers never.
    QSet<int> findAppIdsOlderThan(qint64 time);
    // Deletes the rows in one transaction; a row that cannot go is logged and kept. False only when
    // the transaction fails (nothing goes); true for an empty collection.
    bool cleanupAppByIds(const QList<int>& appIds);
    // Sets the last use of each application to now.
    void updateLastUseTimes(const QList<int>& appIds);

    QList<AppRecord> findIgnored();
    std::optional<AppRecord> findOrAddContainerWrapper();
    std::optional<AppRecord> findOrAddManualActivityWrapper();
    // True once a browser that is tracked through a browser extension has been recorded.
    bool hasRecordsForExtensionBasedBrowsers();

    bool isCustomBundle(const QString& bundleId) const;
    static const QStringList& extensionBasedBrowsers();

private:
    struct FieldChange {
        const char* column;
        const char* cantGetLine;
        const char* cantUpdateLine;
    };
    bool writeField(const AppRecord& app, const FieldChange& change, const QVariant& value);
    std::optional<AppRecord> readBack(const AppRecord& app, const FieldChange& change);
    std::optional<AppRecord> changeField(const AppRecord& app, const FieldChange& change, const QVariant& value);
    std::optional<AppRecord> findAppByBundle(const QString& bundleId);
    int defaultCategoryId(const QString& bundleId);

    DatabaseConnection& m_configDatabase;
    DatabaseConnection& m_userDatabase;
    DatabaseCategories& m_categories;
    QStringList m_customAppBundles;
    const Clock& m_clock;
    DatabaseLastUse m_lastUse;
};
