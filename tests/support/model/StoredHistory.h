#pragma once

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

// What a program left in a user database, read through a connection of its own (also while the
// program runs): the history of one application, all months together.
namespace StoredHistory {

// The month tables of history in the database.
inline QStringList monthTables(DatabaseConnection& connection)
{
    QStringList tables;
    DatabaseCursor index = connection.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'z_HistoryLog_%'"));
    while (index.next())
        tables.append(index.textValue(0).value_or(QString()));
    return tables;
}

struct Spans {
    // Their seconds; -1 when the database cannot be opened.
    qint64 seconds = 0;
    // Where the last one ends (Unix seconds); 0 when there is none.
    qint64 end = 0;
};

// Runs the query (its history table written as %1) on every month table and hands each row to takeRow.
inline void queryEveryMonth(DatabaseConnection& connection, const QString& sql, const QVariantList& values,
                            const std::function<void(const DatabaseCursor&)>& takeRow)
{
    for (const QString& table : monthTables(connection)) {
        DatabaseCursor rows = connection.query(sql.arg(table), values);
        while (rows.next())
            takeRow(rows);
    }
}

// The spans of the application with the identifier.
inline Spans spansOf(const QString& databasePath, const QString& bundleId)
{
    DatabaseConnection connection(databasePath, DatabaseConnection::OpenMode::ReadOnly);
    if (!connection.open())
        return {-1, 0};
    Spans stored;
    queryEveryMonth(connection,
                    QStringLiteral("SELECT COALESCE(SUM(h.duration), 0), COALESCE(MAX(h.start_time + h.duration), 0) "
                                   "FROM \"%1\" h JOIN Activities a ON a._id = h.activity_id JOIN Apps p ON p._id = "
                                   "a.app_id WHERE p.bundle = ?"),
                    {bundleId}, [&stored](const DatabaseCursor& spans) {
                        stored.seconds += spans.int64Value(0);
                        stored.end = std::max(stored.end, spans.int64Value(1));
                    });
    return stored;
}

// The seconds of one activity of the application with the identifier that lie between two moments
// (Unix seconds, the end not included); -1 when the database cannot be opened.
inline qint64 secondsWithin(const QString& databasePath, const QString& bundleId, const QString& activityTitle,
                            qint64 from, qint64 to)
{
    DatabaseConnection connection(databasePath, DatabaseConnection::OpenMode::ReadOnly);
    if (!connection.open())
        return -1;
    qint64 seconds = 0;
    queryEveryMonth(
        connection,
        QStringLiteral("SELECT COALESCE(SUM(MAX(0, MIN(h.start_time + h.duration, ?) - MAX(h.start_time, ?))), 0) "
                       "FROM \"%1\" h JOIN Activities a ON a._id = h.activity_id JOIN Apps p ON p._id = a.app_id "
                       "WHERE p.bundle = ? AND a.title = ?"),
        {to, from, bundleId, activityTitle},
        [&seconds](const DatabaseCursor& within) { seconds += within.int64Value(0); });
    return seconds;
}

} // namespace StoredHistory
