#include "core/records/CategoryRecord.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/records/RecordTexts.h"

namespace {

std::optional<QString> shownName(const QString& name, const std::optional<QString>& displayName, bool isDefault)
{
    if (displayName)
        return displayName;
    if (!isDefault) {
        Log::error(QStringLiteral("Category Record display name is missing!"));
        return std::nullopt;
    }
    const QString localized = Localizer::text(QStringLiteral("category.") + name);
    return localized.isEmpty() ? noNameText() : localized;
}

} // namespace

CategoryRecord::CategoryRecord(int databaseId, const QString& name, const std::optional<QString>& displayName,
                               int productivity, bool canBeIdle, bool isDefault, bool isHidden)
    : m_databaseId(databaseId), m_name(name), m_displayName(shownName(name, displayName, isDefault)),
      m_productivity(productivity), m_canBeIdle(canBeIdle), m_isDefault(isDefault), m_isHidden(isHidden)
{
}
