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

#include "FakeClock.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int appCount = 60;
constexpr int activityCount = 300;
constexpr int categoryCount = 25;
constexpr int projectCount = 10;
constexpr int dayCount = 365;
constexpr int activeHoursPerDay = 10;
constexpr int firstActiveHour = 8;
constexpr int timedRuns = 9;
constexpr quint32 seed = 20261214;
constexpr qint64 dayStartShift = 18000;

struct Span {
    int activityId;
    qint64 start;
    qint64 duration;
    int projectId; // 0 for none
};

// Fills the catalogue: 60 applications, each with its own activity, and window, domain and video
// activities up to 300, spread over the 25 built-in categories; ten projects.
bool addCatalogue(DatabaseConnection& database, std::mt19937& random)
{
    std::uniform_int_distribution<int> category(1, categoryCount);
    std::uniform_int_distribution<int> coin(0, 3);
    if (!database.beginExclusiveTransaction())
        return false;
    for (int app = 1; app <= appCount; ++app) {
        // Every application tracks its windows; a quarter of them list windows as activities of their own.
        if (!database.execute(QStringLiteral("INSERT INTO Apps(_id, bundle, localized_name, category_id, "
                                             "track_windows, show_windows_as_activities, is_ignored, latest_use) "
                                             "VALUES(:id, :bundle, :name, :category, 1, :show, 0, 0);"),
                              {app, QStringLiteral("org.example.app%1").arg(app), QStringLiteral("App %1").arg(app),
                               category(random), coin(random) == 0 ? 1 : 0}))
            return false;
    }
    for (int activity = 1; activity <= activityCount; ++activity) {
        const bool ownActivity = activity <= appCount;
        const int app = ownActivity ? activity : 1 + (activity * 7) % appCount;
        const int source = ownActivity ? 101 : (activity % 5 == 0 ? 222 : activity % 11 == 0 ? 333 : 111);
        if (!database.execute(QStringLiteral("INSERT INTO Activities(_id, title, source, app_id, category_id, "
                                             "auto_category, is_ignored, latest_use) VALUES(:id, :title, :source, "
                                             ":app, :category, 1, :ignored, 0);"),
                              {activity, QStringLiteral("Activity %1").arg(activity), source, app, category(random),
                               activity % 97 == 0 ? 1 : 0}))
            return false;
    }
    for (int project = 1; project <= projectCount; ++project) {
        if (!database.execute(QStringLiteral("INSERT INTO Projects(_id, title, hex_color, is_archived, position) "
                                             "VALUES(:id, :title, '#336699', 0, :position);"),
                              {project, QStringLiteral("Project %1").arg(project), project}))
            return false;
    }
    return database.commit();
}

// Ten active hours a day over the year before now: the user switches activity every few seconds to a
// couple of minutes, favouring a few activities; spans are cut at minute boundaries as the tracker
// stores them, and some stretches belong to a project.
std::vector<Span> makeHistory(qint64 now, std::mt19937& random)
{
    std::vector<Span> spans;
    std::geometric_distribution<int> favourite(0.02);
    std::uniform_int_distribution<int> length(9, 80);
    std::uniform_int_distribution<int> project(0, 4 * projectCount);
    const QDate today = QDateTime::fromSecsSinceEpoch(now).date();
    for (int back = dayCount; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        qint64 time = QDateTime(day, QTime(firstActiveHour, 0)).toSecsSinceEpoch();
        const qint64 dayEnd = std::min(time + activeHoursPerDay * 3600, now);
        while (time < dayEnd) {
            const int activityId = 1 + favourite(random) % activityCount;
            const int projectId = std::max(0, project(random) - 3 * projectCount);
            qint64 left = std::min<qint64>(length(random), dayEnd - time);
            while (left > 0) {
                const qint64 toMinute = 60 - time % 60;
                const qint64 piece = std::min(left, toMinute);
                spans.push_back(Span{activityId, time, piece, projectId});
                time += piece;
                left -= piece;
            }
        }
    }
    return spans;
}

bool storeHistory(DatabaseConnection& database, DatabaseHistoryTables& tables, const std::vector<Span>& spans)
{
    if (!database.beginExclusiveTransaction())
        return false;
    QString currentTable;
    sqlite3_stmt* insert = nullptr;
    auto finish = [&insert] {
        sqlite3_finalize(insert);
        insert = nullptr;
    };
    for (const Span& span : spans) {
        const QString table = DatabaseHistoryTables::tableNameForTime(span.start);
        if (table != currentTable) {
            finish();
            if (!tables.historyTableFor(span.start))
                return false;
            const QByteArray sql = QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) "
                                                  "VALUES(?1, ?2, ?3, ?4);")
                                       .arg(DatabaseTools::quoteIdentifier(table))
                                       .toUtf8();
            if (sqlite3_prepare_v2(database.handle(), sql.constData(), -1, &insert, nullptr) != SQLITE_OK)
                return false;
            currentTable = table;
        }
        sqlite3_bind_int(insert, 1, span.activityId);
        sqlite3_bind_int64(insert, 2, span.start);
        sqlite3_bind_int64(insert, 3, span.duration);
        if (span.projectId == 0)
            sqlite3_bind_null(insert, 4);
        else
            sqlite3_bind_int(insert, 4, span.projectId);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            finish();
            return false;
        }
        sqlite3_reset(insert);
    }
    finish();
    return database.commit();
}

// Median milliseconds of the runs after one warm-up run.
double medianMs(const std::function<qint64()>& work, qint64& result)
{
    result = work();
    std::vector<double> runs;
    for (int run = 0; run < timedRuns; ++run) {
        const auto started = std::chrono::steady_clock::now();
        result = work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        runs.push_back(elapsed.count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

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
    // The same zone every run, one with daylight saving.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication application(argc, argv);
    Log::setLogger(std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // A fixed afternoon: today's totals cover the morning's eight active hours.
    const qint64 now = QDateTime(QDate(2026, 12, 14), QTime(16, 0)).toSecsSinceEpoch();
    FakeClock clock(now * 1000);
    DatabaseManager manager(
        std::make_unique<DatabaseConnection>(QStringLiteral(ZENTALO_BUILT_CONFIGDB),
                                             DatabaseConnection::OpenMode::ReadOnly),
        std::make_unique<DatabaseConnection>(folder.filePath(QStringLiteral("UserDatabase.sqlite"))), {}, QStringList(),
        clock);
    if (!manager.isReady()) {
        std::fprintf(stderr, "can't open the databases: %s\n", qPrintable(manager.openError()));
        return 1;
    }
    DatabaseConnection& database = manager.userDatabase();
    std::mt19937 random(seed);
    if (!addCatalogue(database, random)) {
        std::fprintf(stderr, "can't fill the catalogue: %s\n", qPrintable(database.lastErrorMessage()));
        return 1;
    }
    const std::vector<Span> spans = makeHistory(now, random);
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
