// Times what every start pays for the check of the month tables' catalogue and the search of history
// rows kept in another month's table, over a generated year of history in which every table is listed
// once and every row lies in its own month's table: on the open connection,
// on a connection that has read nothing yet, and beside the whole opening of the databases that runs it.
// Then the one-time move of a month an earlier build left in the month before's table (the program ran
// through that month without a restart, so its own table was never made).
//
// Prints, in this order:
//   spans=<n> tables=<n>
//   check_ms=<x> check_new_connection_ms=<x> databases_open_ms=<x>
//   misplaced_rows=<n> move_ms=<x>
// Each figure is the median of several runs after one warm-up run (the move: of runs each on a month
// misplaced afresh). The history is made from a fixed seed in a temporary folder, so every run of the
// program reads the same database.

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"

#include "BenchDatabase.h"
#include "YearOfHistory.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace YearOfHistory;

// The search as a start runs it, after the check that the catalogue lists each table once; the rows it
// moved, -1 when either failed.
qint64 searchAndMove(DatabaseHistoryTables& tables)
{
    if (!tables.listEachTableOnce())
        return -1;
    return tables.moveRowsToTheirMonths().value_or(-1);
}

// False, with a line on stderr, when the search moved rows (or failed) where none lie outside their month.
bool movedNone(qint64 moved)
{
    if (moved != 0)
        std::fprintf(stderr, "the search moved %lld rows of a year with none misplaced\n",
                     static_cast<long long>(moved));
    return moved == 0;
}

// What an earlier build left after running through November without a restart: November's rows in
// October's table, and no table of November's own. The rows misplaced, -1 when that failed.
qint64 misplaceNovember(DatabaseConnection& database)
{
    const QString november = DatabaseTools::quoteIdentifier(QStringLiteral("z_HistoryLog_2026_11"));
    const QString october = DatabaseTools::quoteIdentifier(QStringLiteral("z_HistoryLog_2026_10"));
    if (!database.beginExclusiveTransaction() ||
        !database.execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) SELECT "
                                         "activity_id, start_time, duration, project_id FROM %2 ORDER BY _id;")
                              .arg(october, november)))
        return -1;
    const qint64 rows = database.changes();
    if (!database.execute(QStringLiteral("DROP TABLE %1;").arg(november)) ||
        !database.execute(QStringLiteral("DELETE FROM HistoryTablesIndex WHERE table_name='z_HistoryLog_2026_11';")) ||
        !database.commit())
        return -1;
    return rows;
}

double elapsedMs(const std::chrono::steady_clock::time_point& started)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    BenchDatabase::setUpProcess();
    QCoreApplication application(argc, argv);

    BenchDatabase bench;
    if (!bench.open())
        return 1;
    DatabaseManager& manager = bench.manager();
    DatabaseConnection& database = bench.database();
    const std::optional<std::vector<Span>> spans = fillYear(database, *manager.historyTables(), bench.now());
    if (!spans)
        return 1;
    const qsizetype tableCount = manager.historyTables()->allTableNames().size();

    qint64 moved = 0;
    const double checkMs = medianMs([&] { return searchAndMove(*manager.historyTables()); }, moved);
    if (!movedNone(moved))
        return 1;

    // A connection of its own each run, its page cache empty; the schema is read before the clock starts,
    // as the opening of the databases reads it before the search.
    std::vector<double> newConnectionRuns;
    for (int run = 0; run <= timedRuns; ++run) {
        DatabaseConnection connection(bench.path());
        if (!connection.open() || !connection.execute(QStringLiteral("SELECT count(*) FROM sqlite_schema;"))) {
            std::fprintf(stderr, "can't open the user database again: %s\n", qPrintable(connection.lastErrorMessage()));
            return 1;
        }
        DatabaseHistoryTables tables(connection, bench.clock());
        const auto started = std::chrono::steady_clock::now();
        moved = searchAndMove(tables);
        if (run > 0)
            newConnectionRuns.push_back(elapsedMs(started));
        if (!movedNone(moved))
            return 1;
    }

    // The whole opening of the databases as a start does it (the search is one of its steps).
    std::vector<double> openRuns;
    for (int run = 0; run <= timedRuns; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const DatabaseManager opened(std::make_unique<DatabaseConnection>(QStringLiteral(ZENTALO_BUILT_CONFIGDB),
                                                                          DatabaseConnection::OpenMode::ReadOnly),
                                     std::make_unique<DatabaseConnection>(bench.path()), BackupSettingsProvider(),
                                     QStringList(), bench.clock());
        if (run > 0)
            openRuns.push_back(elapsedMs(started));
        if (!opened.isReady()) {
            std::fprintf(stderr, "can't open the databases again: %s\n", qPrintable(opened.openError()));
            return 1;
        }
    }

    // The one-time move; each run moves November back out of October's table.
    std::vector<double> moveRuns;
    qint64 misplaced = 0;
    for (int run = 0; run <= timedRuns; ++run) {
        misplaced = misplaceNovember(database);
        if (misplaced <= 0) {
            std::fprintf(stderr, "can't misplace November's rows: %s\n", qPrintable(database.lastErrorMessage()));
            return 1;
        }
        const auto started = std::chrono::steady_clock::now();
        moved = searchAndMove(*manager.historyTables());
        if (run > 0)
            moveRuns.push_back(elapsedMs(started));
        if (moved != misplaced) {
            std::fprintf(stderr, "moved %lld of %lld misplaced rows\n", static_cast<long long>(moved),
                         static_cast<long long>(misplaced));
            return 1;
        }
    }

    std::printf("spans=%zu tables=%lld\n", spans->size(), static_cast<long long>(tableCount));
    std::printf("check_ms=%.3f check_new_connection_ms=%.3f databases_open_ms=%.2f\n", checkMs,
                median(newConnectionRuns), median(openRuns));
    std::printf("misplaced_rows=%lld move_ms=%.2f\n", static_cast<long long>(misplaced), median(moveRuns));
    return 0;
}
