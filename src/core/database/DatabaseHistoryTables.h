#pragma once

#include "core/TimeRange.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class DatabaseConnection;

// The history is kept in one table per UTC month ("z_HistoryLog_<year>_<month>"), each with an index on
// start_time and a row in HistoryTablesIndex holding the earliest time ever asked for it. This class
// names, creates, lists, ages and drops those tables.
class DatabaseHistoryTables {
public:
    DatabaseHistoryTables(DatabaseConnection& userDatabase, const Clock& clock);

    // The month table of a Unix time, created (with index and catalogue row) when needed; none on failure.
    std::optional<QString> historyTableFor(qint64 time);
    // The tables a query over the range has to read, oldest first: those starting inside the range (its
    // last second included) plus the one starting before it. Only start and end are used. Each table
    // comes once, under its own name, however often and in whatever case it is listed.
    QStringList tableNamesForTimeRange(const TimeRange& range);
    // The same for a reader that must know it saw every table: false (logged) when the catalogue could
    // not be read, and `tables` then holds those read before the failure.
    bool readTableNamesForTimeRange(const TimeRange& range, QStringList& tables);
    // Every table listed in HistoryTablesIndex, oldest first, each once under its own name.
    QStringList allTableNames();
    // Makes the catalogue list each month table once under its own name: the rows of tables that are
    // gone are removed, and a table listed more than once or in another case keeps one row, under its
    // own name, with its earliest start. All in one transaction; false when that failed, which changes
    // nothing (the next start tries again).
    bool listEachTableOnce();
    bool createTimestampIndexForTable(const QString& table);
    // The names of the list that isTableOld accepts, in list order.
    QStringList findOldTables(const QStringList& tables);
    // Old: the first day of its month lies more than a year back and nothing in it is recorded as
    // starting later than a year ago.
    bool isTableOld(const QString& table);
    // Drops every table of the list, or none when one of them is not old or not a month table name.
    // Each table goes with its catalogue row in one transaction.
    bool dropOldTables(const QStringList& tables);

    // Moves the rows a table holds from other months (an earlier build kept a running batch's spans in
    // the table the batch began with) into the tables of their own months, made when missing, all in
    // one transaction, and logs their number. The number moved: 0 when every row lies in its month's
    // table (found through each table's start_time index, so a year of history costs a few lookups);
    // none when the move failed, which leaves every row where it was.
    std::optional<qint64> moveRowsToTheirMonths();

    // "z_HistoryLog_<year>_<month>" of the UTC month of the time.
    static QString tableNameForTime(qint64 time);
    static bool isValidTableName(const QString& table);
    static QString indexNameForTable(const QString& table);

private:
    // A month table of the catalogue with its earliest recorded start.
    struct Listing {
        QString table;
        qint64 startDate = 0;
    };
    enum class Age { oldestFirst, newestFirst };
    // Hands each month table the catalogue lists to `take`, in that order, until it returns false: once
    // however often it is listed, under its own name whatever the case it is listed in. Listings of other
    // names are logged and left out. False (logged) when the catalogue could not be read to its end.
    bool eachTableOnce(Age order, const std::function<bool(const Listing&)>& take);
    // Whether a table of the month may be given without its recorded start lowered to the time asked.
    enum class StartDate { loweredWhenPossible, mustBeLowered };

    std::optional<QString> monthTableFor(qint64 time, StartDate startDate);
    std::optional<qint64> catalogueStartDate(const QString& table);
    bool addCatalogueRow(const QString& table, qint64 startDate);
    std::optional<QString> createTable(const QString& table, qint64 time);
    std::optional<QString> existingTable(const QString& table, qint64 time, StartDate startDate);
    // Removes every catalogue row of the table; false when the database refused.
    bool removeListing(const QString& table);
    bool dropTable(const QString& table);
    // The earliest start in the table that lies outside the table's month, none when there is none;
    // false when the table could not be read.
    bool findStartOutsideItsMonth(const QString& table, std::optional<qint64>& start);
    // Moves the table's rows that start in the UTC month of the time into that month's table, whose
    // recorded start must then cover them; the number moved, none when that failed.
    std::optional<qint64> moveMonthOutOf(const QString& table, qint64 time);

    DatabaseConnection& m_database;
    const Clock& m_clock;
};
