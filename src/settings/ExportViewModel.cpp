/*
 * Links the export screen to the Model. Every call that needs the export engine or the state
 * reaches it through model(), which gives null when no database is open. The calls then fall back:
 * a failed result, no action, no configuration, a default day start or an empty path. The static
 * helpers need no model. They convert repeat intervals between seconds and a value with a unit,
 * list the modes a file format offers, name a file after a range and build one-time or scheduled
 * configurations.
 */
#include "settings/ExportViewModel.h"

#include "core/Localizer.h"
#include "core/Log.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "tracking/Model.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// Returned by dayStartTime when no state is open.
constexpr qint64 defaultDayStartTime = 18000;

// Uses the system time zone, so two moments on the same local day give the same text.
QString dateText(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time, QTimeZone::systemTimeZone()).toString(QStringLiteral("yyyy-MM-dd"));
}

// Pairs the localized text of the key with the mode value it stands for.
ExportModeItem modeItem(const char* key, qint64 tag)
{
    return {Localizer::text(QString::fromLatin1(key)), tag};
}

} // namespace

ExportResult ExportViewModel::exportConfig(const ExportConfiguration& config) const
{
    // Without an engine the configuration is not touched and the caller gets the reason as its
    // failure.
    ExportEngine* engine = model().exportManager();
    if (!engine)
        return ExportResult::failed(QStringLiteral("Exports are not available while the database is not open."));
    return engine->exportConfig(config);
}

void ExportViewModel::stopScheduledExport() const
{
    if (ExportEngine* engine = model().exportManager())
        engine->stopScheduledExport();
}

std::optional<ExportConfiguration> ExportViewModel::scheduledConfig() const
{
    const ExportEngine* engine = model().exportManager();
    return engine ? engine->scheduledConfig() : std::nullopt;
}

qint64 ExportViewModel::dayStartTime() const
{
    const State* state = model().state();
    return state ? state->dayStartTime() : defaultDayStartTime;
}

QString ExportViewModel::scheduledExportPath() const
{
    const State* state = model().state();
    return state ? state->uiState().scheduledExportPath() : QString();
}

void ExportViewModel::setScheduledExportPath(const QString& path) const
{
    if (State* state = model().state())
        state->uiState().setScheduledExportPath(path);
}

QList<ProjectPopupItem> ExportViewModel::createProjectPopupMenu() const
{
    return CommonViewModel::createProjectPopupMenu(model().findActiveProjects(true), allProjectsMode);
}

// Gives one date when start and end fall on the same local day, otherwise "start_end".
QString ExportViewModel::fileNameFromTimeRange(const TimeRange& range)
{
    const QString start = dateText(range.start);
    const QString end = dateText(range.end);
    return start == end ? start : QStringLiteral("%1_%2").arg(start, end);
}

// CSV offers totals by hour and totals, and either JSON format offers totals, history, or both. An
// unknown format logs an error and offers nothing.
QList<ExportModeItem> ExportViewModel::modeItemsForFormat(qint64 fileFormat)
{
    switch (fileFormat) {
    case ExportConfiguration::csvFormat:
        return {modeItem("advanced.export.mode.totals-by-hour", ExportConfiguration::totalsByHourMode),
                modeItem("advanced.export.mode.totals", ExportConfiguration::totalsMode)};
    case ExportConfiguration::jsonFormat:
    case ExportConfiguration::prettyJsonFormat:
        return {modeItem("advanced.export.mode.totals", ExportConfiguration::totalsMode),
                modeItem("advanced.export.mode.history", ExportConfiguration::historyMode),
                modeItem("advanced.export.mode.totals-and-history", ExportConfiguration::totalsAndHistoryMode)};
    default:
        Log::error(QStringLiteral("Wrong export format value!"));
        return {};
    }
}

qint64 ExportViewModel::repeatInterval(qint64 value, qint64 unit)
{
    // Any unit other than minutes or days counts as hours, so 2 with an unknown unit gives 7200.
    switch (unit) {
    case minutesUnit:
        return value * 60;
    case daysUnit:
        return value * TimeTools::secondsPerDay;
    case hoursUnit:
    default:
        return value * 3600;
    }
}

// Raises minutes to at least shortestIntervalMinutes and any other unit to at least 1, so 0 hours
// becomes 1.
qint64 ExportViewModel::startableIntervalValue(qint64 value, qint64 unit)
{
    if (unit == minutesUnit)
        return std::max(value, shortestIntervalMinutes);
    return std::max<qint64>(value, 1);
}

// Tries the largest unit first. 5400 is no whole number of hours (remainder 1800), so it comes
// back as 90 minutes. Seconds that are not a whole minute are dropped by the division.
ExportInterval ExportViewModel::intervalInLargestUnit(qint64 repeatInterval)
{
    if (repeatInterval % TimeTools::secondsPerDay == 0)
        return {repeatInterval / TimeTools::secondsPerDay, daysUnit};
    if (repeatInterval % 3600 == 0)
        return {repeatInterval / 3600, hoursUnit};
    return {repeatInterval / 60, minutesUnit};
}

std::optional<ExportConfiguration> ExportViewModel::createOneTimeConfiguration(const QString& path, qint64 fileFormat,
                                                                               qint64 mode, const TimeRange& range,
                                                                               qint32 projectId)
{
    // A one-time job keeps readable names, has no machine name and no repeat interval (0), and
    // covers only the given project.
    return ExportConfiguration::create(path, fileFormat, true, QString(), mode, range, 0, projectId);
}

std::optional<ExportConfiguration>
ExportViewModel::createScheduledConfiguration(const QString& folder, qint64 fileFormat, qint64 mode,
                                              bool readableFileName, const QString& macName, const TimeRange& hours,
                                              qint64 repeatInterval)
{
    // A scheduled job covers every project, and the range passed in is its hours.
    return ExportConfiguration::create(folder, fileFormat, readableFileName, macName, mode, hours, repeatInterval,
                                       ExportConfiguration::allProjects);
}
