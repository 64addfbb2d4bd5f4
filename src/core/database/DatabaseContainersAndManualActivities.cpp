// The activities the user makes rather than the tracker finds: containers, which collect the time
// that rules assign to them, and manual activities, time entered by hand, kept in a user-defined order.
#include "core/database/DatabaseActivities.h"

#include "core/Log.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTransaction.h"

#include <algorithm>
#include <utility>

namespace {

// Titles and category keys of what a first launch starts with, in the order they are made.
const QList<QPair<QString, QString>>& defaultContainers()
{
    static const QList<QPair<QString, QString>> containers = {
        {QStringLiteral("Facebook Business"), QStringLiteral("general")},
        {QStringLiteral("Google Trends"), QStringLiteral("general")},
    };
    return containers;
}

const QList<QPair<QString, QString>>& defaultManualActivities()
{
    static const QList<QPair<QString, QString>> manualActivities = {
        {QStringLiteral("Working"), QStringLiteral("general")},
        {QStringLiteral("Thinking"), QStringLiteral("general")},
        {QStringLiteral("Conversations"), QStringLiteral("management")},
        {QStringLiteral("Distractions"), QStringLiteral("leisure")},
    };
    return manualActivities;
}

} // namespace

bool DatabaseActivities::addUserMadeActivity(const ActivityRecord& activity)
{
    return addNewActivity(activity.title(), activity.app(), activity.categoryId()).has_value();
}

QList<ActivityRecord> DatabaseActivities::findUserMadeActivities(int source, const std::optional<AppRecord>& wrapper)
{
    QList<ActivityRecord> activities;
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT * FROM Activities WHERE source=:source ORDER BY _id;"), {source});
    while (cursor.next()) {
        std::optional<ActivityRecord> record = activityRecordFromResult(cursor, wrapper);
        if (!record)
            continue;
        if (cursor.intValue(QStringLiteral("app_id")) != wrapper->databaseId())
            fixManualActivity(*record, *wrapper);
        activities.append(*record);
    }
    return activities;
}

bool DatabaseActivities::addDefaultActivities(int source, const std::optional<AppRecord>& wrapper,
                                              const QList<QPair<QString, QString>>& titlesAndCategories)
{
    if (!wrapper || wrapper->databaseId() < 0)
        return false;
    Savepoint savepoint(m_userDatabase);
    if (!savepoint.isActive())
        return false;
    for (const auto& [text, categoryKey] : titlesAndCategories) {
        const std::optional<Title> title = Title::titleWithText(text, source);
        const ActivityRecord record(-1, *title, wrapper, m_categories.categoryUserIdByName(categoryKey), false);
        const bool added =
            source == TitleSource::manualActivity ? addManualActivity(record) : addContainerActivity(record);
        if (!added)
            return false;
    }
    return savepoint.release();
}

bool DatabaseActivities::addContainerActivity(const std::optional<ActivityRecord>& container)
{
    if (!container)
        return false;
    if (container->title().source() != TitleSource::container) {
        Log::error(QStringLiteral("Adding non-container activity as container!"));
        return false;
    }
    return addUserMadeActivity(*container);
}

QList<ActivityRecord> DatabaseActivities::findContainers()
{
    const std::optional<AppRecord> wrapper = m_apps.findOrAddContainerWrapper();
    if (!wrapper || wrapper->databaseId() < 0)
        return {};
    return findUserMadeActivities(TitleSource::container, wrapper);
}

std::optional<QList<ActivityRecord>> DatabaseActivities::createDefaultContainers()
{
    if (!findContainers().isEmpty())
        return std::nullopt;
    if (!addDefaultActivities(TitleSource::container, m_apps.findOrAddContainerWrapper(), defaultContainers())) {
        Log::error(QStringLiteral("Can't create default containers"));
        return std::nullopt;
    }
    return findContainers();
}

bool DatabaseActivities::addManualActivity(const std::optional<ActivityRecord>& manualActivity)
{
    if (!manualActivity)
        return false;
    if (manualActivity->title().source() != TitleSource::manualActivity) {
        Log::error(QStringLiteral("Adding non-manual activity as manual!"));
        return false;
    }
    // The activity and its position go together or not at all.
    Savepoint savepoint(m_userDatabase);
    if (!savepoint.isActive())
        return false;
    const std::optional<ActivityRecord> added =
        addNewActivity(manualActivity->title(), manualActivity->app(), manualActivity->categoryId());
    if (!added || !addManualActivityPosition(added->databaseId()))
        return false;
    return savepoint.release();
}

