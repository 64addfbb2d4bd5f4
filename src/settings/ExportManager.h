#pragma once

#include "settings/ScheduledExportNotice.h"
#include "tracking/ModelEngines.h"

#include <memory>

class Cache;
class Clock;
class DatabaseManager;
class QSettings;

// Turns export jobs into files. A one-time job is written at once to its path. A scheduled job is
// kept in the settings file, and every check (the Model's, once a minute) writes the next file once
// the job's interval has passed since the last one, covering everything since that file: the time
// the program was not running and the checks that failed are in it. Only a written file moves the
// time of the last file (kept in the user database), to the second after the file's range: files
// follow one another without a gap however long writing took, and a failed file is tried again at the
// next check. Files replace what was there all at once or not at all. The user is told when scheduled
// files stop being written and when they are written again (ScheduledExportNotice). A time of the last
// file that lies after now (written while the clock ran ahead) is brought back when seen: the files
// follow the clock the user has now, from where the history stored since can start.
class ExportManager final : public ExportEngine {
public:
    // All four must outlive the engine. Without a notifier failures go to the log only.
    ExportManager(DatabaseManager& database, Cache& cache, QSettings& settings, const Clock& clock,
                  std::shared_ptr<UserNotifier> userNotifier = nullptr);

    void checkScheduledExport() override;
    void historyFromFutureRemoved() override;
    // A scheduled job is stored and the time of the last file set to now; a one-time job is written.
    ExportResult exportConfig(const ExportConfiguration& config) override;
    void stopScheduledExport() override;
    std::optional<ExportConfiguration> scheduledConfig() const override;

    // Writes the job's file in its format.
    ExportResult selectAndSaveToFile(const ExportConfiguration& config);
    // The path of the job's file: a one-time job's own path; in a scheduled job's folder, the range
    // start as local date and time (readable names) or as Unix seconds with the machine hash.
    static QString pathFromConfig(const ExportConfiguration& config);

private:
    // Moves the time of the last file back to the time, logged with why.
    void bringLastFileBack(qint64 last, qint64 time);
    std::optional<qint64> storedHistoryEnd();

    ExportResult saveJson(const ExportConfiguration& config, const QString& path);
    ExportResult saveCsv(const ExportConfiguration& config, const QString& path);

    DatabaseManager& m_database;
    Cache& m_cache;
    QSettings& m_settings;
    const Clock& m_clock;
    ScheduledExportNotice m_notice;
    // Where the stored history ended at the last check: tracked time is never stored before the end
    // of the latest stored span, so whatever is stored later, after the clock went back too, starts
    // there or after. None until the first check.
    std::optional<qint64> m_historyEndAtLastCheck;
};
