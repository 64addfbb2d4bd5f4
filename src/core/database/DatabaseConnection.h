#pragma once

#include "core/database/DatabaseCursor.h"
#include "core/database/SqliteHandles.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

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

    // Runs one statement to its end. The statement is kept prepared for the next run of the same text:
    // the tracker writes the same few statements at every pass.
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
    // The primary SQLite result code of the last failure (SQLITE_FULL, SQLITE_BUSY...); SQLITE_OK when
    // the last statement succeeded.
    int lastErrorCode() const { return m_errors->code; }
    // The last failure as it stands, to be put back once the statements that tidy up after it (a
    // rollback) have run: the caller still learns why the work failed.
    struct Failure {
        int code = SQLITE_OK;
        QString message;
    };
    Failure lastFailure() const { return {m_errors->code, m_errors->message}; }
    // Makes the failure the last one again; its damage, if any, is not told a second time.
    void restoreLastFailure(const Failure& failure);
    // Called with the error text whenever a statement or a row finds the file damaged (SQLITE_CORRUPT,
    // SQLITE_NOTADB). The handler must not run statements on this connection.
    void setDamageHandler(std::function<void(const QString& finding)> handler);
    // Tells the handler about damage found another way (an integrity check's answer).
    void reportDamage(const QString& finding);

    // The failure says nothing reached the file for a reason outside the statement (full disk, read-only
    // folder or file system, a lock held elsewhere, an I/O error, a damaged file): the same statement may
    // well succeed later. Constraint failures and mistakes in a statement are not storage failures.
    static bool isStorageFailure(int code);
    // The failure says the file is damaged or is no database at all.
    static bool isDamage(int code);

    // Switches the file to write-ahead logging with synchronous NORMAL, so a commit costs no sync and a
    // killed process loses no committed transaction; false (the journal left as it was) when the file
    // cannot switch, for example on a file system without shared memory.
    bool useWriteAheadLog();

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

    // The name of a savepoint that begins now, unique among the savepoints open on this connection;
    // every name taken is given back with savepointEnded, in reverse order.
    QString nextSavepointName();
    void savepointEnded();

    // NULL for none, else the value.
    static QVariant nullable(const std::optional<QString>& value);
    static QVariant nullable(const std::optional<qint64>& value);

private:
    SqliteStatementHandle prepare(const QString& sql, const QVariantList& values);
    // A kept statement for the text, reset and bound to the values; null when it can't be prepared or bound.
    sqlite3_stmt* keptStatement(const QString& sql, const QVariantList& values);
    bool bindAll(sqlite3_stmt* statement, const QVariantList& values);
    // The error of the handle (code and text), or the fallback text with its code.
    void rememberError(const QString& fallback = {}, int fallbackCode = SQLITE_ERROR);

    QString m_path;
    OpenMode m_mode;
    SqliteConnectionHandle m_handle;
    int m_openSavepoints = 0;
    // Statements run by execute, by their text. Texts that carry values (lists of ids) would fill it
    // without end: past a bound it starts afresh.
    static constexpr std::size_t keptStatementLimit = 48;
    std::unordered_map<QString, SqliteStatementHandle> m_keptStatements;
    // Shared with the cursors, which keep there a failure met while reading rows.
    std::shared_ptr<DatabaseErrorState> m_errors = std::make_shared<DatabaseErrorState>();
};
