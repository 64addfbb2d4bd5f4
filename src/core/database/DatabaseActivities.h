#pragma once

#include "core/Title.h"
#include "core/database/DatabaseLastUse.h"
#include "core/records/ActivityRecord.h"
#include "core/records/AppRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Clock;
class DatabaseApps;
class DatabaseCategories;
class DatabaseConnection;
class DatabaseCursor;
class DatabaseHistoryTables;

// The user database's activities: everything time is spent on, identified by its application and its
// title text without regard to letter case (the source is stored but is not part of the identity).
// A new activity is filed on the spot under a category chosen from its application, the category the
// user already gave the same web domain, the configuration database's domains, or fragments of the
// domain's name.
//
// The same table holds the containers (source 888) and manual activities (source 999) that the user
// makes; manual activities keep a user-defined order in ManualActivities.
class DatabaseActivities {
public:
    DatabaseActivities(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase, DatabaseApps& apps,
                       DatabaseCategories& categories, DatabaseHistoryTables& historyTables, const Clock& clock);

    // The stored activity with the caller's title and application, or a new automatically filed one.
    std::optional<ActivityRecord> findOrAddActivity(const std::optional<Title>& title,
                                                    const std::optional<AppRecord>& app);
    std::optional<ActivityRecord> activityForId(int activityId, const std::optional<AppRecord>& app);
    // The application's own activity (source 101).
    std::optional<ActivityRecord> activityForApp(const std::optional<AppRecord>& app);
    // The row's title (the "activity.unknown" text when it is empty), id, category and ignored flag.
    static std::optional<ActivityRecord> activityRecordFromResult(const DatabaseCursor& row,
                                                                  const std::optional<AppRecord>& app);
    // The given title and application with the row's id, category and ignored flag.
    static std::optional<ActivityRecord> activityRecordFromResultWithTitle(const DatabaseCursor& row,
                                                                           const std::optional<Title>& title,
                                                                           const std::optional<AppRecord>& app);

    // The category a new activity is filed under; -1 when none applies.
    int determineActivityCategory(const std::optional<Title>& title, const std::optional<AppRecord>& app);
    // The row whose category_id decides a domain's category: a domain the user already has under any
    // application, else a configuration domain, else the same for the domain shortened to its last
    // three and then last two labels.
    std::optional<DatabaseCursor> findDomainRecord(const QString& domain);
    // The category guessed from fragments of the domain's text; -1 when none matches.
    int categoryFromDomainPatterns(const QString& domain);

    // Inserts the activity (category -1 files it under "uncategorized"); none when that fails.
    std::optional<ActivityRecord> addNewActivity(const std::optional<Title>& title, const std::optional<AppRecord>& app,
                                                 int customCategory = -1, bool isIgnored = false);

    // The edits need a stored record and give the row read back, or none.
    std::optional<ActivityRecord> setActivityToCategory(const std::optional<ActivityRecord>& activity, int categoryId);
    std::optional<ActivityRecord> setActivityToCategoryNamed(const std::optional<ActivityRecord>& activity,
                                                             const QString& categoryKey);
    std::optional<ActivityRecord> setActivityToBeIgnored(const std::optional<ActivityRecord>& activity, bool ignored);
    // Refused when another activity of the same application already has the text in any letter case.
    std::optional<ActivityRecord> setActivityToTitleText(const std::optional<ActivityRecord>& activity,
                                                         const QString& text);

    // Deletes the activity with its history (and a manual activity's position), all or nothing.
    bool removeActivity(const std::optional<ActivityRecord>& activity);

    // Ids of the activities last used at or before the time that nothing refers to any more (no
    // history span, manual-activity position or rule); containers and manual activities never.
    QSet<int> findActivityIdsOlderThan(qint64 time);
    // Deletes the rows in one transaction; a row that cannot go is logged and kept. False only when
    // the transaction fails (nothing goes); true for an empty collection.
    bool cleanupActivitiesByIds(const QList<int>& activityIds);
    // Sets the last use of each activity to now.
    void updateLastUseTimes(const QList<int>& activityIds);
    QList<ActivityRecord> findIgnored();
    QHash<int, int> findCategoriesForActivityIds(const QList<int>& activityIds);

    static bool validRecord(const std::optional<ActivityRecord>& activity);

    // Containers.
    // Adds a record of source 888 (built with id -1, the container wrapper and the chosen category).
    bool addContainerActivity(const std::optional<ActivityRecord>& container);
    QList<ActivityRecord> findContainers();
    // Adds the default containers when there are none and gives the new list; none otherwise.
    std::optional<QList<ActivityRecord>> createDefaultContainers();

    // Manual activities.
    // Adds a record of source 999 at the end of the order, all or nothing.
    bool addManualActivity(const std::optional<ActivityRecord>& manualActivity);
    // In their order; repairs missing positions and rows filed under another application.
    QList<ActivityRecord> findManualActivities();
    // Adds the default manual activities when there are none and gives the new list; none otherwise.
    std::optional<QList<ActivityRecord>> createDefaultManualActivities();
    // Activity id -> position.
    QHash<int, int> findManualActivityPositions();
    // Gives the activity the position after the highest; false when it has one already.
    bool addManualActivityPosition(int activityId);
    bool removeManualActivityPosition(int activityId);
    // Positions 0, 1, 2... in the list's order, all or nothing; false for fewer than two records.
    bool setManualActivityPositions(const QList<ActivityRecord>& manualActivities);
    void fixManualActivity(const ActivityRecord& manualActivity, const AppRecord& wrapper);

    // Positioned records first, by position; records without a position after them in their order.
    static void sortByPosition(QList<ActivityRecord>& manualActivities, const QHash<int, int>& positions);

private:
    std::optional<ActivityRecord> readBack(const ActivityRecord& activity, const QString& text,
                                           const std::optional<Title>& title, const char* cantGetLine);
    std::optional<DatabaseCursor> findRowByAppAndTitle(int appId, const QString& text);
    std::optional<DatabaseCursor> findDomainRow(const QString& domain);
    QList<ActivityRecord> findUserMadeActivities(int source, const std::optional<AppRecord>& wrapper);
    bool addUserMadeActivity(const ActivityRecord& activity);
    bool addDefaultActivities(int source, const std::optional<AppRecord>& wrapper,
                              const QList<QPair<QString, QString>>& titlesAndCategories);

    DatabaseConnection& m_configDatabase;
    DatabaseConnection& m_userDatabase;
    DatabaseApps& m_apps;
    DatabaseCategories& m_categories;
    DatabaseHistoryTables& m_historyTables;
    const Clock& m_clock;
    DatabaseLastUse m_lastUse;
};
