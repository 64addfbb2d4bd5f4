// Times the totals query over a generated year of history against the cheapest SQL that reads the same
// rows: one statement summing the durations by activity over the same monthly tables.
//
// Prints, in this order:
//   spans=<n>
//   day_ms=<x> week_ms=<x> month_ms=<x> year_ms=<x>
//   floor_year_ms=<x>
//   year_ratio=<year_ms / floor_year_ms>
// Each figure is the median of several runs after one warm-up run. The history is made from a fixed
// seed in a temporary folder, so every run of the program reads the same database.
//
// For a profiler: "totals_bench --only <day|week|month|year|floor>" runs just that query a few times
// and prints nothing.

#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"

#include "BenchDatabase.h"
#include "YearOfHistory.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace YearOfHistory;

// The floor: one statement summing the durations by activity over the tables, nothing else done.
qint64 floorSum(DatabaseConnection& database, const QStringList& tables, const TimeRange& range)
{
    QStringList parts;
    for (const QString& table : tables)
        parts.append(QStringLiteral("SELECT activity_id, duration FROM %1 WHERE start_time >= ?1 AND start_time < ?2")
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
    std::mt19937 random(seed);
    if (!addCatalogue(database, random)) {
        std::fprintf(stderr, "can't fill the catalogue: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }
    const std::vector<Span> spans = makeHistory(bench.now(), random);
    if (!storeHistory(database, *manager.historyTables(), spans)) {
        std::fprintf(stderr, "can't store the history: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }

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
                    floorSum(database, manager.historyTables()->tableNamesForTimeRange(range), range);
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
    qint64 floorSeconds = 0;
    const double floorMs = medianMs([&] { return floorSum(database, yearTables, year); }, floorSeconds);
    if (floorSeconds != yearSeconds) {
        std::fprintf(stderr, "the year's totals (%lld s) differ from the floor's sum (%lld s)\n",
                     static_cast<long long>(yearSeconds), static_cast<long long>(floorSeconds));
        return 1;
    }

    std::printf("spans=%zu\n", spans.size());
    std::printf("day_ms=%.2f week_ms=%.2f month_ms=%.2f year_ms=%.2f\n", figures[DisplayPeriod::today],
                figures[DisplayPeriod::last7Days], figures[DisplayPeriod::last30Days],
                figures[DisplayPeriod::last365Days]);
    std::printf("floor_year_ms=%.2f\n", floorMs);
    std::printf("year_ratio=%.2f\n", figures[DisplayPeriod::last365Days] / floorMs);
    return 0;
}
