#pragma once

#include "core/TimeRange.h"

#include <QString>

#include <optional>

class QSettings;

// One export job: where it writes, in which file format, which content (the mode), over which time
// range and hours of the day, how often, for which machine, and for CSV totals by activity which
// project. A one-time job (repeat interval 0) writes to its path; a scheduled job writes a new file
// into its folder every interval and is kept in the settings file until it is stopped.
class ExportConfiguration {
public:
    enum FileFormat : qint64 { jsonFormat = 1, prettyJsonFormat = 2, csvFormat = 3 };
    // JSON: totals, history or both; CSV: totals by activity (1) or by hour (4).
    enum Mode : qint64 { totalsMode = 1, historyMode = 2, totalsAndHistoryMode = 3, totalsByHourMode = 4 };
    static constexpr qint32 allProjects = -1;

    // The settings keys of the scheduled job.
    static constexpr const char* pathKey = "schExportPath";
    static constexpr const char* fileFormatKey = "schExportFileFormat";
    static constexpr const char* readableFileNameKey = "schExportReadableFileName";
    static constexpr const char* macNameKey = "schExportMacName";
    static constexpr const char* modeKey = "schExportMode";
    static constexpr const char* hourIntervalStartKey = "schExportHourIntervalStart";
    static constexpr const char* hourIntervalEndKey = "schExportHourIntervalEnd";
    static constexpr const char* repeatIntervalKey = "schExportRepeatInterval";
    static constexpr const char* projectIdKey = "schExportProjectId";

    // None, with a log line, without a path, with format 0 or with mode 0. An empty machine name
    // becomes the machine's hash, project 0 becomes all projects.
    static std::optional<ExportConfiguration> create(const QString& path, qint64 fileFormat, bool readableFileName,
                                                     const QString& macName, qint64 mode, const TimeRange& timeRange,
                                                     qint64 repeatInterval, qint32 projectId);
    // The stored scheduled job; none unless its path, machine name, format, mode, hours and interval
    // are all stored. Its range is {0, 0, 11} with the stored hours (an end that is not after the start
    // or not within the day reads as 86399).
    static std::optional<ExportConfiguration> fromSettings(QSettings& settings);
    // Stores the job as the scheduled one; removing it takes every key away.
    void saveToSettings(QSettings& settings) const;
    static void deleteFromSettings(QSettings& settings);

    // The range becomes [start, end]: a chosen day when it spans 86399 or 86400 s, else a chosen range;
    // the hours stay, an end of the hours that is not after their start or not within the day reads
    // as 86399.
    void modifyTimeRange(qint64 start, qint64 end);

    // "json" for both JSON formats, "csv" for CSV, a null text for any other.
    static QString fileExtensionFromExportFileFormat(qint64 fileFormat);
    // The MD5 of the machine's identity as 32 lower-case hexadecimal digits.
    static QString machineIdHash();

    // One-time: the file; scheduled: the folder that receives the files.
    const QString& path() const { return m_path; }
    qint64 fileFormat() const { return m_fileFormat; }
    // Scheduled files named by date and time (true) or by start time and machine hash.
    bool readableFileName() const { return m_readableFileName; }
    const QString& macIdHash() const { return m_macIdHash; }
    const QString& macName() const { return m_macName; }
    qint64 mode() const { return m_mode; }
    const TimeRange& timeRange() const { return m_timeRange; }
    // Seconds between scheduled files; 0 for a one-time job.
    qint64 repeatInterval() const { return m_repeatInterval; }
    qint32 projectId() const { return m_projectId; }
    bool isScheduled() const { return m_repeatInterval != 0; }

    friend bool operator==(const ExportConfiguration&, const ExportConfiguration&) = default;

private:
    ExportConfiguration() = default;
    static qint64 keptHourIntervalEnd(qint64 hourIntervalStart, qint64 hourIntervalEnd);

    QString m_path;
    qint64 m_fileFormat = 0;
    bool m_readableFileName = false;
    QString m_macIdHash;
    QString m_macName;
    qint64 m_mode = 0;
    TimeRange m_timeRange;
    qint64 m_repeatInterval = 0;
    qint32 m_projectId = allProjects;
};
