#include "core/database/DatabaseTools.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/FilePermissions.h"

#include <QRegularExpression>

void DatabaseTools::createTableIfNotExists(const QString& table, const QString& sql, DatabaseConnection& database)
{
    if (database.tableExists(table))
        return;
    if (!database.executeScript(sql))
        Log::error(QStringLiteral("Failed to create table '%1': %2").arg(table, database.lastErrorMessage()));
}

void DatabaseTools::addColumnIfNotExists(const QString& column, const QString& table, const QString& sql,
                                         DatabaseConnection& database)
{
    if (database.columnExists(table, column))
        return;
    if (!database.executeScript(sql))
        Log::error(QStringLiteral("Failed to create column '%1' in table '%2': %3")
                       .arg(column, table, database.lastErrorMessage()));
}

int DatabaseTools::countRowsInTable(const QString& table, DatabaseConnection& database)
{
    if (!isPlainIdentifier(table)) {
        Log::error(QStringLiteral("Refused to count rows of a table with an unsafe name: %1").arg(table));
        return 0;
    }
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT Count(*) FROM %1").arg(quoteIdentifier(table)));
    return cursor.next() ? cursor.intValue(0) : 0;
}

std::optional<DatabaseCursor> DatabaseTools::rowWithId(const QString& table, const QString& primaryKey, qint64 id,
                                                       DatabaseConnection& database)
{
    if (!isPlainIdentifier(table) || !isPlainIdentifier(primaryKey)) {
        Log::error(
            QStringLiteral("Refused to read a row of a table with an unsafe name: %1.%2").arg(table, primaryKey));
        return std::nullopt;
    }
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM %1 WHERE %2=:id LIMIT 1;")
                                               .arg(quoteIdentifier(table), quoteIdentifier(primaryKey)),
                                           {id});
    if (!cursor.next())
        return std::nullopt;
    return cursor;
}

bool DatabaseTools::passesIntegrityCheck(DatabaseConnection& database)
{
    DatabaseCursor cursor = database.query(QStringLiteral("PRAGMA integrity_check;"));
    return cursor.next() && cursor.textValue(QStringLiteral("integrity_check")) == QStringLiteral("ok");
}

int DatabaseTools::backup(DatabaseConnection& database, const QString& path)
{
    if (!database.handle())
        return SQLITE_MISUSE;
    return copyDatabase(database.handle(), path);
}

int DatabaseTools::copyDatabase(sqlite3* source, const QString& path)
{
    // A copy holds the same history as the database: owner-only from the first byte.
    if (!FilePermissions::createOwnerOnlyFile(path) || !FilePermissions::restrictToOwner(path))
        return SQLITE_CANTOPEN;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(path.toUtf8().constData(), &raw);
    const SqliteConnectionHandle destination(raw);
    if (opened != SQLITE_OK)
        return opened;
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (!backup)
        return sqlite3_errcode(raw);
    // One step copies every page; anything but DONE (a lock held elsewhere, a full disk) leaves a
    // partial copy that must never stand in for a complete one.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return stepped == SQLITE_OK ? SQLITE_INTERRUPT : stepped;
    if (finished != SQLITE_OK)
        return finished;
    // The copy keeps the source's write-ahead mark; as a rollback-journal file it opens read-only
    // anywhere, with nothing beside it.
    char* message = nullptr;
    const int journal = sqlite3_exec(raw, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, &message);
    sqlite3_free(message);
    return journal;
}

bool DatabaseTools::isPlainIdentifier(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

QString DatabaseTools::quoteIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
