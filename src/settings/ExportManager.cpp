#include "settings/ExportManager.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseManager.h"
#include "settings/ExportCsv.h"
#include "settings/ExportFile.h"
#include "settings/ExportJson.h"
#include "settings/JsonStreamWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace {

// Whether the local date and time of the moment also name another moment: the hour the clock shows
// twice when summer time ends (or the zone's offset is lowered otherwise).
bool localTimeRepeats(const QDateTime& moment)
{
    const QTimeZone zone = moment.timeZone();
    const qint64 seconds = moment.toSecsSinceEpoch();
    const qint64 local = seconds + moment.offsetFromUtc();
    // The other moment lies under another offset, which the zone has a day before or a day after.
    for (const qint64 nearby : {seconds - 86400, seconds + 86400}) {
        const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(nearby, zone));
        const qint64 other = local - offset;
        if (other != seconds && zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(other, zone)) == offset)
            return true;
    }
    return false;
}

} // namespace

ExportManager::ExportManager(DatabaseManager& database, TrackedHistorySource& trackedHistory, QSettings& settings,
                             const Clock& clock, std::shared_ptr<UserNotifier> userNotifier)
    : m_database(database), m_trackedHistory(trackedHistory), m_settings(settings), m_clock(clock),
      m_notice(std::move(userNotifier))
{
}

void ExportManager::checkScheduledExport()
{
    std::optional<ExportConfiguration> config = scheduledConfig();
    if (!config)
        return;
    const qint64 now = m_clock.now();
    // With the clock set back behind it too: no file until the clock has passed it by the interval.
    const std::optional<qint64> due = firstUnexportedSecond();
    if (!due)
        return logUnreadHistory();
    if (now - *due < config->repeatInterval())
        return;
    // The file holds the last minute of tracking too. Booked after the clock was set back, some of it
    // may lie before the file's start, which moves back then.
    m_trackedHistory.writeHeldHistory();
    const std::optional<qint64> start = firstUnexportedSecond();
    if (!start)
        return logUnreadHistory();
    // What may still be stored or grow waits for the next file: a span still growing goes there whole.
    const qint64 end = m_trackedHistory.firstOpenSecond();
    if (end <= *start)
        return;
    // Once the file is written, every span stored that starts before its end is in a file or older than
    // the job: the latest of them tells those apart from tracked time stored later before that end.
    DatabaseHistory* history = m_database.history();
    const HistoryLookup covered = history ? history->latestStartBefore(end) : HistoryLookup{};
    if (!covered.read)
        return logUnreadHistory();
    config->modifyTimeRange(*start, end - 1);
    const ExportResult result = selectAndSaveToFile(*config);
    if (!result.done) {
        Log::error(QStringLiteral("Scheduled export of %1 - %2 failed, tried again at the next check: %3")
                       .arg(*start)
                       .arg(end - 1)
                       .arg(result.failure));
        m_notice.failed(config->path());
        return;
    }
    // The file holds its rows as they are now: a second tracked later never lengthens one of them.
    m_trackedHistory.finishRowsStartedBefore(end);
    // Not stored, the next check writes the file of the same start again, grown, in its place.
    m_database.saveScheduledExportMark(end, covered.value);
    m_notice.written(config->path());
}

void ExportManager::logUnreadHistory()
{
    Log::error(QStringLiteral("The scheduled export could not read the history: no file now, tried again at the next "
                              "check"));
}

void ExportManager::trackingStopped()
{
    // Tracked time stored before the next file's start since the last check (the clock was set back)
    // moves that start back in the database now, so a build that keeps only that time, started next,
    // still puts it into a file.
    if (scheduledConfig() && !firstUnexportedSecond())
        logUnreadHistory();
}

