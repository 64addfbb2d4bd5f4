#include "core/database/DatabaseActivities.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"
#include "core/records/RuleRecord.h"

#include <QStringList>

namespace {

struct DomainFragments {
    const char* categoryKey;
    QStringList fragments;
};

// Tried group by group; the first group with a fragment anywhere in the domain's text (a plain,
// case-sensitive substring) names the category.
const QList<DomainFragments>& domainFragmentGroups()
{
    static const QList<DomainFragments> groups = {
        {"development",
         {QStringLiteral("localhost"), QStringLiteral("jenkins."), QStringLiteral("jira."), QStringLiteral("issues."),
          QStringLiteral("ci."), QStringLiteral("bugs."), QStringLiteral("git."), QStringLiteral("admin."),
          QStringLiteral(".dev")}},
        {"management", {QStringLiteral("confluence."), QStringLiteral("intranet.")}},
        {"reference",
         {QStringLiteral("api."), QStringLiteral("docs."), QStringLiteral(".edu"), QStringLiteral("developer."),
          QStringLiteral("developers.")}},
        {"email", {QStringLiteral("mail."), QStringLiteral("email.")}},
        {"news",
         {QStringLiteral("blog."), QStringLiteral("blogs."), QStringLiteral("news."), QStringLiteral("blogspot.")}},
        {"shopping", {QStringLiteral("shop."), QStringLiteral("store."), QStringLiteral("buy.")}},
        {"social",
         {QStringLiteral("community."), QStringLiteral("campus."), QStringLiteral("bbs."), QStringLiteral("forum."),
          QStringLiteral("forums."), QStringLiteral("board."), QStringLiteral("boards."),
          QStringLiteral("discourse.")}},
        {"utilities", {QStringLiteral(".gov")}},
        {"finances", {QStringLiteral("paypal.")}},
        {"food", {QStringLiteral("sushi"), QStringLiteral("pizza"), QStringLiteral("burrito")}},
    };
    return groups;
}

int appIdOf(const std::optional<AppRecord>& app)
{
    return app ? app->databaseId() : -1;
}

} // namespace

DatabaseActivities::DatabaseActivities(DatabaseConnection& configDatabase, DatabaseConnection& userDatabase,
                                       DatabaseApps& apps, DatabaseCategories& categories,
                                       DatabaseHistoryTables& historyTables, const Clock& clock)
    : m_configDatabase(configDatabase), m_userDatabase(userDatabase), m_apps(apps), m_categories(categories),
      m_historyTables(historyTables), m_clock(clock),
      m_lastUse(userDatabase, QStringLiteral("Activities"), QStringLiteral("activity"))
{
}

std::optional<DatabaseCursor> DatabaseActivities::findRowByAppAndTitle(int appId, const QString& text)
{
    // The title column compares without regard to letter case.
    DatabaseCursor cursor = m_userDatabase.query(
        QStringLiteral("SELECT * FROM Activities WHERE app_id=:app_id AND title=:title ORDER BY _id LIMIT 1;"),
        {appId, text});
    if (!cursor.next())
        return std::nullopt;
    return cursor;
}

std::optional<ActivityRecord> DatabaseActivities::findOrAddActivity(const std::optional<Title>& title,
                                                                    const std::optional<AppRecord>& app)
{
    if (!title || !app)
        return std::nullopt;
    if (const std::optional<DatabaseCursor> row = findRowByAppAndTitle(app->databaseId(), title->text()))
        return activityRecordFromResultWithTitle(*row, title, app);
    return addNewActivity(title, app, determineActivityCategory(title, app));
}

std::optional<ActivityRecord> DatabaseActivities::activityForId(int activityId, const std::optional<AppRecord>& app)
{
    const std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(QStringLiteral("Activities"), QStringLiteral("_id"), activityId, m_userDatabase);
    if (!row)
        return std::nullopt;
    return activityRecordFromResult(*row, app);
}

