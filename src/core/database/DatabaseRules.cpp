#include "core/database/DatabaseRules.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseRowEdits.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

namespace {

// Hosts of the default containers' rules.
const QString socialNetworkHost = QStringLiteral("facebook.com");
const QString searchEngineDomain = QStringLiteral("google");

} // namespace

DatabaseRules::DatabaseRules(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

QString DatabaseRules::facebookBusinessContainerTitle()
{
    return QStringLiteral("Facebook Business");
}

QString DatabaseRules::googleTrendsContainerTitle()
{
    return QStringLiteral("Google Trends");
}

QList<RuleRecord> DatabaseRules::findRules()
{
    QList<RuleRecord> rules;
    DatabaseCursor cursor = m_database.query(QStringLiteral("SELECT * FROM Rules ORDER BY position ASC, _id ASC;"));
    while (cursor.next())
        rules.append(ruleRecordFromResult(cursor));
    return rules;
}

RuleRecord DatabaseRules::ruleRecordFromResult(const DatabaseCursor& cursor)
{
    return RuleRecord(cursor.intValue(QStringLiteral("_id")), cursor.intValue(QStringLiteral("source_type")),
                      cursor.intValue(QStringLiteral("match_type")),
                      cursor.textValue(QStringLiteral("match_string")).value_or(QString()),
                      cursor.intValue(QStringLiteral("target_type")), cursor.intValue(QStringLiteral("target_id")),
                      cursor.intValue(QStringLiteral("position")));
}

std::optional<RuleRecord> DatabaseRules::addNewRule(const RuleRecord& rule)
{
    // The target test and the insert see the same database.
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !foreignKeyExists(rule.targetDatabaseId(), rule.targetType()))
        return std::nullopt;
    std::optional<DatabaseCursor> row = DatabaseRowEdits::insertAndReadBack(
        m_database, QStringLiteral("Rules"),
        QStringLiteral("INSERT INTO Rules(source_type, match_type, match_string, target_type, target_id, "
                       "position)VALUES(:source_type, :match_type, :match_string, :target_type, :target_id, "
                       ":position);"),
        {rule.sourceType(), rule.matchType(), rule.matchString(), rule.targetType(), rule.targetDatabaseId(),
         rule.position()},
        QStringLiteral("Can't insert new rule: %1"));
    if (!row)
        return std::nullopt;
    const RuleRecord stored = ruleRecordFromResult(*row);
    row.reset();
    if (!savepoint.release())
        return std::nullopt;
    return stored;
}

bool DatabaseRules::removeRule(const RuleRecord& rule)
{
    if (m_database.execute(QStringLiteral("DELETE FROM Rules WHERE _id=:id;"), {rule.databaseId()}))
        return true;
    Log::error(QStringLiteral("Can't remove rule %1: %2").arg(rule.databaseId()).arg(m_database.lastErrorMessage()));
    return false;
}

bool DatabaseRules::removeRulesForTargetType(int targetType, int databaseId)
{
    if (m_database.execute(QStringLiteral("DELETE FROM Rules WHERE target_type=:target_type AND target_id=:target_id;"),
                           {targetType, databaseId}))
        return true;
    Log::error(
        QStringLiteral("Can't remove rules for target %1: %2").arg(targetType).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<RuleRecord> DatabaseRules::setRuleToSourceType(const RuleRecord& rule, int sourceType)
{
    return updateRule(rule, QStringLiteral("UPDATE Rules SET source_type=:source_type WHERE _id=:id;"), {sourceType},
                      QStringLiteral("source_type"));
}

std::optional<RuleRecord> DatabaseRules::setRuleToMatchType(const RuleRecord& rule, int matchType)
{
    return updateRule(rule, QStringLiteral("UPDATE Rules SET match_type=:match_type WHERE _id=:id;"), {matchType},
                      QStringLiteral("match_type"));
}

std::optional<RuleRecord> DatabaseRules::setRuleToMatchString(const RuleRecord& rule,
                                                              const std::optional<QString>& matchString)
{
    if (!matchString || matchString->isEmpty())
        return std::nullopt;
    return updateRule(rule, QStringLiteral("UPDATE Rules SET match_string=:match_string WHERE _id=:id;"),
                      {*matchString}, QStringLiteral("match_string"));
}

std::optional<RuleRecord> DatabaseRules::setRuleToTargetType(const RuleRecord& rule, int targetType,
                                                             int targetDatabaseId)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !foreignKeyExists(targetDatabaseId, targetType))
        return std::nullopt;
    const std::optional<RuleRecord> changed = updateRule(
        rule, QStringLiteral("UPDATE Rules SET target_type=:target_type, target_id=:target_id WHERE _id=:id;"),
        {targetType, targetDatabaseId}, QStringLiteral("target_type, target_id"));
    if (!changed || !savepoint.release())
        return std::nullopt;
    return changed;
}

std::optional<RuleRecord> DatabaseRules::setRuleToPosition(const RuleRecord& rule, int position)
{
    return updateRule(rule, QStringLiteral("UPDATE Rules SET position=:position WHERE _id=:id;"), {position},
                      QStringLiteral("position"));
}

std::optional<RuleRecord> DatabaseRules::updateRule(const RuleRecord& rule, const QString& sql,
                                                    const QVariantList& values, const QString& columns)
{
    const std::optional<DatabaseCursor> row = DatabaseRowEdits::updateAndReadBack(
        m_database, QStringLiteral("Rules"), rule.databaseId(), sql, values,
        QStringLiteral("Can't update rule %1: ").arg(columns) + QStringLiteral("%1"),
        QStringLiteral("Can't get changed rule (%1) from the table!").arg(columns));
    if (!row)
        return std::nullopt;
    return ruleRecordFromResult(*row);
}

bool DatabaseRules::foreignKeyExists(int targetDatabaseId, int targetType)
{
    std::optional<QString> table;
    if (targetType == RuleTargetType::container)
        table = QStringLiteral("Activities");
    else if (targetType == RuleTargetType::project)
        table = QStringLiteral("Projects");
    if (table && DatabaseTools::rowWithId(*table, QStringLiteral("_id"), targetDatabaseId, m_database))
        return true;
    Log::error(QStringLiteral("No foreign key for target: %1 (id: %2)").arg(targetType).arg(targetDatabaseId));
    return false;
}

void DatabaseRules::addRulesForDefaultContainers(const QList<ActivityRecord>& containers)
{
    if (containers.size() != 2)
        return;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive() || !findRules().isEmpty())
        return;
    for (const ActivityRecord& container : containers) {
        const QString& title = container.title().text();
        const int id = container.databaseId();
        QList<RuleRecord> rules;
        if (title == facebookBusinessContainerTitle()) {
            rules = {RuleRecord(-1, RuleSourceType::pageUrl, RuleMatchType::contains,
                                socialNetworkHost + QStringLiteral("/business"), RuleTargetType::container, id, 0),
                     RuleRecord(-1, RuleSourceType::pageUrl, RuleMatchType::contains,
                                socialNetworkHost + QStringLiteral("/campaign"), RuleTargetType::container, id, 1)};
        } else if (title == googleTrendsContainerTitle()) {
            rules = {RuleRecord(-1, RuleSourceType::pageUrl, RuleMatchType::regex,
                                searchEngineDomain + QStringLiteral("\\.[A-Za-z.]+\\/trends"),
                                RuleTargetType::container, id, 2)};
        }
        // A rule that cannot be added is logged by addNewRule; the others are still added.
        for (const RuleRecord& rule : rules)
            addNewRule(rule);
    }
    savepoint.release();
}