std::optional<qint64> ExportManager::firstUnexportedSecond()
{
    const std::optional<ScheduledExportMark> mark = m_database.scheduledExportMark();
    if (!mark)
        return std::nullopt;
    const qint64 first = mark->firstUnexported;
    DatabaseHistory* history = m_database.history();
    if (!history)
        return first;
    std::optional<qint64> covered = mark->latestCoveredStart;
    if (!mark->coverageKnown) {
        // The time alone, as a build before kept it: every span stored before it counts as in a file.
        // Noted at once, so tracked time stored before it from now on is told apart, after a crash too.
        const HistoryLookup latest = history->latestStartBefore(first);
        if (!latest.read)
            return std::nullopt;
        covered = latest.value;
        m_database.saveScheduledExportMark(first, covered);
    }
    // A tracked span stored between the latest span the files cover and their end was booked after the
    // clock went back, or went on from a row the file took whole; manual time added for a past moment
    // stays out of the files.
    const HistoryLookup storedSince = history->firstTrackedStartBetween(covered.value_or(0), first);
    if (!storedSince.read)
        return std::nullopt;
    if (!storedSince.value)
        return first;
    Log::warn(
        QStringLiteral("Tracked time was stored from %1 on, before the end of the last scheduled export file at %2 "
                       "(the clock was set back, or a window came back as the file ended): the next file covers "
                       "the time from %1 on")
            .arg(*storedSince.value)
            .arg(first - 1));
    m_database.saveScheduledExportMark(*storedSince.value, covered);
    return *storedSince.value;
}

void ExportManager::historyFromFutureRemoved()
{
    if (!scheduledConfig())
        return;
    const std::optional<ScheduledExportMark> mark = m_database.scheduledExportMark();
    DatabaseHistory* history = m_database.history();
    if (!mark || !history)
        return logUnreadHistory();
    const qint64 first = mark->firstUnexported;
    // The kept spans before it are in files already; time is tracked again from the first open second.
    const HistoryLookup latestKept = history->latestStartBefore(first);
    if (!latestKept.read)
        return logUnreadHistory();
    const qint64 from = std::max(m_trackedHistory.firstOpenSecond(), latestKept.value.value_or(0) + 1);
    if (from >= first)
        return;
    Log::warn(QStringLiteral("The history after now was removed: the next scheduled export file covers the time from "
                             "%1 on, not from %2")
                  .arg(from)
                  .arg(first));
    // The files hold the kept spans up to the latest covered start that is left: every tracked span
    // stored later starts after it, also when the clock goes back again before `from`.
    HistoryLookup covered{true, mark->coverageKnown ? mark->latestCoveredStart : latestKept.value};
    if (covered.value)
        covered = history->latestStartBefore(*covered.value + 1);
    if (!covered.read)
        return logUnreadHistory();
    m_database.saveScheduledExportMark(from, covered.value);
}

ExportResult ExportManager::exportConfig(const ExportConfiguration& config)
{
    if (!config.isScheduled())
        return selectAndSaveToFile(config);
    // Started into a folder that takes no files, a job would fail only when its first file is due.
    if (const std::optional<QString> refusal = ExportFile::folderRefusal(config.path())) {
        Log::error(QStringLiteral("The scheduled export to %1 was not started: %2").arg(config.path(), *refusal));
        return ExportResult::failed(*refusal);
    }
    m_notice.forget();
    // The files begin with the span being tracked now, whole, however the clock is set later: the spans
    // stored before it are older than the job and in none of them, and the tracker stores every later
    // span after the latest of those, which tells them apart.
    m_trackedHistory.writeHeldHistory();
    const qint64 first = m_trackedHistory.firstOpenSecond();
    DatabaseHistory* history = m_database.history();
    const HistoryLookup older = history ? history->latestStartBefore(first) : HistoryLookup{};
    std::optional<QString> failure;
    if (!older.read)
        failure = QStringLiteral("The history could not be read.");
    // Reading first makes the row the time is written to.
    else if (!m_database.scheduledExportMark() || !m_database.saveScheduledExportMark(first, older.value))
        failure = QStringLiteral("Where the files begin could not be stored.");
    if (failure) {
        Log::error(QStringLiteral("The scheduled export was not started: %1").arg(*failure));
        return ExportResult::failed(*failure);
    }
    m_trackedHistory.finishRowsStartedBefore(first);
    config.saveToSettings(m_settings);
    return ExportResult::success();
}

void ExportManager::stopScheduledExport()
{
    m_notice.forget();
    ExportConfiguration::deleteFromSettings(m_settings);
}

