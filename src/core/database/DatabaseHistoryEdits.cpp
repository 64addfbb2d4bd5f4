// The edits of stored history and the export selection; the batch write is in DatabaseHistory.cpp.

#include "core/database/DatabaseHistory.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"
#include "core/database/HistoryExportSelection.h"
#include "core/database/HistoryRangeQuery.h"

namespace {

constexpr qint64 lastStorableTime = 2147483647;

// Project ids below 1 become a null value, so the row's project_id is stored as NULL (unassigned):
// for example, -1 is stored as NULL and 5 as 5.
QVariant projectValue(int projectId)
{
    return projectId < 1 ? QVariant() : QVariant(projectId);
}

// Fills the lowest-numbered placeholder with the quoted table name, so each statement passed here
// carries only %1.
QString inTable(const QString& statement, const QString& table)
{
    return statement.arg(DatabaseTools::quoteIdentifier(table));
}

} // namespace

// Deletes the activity's rows that start inside the range from every table the range reaches, all
// under one savepoint. The first failing table ends the call before the savepoint is released.
bool DatabaseHistory::removeTimeForActivityId(int activityId, const TimeRange& range)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const QString& table : m_historyTables.tableNamesForTimeRange(range)) {
        const QString statement = QStringLiteral("DELETE FROM %1 WHERE activity_id = :activity_id AND ") +
                                  HistoryRangeQuery::startsInRange() + QLatin1Char(';');
        // Values follow the placeholders in order: the activity id first, then the range bounds.
        if (!m_database.execute(inTable(statement, table),
                                QVariantList{activityId} + HistoryRangeQuery::rangeBounds(range))) {
            Log::error(QStringLiteral("Can't remove manual activity by ID: %1").arg(m_database.lastErrorMessage()));
            return false;
        }
    }
    return savepoint.release();
}

void DatabaseHistory::removeHistoryFromFuture()
{
    // Table by table, so what can be removed is removed even when one table fails.
    const qint64 now = m_clock.now();
    // A failure is logged and the loop moves on, so this method reports nothing to its caller.
    for (const QString& table : m_historyTables.allTableNames()) {
        if (!m_database.execute(inTable(QStringLiteral("DELETE FROM %1 WHERE start_time > :now;"), table), {now}))
            Log::error(QStringLiteral("Can't remove history from future: %1").arg(m_database.lastErrorMessage()));
    }
}

bool DatabaseHistory::removeHistoryDayRanges(const QList<HistoryDayRange>& ranges)
{
    // The project id is never read on the remove path.
    return editDayRanges(ranges, DayRangeEdit::Remove, -1);
}

bool DatabaseHistory::assignHistoryDayRanges(const QList<HistoryDayRange>& ranges, int projectId)
{
    // Zero is refused. Ids below 1 reach projectValue as NULL, so -1 unassigns the ranges.
    if (projectId == 0)
        return false;
    return editDayRanges(ranges, DayRangeEdit::Assign, projectId);
}

bool DatabaseHistory::editDayRanges(const QList<HistoryDayRange>& ranges, DayRangeEdit edit, int projectId)
{
    if (ranges.isEmpty())
        return false;
    const bool removing = edit == DayRangeEdit::Remove;
    const QString doing = removing ? QStringLiteral("deleting") : QStringLiteral("assigning");
    // Only the first range picks the tables. Every range must therefore lie within the longest day
    // after that range's start, or its rows are not looked for.
    const qint64 dayStart = ranges.first().start;
    // The tables of a day from the first range on, as long as the longest day.
    const QStringList tables = m_historyTables.tableNamesForTimeRange(
        TimeRange{dayStart, dayStart + TimeTools::longestDay, DisplayPeriod::customDay, 0, 86399});
    // One day crosses at most one month boundary, so it can need at most two month tables; three
    // or more is refused.
    if (tables.size() >= 3) {
        Log::error(QStringLiteral("Wrong table count for range start (%1): %2").arg(doing).arg(dayStart));
        return false;
    }
    if (tables.isEmpty()) {
        Log::error(QStringLiteral("Tables not found for range start (%1): %2").arg(doing).arg(dayStart));
        return false;
    }
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    // Every span lies in the table of the UTC month it starts in (a start moves the rows an earlier build
    // left in the table its batch began with), so a day that crosses into a new month has its spans in
    // two tables: those before the month's first second in the older one, the rest in the newer one.
    for (const HistoryDayRange& range : ranges) {
        for (const QString& table : tables) {
            // Only spans lying wholly inside a range are touched. For range 3600..7200, a span
            // starting at 7000 with duration 300 ends at 7300 and is left alone.
            const bool done =
                removing
                    ? m_database.execute(inTable(QStringLiteral("DELETE FROM %1 WHERE start_time >= :range_start AND "
                                                                "(start_time + duration) <= :range_end;"),
                                                 table),
                                         {range.start, range.end()})
                    : m_database.execute(inTable(QStringLiteral("UPDATE %1 SET project_id=:project_id WHERE start_time "
                                                                ">= :range_start AND (start_time + duration) <= "
                                                                ":range_end;"),
                                                 table),
                                         {projectValue(projectId), range.start, range.end()});
            if (done)
                continue;
            if (removing)
                Log::error(QStringLiteral("Can't remove history ranges: %1").arg(m_database.lastErrorMessage()));
            else
                Log::error(QStringLiteral("Can't assign time for project %1: %2")
                               .arg(projectId)
                               .arg(m_database.lastErrorMessage()));
            // The first refused statement stops every remaining range and table, and the savepoint
            // is not released.
            return false;
        }
    }
    return savepoint.release();
}

