#pragma once

#include "core/ExportConfiguration.h"
#include "shell/base/CommonViewModel.h"
#include "tracking/ModelEngines.h"

#include <QList>
#include <QString>

#include <optional>

// One entry of an export mode pop-up: its title and the mode it stands for.
struct ExportModeItem {
    QString title;
    qint64 tag = 0;

    friend bool operator==(const ExportModeItem&, const ExportModeItem&) = default;
};

// An interval as the pane shows it: a number of minutes, hours or days.
struct ExportInterval {
    qint64 value = 0;
    qint64 unit = 0;

    friend bool operator==(const ExportInterval&, const ExportInterval&) = default;
};

// The export pane's view model: it hands jobs to the Model's export engine, reads and stops the
// scheduled job, keeps the folder offered for a new job for the program's run, and makes the jobs,
// names and pop-up entries the pane shows, so the pane itself only places controls.
class ExportViewModel : public CommonViewModel {
public:
    enum IntervalUnit : qint64 { minutesUnit = 1, hoursUnit = 2, daysUnit = 3 };
    // The shortest schedule, in minutes.
    static constexpr qint64 shortestIntervalMinutes = 10;

    using CommonViewModel::CommonViewModel;

    // The engine's answer; a failure when the Model has no export engine.
    ExportResult exportConfig(const ExportConfiguration& config) const;
    void stopScheduledExport() const;
    // The running job, or none.
    std::optional<ExportConfiguration> scheduledConfig() const;
    qint64 dayStartTime() const;
    // The folder offered for a new scheduled job (the stored one, else the Desktop folder) and the
    // one the user chose since, for this run of the program.
    QString scheduledExportPath() const;
    void setScheduledExportPath(const QString& path) const;
    // "All projects", then the active projects.
    QList<ProjectPopupItem> createProjectPopupMenu() const;

    // The proposed name of a one-time file: the range's first date, or its first and last dates
    // joined by "_", as "yyyy-MM-dd" in the system time zone.
    static QString fileNameFromTimeRange(const TimeRange& range);
    // The modes a format offers, the first one to be selected; none, with a log line, for a format
    // that is not one of the three.
    static QList<ExportModeItem> modeItemsForFormat(qint64 fileFormat);
    // Seconds of a number of minutes, hours or days.
    static qint64 repeatInterval(qint64 value, qint64 unit);
    // The number a schedule starts with: at least 10 minutes, and at least one hour or day (an
    // interval of none would never repeat).
    static qint64 startableIntervalValue(qint64 value, qint64 unit);
    // A job's interval in the largest unit that divides it.
    static ExportInterval intervalInLargestUnit(qint64 repeatInterval);

    // The one-time job of the pane: readable names, the machine's hash as its name, no interval.
    static std::optional<ExportConfiguration> createOneTimeConfiguration(const QString& path, qint64 fileFormat,
                                                                         qint64 mode, const TimeRange& range,
                                                                         qint32 projectId);
    // The scheduled job of the pane: every project, over the hours of the range.
    static std::optional<ExportConfiguration>
    createScheduledConfiguration(const QString& folder, qint64 fileFormat, qint64 mode, bool readableFileName,
                                 const QString& macName, const TimeRange& hours, qint64 repeatInterval);
};
