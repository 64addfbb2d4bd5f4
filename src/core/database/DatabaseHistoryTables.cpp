#include "core/database/DatabaseHistoryTables.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QRegularExpression& tableNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^z_HistoryLog_([1-9][0-9]{0,4})_([1-9]|1[0-2])$"));
    return pattern;
}

QString monthTableDefinition(const QString& table)
{
    return QStringLiteral("CREATE TABLE %1(_id INTEGER PRIMARY KEY,activity_id INTEGER NOT NULL REFERENCES "
                          "Activities(_id),start_time INTEGER NOT NULL,duration INTEGER NOT NULL,project_id INTEGER "
                          "REFERENCES Projects(_id));")
        .arg(DatabaseTools::quoteIdentifier(table));
}

void logInvalidName(const QString& table)
{
    Log::error(QStringLiteral("Refused a history table name that is not a month table: %1").arg(table));
}

} // namespace

DatabaseHistoryTables::DatabaseHistoryTables(DatabaseConnection& userDatabase, const Clock& clock)
    : m_database(userDatabase), m_clock(clock)
{
}

QString DatabaseHistoryTables::tableNameForTime(qint64 time)
{
    const QDate date = TimeTools::yearMonthDayFromDate(QDateTime::fromSecsSinceEpoch(time), QTimeZone::utc());
    return QStringLiteral("z_HistoryLog_%1_%2").arg(date.year()).arg(date.month());
}

bool DatabaseHistoryTables::isValidTableName(const QString& table)
{
    return tableNamePattern().match(table).hasMatch();
}

QString DatabaseHistoryTables::indexNameForTable(const QString& table)
{
    return table + QStringLiteral("_idx");
}

std::optional<QString> DatabaseHistoryTables::historyTableFor(qint64 time)
{
    const QString table = tableNameForTime(time);
    if (!isValidTableName(table)) {
        logInvalidName(table);
        return std::nullopt;
    }
    if (m_database.tableExists(table))
        return existingTable(table, time);
    return createTable(table, time);
}

std::optional<QString> DatabaseHistoryTables::existingTable(const QString& table, qint64 time)
{
    const std::optional<qint64> startDate = catalogueStartDate(table);
    if (!startDate) {
        // A table without its catalogue row would be invisible to every read and refuse every write of
        // its month: list it again, from the earliest time it holds.
        Log::warn(QStringLiteral("History table %1 was missing from HistoryTablesIndex; listing it again").arg(table));
        DatabaseCursor earliest = m_database.query(
            QStringLiteral("SELECT MIN(start_time) AS earliest FROM %1;").arg(DatabaseTools::quoteIdentifier(table)));
        qint64 relisted = time;
        if (earliest.next() && !earliest.isNull(0))
            relisted = std::min(time, earliest.int64Value(0));
        if (!addCatalogueRow(table, relisted)) {
            Log::error(QStringLiteral("Can't get a table row from HistoryTablesIndex"));
            return std::nullopt;
        }
        return table;
    }
    if (time < *startDate &&
        !m_database.execute(
            QStringLiteral("UPDATE HistoryTablesIndex SET start_date=:start_time WHERE table_name=:table_name;"),
            {time, table}))
        Log::error(QStringLiteral("Can't update incorrect start time in HistoryTablesIndex: %1")
                       .arg(m_database.lastErrorMessage()));
    return table;
}

std::optional<QString> DatabaseHistoryTables::createTable(const QString& table, qint64 time)
{
    // The table, its catalogue row and its index come into being together or not at all.
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return std::nullopt;
    if (!m_database.execute(monthTableDefinition(table))) {
        Log::error(QStringLiteral("Can't create history log %1: %2").arg(table, m_database.lastErrorMessage()));
        return std::nullopt;
    }
    if (!addCatalogueRow(table, time))
        return std::nullopt;
    if (!createTimestampIndexForTable(table)) {
        Log::error(QStringLiteral("Can't add index for a created table: %1").arg(table));
        return std::nullopt;
    }
    if (!savepoint.release())
        return std::nullopt;
    return table;
}

bool DatabaseHistoryTables::addCatalogueRow(const QString& table, qint64 startDate)
{
    if (m_database.execute(
            QStringLiteral("INSERT INTO HistoryTablesIndex(table_name, start_date) VALUES(:table_name, :start_date);"),
            {table, startDate}))
        return true;
    Log::error(QStringLiteral("Can't update tables index for %1: %2").arg(table, m_database.lastErrorMessage()));
    return false;
}

