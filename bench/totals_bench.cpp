// Times the totals query over a generated year of history against what it cannot do without: reading
// the rows. The floor is the query's own statements (one per monthly table, in time order), stepped
// through every row with nothing done per row. The earlier floor, one statement summing the durations by
// activity, is printed beside it: it groups and sorts every row, so it is slower than the query itself
// and no lower bound.
//
// Prints, in this order:
//   spans=<n>
//   day_ms=<x> week_ms=<x> month_ms=<x> year_ms=<x>
//   stepped_floor_year_ms=<x> grouped_floor_year_ms=<x>
//   year_ratio=<year_ms / stepped_floor_year_ms> grouped_year_ratio=<year_ms / grouped_floor_year_ms>
//   table_names_year_us=<x> (finding the year's tables in the catalogue, which every history read does)
// Each figure is the median of several runs after one warm-up run. The history is made from a fixed
// seed in a temporary folder, so every run of the program reads the same database.
//
// For a profiler: "totals_bench --only <day|week|month|year|floor|grouped>" runs just that query a few
// times and prints nothing.

#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"
#include "core/database/HistoryRangeQuery.h"

#include "BenchDatabase.h"
#include "YearOfHistory.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace YearOfHistory;

// The floor: the totals query's statement for each table, stepped through its rows; answers the number
// of rows.
qint64 steppedRows(DatabaseConnection& database, const QStringList& tables, const TimeRange& range)
{
    qint64 rows = 0;
    for (const QString& table : tables) {
        const QByteArray sql = HistoryRangeQuery::spanSelection(table).toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return -1;
        sqlite3_bind_int64(statement, 1, range.start);
        sqlite3_bind_int64(statement, 2, range.end);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(statement);
    }
    return rows;
}

// The earlier floor: one statement summing the durations by activity over the tables.
qint64 groupedSum(DatabaseConnection& database, const QStringList& tables, const TimeRange& range)
{
    QStringList parts;
    for (const QString& table : tables)
        parts.append(QStringLiteral("SELECT activity_id, duration FROM %1 WHERE start_time >= ?1 AND start_time <= ?2")
                         .arg(DatabaseTools::quoteIdentifier(table)));
    const QByteArray sql = QStringLiteral("SELECT activity_id, SUM(duration) FROM (%1) GROUP BY activity_id;")
                               .arg(parts.join(QStringLiteral(" UNION ALL ")))
                               .toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_bind_int64(statement, 1, range.start);
    sqlite3_bind_int64(statement, 2, range.end);
    qint64 total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        total += sqlite3_column_int64(statement, 1);
    sqlite3_finalize(statement);
    return total;
}

