#pragma once

#include "core/TimeRange.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DatabaseCategories;
class DatabaseConnection;
class DatabaseHistoryTables;

// The raw history of a range as the export writes it: the spans in time order and, keyed by the decimal
// text of their ids, the activities, applications, categories and projects they refer to. Rows that
// are missing are logged and left out of their map; the span that names them stays in the log.
class HistoryExportSelection {
public:
    // One span of the log.
    struct LogEntry {
        qint64 activityId = 0;
        qint64 startTime = 0;
        // -1 for a span of no project.
        qint64 projectId = -1;
        qint64 duration = 0;
    };
    // What the spans of a range refer to.
    struct References {
        QVariantMap activities;
        QVariantMap apps;
        QVariantMap categories;
        QVariantMap projects;
    };

    HistoryExportSelection(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                           DatabaseCategories& categories);

    // {"log": [...], "activities": {...}, "apps": {...}, "categories": {...}, "projects": {...}}, all of
    // it in memory.
    QVariantMap select(const TimeRange& range);

    // What the spans of the range refer to, for a writer that does not hold the log: read in one pass
    // over the spans, each of which also goes to the visitor when one is given. None when some spans
    // could not be read (logged).
    std::optional<References> references(const TimeRange& range,
                                         const std::function<void(const LogEntry&)>& visitor = {});
    // The spans of the range, one at a time in time order; false when some could not be read (logged).
    bool forEachLogEntry(const TimeRange& range, const std::function<void(const LogEntry&)>& visitor);

private:
    void reset();
    void addCategories();
    void addReferences(const LogEntry& entry);
    void addActivity(qint64 activityId);
    void addApp(qint64 appId);
    void addProject(qint64 projectId);

    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
    DatabaseCategories& m_categoryStore;
    References m_references;
    // Ids looked up already, found or not: each is read (and a missing one logged) once.
    QSet<qint64> m_activitiesMet;
    QSet<qint64> m_appsMet;
    QSet<qint64> m_projectsMet;
};
