#pragma once

#include "core/TimeRange.h"

#include <QVariantList>
#include <QVariantMap>

class DatabaseCategories;
class DatabaseConnection;
class DatabaseCursor;
class DatabaseHistoryTables;

// The raw history of a range as the export writes it: the spans in time order and, keyed by the decimal
// text of their ids, the activities, applications, categories and projects they refer to. Rows that
// are missing are logged and left out of their map; the span that names them stays in the log.
class HistoryExportSelection {
public:
    HistoryExportSelection(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                           DatabaseCategories& categories);

    // {"log": [...], "activities": {...}, "apps": {...}, "categories": {...}, "projects": {...}}
    QVariantMap select(const TimeRange& range);

private:
    void addCategories();
    void addActivity(qint64 activityId);
    void addApp(qint64 appId);
    // The span's project as a number, -1 for none.
    qint64 addProject(const DatabaseCursor& span);

    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
    DatabaseCategories& m_categoryStore;
    QVariantList m_log;
    QVariantMap m_activities;
    QVariantMap m_apps;
    QVariantMap m_categories;
    QVariantMap m_projects;
};