qint64 snapshotSeconds(const TotalsSnapshot& snapshot)
{
    qint64 total = 0;
    for (const CategoryRecord& category : snapshot.categories())
        total += category.totalDuration();
    return total;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchDatabase::setUpProcess();
    QCoreApplication application(argc, argv);

    BenchDatabase bench;
    if (!bench.open())
        return 1;
    const FakeClock& clock = bench.clock();
    DatabaseManager& manager = bench.manager();
    DatabaseConnection& database = bench.database();
    const std::optional<std::vector<Span>> filled = fillYear(database, *manager.historyTables(), bench.now());
    if (!filled)
        return 1;
    const std::vector<Span>& spans = *filled;

    const std::map<qint64, QString> periods{{DisplayPeriod::today, QStringLiteral("day")},
                                            {DisplayPeriod::last7Days, QStringLiteral("week")},
                                            {DisplayPeriod::last30Days, QStringLiteral("month")},
                                            {DisplayPeriod::last365Days, QStringLiteral("year")}};
    const QStringList arguments = application.arguments();
    const qsizetype onlyAt = arguments.indexOf(QStringLiteral("--only"));
    if (onlyAt >= 0 && onlyAt + 1 < arguments.size()) {
        const QString only = arguments.at(onlyAt + 1);
        for (const auto& [period, name] : periods) {
            const TimeRange range = TimeTools::rangeFromDisplayPeriod(period, dayStartShift, clock);
            for (int run = 0; run < 5; ++run) {
                if (name == only)
                    manager.findHistoryTotalsFor(range, TimeTools::timeFrameForRange(range));
                else if (only == QStringLiteral("floor") && period == DisplayPeriod::last365Days)
                    steppedRows(database, manager.historyTables()->tableNamesForTimeRange(range), range);
                else if (only == QStringLiteral("grouped") && period == DisplayPeriod::last365Days)
                    groupedSum(database, manager.historyTables()->tableNamesForTimeRange(range), range);
            }
        }
        return 0;
    }
    std::map<qint64, double> figures;
    qint64 yearSeconds = 0;
    TimeRange year;
    for (const auto& [period, name] : periods) {
        const TimeRange range = TimeTools::rangeFromDisplayPeriod(period, dayStartShift, clock);
        const qint64 frameLength = TimeTools::timeFrameForRange(range);
        qint64 seconds = 0;
        figures[period] =
            medianMs([&] { return snapshotSeconds(manager.findHistoryTotalsFor(range, frameLength)); }, seconds);
        if (period == DisplayPeriod::last365Days) {
            yearSeconds = seconds;
            year = range;
        }
    }
    const QStringList yearTables = manager.historyTables()->tableNamesForTimeRange(year);
    qint64 groupedSeconds = 0;
    const double groupedMs = medianMs([&] { return groupedSum(database, yearTables, year); }, groupedSeconds);
    if (groupedSeconds != yearSeconds) {
        std::fprintf(stderr, "the year's totals (%lld s) differ from the grouped floor's sum (%lld s)\n",
                     static_cast<long long>(yearSeconds), static_cast<long long>(groupedSeconds));
        return 1;
    }
    const auto yearRows = std::count_if(spans.cbegin(), spans.cend(), [&year](const Span& span) {
        return span.start >= year.start && span.start < year.end;
    });
    qint64 steppedRowCount = 0;
    const double steppedMs = medianMs([&] { return steppedRows(database, yearTables, year); }, steppedRowCount);
    if (steppedRowCount != yearRows) {
        std::fprintf(stderr, "the floor stepped %lld rows, the year has %lld\n",
                     static_cast<long long>(steppedRowCount), static_cast<long long>(yearRows));
        return 1;
    }

    // A thousand look-ups a run: one takes microseconds.
    constexpr int lookups = 1000;
    qint64 tablesFound = 0;
    const double lookupsMs = medianMs(
        [&] {
            qint64 found = 0;
            for (int lookup = 0; lookup < lookups; ++lookup)
                found += manager.historyTables()->tableNamesForTimeRange(year).size();
            return found;
        },
        tablesFound);
    if (tablesFound != qint64(lookups) * yearTables.size()) {
        std::fprintf(stderr, "the look-ups found %lld tables, not %lld\n", static_cast<long long>(tablesFound),
                     static_cast<long long>(qint64(lookups) * yearTables.size()));
        return 1;
    }

    const double yearMs = figures[DisplayPeriod::last365Days];
    std::printf("spans=%zu\n", spans.size());
    std::printf("day_ms=%.2f week_ms=%.2f month_ms=%.2f year_ms=%.2f\n", figures[DisplayPeriod::today],
                figures[DisplayPeriod::last7Days], figures[DisplayPeriod::last30Days], yearMs);
    std::printf("stepped_floor_year_ms=%.2f grouped_floor_year_ms=%.2f\n", steppedMs, groupedMs);
    std::printf("year_ratio=%.2f grouped_year_ratio=%.2f\n", yearMs / steppedMs, yearMs / groupedMs);
    std::printf("table_names_year_us=%.2f\n", lookupsMs * 1000.0 / lookups);
    return 0;
}