std::optional<qint64> DatabaseHistoryTables::catalogueStartDate(const QString& table)
{
    DatabaseCursor cursor = m_database.query(
        QStringLiteral("SELECT * FROM HistoryTablesIndex WHERE table_name=:table_name LIMIT 1;"), {table});
    if (!cursor.next())
        return std::nullopt;
    return cursor.int64Value(QStringLiteral("start_date"));
}

QStringList DatabaseHistoryTables::tableNamesForTimeRange(const TimeRange& range)
{
    QStringList newestFirst;
    DatabaseCursor cursor =
        m_database.query(QStringLiteral("SELECT * FROM HistoryTablesIndex ORDER BY start_date DESC;"));
    while (cursor.next()) {
        const qint64 startDate = cursor.int64Value(QStringLiteral("start_date"));
        if (startDate >= range.end)
            continue;
        const QString table = cursor.textValue(QStringLiteral("table_name")).value_or(QString());
        if (isValidTableName(table))
            newestFirst.append(table);
        else
            logInvalidName(table);
        if (startDate < range.start)
            break;
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

QStringList DatabaseHistoryTables::allTableNames()
{
    QStringList tables;
    DatabaseCursor cursor =
        m_database.query(QStringLiteral("SELECT table_name FROM HistoryTablesIndex ORDER BY start_date ASC;"));
    while (cursor.next()) {
        const QString table = cursor.textValue(0).value_or(QString());
        if (isValidTableName(table))
            tables.append(table);
        else
            logInvalidName(table);
    }
    return tables;
}

bool DatabaseHistoryTables::createTimestampIndexForTable(const QString& table)
{
    const QString index = indexNameForTable(table);
    if (!isValidTableName(table)) {
        logInvalidName(table);
        return false;
    }
    if (m_database.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (start_time ASC);")
                               .arg(DatabaseTools::quoteIdentifier(index), DatabaseTools::quoteIdentifier(table))))
        return true;
    Log::error(QStringLiteral("Can't create timestamp index %1 for table %2: %3")
                   .arg(index, table, m_database.lastErrorMessage()));
    return false;
}

QStringList DatabaseHistoryTables::findOldTables(const QStringList& tables)
{
    QStringList old;
    for (const QString& table : tables) {
        if (isTableOld(table))
            old.append(table);
    }
    return old;
}

bool DatabaseHistoryTables::isTableOld(const QString& table)
{
    const QRegularExpressionMatch match = tableNamePattern().match(table);
    if (!match.hasMatch()) {
        logInvalidName(table);
        return false;
    }
    const qint64 yearAgo = QDateTime::fromSecsSinceEpoch(m_clock.now()).addYears(-1).toSecsSinceEpoch();
    const std::optional<qint64> startDate = catalogueStartDate(table);
    if (startDate && *startDate > yearAgo)
        return false;
    const QDate firstDay(match.captured(1).toInt(), match.captured(2).toInt(), 1);
    return firstDay.startOfDay().toSecsSinceEpoch() < yearAgo;
}

bool DatabaseHistoryTables::dropOldTables(const QStringList& tables)
{
    for (const QString& table : tables) {
        if (!isValidTableName(table)) {
            logInvalidName(table);
            return false;
        }
        if (!isTableOld(table)) {
            Log::warn(QStringLiteral("Trying to drop a table from this year: %1").arg(table));
            return false;
        }
    }
    for (const QString& table : tables) {
        if (!dropTable(table))
            return false;
    }
    return true;
}

bool DatabaseHistoryTables::dropTable(const QString& table)
{
    // A table and its catalogue row go together, so the index never lists a table that is gone.
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    if (!m_database.execute(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(DatabaseTools::quoteIdentifier(table)))) {
        Log::error(QStringLiteral("Can't drop old table %1: %2").arg(table, m_database.lastErrorMessage()));
        return false;
    }
    if (!m_database.execute(QStringLiteral("DELETE FROM HistoryTablesIndex WHERE table_name=:table_name;"), {table})) {
        Log::error(QStringLiteral("Can't remove %1 from the history index, the table is kept: %2")
                       .arg(table, m_database.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}
