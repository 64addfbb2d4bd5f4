#include "core/database/StorageHealth.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

namespace {

StorageCheck runCheck(DatabaseConnection& database, const QString& pragma)
{
    DatabaseCursor cursor = database.query(pragma);
    if (!cursor.next()) {
        // A statement that could not be prepared, or a row that could not be read, failed on the
        // connection; a check that ends without a row at all says nothing.
        const int code = database.lastErrorCode();
        return {DatabaseConnection::isDamage(code) ? StorageCheck::Verdict::damaged : StorageCheck::Verdict::notChecked,
                code == SQLITE_OK ? QStringLiteral("the check gave no answer") : database.lastErrorMessage()};
    }
    const QString first = cursor.textValue(0).value_or(QString());
    return {first == QStringLiteral("ok") ? StorageCheck::Verdict::sound : StorageCheck::Verdict::damaged, first};
}

// The monthly tables named in the schema; none when the schema cannot be read.
std::optional<QStringList> readHistoryTables(DatabaseConnection& database)
{
    QStringList tables;
    DatabaseCursor cursor = database.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE 'z\\_HistoryLog\\_%' "
                       "ESCAPE '\\' ORDER BY name;"));
    while (cursor.next()) {
        const QString name = cursor.textValue(0).value_or(QString());
        if (DatabaseHistoryTables::isValidTableName(name))
            tables.append(name);
    }
    if (cursor.failed())
        return std::nullopt;
    return tables;
}

// One aggregate (sum or max) of a column over every monthly table; none when a table cannot be read.
std::optional<qint64> aggregateOverHistory(DatabaseConnection& database, const QString& aggregate,
                                           const QString& column)
{
    const std::optional<QStringList> tables = readHistoryTables(database);
    if (!tables)
        return std::nullopt;
    if (tables->isEmpty())
        return 0;
    QStringList parts;
    for (const QString& table : *tables)
        parts.append(QStringLiteral("SELECT %1(%2) AS value FROM %3")
                         .arg(aggregate, column, DatabaseTools::quoteIdentifier(table)));
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT COALESCE(%1(value), 0) FROM (%2);")
                                               .arg(aggregate, parts.join(QStringLiteral(" UNION ALL "))));
    if (!cursor.next())
        return std::nullopt;
    return cursor.int64Value(0);
}

} // namespace

namespace StorageHealth {

StorageCheck quickCheck(DatabaseConnection& database)
{
    return runCheck(database, QStringLiteral("PRAGMA quick_check;"));
}

StorageCheck integrityCheck(DatabaseConnection& database)
{
    return runCheck(database, QStringLiteral("PRAGMA integrity_check;"));
}

QStringList historyTables(DatabaseConnection& database)
{
    return readHistoryTables(database).value_or(QStringList());
}

std::optional<bool> hasHistory(DatabaseConnection& database)
{
    const std::optional<QStringList> tables = readHistoryTables(database);
    if (!tables)
        return std::nullopt;
    for (const QString& table : *tables) {
        DatabaseCursor cursor =
            database.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1;").arg(DatabaseTools::quoteIdentifier(table)));
        if (cursor.next())
            return true;
        if (cursor.failed() || database.lastErrorCode() != SQLITE_OK)
            return std::nullopt;
    }
    return false;
}

std::optional<qint64> historySeconds(DatabaseConnection& database)
{
    return aggregateOverHistory(database, QStringLiteral("sum"), QStringLiteral("duration"));
}

std::optional<qint64> latestSpanStart(DatabaseConnection& database)
{
    return aggregateOverHistory(database, QStringLiteral("max"), QStringLiteral("start_time"));
}

} // namespace StorageHealth