std::optional<ActivityRecord> DatabaseActivities::activityForApp(const std::optional<AppRecord>& app)
{
    if (!app)
        return std::nullopt;
    DatabaseCursor cursor = m_userDatabase.query(
        QStringLiteral("SELECT * FROM Activities WHERE app_id=:app_id AND source=:source ORDER BY _id LIMIT 1;"),
        {app->databaseId(), TitleSource::applicationName});
    if (!cursor.next())
        return std::nullopt;
    return activityRecordFromResult(cursor, app);
}

std::optional<ActivityRecord> DatabaseActivities::activityRecordFromResult(const DatabaseCursor& row,
                                                                           const std::optional<AppRecord>& app)
{
    if (!app)
        return std::nullopt;
    QString text = row.textValue(QStringLiteral("title")).value_or(QString());
    if (text.isEmpty())
        text = Localizer::text(QStringLiteral("activity.unknown"));
    return activityRecordFromResultWithTitle(row, Title::titleWithText(text, row.intValue(QStringLiteral("source"))),
                                             app);
}

std::optional<ActivityRecord> DatabaseActivities::activityRecordFromResultWithTitle(const DatabaseCursor& row,
                                                                                    const std::optional<Title>& title,
                                                                                    const std::optional<AppRecord>& app)
{
    if (!title || !app)
        return std::nullopt;
    ActivityRecord record(row.intValue(QStringLiteral("_id")), *title, app, row.intValue(QStringLiteral("category_id")),
                          row.boolValue(QStringLiteral("is_ignored")));
    if (row.columnIndex(QStringLiteral("latest_use")) >= 0)
        record.setLatestUse(row.int64Value(QStringLiteral("latest_use")));
    return record;
}

int DatabaseActivities::determineActivityCategory(const std::optional<Title>& title,
                                                  const std::optional<AppRecord>& app)
{
    if (!title || !app)
        return -1;
    switch (title->source()) {
    case TitleSource::applicationName:
    case TitleSource::windowTitle:
    case TitleSource::skypeChat:
    case TitleSource::slackChannel:
    case TitleSource::telegramChat:
        return app->categoryId();
    case TitleSource::webDomain:
        if (const std::optional<DatabaseCursor> row = findDomainRecord(title->text()))
            return row->intValue(QStringLiteral("category_id"));
        return categoryFromDomainPatterns(title->text());
    case TitleSource::youtubeVideo:
        return m_categories.categoryUserIdByName(QStringLiteral("videos"));
    case TitleSource::redditPage:
        return m_categories.categoryUserIdByName(QStringLiteral("leisure"));
    default:
        Log::error(QStringLiteral("Can't find activity category - wrong source: %1").arg(title->source()));
        return -1;
    }
}

std::optional<DatabaseCursor> DatabaseActivities::findDomainRow(const QString& domain)
{
    // A domain the user already filed keeps its category in every browser.
    DatabaseCursor userRow = m_userDatabase.query(
        QStringLiteral("SELECT * FROM Activities WHERE source=:source AND title=:title ORDER BY _id LIMIT 1;"),
        {TitleSource::webDomain, domain});
    if (userRow.next())
        return userRow;
    // Built-in categories keep the configuration database's ids, so its category_id is a user id too.
    DatabaseCursor configRow =
        m_configDatabase.query(QStringLiteral("SELECT * FROM DefaultDomains WHERE host=:host LIMIT 1;"), {domain});
    if (configRow.next())
        return configRow;
    return std::nullopt;
}

std::optional<DatabaseCursor> DatabaseActivities::findDomainRecord(const QString& domain)
{
    QString candidate = domain;
    while (!candidate.isEmpty()) {
        if (std::optional<DatabaseCursor> row = findDomainRow(candidate))
            return row;
        const QStringList labels = candidate.split(QLatin1Char('.'));
        if (labels.size() >= 4)
            candidate = labels.mid(labels.size() - 3).join(QLatin1Char('.'));
        else if (labels.size() == 3)
            candidate = labels.mid(1).join(QLatin1Char('.'));
        else
            break;
    }
    return std::nullopt;
}

int DatabaseActivities::categoryFromDomainPatterns(const QString& domain)
{
    for (const DomainFragments& group : domainFragmentGroups()) {
        for (const QString& fragment : group.fragments) {
            if (domain.contains(fragment, Qt::CaseSensitive))
                return m_categories.categoryUserIdByName(QString::fromLatin1(group.categoryKey));
        }
    }
    return -1;
}

