#pragma once

#include <QtGlobal>

class Clock;
class DatabaseConnection;

// The two one-row bookkeeping tables: when the last periodic backup and the last scheduled export
// happened. Row 1 of each holds the time; it is created with 0 the first time it is read.
class DatabaseBookkeeping {
public:
    DatabaseBookkeeping(DatabaseConnection& userDatabase, const Clock& clock);

    qint64 lastBackupTime();
    // Stores the time as the last backup's; false (and a log line) on failure.
    bool saveBackupTime(qint64 time);
    qint64 lastScheduledExportTime();
    // Stores the current time; while row 1 does not exist yet nothing is stored.
    bool saveScheduledExportTime();

private:
    DatabaseConnection& m_database;
    const Clock& m_clock;
};
