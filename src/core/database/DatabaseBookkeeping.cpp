#include "core/database/DatabaseBookkeeping.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"

namespace {

// Table names here are fixed literals of this file, never input.
qint64 readOrCreateTime(DatabaseConnection& database, const QString& table)
{
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM %1 WHERE _id=1").arg(table));
    if (cursor.next())
        return cursor.int64Value(QStringLiteral("timestamp"));
    if (!database.execute(QStringLiteral("INSERT INTO %1(timestamp) VALUES(0);").arg(table)))
        Log::error(QStringLiteral("Can't add the first %1 row: %2").arg(table, database.lastErrorMessage()));
    return 0;
}

} // namespace

DatabaseBookkeeping::DatabaseBookkeeping(DatabaseConnection& userDatabase) : m_database(userDatabase) {}

qint64 DatabaseBookkeeping::lastBackupTime()
{
    return readOrCreateTime(m_database, QStringLiteral("LastBackup"));
}

bool DatabaseBookkeeping::saveBackupTime(qint64 time)
{
    if (m_database.execute(QStringLiteral("UPDATE LastBackup SET timestamp=:timestamp WHERE _id=1;"), {time}))
        return true;
    Log::error(QStringLiteral("Can't update LastBackup timestamp: %1").arg(m_database.lastErrorMessage()));
    return false;
}

qint64 DatabaseBookkeeping::lastScheduledExportTime()
{
    return readOrCreateTime(m_database, QStringLiteral("LastScheduledExport"));
}

bool DatabaseBookkeeping::saveScheduledExportTime(qint64 time)
{
    if (m_database.execute(QStringLiteral("UPDATE LastScheduledExport SET timestamp=:timestamp WHERE _id=1;"), {time}))
        return true;
    Log::error(QStringLiteral("Can't save LastScheduledExport timestamp: %1").arg(m_database.lastErrorMessage()));
    return false;
}
