#pragma once

#include "core/database/DatabaseCursor.h"
#include "core/database/SqliteHandles.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// One connection to one SQLite file: the set of operations every table store is written against.
//
// Statements name their parameters ":name"; values are bound by position, the n-th value to the n-th
// distinct parameter in order of first appearance, whatever it is called. A value that is missing
// (or an invalid QVariant) binds NULL; integers and booleans bind as integers, QString as text (also
// an empty or null QString), QByteArray as a blob. Failures are reported by the result and kept as
// the last error text for the caller's log line.
class DatabaseConnection {
public:
    enum class OpenMode {
        ReadWriteCreate, // the file is created (owner-only) when it does not exist
        ReadOnly,        // the file must exist; nothing is ever written
    };

    explicit DatabaseConnection(QString path, OpenMode mode = OpenMode::ReadWriteCreate);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    bool open();
    // Closes the handle; cursors still alive keep working until they are destroyed.
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // Runs one statement to its end.
    bool execute(const QString& sql, const QVariantList& values = {});
    // Runs one INSERT and gives the id of the row it added; none when it failed or added nothing.
    std::optional<qint64> insert(const QString& sql, const QVariantList& values = {});
    // Runs one or more statements without parameters.
    bool executeScript(const QString& sql);
    // A cursor over the rows of one statement; a failed statement gives a cursor without rows.
    DatabaseCursor query(const QString& sql, const QVariantList& values = {});
    // A cursor for a lookup repeated many times: the statement is prepared once and run with rerun.
    DatabaseCursor prepareQuery(const QString& sql);
    // Runs the cursor's statement again from its first row with new values; false (with the last
    // error) when the cursor has no statement or a value can't be bound.
    bool rerun(DatabaseCursor& cursor, const QVariantList& values);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    QString lastErrorMessage() const;

    bool beginExclusiveTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    // Names are compared without regard to letter case.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    const QString& path() const { return m_path; }
    OpenMode mode() const { return m_mode; }
    sqlite3* handle() const { return m_handle.get(); }

    // A fresh savepoint name, unique on this connection.
    QString nextSavepointName();

    // NULL for none, else the value.
    static QVariant nullable(const std::optional<QString>& value);
    static QVariant nullable(const std::optional<qint64>& value);

private:
    SqliteStatementHandle prepare(const QString& sql, const QVariantList& values);
    void rememberError(const QString& fallback = {});

    QString m_path;
    OpenMode m_mode;
    SqliteConnectionHandle m_handle;
    QString m_lastError;
    int m_savepointCounter = 0;
};