QList<ActivityRecord> DatabaseActivities::findManualActivities()
{
    // Without a stored wrapper every row would look misfiled.
    const std::optional<AppRecord> wrapper = m_apps.findOrAddManualActivityWrapper();
    if (!wrapper || wrapper->databaseId() < 0)
        return {};
    QList<ActivityRecord> manualActivities = findUserMadeActivities(TitleSource::manualActivity, wrapper);

    QHash<int, int> positions = findManualActivityPositions();
    if (positions.size() < manualActivities.size()) {
        // Only the missing ones are added, each after the highest position.
        for (const ActivityRecord& manualActivity : std::as_const(manualActivities))
            addManualActivityPosition(manualActivity.databaseId());
        positions = findManualActivityPositions();
    }
    if (positions.size() == manualActivities.size())
        sortByPosition(manualActivities, positions);
    else
        Log::error(QStringLiteral("Position count %1 is not equal to manual activity count %2")
                       .arg(positions.size())
                       .arg(manualActivities.size()));
    return manualActivities;
}

void DatabaseActivities::sortByPosition(QList<ActivityRecord>& manualActivities, const QHash<int, int>& positions)
{
    // A record without a position sorts after every positioned one; among themselves such records keep
    // their order. The key is total, so the comparison is a strict weak ordering.
    const auto sortKey = [&positions](const ActivityRecord& record) {
        const auto found = positions.constFind(record.databaseId());
        return found == positions.cend() ? std::pair(1, 0) : std::pair(0, found.value());
    };
    std::stable_sort(manualActivities.begin(), manualActivities.end(),
                     [&sortKey](const ActivityRecord& a, const ActivityRecord& b) { return sortKey(a) < sortKey(b); });
}

std::optional<QList<ActivityRecord>> DatabaseActivities::createDefaultManualActivities()
{
    if (!findManualActivities().isEmpty())
        return std::nullopt;
    if (!addDefaultActivities(TitleSource::manualActivity, m_apps.findOrAddManualActivityWrapper(),
                              defaultManualActivities())) {
        Log::error(QStringLiteral("Can't create default manual activities"));
        return std::nullopt;
    }
    return findManualActivities();
}

QHash<int, int> DatabaseActivities::findManualActivityPositions()
{
    QHash<int, int> positions;
    DatabaseCursor cursor = m_userDatabase.query(QStringLiteral("SELECT activity_id, position FROM ManualActivities;"));
    while (cursor.next())
        positions.insert(cursor.intValue(QStringLiteral("activity_id")), cursor.intValue(QStringLiteral("position")));
    return positions;
}

bool DatabaseActivities::addManualActivityPosition(int activityId)
{
    DatabaseCursor existing = m_userDatabase.query(
        QStringLiteral("SELECT _id FROM ManualActivities WHERE activity_id=:activity_id LIMIT 1;"), {activityId});
    if (existing.next())
        return false;
    if (!m_userDatabase.execute(
            QStringLiteral("INSERT INTO ManualActivities(activity_id, position)VALUES(:activity_id, "
                           "(SELECT IFNULL(MAX(position) + 1, 0) FROM ManualActivities));"),
            {activityId})) {
        Log::error(QStringLiteral("Can't add manual activity position: %1").arg(m_userDatabase.lastErrorMessage()));
        return false;
    }
    return true;
}

bool DatabaseActivities::removeManualActivityPosition(int activityId)
{
    if (m_userDatabase.execute(QStringLiteral("DELETE FROM ManualActivities WHERE activity_id=:activity_id;"),
                               {activityId}))
        return true;
    Log::error(QStringLiteral("Can't remove manual activity position: %1").arg(m_userDatabase.lastErrorMessage()));
    return false;
}

bool DatabaseActivities::setManualActivityPositions(const QList<ActivityRecord>& manualActivities)
{
    if (manualActivities.size() < 2)
        return false;
    // A half-written order would mix old and new positions.
    Savepoint savepoint(m_userDatabase);
    if (!savepoint.isActive())
        return false;
    for (qsizetype position = 0; position < manualActivities.size(); ++position) {
        if (!m_userDatabase.execute(
                QStringLiteral("UPDATE ManualActivities SET position=:position WHERE activity_id=:activity_id;"),
                {position, manualActivities.at(position).databaseId()})) {
            Log::error(
                QStringLiteral("Can't update manual activity position: %1").arg(m_userDatabase.lastErrorMessage()));
            return false;
        }
    }
    return savepoint.release();
}

void DatabaseActivities::fixManualActivity(const ActivityRecord& manualActivity, const AppRecord& wrapper)
{
    if (manualActivity.title().source() != TitleSource::manualActivity)
        return;
    if (!m_userDatabase.execute(QStringLiteral("UPDATE Activities SET app_id=:app_id WHERE _id=:_id;"),
                                {wrapper.databaseId(), manualActivity.databaseId()})) {
        Log::error(QStringLiteral("Can't fix manual activity: %1").arg(m_userDatabase.lastErrorMessage()));
        return;
    }
    DatabaseCursor fixed = m_userDatabase.query(
        QStringLiteral("SELECT _id FROM Activities WHERE _id=:_id AND title=:title AND app_id=:app_id LIMIT 1;"),
        {manualActivity.databaseId(), manualActivity.title().text(), wrapper.databaseId()});
    if (!fixed.next())
        Log::error(QStringLiteral("Can't get fixed manual activity from the table!"));
}