bool DatabaseHistory::assignRecords(const QList<int>& activityIds, const TimeRange& range, int fromProject,
                                    int toProject)
{
    // A move onto the same project, or from or to project 0, is refused before any table is read.
    if (fromProject == toProject || fromProject == 0 || toProject == 0)
        return false;
    const QStringList tables = m_historyTables.tableNamesForTimeRange(range);
    if (tables.size() >= 3) {
        Log::error(QStringLiteral("Wrong table count for range start: %1").arg(range.start));
        return false;
    }
    if (tables.isEmpty()) {
        Log::error(QStringLiteral("Tables not found for range start: %1").arg(range.start));
        return false;
    }
    // The spans the range's totals show, so a move leaves none of them behind.
    const QString statement =
        QStringLiteral("UPDATE %1 SET project_id=:target_project_id WHERE activity_id=:activity_id AND ") +
        (fromProject < 1 ? QStringLiteral("project_id IS NULL") : QStringLiteral("project_id=:source_project_id")) +
        QStringLiteral(" AND ") + HistoryRangeQuery::startsInRange() + QLatin1Char(';');
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    for (const QString& table : tables) {
        // Each activity in each table gets its own statement. An empty activity list changes
        // nothing and returns only the result of releasing the savepoint.
        for (const int activityId : activityIds) {
            // Values follow the statement's placeholders: target, activity, then the source only
            // when the statement names it, then the range bounds.
            QVariantList values{projectValue(toProject), activityId};
            if (fromProject >= 1)
                values.append(fromProject);
            values << HistoryRangeQuery::rangeBounds(range);
            if (!m_database.execute(inTable(statement, table), values)) {
                Log::error(QStringLiteral("Can't assign time from project %1 to project %2: %3")
                               .arg(fromProject)
                               .arg(toProject)
                               .arg(m_database.lastErrorMessage()));
                return false;
            }
        }
    }
    return savepoint.release();
}

bool DatabaseHistory::unassignAllTimeFromProject(int projectId)
{
    Savepoint savepoint(m_database);
    if (!savepoint.isActive())
        return false;
    // Unassigns the project in every listed table. One failing table ends the call before the
    // savepoint is released, so no table's change is committed by this call.
    for (const QString& table : m_historyTables.allTableNames()) {
        if (!m_database.execute(
                inTable(QStringLiteral("UPDATE %1 SET project_id=NULL WHERE project_id=:project_id;"), table),
                {projectId})) {
            Log::error(QStringLiteral("Can't unassign time for project %1: %2")
                           .arg(projectId)
                           .arg(m_database.lastErrorMessage()));
            return false;
        }
    }
    return savepoint.release();
}

qint64 DatabaseHistory::findProjectTimestampBefore(int projectId, qint64 time)
{
    // Returns -1 when no table holds an earlier span of the project.
    return nearestProjectSpan(projectId, time, true).value_or(-1);
}

qint64 DatabaseHistory::findProjectTimestampAfter(int projectId, qint64 time)
{
    return nearestProjectSpan(projectId, time, false).value_or(-1);
}

std::optional<qint64> DatabaseHistory::nearestProjectSpan(int projectId, qint64 time, bool before)
{
    // Every table that can hold such a span is asked: a month table may hold spans of the month after it.
    const TimeRange range = before ? TimeRange{0, time, DisplayPeriod::customRange, 0, 86399}
                                   : TimeRange{time, lastStorableTime, DisplayPeriod::customRange, 0, 86399};
    const QString statement =
        before ? QStringLiteral("SELECT start_time FROM %1 WHERE project_id = :project_id AND start_time < :timestamp "
                                "ORDER BY start_time DESC LIMIT 1;")
               : QStringLiteral("SELECT start_time FROM %1 WHERE project_id = :project_id AND start_time > :timestamp "
                                "ORDER BY start_time ASC LIMIT 1;");
    std::optional<qint64> nearest;
    for (const QString& table : m_historyTables.tableNamesForTimeRange(range)) {
        // The comparison is strict, so a span starting exactly at the time is never returned.
        DatabaseCursor cursor = m_database.query(inTable(statement, table), {projectId, time});
        if (!cursor.next())
            continue;
        const qint64 start = cursor.int64Value(0);
        // Each table gives at most one candidate, and the nearest across tables is kept. For a
        // time of 300 with candidates 100 and 250, "before" yields 250. With candidates 400 and
        // 350, "after" yields 350.
        if (!nearest || (before ? start > *nearest : start < *nearest))
            nearest = start;
    }
    return nearest;
}

QVariantMap DatabaseHistory::selectHistoryForTimeRange(const TimeRange& range)
{
    // The export query is left to a new selection built for this call.
    return exportSelection().select(range);
}

HistoryExportSelection DatabaseHistory::exportSelection()
{
    // Built on every call and sharing this object's connection, table catalogue and categories.
    return HistoryExportSelection(m_database, m_historyTables, m_categories);
}
