#include "core/database/DatabaseLastUse.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseTools.h"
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
        m_database.query(QStringLiteral("SELECT _id FROM %1 WHERE latest_use<=:time%2%3;")
                             .arg(m_table, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition,
                                  notReferencedCondition()),
                         bound);
    while (cursor.next())
        ids.insert(cursor.intValue(0));
    return ids;
}

QString DatabaseLastUse::notReferencedCondition() const
{
    // Read from the schema, so every table that refers to these rows counts: the monthly history
    // tables (however many there are), and whichever tables refer to them later.
    QString condition;
    DatabaseCursor references =
        m_database.query(QStringLiteral("SELECT m.name, f.\"from\" FROM sqlite_master AS m, "
                                        "pragma_foreign_key_list(m.name) AS f WHERE m.type='table' AND "
                                        "f.\"table\"=:table COLLATE NOCASE ORDER BY m.name;"),
                         {m_table});
    while (references.next()) {
        const QString table = DatabaseTools::quoteIdentifier(references.textValue(0).value_or(QString()));
        const QString column = DatabaseTools::quoteIdentifier(references.textValue(1).value_or(QString()));
        condition += QStringLiteral(" AND _id NOT IN (SELECT %1 FROM %2 WHERE %1 IS NOT NULL)").arg(column, table);
    }
    return condition;
}

bool DatabaseLastUse::removeRows(const QList<int>& ids) const
{
    if (ids.isEmpty())
        return true;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const int id : ids) {
        if (m_database.execute(QStringLiteral("DELETE FROM %1 WHERE _id=:_id;").arg(m_table), {id}))
            continue;
        const QString reason = m_database.lastErrorMessage();
        Log::error(QStringLiteral("Can't cleanup %1 record %2: %3").arg(m_record).arg(id).arg(reason));
        // A refused row takes back only its own delete, and the others go on. Only when SQLite had to
        // give up the whole transaction (a full disk, an I/O error) can nothing of the chunk be kept.
        if (!m_database.isInTransaction()) {
            Log::error(QStringLiteral("%1 cleanup transaction failed: %2").arg(m_table, reason));
            return false;
        }
    }
    if (!savepoint.release()) {
        Log::error(QStringLiteral("%1 cleanup transaction failed: %2").arg(m_table, savepoint.releaseFailure()));
        return false;
    }
    return true;
}

std::optional<QString> DatabaseLastUse::stampLastUse(const QList<int>& ids, qint64 time) const
{
    if (ids.isEmpty())
        return std::nullopt;
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return std::nullopt;
    for (const int id : ids) {
        if (!m_database.execute(QStringLiteral("UPDATE %1 SET latest_use=:now WHERE _id=:_id;").arg(m_table),
                                {time, id}))
            Log::error(QStringLiteral("Can't update latest use for %1 %2: %3")
                           .arg(m_record)
                           .arg(id)
                           .arg(m_database.lastErrorMessage()));
    }
    if (!savepoint.release())
        return savepoint.releaseFailure();
    return std::nullopt;
}
