#include "core/database/DatabaseHistoryTables.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"
#include "core/database/UtcMonth.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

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

// The month table a listing names, under the name this program gives it, whatever the case the listing
// was written in: the catalogue compares names without regard to case, and so does SQLite when it
// finds a table. A listing that names no month table is given back as it is.
QString monthTableListedAs(const QString& listing)
{
    static const QRegularExpression anyCase(tableNamePattern().pattern(), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = anyCase.match(listing);
    if (!match.hasMatch())
        return listing;
    return UtcMonth::of(QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1)).historyTableName();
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
    return UtcMonth::holding(time).historyTableName();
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
    return monthTableFor(time, StartDate::loweredWhenPossible);
}

std::optional<QString> DatabaseHistoryTables::monthTableFor(qint64 time, StartDate startDate)
{
    const QString table = tableNameForTime(time);
    if (!isValidTableName(table)) {
        logInvalidName(table);
        return std::nullopt;
    }
    if (m_database.tableExists(table))
        return existingTable(table, time, startDate);
    return createTable(table, time);
}

std::optional<QString> DatabaseHistoryTables::existingTable(const QString& table, qint64 time, StartDate startDate)
{
    const std::optional<qint64> recordedStart = catalogueStartDate(table);
    if (!recordedStart) {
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
    if (time < *recordedStart &&
        !m_database.execute(
            QStringLiteral("UPDATE HistoryTablesIndex SET start_date=:start_time WHERE table_name=:table_name;"),
            {time, table})) {
        Log::error(QStringLiteral("Can't update incorrect start time in HistoryTablesIndex: %1")
                       .arg(m_database.lastErrorMessage()));
        // Rows before the recorded start would be missed by the reads of their days.
        if (startDate == StartDate::mustBeLowered)
            return std::nullopt;
    }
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
    // A table that went missing while listed is listed once when it is made again.
    if (!removeListing(table)) {
        Log::error(QStringLiteral("Can't remove the listing of %1 that had no table: %2")
                       .arg(table, m_database.lastErrorMessage()));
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
    // The earliest of its listings, should an earlier build have listed it more than once.
    DatabaseCursor cursor = m_database.query(
        QStringLiteral("SELECT min(start_date) FROM HistoryTablesIndex WHERE table_name=:table_name;"), {table});
    if (!cursor.next() || cursor.isNull(0))
        return std::nullopt;
    return cursor.int64Value(0);
}

bool DatabaseHistoryTables::eachTableOnce(Age order, const std::function<bool(const Listing&)>& take)
{
    // The catalogue compares names without regard to case, as SQLite finds tables: the listings of one
    // table, in whatever case, are one group. The name a group is read under is the one of its earliest
    // listing, so only a listing in another case needs its name mended.
    DatabaseCursor cursor =
        m_database.query(QStringLiteral("SELECT table_name, min(start_date) AS start_date FROM HistoryTablesIndex "
                                        "GROUP BY table_name COLLATE NOCASE ORDER BY start_date %1;")
                             .arg(order == Age::oldestFirst ? QLatin1String("ASC") : QLatin1String("DESC")));
    while (cursor.next()) {
        const QString listing = cursor.textValue(0).value_or(QString());
        const QString table = isValidTableName(listing) ? listing : monthTableListedAs(listing);
        if (!isValidTableName(table)) {
            logInvalidName(listing);
            continue;
        }
        if (!take({table, cursor.int64Value(1)}))
            return true;
    }
    if (!cursor.failed())
        return true;
    Log::error(QStringLiteral("Can't read the list of history tables: %1").arg(m_database.lastErrorMessage()));
    return false;
}

QStringList DatabaseHistoryTables::tableNamesForTimeRange(const TimeRange& range)
{
    QStringList tables;
    readTableNamesForTimeRange(range, tables);
    return tables;
}

bool DatabaseHistoryTables::readTableNamesForTimeRange(const TimeRange& range, QStringList& tables)
{
    QStringList newestFirst;
    const bool read = eachTableOnce(Age::newestFirst, [&](const Listing& listing) {
        // A table starting at the range's last second holds spans of the range.
        if (listing.startDate > range.end)
            return true;
        newestFirst.append(listing.table);
        return listing.startDate >= range.start;
    });
    std::reverse(newestFirst.begin(), newestFirst.end());
    tables = newestFirst;
    return read;
}

QStringList DatabaseHistoryTables::allTableNames()
{
    QStringList tables;
    eachTableOnce(Age::oldestFirst, [&tables](const Listing& listing) {
        tables.append(listing.table);
        return true;
    });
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

std::optional<qint64> DatabaseHistoryTables::moveRowsToTheirMonths()
{
    const QStringList tables = allTableNames();
    const auto holdsOtherMonths = [this](const QString& table) {
        std::optional<qint64> start;
        return findStartOutsideItsMonth(table, start) && start;
    };
    if (std::none_of(tables.cbegin(), tables.cend(), holdsOtherMonths))
        return 0;
    const auto failed = [this] {
        Log::error(QStringLiteral("Can't move history rows into the tables of their months, trying again at the "
                                  "next start: %1")
                       .arg(m_database.lastErrorMessage()));
        return std::nullopt;
    };
    TransactionGuard transaction(m_database);
    if (!transaction.isActive())
        return failed();
    qint64 moved = 0;
    for (const QString& table : tables) {
        for (;;) {
            std::optional<qint64> start;
            if (!findStartOutsideItsMonth(table, start))
                return failed();
            if (!start)
                break;
            const std::optional<qint64> rows = moveMonthOutOf(table, *start);
            if (!rows)
                return failed();
            moved += *rows;
        }
    }
    if (!transaction.commit())
        return failed();
    Log::info(QStringLiteral("Moved %1 history rows that were kept in another month's table into the tables of "
                             "their own months")
                  .arg(moved));
    return moved;
}

bool DatabaseHistoryTables::findStartOutsideItsMonth(const QString& table, std::optional<qint64>& start)
{
    start.reset();
    const QRegularExpressionMatch match = tableNamePattern().match(table);
    if (!match.hasMatch()) {
        logInvalidName(table);
        return false;
    }
    const UtcMonth month = UtcMonth::of(QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1));
    // Each a lookup at one place of the start_time index.
    const auto earliest = [&](const QString& condition, qint64 bound) {
        DatabaseCursor cursor = m_database.query(QStringLiteral("SELECT min(start_time) FROM %1 WHERE start_time %2;")
                                                     .arg(DatabaseTools::quoteIdentifier(table), condition),
                                                 {bound});
        if (!cursor.next())
            return false;
        if (!cursor.isNull(0))
            start = cursor.int64Value(0);
        return true;
    };
    if (!earliest(QStringLiteral("< :first"), month.first))
        return false;
    return start || earliest(QStringLiteral(">= :end"), month.end);
}

std::optional<qint64> DatabaseHistoryTables::moveMonthOutOf(const QString& table, qint64 time)
{
    const UtcMonth month = UtcMonth::holding(time);
    // The earliest row of that month first, so the month's table records its start.
    const std::optional<QString> target = monthTableFor(time, StartDate::mustBeLowered);
    if (!target)
        return std::nullopt;
    const QString source = DatabaseTools::quoteIdentifier(table);
    if (!m_database.execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) SELECT "
                                           "activity_id, start_time, duration, project_id FROM %2 WHERE start_time >= "
                                           ":first AND start_time < :end ORDER BY start_time, _id;")
                                .arg(DatabaseTools::quoteIdentifier(*target), source),
                            {month.first, month.end}))
        return std::nullopt;
    const qint64 copied = m_database.changes();
    if (!m_database.execute(
            QStringLiteral("DELETE FROM %1 WHERE start_time >= :first AND start_time < :end;").arg(source),
            {month.first, month.end}))
        return std::nullopt;
    if (copied == 0 || m_database.changes() != copied) {
        Log::error(QStringLiteral("Copied %1 history rows of %2 into %3 but removed %4")
                       .arg(copied)
                       .arg(table, *target)
                       .arg(m_database.changes()));
        return std::nullopt;
    }
    return copied;
}

