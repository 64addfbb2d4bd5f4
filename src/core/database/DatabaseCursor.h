#pragma once

#include "core/database/SqliteHandles.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The last failure on a connection, shared with its cursors (a row that cannot be read is a failure
// of the connection too), and where a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB) is reported.
struct DatabaseErrorState {
    QString message;
    // The primary SQLite result code; SQLITE_OK while the last statement succeeded.
    int code = SQLITE_OK;
    std::function<void(const QString& finding)> damageHandler;

    void clear()
    {
        message.clear();
        code = SQLITE_OK;
    }
    // Keeps the failure and calls the damage handler when the code says the file is damaged.
    void record(int failureCode, const QString& failure);
};

// The rows of one query, read one at a time. Columns are read by name (compared without regard to
// letter case) or by position. A cursor over a failed query has no rows.
class DatabaseCursor {
public:
    DatabaseCursor() = default;
    explicit DatabaseCursor(SqliteStatementHandle statement);
    DatabaseCursor(DatabaseCursor&&) noexcept = default;
    DatabaseCursor& operator=(DatabaseCursor&&) noexcept = default;

    // Moves to the next row; false when there is none or the query failed.
    bool next();
    // True once a step failed with an error rather than reaching the end.
    bool failed() const { return m_failed; }
    // The primary SQLite result code of that failure; SQLITE_OK while none.
    int errorCode() const { return m_errorCode; }

    // Integers, NULL reading as 0. Times and ids are read as 64-bit values.
    qint64 int64Value(const QString& column) const;
    qint64 int64Value(int column) const;
    // The signed 32-bit value, for counts, codes and flags.
    int intValue(const QString& column) const;
    int intValue(int column) const;
    // An integer that is not 0.
    bool boolValue(const QString& column) const;
    bool boolValue(int column) const;
    // Text; none for NULL.
    std::optional<QString> textValue(const QString& column) const;
    std::optional<QString> textValue(int column) const;
    bool isNull(const QString& column) const;
    bool isNull(int column) const;

    int columnCount() const;
    // Position of a column by name, -1 when the query has no such column.
    int columnIndex(const QString& column) const;

private:
    friend class DatabaseConnection;

    // -1 when there is no current row or the column is out of range.
    int checkedColumn(int column) const;

    SqliteStatementHandle m_statement;
    // The connection's: a failure while reading is kept there (nothing happens when it is gone).
    std::weak_ptr<DatabaseErrorState> m_errors;
    int m_errorCode = SQLITE_OK;
    QHash<QString, int> m_columnsByLowerName;
    bool m_hasRow = false;
    bool m_failed = false;
    bool m_finished = false;
    // Kept (reset, not finalized) after the last row, so it can run again.
    bool m_reusable = false;
};
