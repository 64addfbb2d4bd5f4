#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/RuleRecord.h"

#include <QList>
#include <QString>

#include <optional>

class DatabaseConnection;
class DatabaseCursor;

// The classification rules (table Rules), in evaluation order. A rule's target is a project or a
// container activity; as that reference points into one of two tables it cannot be a declared foreign
// key, so the store checks the target exists before writing it. Positions are stored as the callers
// give them: nothing is renumbered, gaps and ties are allowed.
class DatabaseRules {
public:
    explicit DatabaseRules(DatabaseConnection& userDatabase);

    // Ascending by position (ties by id); empty when there are none or the query fails.
    QList<RuleRecord> findRules();
    static RuleRecord ruleRecordFromResult(const DatabaseCursor& cursor);

    // The stored rule with its new id; none when its target does not exist or the insert fails.
    std::optional<RuleRecord> addNewRule(const RuleRecord& rule);
    // True when the statement succeeded, also when no row had that id.
    bool removeRule(const RuleRecord& rule);
    // Every rule pointing at the target; true also when none did.
    bool removeRulesForTargetType(int targetType, int databaseId);

    // Each setter writes the field and gives the rule read back from the table, or none; the record
    // given is never changed.
    std::optional<RuleRecord> setRuleToSourceType(const RuleRecord& rule, int sourceType);
    std::optional<RuleRecord> setRuleToMatchType(const RuleRecord& rule, int matchType);
    // None, without writing, for a missing or empty text.
    std::optional<RuleRecord> setRuleToMatchString(const RuleRecord& rule, const std::optional<QString>& matchString);
    // None, without writing, when the new target does not exist.
    std::optional<RuleRecord> setRuleToTargetType(const RuleRecord& rule, int targetType, int targetDatabaseId);
    std::optional<RuleRecord> setRuleToPosition(const RuleRecord& rule, int position);

    // True when the project (target type 82) or container activity (84) with the id is stored; any
    // other type, or a missing row, is logged and false.
    bool foreignKeyExists(int targetDatabaseId, int targetType);

    // On a rule table without rules, given exactly the two default containers, adds their rules
    // (positions 0 to 2). Otherwise nothing.
    void addRulesForDefaultContainers(const QList<ActivityRecord>& containers);

    // Titles of the two containers a first launch creates.
    static QString facebookBusinessContainerTitle();
    static QString googleTrendsContainerTitle();

private:
    std::optional<RuleRecord> updateRule(const RuleRecord& rule, const QString& sql, const QVariantList& values,
                                         const QString& columns);

    DatabaseConnection& m_database;
};
