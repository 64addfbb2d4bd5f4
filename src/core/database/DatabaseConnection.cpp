/*
 * Wraps one SQLite connection: it opens the file with owner-only access when writing, prepares and
 * binds statements, and keeps the statements that execute uses in a cache keyed by their SQL text.
 * query hands out cursors that own their own statements. Each cursor shares the connection's error
 * state, so a failure seen through a cursor is what lastErrorMessage reports. Calls that start
 * work clear that state first, and a failure fills it, either with an explicit message or with
 * what the SQLite handle says. Savepoints are named by a depth counter that the transaction
 * helpers move through nextSavepointName and savepointEnded.
 */
#include "core/database/DatabaseConnection.h"

#include "core/database/FilePermissions.h"

#include <QFileInfo>

namespace {

// An invalid or null QVariant binds SQL NULL. This is how nullable() turns none into NULL. Every
// integer type, bool included, becomes a 64-bit integer, so true is stored as 1. Byte arrays
// become blobs, and every other type goes through toString() as UTF-8 text. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which is needed because bytes and utf8 are locals that end with this
// call.
bool bindValue(sqlite3_stmt* statement, int position, const QVariant& value)
{
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr)
        return sqlite3_bind_null(statement, position) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(statement, position, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, position, static_cast<sqlite3_int64>(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, position, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, position, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, position, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

} // namespace

// Nothing is opened here; open() must be called before any statement.
DatabaseConnection::DatabaseConnection(QString path, OpenMode mode) : m_path(std::move(path)), m_mode(mode) {}

DatabaseConnection::~DatabaseConnection() = default;

bool DatabaseConnection::open()
{
    // The error state is cleared even when the connection is already open. A second call then
    // returns true without checking the mode again.
    m_errors->clear();
    if (m_handle)
        return true;
    int flags = SQLITE_OPEN_READONLY;
    if (m_mode == OpenMode::ReadOnly) {
        // Opening read-only never creates a file, but say plainly why a missing one cannot be used.
        if (!QFileInfo(m_path).isFile()) {
            m_errors->record(SQLITE_CANTOPEN, QStringLiteral("no database file at %1").arg(m_path));
            return false;
        }
    } else {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // The database holds the user's whole history: it is created readable by its owner only.
        if (!FilePermissions::createOwnerOnlyFile(m_path) || !FilePermissions::restrictToOwner(m_path)) {
            m_errors->record(SQLITE_CANTOPEN, QStringLiteral("can't create %1 with owner-only access").arg(m_path));
            return false;
        }
    }
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(m_path.toUtf8().constData(), &raw, flags, nullptr);
    // Wrapped before the result is checked because sqlite3_open_v2 can give back a handle even on
    // failure. Its message is read below while the wrapper still holds it.
    SqliteConnectionHandle handle(raw);
    if (result != SQLITE_OK) {
        m_errors->record(result,
                         raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(result)));
        return false;
    }
    // From here on, error codes carry extended bits, which is why isStorageFailure and isDamage
    // mask with 0xff.
    sqlite3_extended_result_codes(raw, 1);
    m_handle = std::move(handle);
    return true;
}

void DatabaseConnection::close()
{
    // The kept statements belong to this handle and go first, since SQLite does not fully close a
    // connection that still has live statements.
    m_keptStatements.clear();
    m_handle.reset();
}

// Order of preference: an explicit message with its code, then the handle's current code and
// message, then SQLITE_MISUSE when there is no handle.
void DatabaseConnection::rememberError(const QString& fallback, int fallbackCode)
{
    if (!fallback.isEmpty())
        m_errors->record(fallbackCode, fallback);
    else if (m_handle)
        m_errors->record(sqlite3_errcode(m_handle.get()), QString::fromUtf8(sqlite3_errmsg(m_handle.get())));
    else
        m_errors->record(SQLITE_MISUSE, QStringLiteral("the database is not open"));
}

// Writes code and message straight into the shared error state without going through record.
void DatabaseConnection::restoreLastFailure(const Failure& failure)
{
    m_errors->code = failure.code;
    m_errors->message = failure.message;
}

// Held in the shared error state; reportDamage is the only caller shown, and it does nothing while
// no handler is set.
void DatabaseConnection::setDamageHandler(std::function<void(const QString& finding)> handler)
{
    m_errors->damageHandler = std::move(handler);
}

void DatabaseConnection::reportDamage(const QString& finding)
{
    if (m_errors->damageHandler)
        m_errors->damageHandler(finding);
}

bool DatabaseConnection::isStorageFailure(int code)
{
    // Example: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR, so it counts as a
    // storage failure. A constraint error falls to default and does not.
    switch (code & 0xff) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

bool DatabaseConnection::isDamage(int code)
{
    // A subset of the storage failures: only the codes that say the file's contents are bad.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

bool DatabaseConnection::useWriteAheadLog()
{
    DatabaseCursor mode = query(QStringLiteral("PRAGMA journal_mode=WAL;"));
    if (!mode.next() || mode.textValue(0).value_or(QString()).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return false;
    return execute(QStringLiteral("PRAGMA synchronous=NORMAL;"));
}

// Only the first statement of the text is prepared; anything after it is not run, and
// executeScript is the path for several statements. Text with no statement, such as only a
// comment, gives a null statement and is reported as SQLITE_MISUSE.
SqliteStatementHandle DatabaseConnection::prepare(const QString& sql, const QVariantList& values)
{
    m_errors->clear();
    if (!m_handle) {
        rememberError();
        return {};
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle.get(), utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr) !=
        SQLITE_OK) {
        rememberError();
        return {};
    }
    SqliteStatementHandle statement(raw);
    if (!statement) {
        rememberError(QStringLiteral("no statement in \"%1\"").arg(sql), SQLITE_MISUSE);
        return {};
    }
    if (!bindAll(statement.get(), values))
        return {};
    return statement;
}

// Fewer values than parameters is allowed, and the rest stay NULL. More values are refused.
// Example: two values for "WHERE _id=:_id" give "2 values for 1 parameters" with SQLITE_RANGE.
bool DatabaseConnection::bindAll(sqlite3_stmt* statement, const QVariantList& values)
{
    // SQLite numbers named parameters in order of first appearance and gives a repeated name the
    // number it had, which is exactly the positional rule.
    const int parameterCount = sqlite3_bind_parameter_count(statement);
    if (values.size() > parameterCount) {
        rememberError(QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(parameterCount),
                      SQLITE_RANGE);
        return false;
    }
    for (int index = 0; index < values.size(); ++index) {
        if (!bindValue(statement, index + 1, values.at(index))) {
            rememberError();
            return false;
        }
    }
    return true;
}

// The cache is keyed by the exact SQL text, so texts that differ only in spacing are kept apart. A
// statement that fails to prepare or bind is not kept. At keptStatementLimit the whole cache is
// dropped, not just one entry, before the new statement goes in. The returned pointer stays valid
// only until the cache is next cleared.
sqlite3_stmt* DatabaseConnection::keptStatement(const QString& sql, const QVariantList& values)
{
    const auto kept = m_keptStatements.find(sql);
    if (kept == m_keptStatements.end()) {
        SqliteStatementHandle statement = prepare(sql, values);
        if (!statement)
            return nullptr;
        if (m_keptStatements.size() >= keptStatementLimit)
            m_keptStatements.clear();
        return m_keptStatements.emplace(sql, std::move(statement)).first->second.get();
    }
    m_errors->clear();
    sqlite3_stmt* statement = kept->second.get();
    // A value left out binds NULL, as on a fresh statement.
    sqlite3_clear_bindings(statement);
    return bindAll(statement, values) ? statement : nullptr;
}

bool DatabaseConnection::execute(const QString& sql, const QVariantList& values)
{
    sqlite3_stmt* statement = keptStatement(sql, values);
    if (!statement)
        return false;
    int result = SQLITE_ROW;
    // Any rows produced are stepped through and discarded, so a SELECT passed here runs to its
    // end.
    while (result == SQLITE_ROW)
        result = sqlite3_step(statement);
    if (result != SQLITE_DONE)
        rememberError();
    // Reset at once, so the kept statement holds no read of the file between runs.
    sqlite3_reset(statement);
    return result == SQLITE_DONE;
}

std::optional<qint64> DatabaseConnection::insert(const QString& sql, const QVariantList& values)
{
    if (!execute(sql, values))
        return std::nullopt;
    // An insert that adds no row, as an INSERT OR IGNORE that skipped can, counts as a failure
    // here even though the statement succeeded.
    if (sqlite3_changes(m_handle.get()) < 1) {
        rememberError(QStringLiteral("the insert added no row"), SQLITE_ERROR);
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(m_handle.get());
}

bool DatabaseConnection::executeScript(const QString& sql)
{
    m_errors->clear();
    if (!m_handle) {
        rememberError();
        return false;
    }
    char* message = nullptr;
    // Runs every statement in the text with no binding and no caching, so it takes no values.
    const int result = sqlite3_exec(m_handle.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        // When SQLite gives no message, the empty fallback makes rememberError take the handle's
        // own code and message instead of result.
        rememberError(message ? QString::fromUtf8(message) : QString(), result);
        sqlite3_free(message);
        return false;
    }
    return true;
}

DatabaseCursor DatabaseConnection::query(const QString& sql, const QVariantList& values)
{
    // The cursor owns its statement, apart from the cache. A failed prepare still gives a cursor,
    // holding no statement.
    DatabaseCursor cursor(prepare(sql, values));
    // Shared so that a failure seen while stepping the cursor is what lastErrorMessage reports
    // afterwards.
    cursor.m_errors = m_errors;
    return cursor;
}

DatabaseCursor DatabaseConnection::prepareQuery(const QString& sql)
{
    DatabaseCursor cursor = query(sql);
    // Nothing is bound here; rerun binds the values before each run.
    cursor.m_reusable = true;
    return cursor;
}

// Resets the statement and the cursor's flags and binds new values without stepping; the cursor's
// next() does the stepping. The same limit on the number of values as in bindAll applies, and a
// failure here also marks the cursor failed.
bool DatabaseConnection::rerun(DatabaseCursor& cursor, const QVariantList& values)
{
    m_errors->clear();
    sqlite3_stmt* statement = cursor.m_statement.get();
    if (!statement) {
        rememberError(QStringLiteral("no statement to run again"), SQLITE_MISUSE);
        return false;
    }
    cursor.m_hasRow = false;
    cursor.m_failed = false;
    cursor.m_finished = false;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (values.size() > sqlite3_bind_parameter_count(statement)) {
        rememberError(QStringLiteral("%1 values for %2 parameters")
                          .arg(values.size())
                          .arg(sqlite3_bind_parameter_count(statement)),
                      SQLITE_RANGE);
        cursor.m_failed = true;
        return false;
    }
    for (int index = 0; index < values.size(); ++index) {
        if (!bindValue(statement, index + 1, values.at(index))) {
            rememberError();
            cursor.m_failed = true;
            return false;
        }
    }
    return true;
}

int DatabaseConnection::changes() const
{
    // 0 when the connection is closed; otherwise the count of rows changed by the most recent
    // statement.
    return m_handle ? sqlite3_changes(m_handle.get()) : 0;
}

QString DatabaseConnection::lastErrorMessage() const
{
    // A recorded message wins. Without one, the handle's current message is given, which may be
    // SQLite's text for no error.
    if (!m_errors->message.isEmpty())
        return m_errors->message;
    return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle.get())) : QStringLiteral("the database is not open");
}

bool DatabaseConnection::beginExclusiveTransaction()
{
    // Goes through execute, so this text is kept in the statement cache like any other.
    return execute(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION;"));
}

bool DatabaseConnection::commit()
{
    return execute(QStringLiteral("COMMIT TRANSACTION;"));
}

bool DatabaseConnection::rollback()
{
    return execute(QStringLiteral("ROLLBACK TRANSACTION;"));
}

bool DatabaseConnection::isInTransaction() const
{
    // Autocommit is off inside both a BEGIN and an open savepoint.
    return m_handle && sqlite3_get_autocommit(m_handle.get()) == 0;
}

bool DatabaseConnection::tableExists(const QString& table)
{
    // COLLATE NOCASE makes "categories" find "Categories", and the name is bound as a value, never
    // pasted into the text.
    DatabaseCursor cursor =
        query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=:name COLLATE NOCASE LIMIT 1;"),
              {table});
    return cursor.next();
}

bool DatabaseConnection::columnExists(const QString& table, const QString& column)
{
    DatabaseCursor cursor =
        query(QStringLiteral("SELECT 1 FROM pragma_table_info(:table) WHERE name=:column COLLATE NOCASE LIMIT 1;"),
              {table, column});
    return cursor.next();
}

QString DatabaseConnection::nextSavepointName()
{
    // Named by depth, so the same few texts come again and their statements are kept.
    return QStringLiteral("zentalo_savepoint_%1").arg(++m_openSavepoints);
}

void DatabaseConnection::savepointEnded()
{
    // Never goes below zero, even if savepointEnded is called more often than nextSavepointName.
    if (m_openSavepoints > 0)
        --m_openSavepoints;
}

QVariant DatabaseConnection::nullable(const std::optional<QString>& value)
{
    // None gives an invalid QVariant, which bindValue binds as NULL.
    return value ? QVariant(*value) : QVariant();
}

QVariant DatabaseConnection::nullable(const std::optional<qint64>& value)
{
    // As for text: none binds NULL, and a value binds as a 64-bit integer.
    return value ? QVariant(*value) : QVariant();
}
