// A year of generated history in a user database, the same every run (fixed seed): the catalogue of
// applications, activities and projects and ten active hours a day of spans cut at minute boundaries,
// as the tracker stores them. Shared by the benchmarks that read or copy such a database.
#pragma once

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace YearOfHistory {

inline constexpr int appCount = 60;
inline constexpr int activityCount = 300;
inline constexpr int categoryCount = 25;
inline constexpr int projectCount = 10;
inline constexpr int dayCount = 365;
inline constexpr int activeHoursPerDay = 10;
inline constexpr int firstActiveHour = 8;
inline constexpr int timedRuns = 9;
inline constexpr quint32 seed = 20261214;
inline constexpr qint64 dayStartShift = 18000;

struct Span {
    int activityId;
    qint64 start;
    qint64 duration;
    int projectId; // 0 for none
};

// Fills the catalogue: 60 applications, each with its own activity, and window, domain and video
// activities up to 300, spread over the 25 built-in categories; ten projects.
inline bool addCatalogue(DatabaseConnection& database, std::mt19937& random)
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

// Ten active hours a day over the days before now (a year unless told): the user switches activity
// every few seconds to a couple of minutes, favouring a few activities; spans are cut at minute
// boundaries as the tracker stores them, and some stretches belong to a project.
inline std::vector<Span> makeHistory(qint64 now, std::mt19937& random, int days = dayCount)
{
    std::vector<Span> spans;
    std::geometric_distribution<int> favourite(0.02);
    std::uniform_int_distribution<int> length(9, 80);
    std::uniform_int_distribution<int> project(0, 4 * projectCount);
    const QDate today = QDateTime::fromSecsSinceEpoch(now).date();
    for (int back = days; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        qint64 time = QDateTime(day, QTime(firstActiveHour, 0)).toSecsSinceEpoch();
        const qint64 dayEnd = std::min(time + activeHoursPerDay * 3600, now);
        while (time < dayEnd) {
            const int activityId = 1 + favourite(random) % activityCount;
            const int projectId = std::max(0, project(random) - 3 * projectCount);
            qint64 left = std::min<qint64>(length(random), dayEnd - time);
            while (left > 0) {
                const qint64 toMinute = 60 - time % 60;
                const qint64 chunk = std::min(left, toMinute);
                spans.push_back(Span{activityId, time, chunk, projectId});
                time += chunk;
                left -= chunk;
            }
        }
    }
    return spans;
}

inline bool storeHistory(DatabaseConnection& database, DatabaseHistoryTables& tables, const std::vector<Span>& spans)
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
inline double medianMs(const std::function<qint64()>& work, qint64& result)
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

// The catalogue, then the year of spans up to `now`, from the fixed seed: the database the totals and
// export benchmarks read. The spans stored, or none with a line on stderr.
inline std::optional<std::vector<Span>> fillYear(DatabaseConnection& database, DatabaseHistoryTables& tables,
                                                 qint64 now)
{
    std::mt19937 random(seed);
    if (!addCatalogue(database, random)) {
        std::fprintf(stderr, "can't fill the catalogue: %s\n", qPrintable(database.lastErrorMessage()));
        return std::nullopt;
    }
    std::vector<Span> spans = makeHistory(now, random);
    if (!storeHistory(database, tables, spans)) {
        std::fprintf(stderr, "can't store the history: %s\n", qPrintable(database.lastErrorMessage()));
        return std::nullopt;
    }
    return spans;
}

} // namespace YearOfHistory
