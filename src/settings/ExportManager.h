#pragma once

#include "settings/ScheduledExportNotice.h"
#include "tracking/ModelEngines.h"
#include "tracking/TrackedHistorySource.h"

#include <memory>
#include <optional>

class Clock;
class DatabaseManager;
class QSettings;

// Turns export jobs into files. A one-time job is written at once to its path. A scheduled job is
// kept in the settings file, and every check (the Model's, once a minute) writes the next file once
// the job's interval has passed since the last one's end. The time kept in the user database is the
// first second no file holds yet; a new job's files begin with the span being tracked as it starts. A
// file holds the history that starts from there up to the first second from which tracked history may
// still be stored or grow, so a span still growing goes whole into the next file, and only a written
// file moves the time on, to its end: files follow one another without a gap however long writing
// took or the program was not running, a failed file (or a failed read of the history) is tried again
// at the next check, and every stored span is in one file. The rows a file holds, and those older
// than the job, are final: the tracker lengthens none of them afterwards, and seconds it tracks
// later, also where such a row would have gone on (its window back right after a moment with nothing
// in front), go to rows of their own that start after every stored start; one that starts before the
// time moves it back to its start. Files replace what was there all at once or not at all, and only a
// file of the same start (written again when its end could not be stored). The user is told when
// scheduled files stop being written and when they are written again (ScheduledExportNotice).
//
// With the clock set back behind that time, no file is due until the clock has passed it by the
// interval. Tracked time stored meanwhile before it moves it back to where that time starts, never
// before a span already in a file or older than the job: the latest of those is stored with the time
// (ScheduledExportMark), so this holds after a crash too. Removing the history that lay in the future
// moves the time back to where time is tracked again, and the latest covered start to the latest kept
// one, so time tracked after the clock goes back once more is told apart too. Manual time added later
// for time a file covers stays out of the files.
class ExportManager final : public ExportEngine {
public:
    // All four must outlive the engine. Without a notifier failures go to the log only.
    ExportManager(DatabaseManager& database, TrackedHistorySource& trackedHistory, QSettings& settings,
                  const Clock& clock, std::shared_ptr<UserNotifier> userNotifier = nullptr);

    void checkScheduledExport() override;
    void historyFromFutureRemoved() override;
    void trackingStopped() override;
    // A scheduled job is stored, its files beginning with the span being tracked now; a one-time job is
    // written.
    ExportResult exportConfig(const ExportConfiguration& config) override;
    void stopScheduledExport() override;
    std::optional<ExportConfiguration> scheduledConfig() const override;

    // Writes the job's file in its format.
    ExportResult selectAndSaveToFile(const ExportConfiguration& config);
    // The path of the job's file: a one-time job's own path; in a scheduled job's folder, the range
    // start as local date and time (readable names; in the hour the clock shows twice as summer time
    // ends, followed by the offset from UTC, "+0200") or as Unix seconds with the machine hash.
    static QString pathFromConfig(const ExportConfiguration& config);

private:
    // The first second no scheduled file holds yet, moved back (and stored) to where tracked time was
    // stored before it since its file was written (the clock was set back, or the window whose row the
    // file took whole came back in its last second); none when the time or the history could not be
    // read.
    std::optional<qint64> firstUnexportedSecond();
    void logUnreadHistory();

    ExportResult saveJson(const ExportConfiguration& config, const QString& path);
    ExportResult saveCsv(const ExportConfiguration& config, const QString& path);

    DatabaseManager& m_database;
    TrackedHistorySource& m_trackedHistory;
    QSettings& m_settings;
    const Clock& m_clock;
    ScheduledExportNotice m_notice;
};
