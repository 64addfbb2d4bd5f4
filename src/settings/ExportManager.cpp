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
#include <QTimeZone>

#include <algorithm>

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
    if (now - firstUnexportedSecond() < config->repeatInterval())
        return;
    // The file holds the last minute of tracking too. Booked after the clock was set back, some of it
    // may lie before the file's start, which moves back then.
    m_trackedHistory.writeHeldHistory();
    const qint64 start = firstUnexportedSecond();
    // What may still be stored or grow waits for the next file: a span still growing goes there whole.
    const qint64 end = m_trackedHistory.firstOpenSecond();
    if (end <= start)
        return;
    config->modifyTimeRange(start, end - 1);
    const ExportResult result = selectAndSaveToFile(*config);
    if (!result.done) {
        Log::error(QStringLiteral("Scheduled export of %1 - %2 failed, tried again at the next check: %3")
                       .arg(start)
                       .arg(end - 1)
                       .arg(result.failure));
        m_notice.failed(config->path());
        return;
    }
    m_database.saveScheduledExportTime(end);
    DatabaseHistory* history = m_database.history();
    m_exported = Exported{end, history ? history->latestStartBefore(end) : std::nullopt};
    m_notice.written(config->path());
}

void ExportManager::trackingStopped()
{
    // Tracked time stored before the next file's start since the last check (the clock was set back)
    // is found only by this run, which remembers the latest span already in a file: the next start
    // takes every span stored before that file's start as held by a file.
    if (scheduledConfig())
        firstUnexportedSecond();
}

qint64 ExportManager::firstUnexportedSecond()
{
    const qint64 first = m_database.lastScheduledExportTime();
    DatabaseHistory* history = m_database.history();
    if (!history)
        return first;
    if (!m_exported || m_exported->end != first)
        m_exported = Exported{first, history->latestStartBefore(first)};
    // A tracked span stored between the latest span the files hold and their end was booked after the
    // clock went back; manual time added for a past moment stays out of the files.
    const std::optional<qint64> storedSince =
        history->firstTrackedStartBetween(m_exported->latestStart.value_or(0), first);
    if (!storedSince)
        return first;
    Log::warn(
        QStringLiteral("Tracked time was stored from %1 on, before the end of the last scheduled export file at %2 "
                       "(the clock was set back): the next file covers the time from %1 on")
            .arg(*storedSince)
            .arg(first - 1));
    m_database.saveScheduledExportTime(*storedSince);
    m_exported->end = *storedSince;
    return *storedSince;
}

void ExportManager::historyFromFutureRemoved()
{
    m_exported.reset();
    if (!scheduledConfig())
        return;
    const qint64 first = m_database.lastScheduledExportTime();
    DatabaseHistory* history = m_database.history();
    // The kept spans before it are in files already; time is tracked again from the first open second.
    const std::optional<qint64> latestKept = history ? history->latestStartBefore(first) : std::nullopt;
    const qint64 from = std::max(m_trackedHistory.firstOpenSecond(), latestKept.value_or(0) + 1);
    if (from >= first)
        return;
    Log::warn(QStringLiteral("The history after now was removed: the next scheduled export file covers the time from "
                             "%1 on, not from %2")
                  .arg(from)
                  .arg(first));
    m_database.saveScheduledExportTime(from);
}

ExportResult ExportManager::exportConfig(const ExportConfiguration& config)
{
    if (!config.isScheduled())
        return selectAndSaveToFile(config);
    m_notice.forget();
    config.saveToSettings(m_settings);
    // Reading first makes the row the time is written to.
    m_database.lastScheduledExportTime();
    const qint64 now = m_clock.now();
    m_database.saveScheduledExportTime(now);
    // The files begin now: what started before, written or grown later, is in none of them.
    m_exported = Exported{now, now - 1};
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
        name = QStringLiteral("%1.%2").arg(QLocale().toString(startTime, pattern), extension);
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
    const auto write = [this, &config, format](QIODevice& device) -> std::optional<qint64> {
        JsonStreamWriter json(device, format);
        if (!ExportJson::write(config, m_database, json) || !json.finish())
            return std::nullopt;
        return json.bytesWritten();
    };
    if (const auto error = ExportFile::writeAtomically(path, write)) {
        Log::error(QStringLiteral("Can't save JSON to disk: %1 (%2)").arg(*error, path));
        return ExportResult::failed(*error);
    }
    return ExportResult::success();
}

ExportResult ExportManager::saveCsv(const ExportConfiguration& config, const QString& path)
{
    const std::optional<QString> text = ExportCsv::textForConfig(config, m_database);
    if (!text)
        return ExportResult::failed(QStringLiteral("CSV exports have no content of mode %1.").arg(config.mode()));
    if (const auto error = ExportFile::writeAtomically(path, text->toUtf8())) {
        Log::error(QStringLiteral("Can't save CSV to disk: %1 (%2)").arg(*error, path));
        return ExportResult::failed(*error);
    }
    return ExportResult::success();
}
