// What keeping the user database safe costs, over a generated year of history:
//   - the quick and the full integrity check (run at start, respectively before a backup);
//   - the history seconds of a database (compared before a backup replaces an older one);
//   - writing the tracked seconds at every tracking pass instead of once a minute: one small
//     transaction per pass through the history store (the span of the minute added, or its row grown,
//     the last-use times, commit), with SQLite's default rollback journal (a sync at every commit) and
//     with write-ahead logging at synchronous NORMAL.
//
// Prints, in this order:
//   spans=<n> file_mb=<x>
//   quick_check_ms=<x> integrity_check_ms=<x> history_seconds_ms=<x>
//   pass_write_us_rollback=<x> pass_write_us_wal=<x>
// Each figure is the median of the timed runs after one warm-up run. The database lies in a temporary
// folder on the disk the temporary folder is on (TMPDIR), which decides what a synced commit costs.

#include "core/Title.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"
#include "core/database/StorageHealth.h"
#include "tracking/HistoryBuffer.h"

#include "BenchDatabase.h"
#include "YearOfHistory.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace YearOfHistory;

constexpr int passesPerRun = 50;

// Microseconds per pass of writing each pass's credit as the tracker does: the buffer grows the span
// of the minute (a new span at each minute), and the history store writes what is new in one
// transaction, growing the written row in place.
double passWriteMicroseconds(DatabaseManager& manager, qint64 firstStart)
{
    std::optional<AppRecord> app =
        manager.apps()->findOrAddApp(QStringLiteral("org.example.bench"), QStringLiteral("Bench"));
    const std::optional<ActivityRecord> activity =
        manager.activities()->findOrAddActivity(Title::titleWithText(QStringLiteral("notes"), 111), app);
    if (!activity)
        return -1;
    HistoryBuffer buffer;
    qint64 start = firstStart;
    qint64 ignored = 0;
    const double runMs = medianMs(
        [&]() -> qint64 {
            for (int pass = 0; pass < passesPerRun; ++pass) {
                SingleHistoryRecord record(*activity);
                record.setTime(SingleTimeRecord(start));
                buffer.add(record, 3);
                start += 3;
                std::optional<WrittenHistoryRow> last;
                if (!manager.history()->recordTrackedHistory(buffer.spans(), buffer.firstWritten(), last) || !last)
                    return -1;
                buffer.keepLastAsWritten(*last);
            }
            return 0;
        },
        ignored);
    return ignored < 0 ? -1 : runMs * 1000.0 / passesPerRun;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchDatabase::setUpProcess();
    QCoreApplication application(argc, argv);

    BenchDatabase bench;
    if (!bench.open())
        return 1;
    const qint64 now = bench.now();
    const QString path = bench.path();
    DatabaseManager& manager = bench.manager();
    DatabaseConnection& database = bench.database();
    std::mt19937 random(seed);
    const std::vector<Span> spans = makeHistory(now, random);
    if (!addCatalogue(database, random) || !storeHistory(database, *manager.historyTables(), spans)) {
        std::fprintf(stderr, "can't fill the database: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }

    qint64 result = 0;
    const double quickMs =
        medianMs([&] { return StorageHealth::quickCheck(database).isSound() ? qint64(1) : qint64(0); }, result);
    if (result != 1) {
        std::fprintf(stderr, "the quick check finds damage in a sound database\n");
        return 1;
    }
    const double fullMs =
        medianMs([&] { return DatabaseTools::passesIntegrityCheck(database) ? qint64(1) : qint64(0); }, result);
    const double secondsMs = medianMs([&] { return StorageHealth::historySeconds(database).value_or(-1); }, result);

    // The journal SQLite keeps by default, with a sync at every commit.
    if (!database.execute(QStringLiteral("PRAGMA journal_mode=DELETE;")) ||
        !database.execute(QStringLiteral("PRAGMA synchronous=FULL;"))) {
        std::fprintf(stderr, "can't switch to the rollback journal: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }
    const double rollbackUs = passWriteMicroseconds(manager, now + 60);
    if (!database.execute(QStringLiteral("PRAGMA journal_mode=WAL;")) ||
        !database.execute(QStringLiteral("PRAGMA synchronous=NORMAL;"))) {
        std::fprintf(stderr, "can't switch to write-ahead logging: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }
    const double walUs = passWriteMicroseconds(manager, now + 100000);

    std::printf("spans=%zu file_mb=%.1f\n", spans.size(), double(QFileInfo(path).size()) / (1024.0 * 1024.0));
    std::printf("quick_check_ms=%.1f integrity_check_ms=%.1f history_seconds_ms=%.1f\n", quickMs, fullMs, secondsMs);
    std::printf("pass_write_us_rollback=%.0f pass_write_us_wal=%.0f\n", rollbackUs, walUs);
    return 0;
}
