#include "core/database/HistoryExportSelection.h"

#include "core/Log.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/HistoryRangeQuery.h"
#include "core/records/ActivityRecord.h"
#include "core/records/CategoryRecord.h"

HistoryExportSelection::HistoryExportSelection(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                                               DatabaseCategories& categories)
    : m_database(userDatabase), m_historyTables(historyTables), m_categoryStore(categories)
{
}

QVariantMap HistoryExportSelection::select(const TimeRange& range)
{
    reset();
    QVariantList log;
    forEachLogEntry(range, [this, &log](const LogEntry& entry) {
        addReferences(entry);
        log.append(QVariantMap{{QStringLiteral("activity_id"), entry.activityId},
                               {QStringLiteral("start_time"), entry.startTime},
                               {QStringLiteral("project_id"), entry.projectId},
                               {QStringLiteral("duration"), entry.duration}});
    });
    return {{QStringLiteral("log"), log},
            {QStringLiteral("activities"), m_references.activities},
            {QStringLiteral("apps"), m_references.apps},
            {QStringLiteral("categories"), m_references.categories},
            {QStringLiteral("projects"), m_references.projects}};
}

std::optional<HistoryExportSelection::References>
HistoryExportSelection::references(const TimeRange& range, const std::function<void(const LogEntry&)>& visitor)
{
    reset();
    const bool read = forEachLogEntry(range, [this, &visitor](const LogEntry& entry) {
        addReferences(entry);
        if (visitor)
            visitor(entry);
    });
    if (!read)
        return std::nullopt;
    return m_references;
}

bool HistoryExportSelection::forEachLogEntry(const TimeRange& range,
                                             const std::function<void(const LogEntry&)>& visitor)
{
    LogEntry entry;
    return HistoryRangeQuery(m_database, m_historyTables)
        .forEachSpan(range, [&entry, &visitor](const HistoryRangeQuery::Span& span) {
            entry.activityId = span.activityId;
            entry.startTime = span.startTime;
            entry.projectId = span.projectId.value_or(-1);
            entry.duration = span.duration;
            visitor(entry);
        });
}

void HistoryExportSelection::reset()
{
    m_references = References();
    m_activitiesMet.clear();
    m_appsMet.clear();
    m_projectsMet.clear();
    addCategories();
}

void HistoryExportSelection::addCategories()
{
    // Hidden categories too: spans of their activities are exported like any other.
    const QMap<int, CategoryRecord> categories = m_categoryStore.findCategories();
    for (const CategoryRecord& category : categories)
        m_references.categories.insert(QString::number(category.databaseId()),
                                       QVariantMap{{QStringLiteral("name"), category.displayName().value_or(QString())},
                                                   {QStringLiteral("productivity"), category.productivity()}});
}

void HistoryExportSelection::addReferences(const LogEntry& entry)
{
    addActivity(entry.activityId);
    if (entry.projectId != -1)
        addProject(entry.projectId);
}

void HistoryExportSelection::addActivity(qint64 activityId)
{
    if (m_activitiesMet.contains(activityId))
        return;
    m_activitiesMet.insert(activityId);
    DatabaseCursor row =
        m_database.query(QStringLiteral("SELECT * FROM Activities WHERE _id=:id LIMIT 1;"), {activityId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find activity with id from TotalsByDay!"));
        return;
    }
    const qint64 appId = row.int64Value(QStringLiteral("app_id"));
    addApp(appId);
    m_references.activities.insert(
        QString::number(activityId),
        QVariantMap{
            {QStringLiteral("title"), row.textValue(QStringLiteral("title")).value_or(QString())},
            {QStringLiteral("app_id"), appId},
            {QStringLiteral("category_id"), row.int64Value(QStringLiteral("category_id"))},
            {QStringLiteral("source"),
             ActivityRecord::activitySourceDisplayName(row.intValue(QStringLiteral("source"))).value_or(QString())}});
}

void HistoryExportSelection::addApp(qint64 appId)
{
    if (m_appsMet.contains(appId))
        return;
    m_appsMet.insert(appId);
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Apps WHERE _id=:id LIMIT 1;"), {appId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find app by id! (export)"));
        return;
    }
    m_references.apps.insert(
        QString::number(appId),
        QVariantMap{{QStringLiteral("bundle"), row.textValue(QStringLiteral("bundle")).value_or(QString())},
                    {QStringLiteral("name"), row.textValue(QStringLiteral("localized_name")).value_or(QString())},
                    {QStringLiteral("category_id"), row.int64Value(QStringLiteral("category_id"))}});
}

void HistoryExportSelection::addProject(qint64 projectId)
{
    if (m_projectsMet.contains(projectId))
        return;
    m_projectsMet.insert(projectId);
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Projects WHERE _id=:id LIMIT 1;"), {projectId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find project by id! (export)"));
        return;
    }
    m_references.projects.insert(
        QString::number(projectId),
        QVariantMap{{QStringLiteral("title"), row.textValue(QStringLiteral("title")).value_or(QString())},
                    {QStringLiteral("is_archived"), row.int64Value(QStringLiteral("is_archived"))},
                    {QStringLiteral("color"), row.textValue(QStringLiteral("hex_color")).value_or(QString())}});
}
