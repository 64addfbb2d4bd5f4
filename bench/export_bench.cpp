// Times the one-time export of a generated year of history, as the export pane writes it, and the
// memory it takes: CSV (totals by activity, totals by hour) beside JSON (compact and indented, totals
// and history), with the reading of the year's rows as the yardstick, and the JSON document built whole
// in memory (as the export wrote it before it was streamed) for comparison.
//
// Prints, in this order:
//   spans=<n>
//   rows_read_ms=<x>                                (the year's spans read, nothing done with them)
//   csv_totals_ms=<x> csv_totals_peak_mb=<x> csv_totals_mb=<x>
//   csv_hours_ms=<x> csv_hours_peak_mb=<x> csv_hours_mb=<x>
//   json_compact_ms=<x> json_compact_peak_mb=<x> json_compact_mb=<x>
//   json_pretty_ms=<x> json_pretty_peak_mb=<x> json_pretty_mb=<x>
//   json_compact_whole_ms=<x> json_compact_whole_peak_mb=<x>   (the document built in memory first)
//   json_compact_ratio=<json_compact_ms / rows_read_ms>
// Times are medians of several runs after one warm-up run; a peak is how far the process's resident
// memory rose above where it stood when that export began (the peak is reset before each run). The
// JSON files hold totals and history; the range is the last 365 days.
//
// For a profiler: "export_bench --only <csv_totals|csv_hours|json_compact|json_pretty>" writes just that
// file a few times and prints nothing.

#include "core/ExportConfiguration.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "core/database/HistoryRangeQuery.h"
#include "settings/ExportJson.h"
#include "settings/ExportManager.h"

#include "BenchDatabase.h"
#include "NoTrackedHistory.h"
#include "YearOfHistory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <malloc.h>

namespace {

using namespace YearOfHistory;

constexpr int exportRuns = 5;

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the process's peak resident memory back to what it holds now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Figures {
    double medianMs = 0;
    double peakMb = 0;
    double fileMb = 0;
};

// Runs the work once to warm up, then several times; the median time and the largest rise of the
// resident memory over a run (what earlier runs freed is given back to the system first, so it does
// not hide the rise).
Figures measure(const std::function<bool()>& work, const QString& file)
{
    Figures figures;
    std::vector<double> runs;
    qint64 peakKb = 0;
    for (int run = 0; run <= exportRuns; ++run) {
        malloc_trim(0);
        resetPeak();
        const qint64 before = statusKilobytes("VmRSS");
        const auto started = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "the export failed\n");
            return figures;
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
        peakKb = std::max(peakKb, statusKilobytes("VmHWM") - before);
        if (run > 0)
            runs.push_back(elapsed.count());
    }
    std::sort(runs.begin(), runs.end());
    figures.medianMs = runs[runs.size() / 2];
    figures.peakMb = double(peakKb) / 1024.0;
    figures.fileMb = file.isEmpty() ? 0.0 : double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    return figures;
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
    const std::optional<std::vector<Span>> filled = fillYear(database, *manager.historyTables(), bench.now());
    if (!filled)
        return 1;
    const std::vector<Span>& spans = *filled;

    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("Zentalo.conf")), QSettings::IniFormat);
    NoTrackedHistory nothingTracked(bench.clock());
    ExportManager engine(manager, nothingTracked, settings, bench.clock());
    const TimeRange year = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::last365Days, dayStartShift, bench.clock());

    const auto job = [&](const QString& name, qint64 format, qint64 mode) {
        return *ExportConfiguration::create(folder.filePath(name), format, true, QStringLiteral("Bench"), mode, year, 0,
                                            ExportConfiguration::allProjects);
    };
    const auto exportOf = [&engine](const ExportConfiguration& config) {
        return [&engine, config] { return engine.selectAndSaveToFile(config).done; };
    };

    const QStringList arguments = application.arguments();
    const qsizetype onlyAt = arguments.indexOf(QStringLiteral("--only"));
    if (onlyAt >= 0 && onlyAt + 1 < arguments.size()) {
        const QString only = arguments.at(onlyAt + 1);
        const qint64 format = only == QStringLiteral("json_compact")  ? ExportConfiguration::jsonFormat
                              : only == QStringLiteral("json_pretty") ? ExportConfiguration::prettyJsonFormat
                                                                      : ExportConfiguration::csvFormat;
        const qint64 mode = only == QStringLiteral("csv_totals")  ? ExportConfiguration::totalsMode
                            : only == QStringLiteral("csv_hours") ? ExportConfiguration::totalsByHourMode
                                                                  : ExportConfiguration::totalsAndHistoryMode;
        const ExportConfiguration config = job(only, format, mode);
        for (int run = 0; run < exportRuns; ++run)
            engine.selectAndSaveToFile(config);
        return 0;
    }

    qint64 rows = 0;
    const Figures read = measure(
        [&] {
            rows = 0;
            return HistoryRangeQuery(database, *manager.historyTables())
                .forEachSpan(year, [&rows](const HistoryRangeQuery::Span&) { ++rows; });
        },
        QString());
    const ExportConfiguration csvTotals =
        job(QStringLiteral("totals.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsMode);
    const ExportConfiguration csvHours =
        job(QStringLiteral("hours.csv"), ExportConfiguration::csvFormat, ExportConfiguration::totalsByHourMode);
    const ExportConfiguration compact =
        job(QStringLiteral("compact.json"), ExportConfiguration::jsonFormat, ExportConfiguration::totalsAndHistoryMode);
    const ExportConfiguration pretty = job(QStringLiteral("pretty.json"), ExportConfiguration::prettyJsonFormat,
                                           ExportConfiguration::totalsAndHistoryMode);
    const Figures csvTotalsFigures = measure(exportOf(csvTotals), csvTotals.path());
    const Figures csvHoursFigures = measure(exportOf(csvHours), csvHours.path());
    const Figures compactFigures = measure(exportOf(compact), compact.path());
    const Figures prettyFigures = measure(exportOf(pretty), pretty.path());
    // The whole document in memory first, then its bytes: the export before it was streamed.
    const Figures wholeFigures = measure(
        [&] {
            QJsonObject document{{QStringLiteral("info"), ExportJson::info(compact)},
                                 {QStringLiteral("totals"), ExportJson::totals(compact, manager)}};
            document.insert(QStringLiteral("history"),
                            QJsonObject::fromVariantMap(manager.history()->selectHistoryForTimeRange(year)));
            QFile file(folder.filePath(QStringLiteral("whole.json")));
            return file.open(QIODevice::WriteOnly) &&
                   file.write(QJsonDocument(document).toJson(QJsonDocument::Compact)) > 0;
        },
        QString());

    const auto print = [](const char* name, const Figures& figures) {
        std::printf("%s_ms=%.1f %s_peak_mb=%.1f %s_mb=%.1f\n", name, figures.medianMs, name, figures.peakMb, name,
                    figures.fileMb);
    };
    std::printf("spans=%zu\n", spans.size());
    std::printf("rows_read_ms=%.1f\n", read.medianMs);
    print("csv_totals", csvTotalsFigures);
    print("csv_hours", csvHoursFigures);
    print("json_compact", compactFigures);
    print("json_pretty", prettyFigures);
    std::printf("json_compact_whole_ms=%.1f json_compact_whole_peak_mb=%.1f\n", wholeFigures.medianMs,
                wholeFigures.peakMb);
    std::printf("json_compact_ratio=%.2f\n", compactFigures.medianMs / read.medianMs);
    if (rows == 0) {
        std::fprintf(stderr, "no rows were read\n");
        return 1;
    }
    return 0;
}
