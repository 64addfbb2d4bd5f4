#pragma once

#include <QtGlobal>

#include <optional>

class DatabaseConnection;

// Where the scheduled export files stand.
struct ScheduledExportMark {
    // The first second no scheduled file holds yet (LastScheduledExport).
    qint64 firstUnexported = 0;
    // Whether the start below was stored for this very second: a build that keeps only the second
    // (an earlier one) may have moved it since.
    bool coverageKnown = false;
    // The start of the latest span, of those starting before that second, that a file holds or that
    // was stored before the job began; none when there was none.
    std::optional<qint64> latestCoveredStart;
};

// The one-row bookkeeping tables: when the last periodic backup and the last scheduled export
// happened, and what the scheduled files cover. Row 1 of LastBackup and LastScheduledExport holds the
// time; it is created with 0 the first time it is read. Row 1 of ScheduledExportCoverage holds the
// latest covered start together with the time of LastScheduledExport it belongs to.
class DatabaseBookkeeping {
public:
    explicit DatabaseBookkeeping(DatabaseConnection& userDatabase);

    qint64 lastBackupTime();
    // Stores the time as the last backup's; false (and a log line) on failure.
    bool saveBackupTime(qint64 time);
    // The time of the last scheduled export with what the files cover; none (and a log line) when it
    // could not be read.
    std::optional<ScheduledExportMark> scheduledExportMark();
    // Stores both in one transaction, or nothing (false and a log line). While row 1 of
    // LastScheduledExport does not exist yet, the time is not stored.
    bool saveScheduledExportMark(qint64 firstUnexported, std::optional<qint64> latestCoveredStart);

private:
    DatabaseConnection& m_database;
};
