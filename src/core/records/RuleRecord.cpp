#include "core/records/RuleRecord.h"

#include "core/Localizer.h"
#include "core/records/RuleRegex.h"

RuleRecord::RuleRecord(int databaseId, int sourceType, int matchType, const QString& matchString, int targetType,
                       int targetDatabaseId, int position)
    : m_databaseId(databaseId), m_sourceType(sourceType), m_matchType(matchType), m_matchString(matchString),
      m_targetType(targetType), m_targetDatabaseId(targetDatabaseId), m_position(position)
{
    if (m_matchType == RuleMatchType::regex)
        m_regex = std::make_shared<RuleRegex>(m_matchString);
}

RuleRecord RuleRecord::createWithRecord(const RuleRecord& record, int position)
{
    RuleRecord moved = record;
    moved.m_position = position;
    moved.m_lastMatchedSourceType = 0;
    moved.m_lastMatchedSourceString.reset();
    return moved;
}

bool RuleRecord::ruleAppliesFor(const std::optional<QString>& text, int sourceType)
{
    if (!text || !matches(*text))
        return false;
    m_lastMatchedSourceType = sourceType;
    m_lastMatchedSourceString = text;
    return true;
}

bool RuleRecord::matches(const QString& text) const
{
    switch (m_matchType) {
    case RuleMatchType::contains:
        // An empty match string is never found.
        return !m_matchString.isEmpty() && text.contains(m_matchString, Qt::CaseInsensitive);
    case RuleMatchType::equals:
        return text.compare(m_matchString, Qt::CaseInsensitive) == 0;
    case RuleMatchType::regex:
        return m_regex->search(text);
    default:
        return false;
    }
}

QString RuleRecord::nameForSourceType(int sourceType)
{
    switch (sourceType) {
    case RuleSourceType::pageUrl:
        return Localizer::text(QStringLiteral("rules.source-type.page-url"));
    case RuleSourceType::documentPath:
        return Localizer::text(QStringLiteral("rules.source-type.document-path"));
    case RuleSourceType::windowTitle:
        return Localizer::text(QStringLiteral("rules.source-type.window-title"));
    case RuleSourceType::chatName:
        return Localizer::text(QStringLiteral("rules.source-type.chat-name"));
    case RuleSourceType::anySource:
        return Localizer::text(QStringLiteral("rules.source-type.any-source"));
    default:
        return QStringLiteral("<NO SOURCE>");
    }
}
