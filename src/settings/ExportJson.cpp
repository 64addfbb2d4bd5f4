/*
 * Writes the JSON export as one object streamed through a JsonStreamWriter. write puts "history"
 * first when the mode includes it, then "info", then "totals" when the mode includes it, so the
 * keys come out sorted. The history is written in pieces: its reference maps first, then the log
 * entries, taken from a spool or from a second read of the database, then the projects. When a
 * read fails, write returns a message at that point, before the object is closed, so any returned
 * message means the whole output is unusable.
 */
#include "settings/ExportJson.h"

#include "core/Log.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "settings/ExportLogSpool.h"
#include "settings/JsonStreamWriter.h"

#include <QJsonArray>

namespace {

// An empty name or app is written as ExportJson::noName rather than as an empty string.
QString orNoName(const QString& text)
{
    return text.isEmpty() ? QString::fromLatin1(ExportJson::noName) : text;
}

// The reads that failed are logged where they failed.
QString historyUnread()
{
    // A single message for any failed history read.
    return QStringLiteral("The history could not be read.");
}

} // namespace

bool ExportJson::hasContentFor(const ExportConfiguration& config)
{
    // The totals mode, the history mode and the mode that combines both have JSON content; any
    // other mode is logged and refused.
    switch (config.mode()) {
    case ExportConfiguration::totalsMode:
    case ExportConfiguration::historyMode:
    case ExportConfiguration::totalsAndHistoryMode:
        return true;
    default:
        Log::error(QStringLiteral("No JSON content for export mode %1").arg(config.mode()));
        return false;
    }
}

std::optional<QString> ExportJson::write(const ExportConfiguration& config, DatabaseManager& database,
                                         JsonStreamWriter& json)
{
    const qint64 mode = config.mode();
    json.beginObject();
    // "history" comes before "info" and "totals" so that the streamed keys stay in sorted order.
    if (mode == ExportConfiguration::historyMode || mode == ExportConfiguration::totalsAndHistoryMode) {
        json.key(QLatin1String("history"));
        // A history failure returns at once, leaving the remaining keys unwritten.
        if (const std::optional<QString> failure = writeHistory(config, database, json))
            return failure;
    }
    json.key(QLatin1String("info"));
    json.object(info(config));
    if (mode == ExportConfiguration::totalsMode || mode == ExportConfiguration::totalsAndHistoryMode) {
        // When the totals cannot be read in full, the failure comes after "history" and "info"
        // have already been streamed.
        const TotalsSnapshot snapshot = database.findHistoryTotalsFor(config.timeRange(), totalsFrameLength);
        if (!snapshot.everyRowRead())
            return historyUnread();
        json.key(QLatin1String("totals"));
        json.object(totalsOf(snapshot));
    }
    json.endObject();
    return std::nullopt;
}

QJsonObject ExportJson::info(const ExportConfiguration& config)
{
    // Carries the config's machine hash and name and the bounds of the exported range.
    return {{QStringLiteral("mac_id_hash"), config.macIdHash()},
            {QStringLiteral("mac_name"), config.macName()},
            {QStringLiteral("start_time"), config.timeRange().start},
            {QStringLiteral("end_time"), config.timeRange().end}};
}

// Reads a snapshot and turns it into totals; unlike write, it does not check that every row was
// read.
QJsonObject ExportJson::totals(const ExportConfiguration& config, DatabaseManager& database)
{
    return totalsOf(database.findHistoryTotalsFor(config.timeRange(), totalsFrameLength));
}

QJsonObject ExportJson::totalsOf(const TotalsSnapshot& snapshot)
{
    QJsonArray categories;
    // Lists the categories across every productivity class, each with its id, name, productivity
    // and total duration.
    for (const CategoryRecord& category : snapshot.categoriesForProductive(true, true, true))
        categories.append(QJsonObject{{QStringLiteral("id"), category.databaseId()},
                                      {QStringLiteral("name"), category.displayName().value_or(QString())},
                                      {QStringLiteral("productivity"), category.productivity()},
                                      {QStringLiteral("total_duration"), category.totalDuration()}});
    QJsonArray activities;
    // The activity top is empty when the snapshot offers none.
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

std::optional<QString> ExportJson::writeHistory(const ExportConfiguration& config, DatabaseManager& database,
                                                JsonStreamWriter& json)
{
    // Without a history store, "history" gets an empty object and the export goes on.
    DatabaseHistory* store = database.history();
    if (!store) {
        json.object(QJsonObject());
        return std::nullopt;
    }
    // What the log refers to comes before it (its keys sort first): the spans read for it are kept
    // aside and written after it, or, when they cannot be kept whole (no temporary file, a temporary
    // folder that fills up), read a second time.
    HistoryExportSelection selection = store->exportSelection();
    const TimeRange range = config.timeRange();
    ExportLogSpool spool;
    // When the spool cannot be opened, no callback is passed (an empty std::function), so no
    // entries are kept aside.
    const bool spooling = spool.open();
    // A single pass yields the activity, app, category and project maps that the log refers to,
    // and feeds each log entry to the spool when there is one.
    const std::optional<HistoryExportSelection::References> references = selection.references(
        range, spooling ? [&spool](const HistoryExportSelection::LogEntry& entry) { spool.append(entry); }
                        : std::function<void(const HistoryExportSelection::LogEntry&)>());
    if (!references)
        return historyUnread();
    // The spool is used only when it was open and kept every entry; otherwise the log is read a
    // second time.
    const bool spooled = spooling && spool.holdsAll();
    if (!spooled)
        Log::warn(QStringLiteral("The exported history is read a second time instead"));
    // The keys activities, apps, categories, log and projects are written in sorted order.
    json.beginObject();
    json.key(QLatin1String("activities"));
    json.object(QJsonObject::fromVariantMap(references->activities));
    json.key(QLatin1String("apps"));
    json.object(QJsonObject::fromVariantMap(references->apps));
    json.key(QLatin1String("categories"));
    json.object(QJsonObject::fromVariantMap(references->categories));
    json.key(QLatin1String("log"));
    json.beginArray();
    // Writes each log entry as an object whose keys are in sorted order.
    const auto writeEntry = [&json](const HistoryExportSelection::LogEntry& entry) {
        json.beginObject();
        json.key(QLatin1String("activity_id"));
        json.integer(entry.activityId);
        json.key(QLatin1String("duration"));
        json.integer(entry.duration);
        json.key(QLatin1String("project_id"));
        json.integer(entry.projectId);
        json.key(QLatin1String("start_time"));
        json.integer(entry.startTime);
        json.endObject();
    };
    if (!spooled) {
        // The second read covers the same range as the first, so the log matches the references
        // written above.
        if (!selection.forEachLogEntry(range, writeEntry))
            return historyUnread();
    } else if (!spool.forEach(writeEntry)) {
        return QStringLiteral("The history kept aside for the file could not be read back.");
    }
    json.endArray();
    // "projects" is written after "log" because it sorts after it.
    json.key(QLatin1String("projects"));
    json.object(QJsonObject::fromVariantMap(references->projects));
    json.endObject();
    return std::nullopt;
}
