/*
 * Builds the CSV text of an export from the history totals. textForConfig checks the mode with
 * hasContentFor, then hands the totals mode to totalsByActivity and the by-hour mode to
 * totalsByHour. Each reads one TotalsSnapshot, starts from a header line of localized titles and
 * appends one CsvLine per row. A snapshot with unread rows gives no text at all, while a snapshot
 * with no rows still gives the header alone. Every duration goes through minutes, so it keeps a
 * point whatever the locale.
 */
#include "settings/ExportCsv.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseProjects.h"
#include "settings/CsvLine.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace {

// Looks up a localized title by its key; the keys here are plain Latin-1 literals.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Renders a range as "start - end (hourIntervalStart - hourIntervalEnd)" for the log lines below.
QString rangeText(const TimeRange& range)
{
    return QStringLiteral("%1 - %2 (%3 - %4)")
        .arg(range.start)
        .arg(range.end)
        .arg(range.hourIntervalStart)
        .arg(range.hourIntervalEnd);
}

// The rows under 0.1 minutes are left out.
bool showsInMinutes(qint64 seconds)
{
    // Example: 6 seconds is 0.1 minutes and is kept; 5 seconds is about 0.083 minutes and the row
    // is skipped.
    return float(seconds) / 60.0f >= 0.1f;
}

} // namespace

bool ExportCsv::hasContentFor(const ExportConfiguration& config)
{
    // Only the totals and totals-by-hour modes have CSV content; textForConfig turns any other
    // mode into no text.
    switch (config.mode()) {
    case ExportConfiguration::totalsMode:
    case ExportConfiguration::totalsByHourMode:
        return true;
    default:
        Log::error(QStringLiteral("No CSV content for export mode %1").arg(config.mode()));
        return false;
    }
}

std::optional<QString> ExportCsv::textForConfig(const ExportConfiguration& config, DatabaseManager& database)
{
    if (!hasContentFor(config))
        return std::nullopt;
    // Past hasContentFor, a mode that is not totalsMode can only be totalsByHourMode.
    return config.mode() == ExportConfiguration::totalsMode ? totalsByActivity(config, database)
                                                            : totalsByHour(config, database);
}

// Example: 90 seconds gives "1.5" and 100 seconds gives "1.7", rounded to one decimal.
QString ExportCsv::minutes(qint64 seconds)
{
    // QString::number ignores the locale: a German locale still gets "0.5".
    return QString::number(double(float(seconds) / 60.0f), 'f', 1);
}

std::optional<QString> ExportCsv::totalsByActivity(const ExportConfiguration& config, DatabaseManager& database)
{
    // Four columns, in the same order as the cells of each row below: duration, name, app,
    // category.
    QString csv = CsvLine()
                      .text(text("advanced.export.csv.duration-title"))
                      .text(text("advanced.export.csv.name-title"))
                      .text(text("advanced.export.csv.app-title"))
                      .text(text("advanced.export.csv.category-title"))
                      .toString();
    const qint32 projectId = config.projectId();
    // All projects are read as one frame spanning the whole range; a single project is read in
    // hour frames.
    const bool allProjects = projectId == ExportConfiguration::allProjects;
    const TotalsSnapshot snapshot =
        database.findHistoryTotalsFor(config.timeRange(), allProjects ? allProjectsFrameLength : hourFrameLength);
    // A partial read gives no text, so no file is made that silently lacks rows.
    if (!snapshot.everyRowRead())
        return std::nullopt;
    // For all projects this is the top over every productivity class, or an empty list when there
    // is none; otherwise it is the chosen project's top.
    const QList<TotalHistoryRecord> top =
        allProjects ? snapshot.activitiesTopForProductive(true, true, true).value_or(QList<TotalHistoryRecord>())
                    : snapshot.activitiesTopForProjectId(projectId);
    // An empty top is logged, and the file then holds the header alone.
    if (top.isEmpty()) {
        Log::error(QStringLiteral("No top for CSV totals by activity in range: %1").arg(rangeText(config.timeRange())));
        return csv;
    }
    for (const TotalHistoryRecord& node : top) {
        // For one project, an activity with no time in that project counts as 0 seconds, and
        // showsInMinutes then skips it.
        const qint64 seconds =
            allProjects ? node.time().allDurations() : node.time().projectDurations().value(projectId, 0);
        if (!showsInMinutes(seconds))
            continue;
        const ActivityRecord& activity = node.activityRecord();
        // An unknown category, or one without a display name, leaves the category cell empty.
        const auto category = snapshot.categories().constFind(activity.categoryId());
        csv += CsvLine()
                   .value(minutes(seconds))
                   .text(activity.title().text())
                   .text(activity.app() ? activity.app()->localizedName() : QString())
                   .text(category != snapshot.categories().cend() ? category->displayName().value_or(QString())
                                                                  : QString())
                   .toString();
    }
    return csv;
}

std::optional<QString> ExportCsv::totalsByHour(const ExportConfiguration& config, DatabaseManager& database)
{
    // These are the active projects that get a column each: all of them for all projects, or just
    // the chosen one. Without a project store there are no project columns.
    QList<ProjectRecord> projects;
    if (DatabaseProjects* store = database.projects()) {
        for (const ProjectRecord& project : store->findActiveProjects(true)) {
            if (config.projectId() == ExportConfiguration::allProjects || project.databaseId() == config.projectId())
                projects.append(project);
        }
    }
    CsvLine header;
    header.text(text("advanced.export.csv.date"))
        .text(text("advanced.export.csv.time"))
        .text(text("advanced.export.csv.total"))
        .text(text("advanced.export.csv.productive"))
        .text(text("advanced.export.csv.neutral"))
        .text(text("advanced.export.csv.distracting"));
    // Adds one column per project, putting the project's title into the localized column template.
    for (const ProjectRecord& project : projects)
        header.text(text("advanced.export.csv.project").arg(project.title()));
    QString csv = header.toString();

    // Hour frames are read whatever the project, because each row is one hour.
    const TotalsSnapshot snapshot = database.findHistoryTotalsFor(config.timeRange(), hourFrameLength);
    if (!snapshot.everyRowRead())
        return std::nullopt;
    // With no frames the file holds the header alone.
    if (snapshot.productivityByTimeFrame().isEmpty()) {
        Log::error(QStringLiteral("No frames for CSV totals by hour in range: %1").arg(rangeText(config.timeRange())));
        return csv;
    }
    // Dates and times use the English locale; the time format follows the system clock, for
    // example "14:00" or "2 PM".
    const QLocale english(QLocale::English);
    const QString timeFormat = TimeTools::is24hLocale() ? QStringLiteral("HH:mm") : QStringLiteral("h AP");
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const ProductivityTotals& frame : snapshot.productivityByTimeFrame()) {
        // Frames with no time at all are left out, but a frame below 0.1 minutes is still written
        // here.
        if (frame.sum() == 0)
            continue;
        // The frame's start in seconds is shown in the system time zone.
        const QDateTime start = QDateTime::fromSecsSinceEpoch(frame.startTime(), zone);
        CsvLine row;
        row.value(english.toString(start, QStringLiteral("yyyy-MM-dd")))
            .value(english.toString(start, timeFormat))
            .value(minutes(frame.sum()))
            .value(minutes(frame.productive()))
            .value(minutes(frame.neutral()))
            .value(minutes(frame.distractive()));
        // The project cells follow the same order as the project columns in the header.
        for (const ProjectRecord& project : projects)
            row.value(minutes(frame.sumForProjectId(project.databaseId())));
        csv += row.toString();
    }
    return csv;
}
