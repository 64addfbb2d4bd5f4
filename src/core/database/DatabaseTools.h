#pragma once

#include "core/database/DatabaseCursor.h"

#include <QString>

#include <optional>

class DatabaseConnection;

// Schema and row operations the table stores share. Table and column names never come from
// outside the program unchecked: every name spliced into a statement is validated and quoted.
class DatabaseTools {
public:
    // When no table of that name exists, runs the statement as a script; failures are logged.
    static void createTableIfNotExists(const QString& table, const QString& sql, DatabaseConnection& database);
    // When the table has no column of that name, runs the statement as a script; failures are logged.
    static void addColumnIfNotExists(const QString& column, const QString& table, const QString& sql,
                                     DatabaseConnection& database);
    // Rows in the table; 0 when the query fails or the name is not a plain identifier.
    static int countRowsInTable(const QString& table, DatabaseConnection& database);
    // A cursor already on the row whose key column holds the id (for reading back a row just added
    // by DatabaseConnection::insert), or none.
    static std::optional<DatabaseCursor> rowWithId(const QString& table, const QString& primaryKey, qint64 id,
                                                   DatabaseConnection& database);
    // True only when "PRAGMA integrity_check" answers exactly "ok".
    static bool passesIntegrityCheck(DatabaseConnection& database);

    // Copies the whole database into the file at the path (created owner-only, or overwritten) with
    // SQLite's online backup; gives the SQLite result code, 0 only when every page was copied.
    static int backup(DatabaseConnection& database, const QString& path);
    // The same from any open SQLite handle (a backup file opened read-only, for a restore).
    static int copyDatabase(sqlite3* source, const QString& path);

    // Letters, digits and underscores, not starting with a digit.
    static bool isPlainIdentifier(const QString& name);
    // The name in double quotes, inner quotes doubled.
    static QString quoteIdentifier(const QString& name);
};
