#include "core/database/DatabaseRowEdits.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"

namespace {

const QString idColumn = QStringLiteral("_id");

void logFailure(const QString& line, DatabaseConnection& database)
{
    Log::error(line.contains(QStringLiteral("%1")) ? line.arg(database.lastErrorMessage()) : line);
}

} // namespace

std::optional<DatabaseCursor> DatabaseRowEdits::insertAndReadBack(DatabaseConnection& database, const QString& table,
                                                                  const QString& sql, const QVariantList& values,
                                                                  const QString& failureLine)
{
    std::optional<DatabaseCursor> row;
    if (const std::optional<qint64> id = database.insert(sql, values))
        row = DatabaseTools::rowWithId(table, idColumn, *id, database);
    if (!row)
        logFailure(failureLine, database);
    return row;
}

std::optional<DatabaseCursor> DatabaseRowEdits::updateAndReadBack(DatabaseConnection& database, const QString& table,
                                                                  qint64 id, const QString& sql,
                                                                  const QVariantList& values,
                                                                  const QString& updateFailureLine,
                                                                  const QString& readBackFailureLine)
{
    if (!database.execute(sql, QVariantList(values) << id)) {
        logFailure(updateFailureLine, database);
        return std::nullopt;
    }
    std::optional<DatabaseCursor> row = DatabaseTools::rowWithId(table, idColumn, id, database);
    if (!row)
        logFailure(readBackFailureLine, database);
    return row;
}