std::optional<ExportConfiguration> ExportManager::scheduledConfig() const
{
    return ExportConfiguration::fromSettings(m_settings);
}

ExportResult ExportManager::selectAndSaveToFile(const ExportConfiguration& config)
{
    const QString path = pathFromConfig(config);
    switch (config.fileFormat()) {
    case ExportConfiguration::jsonFormat:
    case ExportConfiguration::prettyJsonFormat:
        return saveJson(config, path);
    case ExportConfiguration::csvFormat:
        return saveCsv(config, path);
    default: {
        const QString failure = QStringLiteral("Wrong export file format: %1").arg(config.fileFormat());
        Log::error(failure);
        return ExportResult::failed(failure);
    }
    }
}

QString ExportManager::pathFromConfig(const ExportConfiguration& config)
{
    if (!config.isScheduled())
        return config.path();
    const QString extension = ExportConfiguration::fileExtensionFromExportFileFormat(config.fileFormat());
    const qint64 start = config.timeRange().start;
    QString name;
    if (config.readableFileName()) {
        const QDateTime startTime = QDateTime::fromSecsSinceEpoch(start, QTimeZone::systemTimeZone());
        const QString pattern =
            TimeTools::is24hLocale() ? QStringLiteral("yyyy-MM-dd_HH-mm-ss") : QStringLiteral("yyyy-MM-dd_h-mm-ss_AP");
        const QLocale locale;
        name = locale.toString(startTime, pattern);
        // The hour the clock shows twice as summer time ends would give two files one name: there the
        // name says which of the two hours it is.
        if (localTimeRepeats(startTime)) {
            const int offset = startTime.offsetFromUtc();
            name += (offset < 0 ? u'-' : u'+') +
                    locale.toString(QTime(0, 0).addSecs(std::abs(offset)), QStringLiteral("HHmm"));
        }
        name = QStringLiteral("%1.%2").arg(name, extension);
    } else {
        name = QStringLiteral("%1_%2.%3").arg(start).arg(config.macIdHash(), extension);
    }
    return QDir(config.path()).filePath(name);
}

ExportResult ExportManager::saveJson(const ExportConfiguration& config, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        Log::error(QStringLiteral("Can't save JSON to disk because directory doesn't exist: %1").arg(folder));
        return ExportResult::failed(QStringLiteral("The folder %1 does not exist.").arg(folder));
    }
    if (!ExportJson::hasContentFor(config))
        return ExportResult::failed(QStringLiteral("JSON exports have no content of mode %1.").arg(config.mode()));
    const QJsonDocument::JsonFormat format =
        config.fileFormat() == ExportConfiguration::prettyJsonFormat ? QJsonDocument::Indented : QJsonDocument::Compact;
    // Written as it is read: a year of history is tens of megabytes of text.
    std::optional<QString> unwritten;
    const auto write = [this, &config, format, &unwritten](QIODevice& device) -> std::optional<qint64> {
        JsonStreamWriter json(device, format);
        unwritten = ExportJson::write(config, m_database, json);
        if (unwritten || !json.finish())
            return std::nullopt;
        return json.bytesWritten();
    };
    if (const auto error = ExportFile::writeAtomically(path, write)) {
        const QString failure = unwritten.value_or(*error);
        Log::error(QStringLiteral("Can't save JSON to disk: %1 (%2)").arg(failure, path));
        return ExportResult::failed(failure);
    }
    return ExportResult::success();
}

ExportResult ExportManager::saveCsv(const ExportConfiguration& config, const QString& path)
{
    if (!ExportCsv::hasContentFor(config))
        return ExportResult::failed(QStringLiteral("CSV exports have no content of mode %1.").arg(config.mode()));
    const std::optional<QString> text = ExportCsv::textForConfig(config, m_database);
    if (!text) {
        Log::error(QStringLiteral("Can't save CSV to disk: the history could not be read (%1)").arg(path));
        return ExportResult::failed(QStringLiteral("The history could not be read."));
    }
    if (const auto error = ExportFile::writeAtomically(path, text->toUtf8())) {
        Log::error(QStringLiteral("Can't save CSV to disk: %1 (%2)").arg(*error, path));
        return ExportResult::failed(*error);
    }
    return ExportResult::success();
}
