#include "core/ExportConfiguration.h"

#include "core/Log.h"
#include "core/Tools.h"

#include <QSettings>
#include <QStringList>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

std::optional<ExportConfiguration> ExportConfiguration::create(const QString& path, qint64 fileFormat,
                                                               bool readableFileName, const QString& macName,
                                                               qint64 mode, const TimeRange& timeRange,
                                                               qint64 repeatInterval, qint32 projectId)
{
    ExportConfiguration made;
    made.m_macIdHash = machineIdHash();
    // An empty path would put the files wherever the program happens to run.
    if (path.isEmpty()) {
        Log::error(QStringLiteral("Export path is missing!"));
        return std::nullopt;
    }
    if (fileFormat == 0) {
        Log::error(QStringLiteral("Wrong export file format!"));
        return std::nullopt;
    }
    if (mode == 0) {
        Log::error(QStringLiteral("Wrong export mode!"));
        return std::nullopt;
    }
    made.m_path = path;
    made.m_fileFormat = fileFormat;
    made.m_readableFileName = readableFileName;
    made.m_macName = macName.isEmpty() ? made.m_macIdHash : macName;
    made.m_mode = mode;
    made.m_timeRange = timeRange;
    made.m_repeatInterval = repeatInterval;
    made.m_projectId = projectId == 0 ? allProjects : projectId;
    return made;
}

std::optional<ExportConfiguration> ExportConfiguration::fromSettings(QSettings& settings)
{
    for (const char* required :
         {pathKey, macNameKey, fileFormatKey, modeKey, hourIntervalStartKey, hourIntervalEndKey, repeatIntervalKey}) {
        if (!settings.contains(key(required)))
            return std::nullopt;
    }
    const qint64 repeatInterval = settings.value(key(repeatIntervalKey)).toLongLong();
    // A job without an interval would be written to its folder's own path once a minute, and fail.
    if (repeatInterval <= 0) {
        Log::error(QStringLiteral("The stored scheduled export has no repeat interval: %1").arg(repeatInterval));
        return std::nullopt;
    }
    const qint64 hourIntervalStart = settings.value(key(hourIntervalStartKey)).toLongLong();
    const qint64 hourIntervalEnd =
        keptHourIntervalEnd(hourIntervalStart, settings.value(key(hourIntervalEndKey)).toLongLong());
    const TimeRange range{0, 0, DisplayPeriod::customRange, hourIntervalStart, hourIntervalEnd};
    return create(settings.value(key(pathKey)).toString(), settings.value(key(fileFormatKey)).toLongLong(),
                  settings.value(key(readableFileNameKey), false).toBool(), settings.value(key(macNameKey)).toString(),
                  settings.value(key(modeKey)).toLongLong(), range, repeatInterval,
                  qint32(settings.value(key(projectIdKey), allProjects).toLongLong()));
}

void ExportConfiguration::saveToSettings(QSettings& settings) const
{
    settings.setValue(key(pathKey), m_path);
    settings.setValue(key(fileFormatKey), m_fileFormat);
    settings.setValue(key(readableFileNameKey), m_readableFileName);
    settings.setValue(key(macNameKey), m_macName);
    settings.setValue(key(modeKey), m_mode);
    settings.setValue(key(hourIntervalStartKey), m_timeRange.hourIntervalStart);
    settings.setValue(key(hourIntervalEndKey), m_timeRange.hourIntervalEnd);
    settings.setValue(key(repeatIntervalKey), m_repeatInterval);
    settings.setValue(key(projectIdKey), m_projectId);
    settings.sync();
}

void ExportConfiguration::deleteFromSettings(QSettings& settings)
{
    for (const char* stored : {pathKey, fileFormatKey, readableFileNameKey, macNameKey, modeKey, hourIntervalStartKey,
                               hourIntervalEndKey, repeatIntervalKey, projectIdKey})
        settings.remove(key(stored));
    settings.sync();
}

void ExportConfiguration::modifyTimeRange(qint64 start, qint64 end)
{
    const TimeRange bounds = TimeRange::withBounds(start, end);
    m_timeRange.start = bounds.start;
    m_timeRange.end = bounds.end;
    m_timeRange.period = bounds.period;
    m_timeRange.hourIntervalEnd = keptHourIntervalEnd(m_timeRange.hourIntervalStart, m_timeRange.hourIntervalEnd);
}

QString ExportConfiguration::fileExtensionFromExportFileFormat(qint64 fileFormat)
{
    switch (fileFormat) {
    case jsonFormat:
    case prettyJsonFormat:
        return QStringLiteral("json");
    case csvFormat:
        return QStringLiteral("csv");
    default:
        return {};
    }
}

QString ExportConfiguration::machineIdHash()
{
    return Tools::md5FromString(Tools::getSystemUUID().value_or(QString()));
}

qint64 ExportConfiguration::keptHourIntervalEnd(qint64 hourIntervalStart, qint64 hourIntervalEnd)
{
    return hourIntervalEnd > hourIntervalStart && hourIntervalEnd < 86400 ? hourIntervalEnd : 86399;
}
