#pragma once

#include <QString>

#include <memory>
#include <optional>

class RuleRegex;

// Which captured text a rule looks at; stored as character codes.
namespace RuleSourceType {
inline constexpr int pageUrl = 41;      // ')'
inline constexpr int documentPath = 42; // '*'
inline constexpr int windowTitle = 43;  // '+'
inline constexpr int chatName = 44;     // ','
inline constexpr int anySource = 49;    // '1'
} // namespace RuleSourceType

// How a rule compares; stored as character codes.
namespace RuleMatchType {
inline constexpr int contains = 61; // '=' contains, ignoring letter case
inline constexpr int equals = 62;   // '>' equals, ignoring letter case
inline constexpr int regex = 63;    // '?' regular-expression search, case-sensitive
} // namespace RuleMatchType

// What a matching rule assigns time to; stored as character codes.
namespace RuleTargetType {
inline constexpr int project = 82;   // 'R'
inline constexpr int container = 84; // 'T'
} // namespace RuleTargetType

// A classification rule: when a captured text matches, the time goes to a project or a container.
// Copies share the compiled form of a regular expression, so a pattern is compiled once per rule.
class RuleRecord {
public:
    RuleRecord(int databaseId, int sourceType, int matchType, const QString& matchString, int targetType,
               int targetDatabaseId, int position);

    // The same rule at another position, with no remembered match.
    static RuleRecord createWithRecord(const RuleRecord& record, int position);

    int databaseId() const { return m_databaseId; }
    int sourceType() const { return m_sourceType; }
    int matchType() const { return m_matchType; }
    const QString& matchString() const { return m_matchString; }
    int targetType() const { return m_targetType; }
    // The target project, or the target container activity.
    int targetDatabaseId() const { return m_targetDatabaseId; }
    // Order of evaluation, ascending.
    int position() const { return m_position; }

    // Source type and text of the last successful test; 0 and none before the first one.
    int lastMatchedSourceType() const { return m_lastMatchedSourceType; }
    const std::optional<QString>& lastMatchedSourceString() const { return m_lastMatchedSourceString; }

    // Tests one captured text. On a match the text and the source type it came from are remembered; a
    // failed test keeps the previous pair. The rule's own source type is not consulted here: which texts
    // to offer to which rule is the tracker's choice.
    bool ruleAppliesFor(const std::optional<QString>& text, int sourceType);

    // Localized name of a source type; "<NO SOURCE>" for an unknown code.
    static QString nameForSourceType(int sourceType);

private:
    bool matches(const QString& text) const;

    int m_databaseId = -1;
    int m_sourceType = 0;
    int m_matchType = 0;
    QString m_matchString;
    int m_targetType = 0;
    int m_targetDatabaseId = 0;
    int m_position = 0;
    int m_lastMatchedSourceType = 0;
    std::optional<QString> m_lastMatchedSourceString;
    std::shared_ptr<RuleRegex> m_regex;
};
