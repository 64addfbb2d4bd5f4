#include "core/database/DatabaseLastUse.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTransaction.h"

DatabaseLastUse::DatabaseLastUse(DatabaseConnection& database, QString table, QString record)
    : m_database(database), m_table(std::move(table)), m_record(std::move(record))
{
}

QSet<int> DatabaseLastUse::idsLastUsedBy(qint64 time, const QString& condition, const QVariantList& values) const
{
    QSet<int> ids;
    QVariantList bound{time};
    bound.append(values);
    DatabaseCursor cursor =
        m_database.query(QStringLiteral("SELECT _id FROM %1 WHERE latest_use<=:time%2;")
                             .arg(m_table, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
                         bound);
    while (cursor.next())
        ids.insert(cursor.intValue(0));
    return ids;
}

bool DatabaseLastUse::removeRows(const QList<int>& ids) const
{
    if (ids.isEmpty())
        return true;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const int id : ids) {
        if (!m_database.execute(QStringLiteral("DELETE FROM %1 WHERE _id=:_id;").arg(m_table), {id})) {
            // All or nothing: the savepoint takes back the rows deleted so far.
            const QString reason = m_database.lastErrorMessage();
            Log::error(QStringLiteral("Can't cleanup %1 record %2: %3").arg(m_record).arg(id).arg(reason));
            Log::error(QStringLiteral("%1 cleanup transaction failed: %2").arg(m_table, reason));
            return false;
        }
    }
    if (!savepoint.release()) {
        Log::error(QStringLiteral("%1 cleanup transaction failed: %2").arg(m_table, m_database.lastErrorMessage()));
        return false;
    }
    return true;
}

void DatabaseLastUse::stampLastUse(const QList<int>& ids, qint64 time) const
{
    if (ids.isEmpty())
        return;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return;
    for (const int id : ids) {
        if (!m_database.execute(QStringLiteral("UPDATE %1 SET latest_use=:now WHERE _id=:_id;").arg(m_table),
                                {time, id}))
            Log::error(QStringLiteral("Can't update latest use for %1 %2: %3")
                           .arg(m_record)
                           .arg(id)
                           .arg(m_database.lastErrorMessage()));
    }
    if (!savepoint.release())
        Log::error(
            QStringLiteral("%1 last use times transaction failed: %2").arg(m_table, m_database.lastErrorMessage()));
}
