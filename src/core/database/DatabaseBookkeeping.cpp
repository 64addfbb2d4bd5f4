/*
 * Keeps the times of the last periodic backup and the last scheduled export in row 1 of their
 * tables, along with the coverage row that goes with the export time. Both readers go through one
 * helper that creates a missing row with 0, so the first read of a fresh database gives 0 and not
 * none. The export mark and its coverage are written inside one savepoint, and coverage read back
 * counts only when its stored time equals the current export time.
 */
#include "core/database/DatabaseBookkeeping.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTransaction.h"

namespace {

// The time of row 1, the row made with 0 when there is none; none when it could not be read (logged).
// Table names here are fixed literals of this file, never input.
std::optional<qint64> readOrCreateTime(DatabaseConnection& database, const QString& table)
{
    // A failed read and a table with no row 1 both leave next() false. failed() tells them apart,
    // and only the empty case goes on to create the row.
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM %1 WHERE _id=1").arg(table));
    if (cursor.next())
        return cursor.int64Value(QStringLiteral("timestamp"));
    if (cursor.failed()) {
        Log::error(QStringLiteral("Can't read the %1 timestamp: %2").arg(table, database.lastErrorMessage()));
        return std::nullopt;
    }
    // A failed insert is logged, but 0 is still returned, so the caller sees the same value as for
    // a newly created row.
    if (!database.execute(QStringLiteral("INSERT INTO %1(timestamp) VALUES(0);").arg(table)))
        Log::error(QStringLiteral("Can't add the first %1 row: %2").arg(table, database.lastErrorMessage()));
    return 0;
}

} // namespace

DatabaseBookkeeping::DatabaseBookkeeping(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

qint64 DatabaseBookkeeping::lastBackupTime()
{
    return readOrCreateTime(m_database, QStringLiteral("LastBackup")).value_or(0);
}

bool DatabaseBookkeeping::saveBackupTime(qint64 time)
{
    // When row 1 is missing, the UPDATE matches nothing, yet execute still returns true.
    if (m_database.execute(QStringLiteral("UPDATE LastBackup SET timestamp=:timestamp WHERE _id=1;"), {time}))
        return true;
    Log::error(QStringLiteral("Can't update LastBackup timestamp: %1").arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<ScheduledExportMark> DatabaseBookkeeping::scheduledExportMark()
{
    const std::optional<qint64> time = readOrCreateTime(m_database, QStringLiteral("LastScheduledExport"));
    if (!time)
        return std::nullopt;
    ScheduledExportMark mark{*time, false, std::nullopt};
    DatabaseCursor coverage = m_database.query(
        QStringLiteral("SELECT timestamp, latest_covered_start FROM ScheduledExportCoverage WHERE _id=1;"));
    if (coverage.next()) {
        // Example: LastScheduledExport holds 5000 and the coverage row was stored with 4000, so
        // coverageKnown is false and the start is dropped below. A missing coverage row also
        // leaves it false.
        mark.coverageKnown = coverage.int64Value(0) == *time;
        if (!coverage.isNull(1))
            mark.latestCoveredStart = coverage.int64Value(1);
    } else if (coverage.failed()) {
        Log::error(
            QStringLiteral("Can't read what the scheduled export files cover: %1").arg(m_database.lastErrorMessage()));
        return std::nullopt;
    }
    if (!mark.coverageKnown)
        mark.latestCoveredStart.reset();
    return mark;
}

bool DatabaseBookkeeping::saveScheduledExportMark(qint64 firstUnexported, std::optional<qint64> latestCoveredStart)
{
    Savepoint savepoint(m_database);
    // The release runs only after both writes succeeded; on any earlier failure the && chain stops
    // before it. The coverage row uses INSERT OR REPLACE, so its row 1 is made on the first save.
    const bool saved =
        savepoint.isActive() &&
        m_database.execute(QStringLiteral("UPDATE LastScheduledExport SET timestamp=:timestamp WHERE _id=1;"),
                           {firstUnexported}) &&
        m_database.execute(QStringLiteral("INSERT OR REPLACE INTO ScheduledExportCoverage(_id, timestamp, "
                                          "latest_covered_start) VALUES(1, :timestamp, :latest_covered_start);"),
                           {firstUnexported, DatabaseConnection::nullable(latestCoveredStart)}) &&
        savepoint.release();
    if (!saved)
        Log::error(QStringLiteral("Can't save LastScheduledExport timestamp: %1").arg(m_database.lastErrorMessage()));
    return saved;
}
