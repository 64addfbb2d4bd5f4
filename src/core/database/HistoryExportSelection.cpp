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
    m_log.clear();
    m_activities.clear();
    m_apps.clear();
    m_categories.clear();
    m_projects.clear();
    addCategories();
    HistoryRangeQuery(m_database, m_historyTables).forEachSpan(range, [this](const DatabaseCursor& span) {
        const qint64 activityId = span.int64Value(QStringLiteral("activity_id"));
        addActivity(activityId);
        const qint64 projectId = addProject(span);
        m_log.append(QVariantMap{{QStringLiteral("activity_id"), activityId},
                                 {QStringLiteral("start_time"), span.int64Value(QStringLiteral("start_time"))},
                                 {QStringLiteral("project_id"), projectId},
                                 {QStringLiteral("duration"), span.int64Value(QStringLiteral("duration"))}});
    });
    return {{QStringLiteral("log"), m_log},
            {QStringLiteral("activities"), m_activities},
            {QStringLiteral("apps"), m_apps},
            {QStringLiteral("categories"), m_categories},
            {QStringLiteral("projects"), m_projects}};
}

void HistoryExportSelection::addCategories()
{
    // Hidden categories too: spans of their activities are exported like any other.
    const QMap<int, CategoryRecord> categories = m_categoryStore.findCategories();
    for (const CategoryRecord& category : categories)
        m_categories.insert(QString::number(category.databaseId()),
                            QVariantMap{{QStringLiteral("name"), category.displayName().value_or(QString())},
                                        {QStringLiteral("productivity"), category.productivity()}});
}

void HistoryExportSelection::addActivity(qint64 activityId)
{
    const QString key = QString::number(activityId);
    if (m_activities.contains(key))
        return;
    DatabaseCursor row =
        m_database.query(QStringLiteral("SELECT * FROM Activities WHERE _id=:id LIMIT 1;"), {activityId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find activity with id from TotalsByDay!"));
        return;
    }
    const qint64 appId = row.int64Value(QStringLiteral("app_id"));
    addApp(appId);
    m_activities.insert(
        key,
        QVariantMap{
            {QStringLiteral("title"), row.textValue(QStringLiteral("title")).value_or(QString())},
            {QStringLiteral("app_id"), appId},
            {QStringLiteral("category_id"), row.int64Value(QStringLiteral("category_id"))},
            {QStringLiteral("source"),
             ActivityRecord::activitySourceDisplayName(row.intValue(QStringLiteral("source"))).value_or(QString())}});
}

void HistoryExportSelection::addApp(qint64 appId)
{
    const QString key = QString::number(appId);
    if (m_apps.contains(key))
        return;
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Apps WHERE _id=:id LIMIT 1;"), {appId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find app by id! (export)"));
        return;
    }
    m_apps.insert(
        key, QVariantMap{{QStringLiteral("bundle"), row.textValue(QStringLiteral("bundle")).value_or(QString())},
                         {QStringLiteral("name"), row.textValue(QStringLiteral("localized_name")).value_or(QString())},
                         {QStringLiteral("category_id"), row.int64Value(QStringLiteral("category_id"))}});
}

qint64 HistoryExportSelection::addProject(const DatabaseCursor& span)
{
    if (span.isNull(QStringLiteral("project_id")))
        return -1;
    const qint64 projectId = span.int64Value(QStringLiteral("project_id"));
    const QString key = QString::number(projectId);
    if (m_projects.contains(key))
        return projectId;
    DatabaseCursor row = m_database.query(QStringLiteral("SELECT * FROM Projects WHERE _id=:id LIMIT 1;"), {projectId});
    if (!row.next()) {
        Log::error(QStringLiteral("Can't find project by id! (export)"));
        return projectId;
    }
    m_projects.insert(
        key, QVariantMap{{QStringLiteral("title"), row.textValue(QStringLiteral("title")).value_or(QString())},
                         {QStringLiteral("is_archived"), row.int64Value(QStringLiteral("is_archived"))},
                         {QStringLiteral("color"), row.textValue(QStringLiteral("hex_color")).value_or(QString())}});
    return projectId;
}
