#pragma once

#include <QtGlobal>

class DatabaseConnection;

// The two one-row bookkeeping tables: when the last periodic backup and the last scheduled export
// happened. Row 1 of each holds the time; it is created with 0 the first time it is read.
class DatabaseBookkeeping {
public:
    explicit DatabaseBookkeeping(DatabaseConnection& userDatabase);

    qint64 lastBackupTime();
    // Stores the time as the last backup's; false (and a log line) on failure.
    bool saveBackupTime(qint64 time);
    qint64 lastScheduledExportTime();
    // Stores the time as the last scheduled export's; while row 1 does not exist yet nothing is stored.
    bool saveScheduledExportTime(qint64 time);

private:
    DatabaseConnection& m_database;
};
