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
#include "tracking/Cache.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

ExportManager::ExportManager(DatabaseManager& database, Cache& cache, QSettings& settings, const Clock& clock,
                             std::shared_ptr<UserNotifier> userNotifier)
    : m_database(database), m_cache(cache), m_settings(settings), m_clock(clock), m_notice(std::move(userNotifier))
{
}

void ExportManager::checkScheduledExport()
{
    std::optional<ExportConfiguration> config = scheduledConfig();
    if (!config)
        return;
    const qint64 now = m_clock.now();
    qint64 last = m_database.lastScheduledExportTime();
    if (last > now) {
        // The last file was written while the clock ran ahead and the clock has been put right since.
        // What was stored meanwhile starts where the history ended at the last check, or later.
        const qint64 from = std::min(now, m_historyEndAtLastCheck.value_or(now));
        bringLastFileBack(last, from);
        last = from;
    }
    m_historyEndAtLastCheck = storedHistoryEnd();
    if (now - last < config->repeatInterval())
        return;
    config->modifyTimeRange(last, now - 1);
    // The file holds the last minute of tracking too.
    m_cache.dumpToDatabase();
    const ExportResult result = selectAndSaveToFile(*config);
    if (!result.done) {
        Log::error(QStringLiteral("Scheduled export of %1 - %2 failed, tried again at the next check: %3")
                       .arg(last)
                       .arg(now - 1)
                       .arg(result.failure));
        m_notice.failed(config->path());
        return;
    }
    // The next file starts at the second after this one's range, however long writing took: a span
    // that started while this file was written is in the next one.
    m_database.saveScheduledExportTime(now);
    m_notice.written(config->path());
}

void ExportManager::historyFromFutureRemoved()
{
    // Tracked time is stored from the end of the history kept on, which may lie before a last file
    // written while the clock ran ahead.
    const qint64 keptEnd = storedHistoryEnd().value_or(m_clock.now());
    m_historyEndAtLastCheck = keptEnd;
    if (!scheduledConfig())
        return;
    const qint64 last = m_database.lastScheduledExportTime();
    if (last > keptEnd)
        bringLastFileBack(last, keptEnd);
}

void ExportManager::bringLastFileBack(qint64 last, qint64 time)
{
    Log::warn(QStringLiteral("The last scheduled export file was written at %1, later than newly tracked time can "
                             "start (the clock ran ahead): the next file covers the time from %2 on")
                  .arg(last)
                  .arg(time));
    m_database.saveScheduledExportTime(time);
}

std::optional<qint64> ExportManager::storedHistoryEnd()
{
    DatabaseHistory* history = m_database.history();
    return history ? history->latestSpanEnd() : std::nullopt;
}

ExportResult ExportManager::exportConfig(const ExportConfiguration& config)
{
    if (!config.isScheduled())
        return selectAndSaveToFile(config);
    m_notice.forget();
    config.saveToSettings(m_settings);
    // Reading first makes the row the time is written to.
    m_database.lastScheduledExportTime();
    m_database.saveScheduledExportTime(m_clock.now());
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