std::optional<ActivityRecord> DatabaseActivities::addNewActivity(const std::optional<Title>& title,
                                                                 const std::optional<AppRecord>& app,
                                                                 int customCategory, bool isIgnored)
{
    if (!title || !app)
        return std::nullopt;
    const int categoryId =
        customCategory == -1
            ? m_categories.categoryUserIdByName(QString::fromLatin1(DatabaseCategories::uncategorizedKey))
            : customCategory;
    const std::optional<qint64> id = m_userDatabase.insert(
        QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, is_ignored, "
                       "latest_use)VALUES(:title, :source, :app_id, :category_id, 1, :is_ignored, :latest_use);"),
        {title->text(), title->source(), app->databaseId(), categoryId, isIgnored, m_clock.now()});
    if (!id) {
        Log::error(QStringLiteral("Can't insert new activity: %1").arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    return ActivityRecord(static_cast<int>(*id), *title, app, categoryId, isIgnored);
}

bool DatabaseActivities::validRecord(const std::optional<ActivityRecord>& activity)
{
    return activity && activity->databaseId() > 0;
}

std::optional<ActivityRecord> DatabaseActivities::readBack(const ActivityRecord& activity, const QString& text,
                                                           const std::optional<Title>& title, const char* cantGetLine)
{
    const std::optional<DatabaseCursor> row = findRowByAppAndTitle(appIdOf(activity.app()), text);
    if (!row) {
        Log::error(QString::fromLatin1(cantGetLine));
        return std::nullopt;
    }
    return activityRecordFromResultWithTitle(*row, title, activity.app());
}

std::optional<ActivityRecord> DatabaseActivities::setActivityToCategory(const std::optional<ActivityRecord>& activity,
                                                                        int categoryId)
{
    if (!validRecord(activity))
        return std::nullopt;
    // An application's own activity follows the application's category.
    if (activity->title().source() == TitleSource::applicationName)
        return activity;
    if (!m_userDatabase.execute(QStringLiteral("UPDATE Activities SET category_id=:category_id, auto_category=0 "
                                               "WHERE app_id=:app_id AND title=:title;"),
                                {categoryId, appIdOf(activity->app()), activity->title().text()})) {
        Log::error(QStringLiteral("Can't update activity category: %1").arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    return readBack(*activity, activity->title().text(), activity->title(),
                    "Can't get changed activity (category) from the table!");
}

std::optional<ActivityRecord>
DatabaseActivities::setActivityToCategoryNamed(const std::optional<ActivityRecord>& activity,
                                               const QString& categoryKey)
{
    if (!validRecord(activity) || categoryKey.isEmpty())
        return std::nullopt;
    return setActivityToCategory(activity, m_categories.categoryUserIdByName(categoryKey));
}

std::optional<ActivityRecord> DatabaseActivities::setActivityToBeIgnored(const std::optional<ActivityRecord>& activity,
                                                                         bool ignored)
{
    if (!validRecord(activity))
        return std::nullopt;
    if (!m_userDatabase.execute(
            QStringLiteral("UPDATE Activities SET is_ignored=:is_ignored WHERE app_id=:app_id AND title=:title;"),
            {ignored, appIdOf(activity->app()), activity->title().text()})) {
        Log::error(QStringLiteral("Can't update activity is_ignored flag: %1").arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    return readBack(*activity, activity->title().text(), activity->title(),
                    "Can't get changed activity (is_ignored) from the table!");
}

std::optional<ActivityRecord> DatabaseActivities::setActivityToTitleText(const std::optional<ActivityRecord>& activity,
                                                                         const QString& text)
{
    if (!validRecord(activity) || text.isEmpty())
        return std::nullopt;
    // Two rows of one application with the same text would be one activity to every lookup.
    DatabaseCursor clash = m_userDatabase.query(
        QStringLiteral("SELECT _id FROM Activities WHERE app_id=:app_id AND title=:title AND _id<>:_id LIMIT 1;"),
        {appIdOf(activity->app()), text, activity->databaseId()});
    if (clash.next()) {
        Log::error(QStringLiteral("Can't rename activity %1: another activity of its application is named %2")
                       .arg(activity->databaseId())
                       .arg(text));
        return std::nullopt;
    }
    if (!m_userDatabase.execute(QStringLiteral("UPDATE Activities SET title=:title WHERE _id=:_id;"),
                                {text, activity->databaseId()})) {
        Log::error(QStringLiteral("Can't update activity title: %1").arg(m_userDatabase.lastErrorMessage()));
        return std::nullopt;
    }
    return readBack(*activity, text, Title::titleWithText(text, activity->title().source()),
                    "Can't get changed activity (title) from the table!");
}

bool DatabaseActivities::removeActivity(const std::optional<ActivityRecord>& activity)
{
    if (!validRecord(activity))
        return false;
    const int id = activity->databaseId();
    // The history, the position and the row go together or not at all.
    Savepoint savepoint(m_userDatabase);
    if (!savepoint.isActive())
        return false;
    for (const QString& table : m_historyTables.allTableNames()) {
        if (!DatabaseHistoryTables::isValidTableName(table))
            continue;
        if (!m_userDatabase.execute(QStringLiteral("DELETE FROM %1 WHERE activity_id=:activity_id;")
                                        .arg(DatabaseTools::quoteIdentifier(table)),
                                    {id})) {
            Log::error(QStringLiteral("Can't remove history before removing activity: %1")
                           .arg(m_userDatabase.lastErrorMessage()));
            Log::error(QStringLiteral("Can't remove activity from history!"));
            return false;
        }
    }
    if (activity->title().source() == TitleSource::manualActivity && !removeManualActivityPosition(id))
        return false;
    if (!m_userDatabase.execute(QStringLiteral("DELETE FROM Activities WHERE _id=:_id;"), {id})) {
        Log::error(
            QStringLiteral("Can't remove activity record %1: %2").arg(id).arg(m_userDatabase.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}

QSet<int> DatabaseActivities::findActivityIdsOlderThan(qint64 time)
{
    // Rules refer to their container by id without a foreign key.
    return m_lastUse.idsLastUsedBy(
        time,
        QStringLiteral("source NOT IN (:container, :manual) AND _id NOT IN (SELECT target_id FROM Rules WHERE "
                       "target_type=:container_target)"),
        {TitleSource::container, TitleSource::manualActivity, RuleTargetType::container});
}

bool DatabaseActivities::cleanupActivitiesByIds(const QList<int>& activityIds)
{
    return m_lastUse.removeRows(activityIds);
}

void DatabaseActivities::updateLastUseTimes(const QList<int>& activityIds)
{
    if (const std::optional<QString> failure = m_lastUse.stampLastUse(activityIds, m_clock.now()))
        Log::error(QStringLiteral("Activities last use times transaction failed: %1").arg(*failure));
}

QList<ActivityRecord> DatabaseActivities::findIgnored()
{
    QList<ActivityRecord> activities;
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT * FROM Activities WHERE is_ignored=1 ORDER BY _id;"));
    while (cursor.next()) {
        if (std::optional<ActivityRecord> record =
                activityRecordFromResult(cursor, m_apps.findAppByDatabaseId(cursor.intValue(QStringLiteral("app_id")))))
            activities.append(*record);
    }
    return activities;
}

QHash<int, int> DatabaseActivities::findCategoriesForActivityIds(const QList<int>& activityIds)
{
    QHash<int, int> categories;
    if (activityIds.isEmpty())
        return categories;
    // The list is made of integers only, so writing it into the statement is safe.
    QStringList idTexts;
    for (const int id : activityIds)
        idTexts.append(QString::number(id));
    DatabaseCursor cursor =
        m_userDatabase.query(QStringLiteral("SELECT _id, category_id FROM Activities WHERE _id IN (%1);")
                                 .arg(idTexts.join(QLatin1Char(','))));
    while (cursor.next())
        categories.insert(cursor.intValue(0), cursor.intValue(1));
    if (categories.size() < QSet<int>(activityIds.cbegin(), activityIds.cend()).size())
        Log::error(QStringLiteral("Categories were not found for some activity IDs!"));
    return categories;
}
