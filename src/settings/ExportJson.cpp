#include "settings/ExportJson.h"

#include "core/Log.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"

#include <QJsonArray>

namespace {

QString orNoName(const QString& text)
{
    return text.isEmpty() ? QString::fromLatin1(ExportJson::noName) : text;
}

} // namespace

std::optional<QJsonObject> ExportJson::documentForConfig(const ExportConfiguration& config, DatabaseManager& database)
{
    QJsonObject document{{QStringLiteral("info"), info(config)}};
    switch (config.mode()) {
    case ExportConfiguration::totalsMode:
        document.insert(QStringLiteral("totals"), totals(config, database));
        return document;
    case ExportConfiguration::historyMode:
        document.insert(QStringLiteral("history"), history(config, database));
        return document;
    case ExportConfiguration::totalsAndHistoryMode:
        document.insert(QStringLiteral("totals"), totals(config, database));
        document.insert(QStringLiteral("history"), history(config, database));
        return document;
    default:
        Log::error(QStringLiteral("No JSON content for export mode %1").arg(config.mode()));
        return std::nullopt;
    }
}

QJsonObject ExportJson::info(const ExportConfiguration& config)
{
    return {{QStringLiteral("mac_id_hash"), config.macIdHash()},
            {QStringLiteral("mac_name"), config.macName()},
            {QStringLiteral("start_time"), config.timeRange().start},
            {QStringLiteral("end_time"), config.timeRange().end}};
}

QJsonObject ExportJson::totals(const ExportConfiguration& config, DatabaseManager& database)
{
    const TotalsSnapshot snapshot = database.findHistoryTotalsFor(config.timeRange(), totalsFrameLength);
    QJsonArray categories;
    for (const CategoryRecord& category : snapshot.categoriesForProductive(true, true, true))
        categories.append(QJsonObject{{QStringLiteral("id"), category.databaseId()},
                                      {QStringLiteral("name"), category.displayName().value_or(QString())},
                                      {QStringLiteral("productivity"), category.productivity()},
                                      {QStringLiteral("total_duration"), category.totalDuration()}});
    QJsonArray activities;
    for (const TotalHistoryRecord& node :
         snapshot.activitiesTopForProductive(true, true, true).value_or(QList<TotalHistoryRecord>())) {
        const ActivityRecord& activity = node.activityRecord();
        activities.append(
            QJsonObject{{QStringLiteral("name"), orNoName(activity.title().text())},
                        {QStringLiteral("app"), orNoName(activity.app() ? activity.app()->localizedName() : QString())},
                        {QStringLiteral("total_duration"), node.time().allDurations()},
                        {QStringLiteral("category_id"), activity.categoryId()}});
    }
    return {{QStringLiteral("productive_duration"), snapshot.productiveDurationsSum()},
            {QStringLiteral("neutral_duration"), snapshot.neutralDurationsSum()},
            {QStringLiteral("distracting_duration"), snapshot.distractiveDurationsSum()},
            {QStringLiteral("category_top"), categories},
            {QStringLiteral("activity_top"), activities}};
}

QJsonObject ExportJson::history(const ExportConfiguration& config, DatabaseManager& database)
{
    DatabaseHistory* store = database.history();
    return store ? QJsonObject::fromVariantMap(store->selectHistoryForTimeRange(config.timeRange())) : QJsonObject();
}