bool DatabaseHistoryTables::listEachTableOnce()
{
    // Found by reading alone, so a catalogue in order costs two small queries at a start.
    bool readFailed = false;
    const auto read = [this, &readFailed](const QString& sql, const std::function<void(const DatabaseCursor&)>& take) {
        DatabaseCursor cursor = m_database.query(sql);
        while (cursor.next())
            take(cursor);
        readFailed = readFailed || cursor.failed() || m_database.lastErrorCode() != SQLITE_OK;
    };
    QStringList gone;
    read(QStringLiteral("SELECT DISTINCT table_name FROM HistoryTablesIndex WHERE table_name NOT IN (SELECT name FROM "
                        "sqlite_master WHERE type='table');"),
         [&gone](const DatabaseCursor& row) { gone.append(row.textValue(0).value_or(QString())); });
    // A table listed more than once, or under another case than its own name.
    struct MisListed {
        QString table;
        qint64 listings = 0;
        qint64 earliestStart = 0;
        QString listedAs;
    };
    QList<MisListed> misListed;
    read(QStringLiteral("SELECT own.name, count(*), min(listing.start_date), max(listing.table_name) FROM "
                        "HistoryTablesIndex AS listing JOIN sqlite_master AS own ON own.type='table' AND "
                        "own.name=listing.table_name COLLATE NOCASE WHERE own.name LIKE 'z\\_HistoryLog\\_%' "
                        "ESCAPE '\\' GROUP BY own.name HAVING count(*) > 1 OR max(listing.table_name <> own.name "
                        "COLLATE BINARY);"),
         [&misListed](const DatabaseCursor& row) {
             misListed.append({row.textValue(0).value_or(QString()), row.int64Value(1), row.int64Value(2),
                               row.textValue(3).value_or(QString())});
         });
    const auto failed = [this] {
        Log::error(QStringLiteral("Can't list each history table once, trying again at the next start: %1")
                       .arg(m_database.lastErrorMessage()));
        return false;
    };
    if (readFailed)
        return failed();
    if (gone.isEmpty() && misListed.isEmpty())
        return true;
    TransactionGuard transaction(m_database);
    if (!transaction.isActive())
        return failed();
    for (const QString& table : gone) {
        // Its rows went with it: a listing would make every read of its months fail.
        if (!removeListing(table))
            return failed();
    }
    for (const MisListed& listed : misListed) {
        // A table listed more than once is read once, and one listed in another case under its own
        // name, by every read; the catalogue is brought to that too. One listing under the table's own
        // name is kept, from the earliest start, so every read that needs the table still finds it.
        if (!removeListing(listed.table) || !addCatalogueRow(listed.table, listed.earliestStart))
            return failed();
    }
    if (!transaction.commit())
        return failed();
    for (const QString& table : gone)
        Log::error(QStringLiteral("History table %1 was listed but missing; it is listed no more").arg(table));
    for (const MisListed& listed : misListed) {
        if (listed.listings > 1)
            Log::warn(
                QStringLiteral("History table %1 was listed more than once; it is listed once now").arg(listed.table));
        else
            Log::warn(QStringLiteral("History table %1 was listed as %2; it is listed under its own name now")
                          .arg(listed.table, listed.listedAs));
    }
    return true;
}

bool DatabaseHistoryTables::removeListing(const QString& table)
{
    return m_database.execute(QStringLiteral("DELETE FROM HistoryTablesIndex WHERE table_name=:table_name;"), {table});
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
    if (!removeListing(table)) {
        Log::error(QStringLiteral("Can't remove %1 from the history index, the table is kept: %2")
                       .arg(table, m_database.lastErrorMessage()));
        return false;
    }
    return savepoint.release();
}
