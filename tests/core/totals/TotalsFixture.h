#pragma once

#include "core/records/ActivityRecord.h"
#include "core/records/CategoryRecord.h"
#include "core/records/SingleHistoryRecord.h"

#include <QHash>

// Small hand-made pieces for totals tests.
namespace TotalsFixture {

inline constexpr int productiveCategory = 1;
inline constexpr int neutralCategory = 2;
inline constexpr int distractingCategory = 3;

inline QHash<int, CategoryRecord> categories()
{
    return {
        {productiveCategory,
         CategoryRecord(productiveCategory, QStringLiteral("development"), std::nullopt, 1, true, true, false)},
        {neutralCategory,
         CategoryRecord(neutralCategory, QStringLiteral("general"), std::nullopt, 0, true, true, false)},
        {distractingCategory,
         CategoryRecord(distractingCategory, QStringLiteral("videos"), std::nullopt, -1, false, true, false)},
    };
}

inline AppRecord app(const QString& bundleId, int categoryId = neutralCategory)
{
    return AppRecord(-1, bundleId, bundleId, categoryId, true, false, false);
}

inline ActivityRecord activity(int id, const QString& text, int categoryId, const QString& bundleId = "org.example.app")
{
    return ActivityRecord(id, *Title::titleWithText(text, TitleSource::windowTitle), app(bundleId), categoryId, false);
}

inline int productivityOf(int categoryId)
{
    return categoryId == productiveCategory ? 1 : categoryId == distractingCategory ? -1 : 0;
}

// A span of the given category starting at start, lasting duration, with its category's productivity.
inline SingleHistoryRecord span(qint64 start, qint64 duration, int categoryId, int activityId = 1)
{
    SingleHistoryRecord record(activity(activityId, QStringLiteral("span"), categoryId));
    SingleTimeRecord time(start);
    time.addDuration(duration);
    time.setProductivity(productivityOf(categoryId));
    record.setTime(time);
    return record;
}

} // namespace TotalsFixture
