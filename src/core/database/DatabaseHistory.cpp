#include "core/database/DatabaseHistory.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/Title.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"
#include "core/database/UtcMonth.h"

#include <QHash>

#include <algorithm>

// What one batch write carries from span to span.
struct DatabaseHistory::BatchState {
    // The month tables asked for so far, with the earliest start asked for each.
    QHash<QString, qint64> monthTables;
    QSet<int> activityIds;
    QSet<int> appIds;
    // The row the last written span went to, and whether that span is the batch's last record.
    std::optional<WrittenHistoryRow> lastRow;
    bool lastRowIsLastRecord = false;
};

DatabaseHistory::DatabaseHistory(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                                 DatabaseApps& apps, DatabaseActivities& activities, DatabaseCategories& categories,
                                 const Clock& clock, NotificationCenter& notificationCenter)
    : m_database(userDatabase), m_historyTables(historyTables), m_apps(apps), m_activities(activities),
      m_categories(categories), m_clock(clock), m_notificationCenter(notificationCenter)
{
}

bool DatabaseHistory::verifyHistoryRecord(const SingleHistoryRecord& record)
{
    if (!record.time()) {
        Log::error(QStringLiteral("History Record time is nil!"));
        return false;
    }
    // An activity without a row cannot be referenced by a span.
    if (record.activityRecord().databaseId() < 1) {
        Log::error(QStringLiteral("History Record activity is nil!"));
        return false;
    }
    if (record.time()->start() < 1) {
        Log::error(QStringLiteral("History Record start <= 0!"));
        return false;
    }
    if (record.time()->duration() < 1) {
        Log::error(QStringLiteral("History Record duration <= 0!"));
        return false;
    }
    if (record.time()->duration() > longestSpan) {
        Log::error(QStringLiteral("History Record duration > 24h!"));
        return false;
    }
    return true;
}

bool DatabaseHistory::recordActivityHistory(const QList<SingleHistoryRecord>& records, bool isManual)
{
    return writeBatch(records, isManual, std::nullopt, nullptr);
}

bool DatabaseHistory::recordTrackedHistory(const QList<SingleHistoryRecord>& records,
                                           const std::optional<WrittenHistoryRow>& written,
                                           std::optional<WrittenHistoryRow>& last)
{
    return writeBatch(records, false, written, &last);
}

bool DatabaseHistory::writeBatch(const QList<SingleHistoryRecord>& records, bool isManual,
                                 const std::optional<WrittenHistoryRow>& written,
                                 std::optional<WrittenHistoryRow>* last)
{
    if (records.isEmpty())
        return false;
    TransactionGuard transaction(m_database);
    if (!transaction.isActive()) {
        Log::error(QStringLiteral("History transaction failed!"));
        return false;
    }
    // A step that fails for a reason outside the span (full disk, read-only folder, lock, damage)
    // would fail for every span: the whole batch is rolled back and given back to the caller, who
    // keeps it for the next try. Only a span that can never be written is dropped.
    const auto storageFailed = [this](const char* step) {
        if (!DatabaseConnection::isStorageFailure(m_database.lastErrorCode()))
            return false;
        Log::error(QStringLiteral("History not written (%1): %2")
                       .arg(QString::fromLatin1(step), m_database.lastErrorMessage()));
        return true;
    };
    BatchState batch;
    for (qsizetype index = 0; index < records.size(); ++index) {
        const std::optional<SingleHistoryRecord> record = withStoredActivity(records.at(index));
        if (!record) {
            if (storageFailed("activity"))
                return false;
            continue;
        }
        if (!verifyHistoryRecord(*record))
            continue;
        // What of the record needs a row of its own: all of it, or of a span written before and grown
        // since, nothing while its row follows it (whatever was stored after it).
        std::optional<SingleHistoryRecord> unwritten = *record;
        if (index == 0 && written && !followWrittenSpan(*record, *written, batch, unwritten)) {
            if (storageFailed("span"))
                return false;
            continue;
        }
        if (unwritten) {
            if (!isManual) {
                // Asked anew for every span, so it sees what this batch has written already.
                const HistoryLookup from =
                    guardAgainstClockGoneBack(unwritten->time()->start(), unwritten->time()->end());
                // Unread, the stored time could be written over: the batch is kept for the next try.
                if (!from.read) {
                    Log::error(QStringLiteral("History not written: the latest stored spans could not be read"));
                    return false;
                }
                if (!from.value)
                    continue;
                unwritten->dropSecondsBefore(*from.value);
            }
            if (!writeSpan(*unwritten, batch)) {
                if (storageFailed("span"))
                    return false;
                continue;
            }
        }
        batch.activityIds.insert(record->activityRecord().databaseId());
        if (record->activityRecord().app() && record->activityRecord().app()->databaseId() > 0)
            batch.appIds.insert(record->activityRecord().app()->databaseId());
        batch.lastRowIsLastRecord = index == records.size() - 1;
    }
    // The last-use times go with the spans, in the same commit: one commit per batch.
    m_activities.updateLastUseTimes(batch.activityIds.values());
    m_apps.updateLastUseTimes(batch.appIds.values());
    if (!transaction.commit()) {
        Log::error(QStringLiteral("History transaction failed!"));
        return false;
    }
    // Only the last record may still grow; when it was not written there is nothing to follow.
    if (last)
        *last = batch.lastRowIsLastRecord ? batch.lastRow : std::nullopt;
    return true;
}

bool DatabaseHistory::followWrittenSpan(const SingleHistoryRecord& record, const WrittenHistoryRow& written,
                                        BatchState& batch, std::optional<SingleHistoryRecord>& unwritten)
{
    unwritten.reset();
    WrittenHistoryRow row = written;
    if (row.rowId < 1) {
        // Only its activity and start are known (the buffer moved to another database): the row is
        // the one there, if any, else the span is new there.
        row.table = monthTableFor(row.start, batch).value_or(QString());
        if (!DatabaseHistoryTables::isValidTableName(row.table))
            return false;
        DatabaseCursor found = m_database.query(
            QStringLiteral("SELECT _id FROM %1 WHERE activity_id=:activity AND start_time=:start LIMIT 1;")
                .arg(DatabaseTools::quoteIdentifier(row.table)),
            {record.activityRecord().databaseId(), row.start});
        if (!found.next()) {
            if (found.failed() || m_database.lastErrorCode() != SQLITE_OK)
                return false;
            unwritten = record;
            unwritten->dropSecondsBefore(row.start);
            return true;
        }
        row.rowId = found.int64Value(0);
    }
    // The row keeps its start (later than the span's when the span's first seconds were left out)
    // and follows the span's end.
    const qint64 duration = record.time()->end() - row.start;
    if (duration == written.duration && written.rowId >= 1) {
        batch.lastRow = row;
        return true;
    }
    // The row must still be the span's own: once the user removed that time SQLite gives its id to
    // the next row added (manual time, say), and a row the user filed under another project keeps
    // the time the user filed.
    const std::optional<qint64> project =
        record.projectDatabaseId() < 1 ? std::nullopt : std::optional<qint64>(record.projectDatabaseId());
    if (!DatabaseHistoryTables::isValidTableName(row.table) ||
        !m_database.execute(QStringLiteral("UPDATE %1 SET duration=:duration WHERE _id=:id AND "
                                           "activity_id=:activity_id AND start_time=:start_time AND project_id IS "
                                           ":project_id;")
                                .arg(DatabaseTools::quoteIdentifier(row.table)),
                            {duration, row.rowId, record.activityRecord().databaseId(), row.start,
                             DatabaseConnection::nullable(project)})) {
        Log::error(QStringLiteral("Failed to bring history record %1 up to %2 s: %3")
                       .arg(row.rowId)
                       .arg(duration)
                       .arg(m_database.lastErrorMessage()));
        return false;
    }
    if (m_database.changes() == 0) {
        // What was written stays as the user left it; the seconds tracked since go into a span of
        // their own.
        Log::info(QStringLiteral("History record %1 is no longer the growing span's; its new seconds get a row "
                                 "of their own")
                      .arg(row.rowId));
        batch.lastRow.reset();
        unwritten = record;
        unwritten->dropSecondsBefore(written.end());
        return true;
    }
    row.duration = duration;
    batch.lastRow = row;
    return true;
}

std::optional<SingleHistoryRecord> DatabaseHistory::withStoredActivity(const SingleHistoryRecord& record)
{
    const ActivityRecord& activity = record.activityRecord();
    // An activity the tracker could not store when it met it (a full disk...) carries what it needs to
    // be found or added now: its title and its application.
    if (activity.databaseId() > 0 || !activity.app() || activity.title().source() == 0)
        return record;
    std::optional<AppRecord> app = activity.app();
    if (app->databaseId() < 1) {
        app = m_apps.findOrAddApp(app->bundleId(), app->localizedName());
        if (!app || app->databaseId() < 1)
            return std::nullopt;
    }
    std::optional<ActivityRecord> stored = m_activities.findOrAddActivity(activity.title(), app);
    if (!stored || stored->databaseId() < 1)
        return std::nullopt;
    const ActivityRecord found = std::move(*stored);
    SingleHistoryRecord written(found);
    if (record.time())
        written.setTime(*record.time());
    written.setProjectDatabaseId(record.projectDatabaseId());
    return written;
}

HistoryLookup DatabaseHistory::guardAgainstClockGoneBack(qint64 start, qint64 end)
{
    const HistoryLookup latest = lastRecordEndTime();
    if (!latest.read)
        return latest;
    const qint64 latestStart = latest.value.value_or(0);
    // Nothing is stored before the latest stored start, not even a span that ends right there: that
    // start may already be in a scheduled export file, and no later file takes time from before it.
    if (end > latestStart) {
        m_jumpedSpanEnd.reset();
        // A clock set back a little (time services do that now and then) tracks seconds again that
        // are stored already: they are left out, so no second counts twice.
        const HistoryLookup stored = latestStoredEnd(start, end);
        if (!stored.read)
            return stored;
        const qint64 storedUntil = stored.value.value_or(start);
        if (storedUntil >= end)
            return {};
        return {true, std::max(start, storedUntil)};
    }
    if (latestStart - end <= timeJumpThreshold)
        return {};
    // While the clock runs on behind, every pass drops its span: the user is told once per jump.
    const bool newJump = !m_jumpedSpanEnd || end < *m_jumpedSpanEnd;
    m_jumpedSpanEnd = end;
    if (newJump) {
        Log::warn(QStringLiteral("A span ending at %1 lies %2 s before the latest stored start %3: the clock went back")
                      .arg(end)
                      .arg(latestStart - end)
                      .arg(latestStart));
        m_notificationCenter.post(Notifications::timeJumpNotification, nullptr,
                                  {{Notifications::timestampKey, latestStart}});
    }
    return {};
}

HistoryLookup DatabaseHistory::latestStoredEnd(qint64 earliest, qint64 time)
{
    // Spans are stored one after another, never over one another: the one that starts last before
    // the time ends last (of several with that start, the longest). Two lookups in each table's
    // start_time index. A span is shorter than a day, so the tables of the day before the earliest
    // time hold every span that can reach it.
    QStringList tables;
    if (!m_historyTables.readTableNamesForTimeRange(TimeRange::withBounds(earliest - longestSpan, time - 1), tables))
        return {false, std::nullopt};
    HistoryLookup latest;
    for (const QString& table : tables) {
        const HistoryLookup answer = answerIn(QStringLiteral("SELECT max(start_time + duration) FROM %1 WHERE "
                                                             "start_time = (SELECT max(start_time) FROM %1 WHERE "
                                                             "start_time < :time);"),
                                              table, {time});
        if (!answer.read)
            return answer;
        if (answer.value)
            latest.value = std::max(latest.value.value_or(*answer.value), *answer.value);
    }
    return latest;
}

bool DatabaseHistory::writeSpan(const SingleHistoryRecord& record, BatchState& batch)
{
    const int activityId = record.activityRecord().databaseId();
    const qint64 start = record.time()->start();
    const qint64 duration = record.time()->duration();
    const qint64 end = record.time()->end();
    const std::optional<qint64> project =
        record.projectDatabaseId() < 1 ? std::nullopt : std::optional<qint64>(record.projectDatabaseId());
    const UtcMonth startMonth = UtcMonth::holding(start);
    // The month of the span's last second: a span that ends right at a month's first second has none
    // in that month and is not split (a row of no length there would share its start with the next
    // span tracked).
    const UtcMonth endMonth = UtcMonth::holding(end - 1);
    if (startMonth.index() > endMonth.index()) {
        Log::error(QStringLiteral("HistoryRecord start date < end date!"));
        return true;
    }
    // Every span goes to the table of the month it starts in, whichever month the spans before it in
    // the batch started in: a batch that begins with a span written before a month started goes on
    // into the new month's table.
    const std::optional<QString> table = monthTableFor(start, batch);
    if (startMonth.index() == endMonth.index()) {
        if (const std::optional<qint64> row =
                table ? insertSpan(activityId, start, duration, project, *table) : std::nullopt) {
            batch.lastRow = WrittenHistoryRow{*table, *row, start, duration};
            return true;
        }
        Log::error(QStringLiteral("Failed to add a history record - start: %1, duration: %2").arg(start).arg(duration));
        return false;
    }
    // The part before the new month's first second goes to the table of the month it starts in, the
    // rest to the new month's table.
    const qint64 splitTime = endMonth.first;
    const qint64 firstLength = splitTime - start;
    const qint64 secondLength = duration - firstLength;
    const auto failed = [&] {
        Log::error(QStringLiteral("Failed to add a split history record - start-1: %1, duration-1: %2, start-2: %3, "
                                  "duration-2: %4")
                       .arg(start)
                       .arg(firstLength)
                       .arg(splitTime)
                       .arg(secondLength));
        return false;
    };
    if (!table || !insertSpan(activityId, start, firstLength, project, *table))
        return failed();
    const std::optional<QString> next = monthTableFor(splitTime, batch);
    const std::optional<qint64> secondRow =
        next ? insertSpan(activityId, splitTime, secondLength, project, *next) : std::nullopt;
    if (!secondRow)
        return failed();
    // A span that crosses a month has stopped growing (credits stay within their minute): the row of
    // its part in the new month ends where the span ends, so nothing is written again.
    batch.lastRow = WrittenHistoryRow{*next, *secondRow, splitTime, secondLength};
    return true;
}

std::optional<QString> DatabaseHistory::monthTableFor(qint64 start, BatchState& batch)
{
    // Asked again only for an earlier start than before: that lowers the table's recorded start.
    const QString name = DatabaseHistoryTables::tableNameForTime(start);
    const auto asked = batch.monthTables.constFind(name);
    if (asked != batch.monthTables.constEnd() && start >= *asked)
        return name;
    const std::optional<QString> table = m_historyTables.historyTableFor(start);
    if (table)
        batch.monthTables.insert(*table, start);
    return table;
}

std::optional<qint64> DatabaseHistory::insertSpan(int activityId, qint64 startTime, qint64 duration,
                                                  std::optional<qint64> projectId, const QString& table)
{
    if (!DatabaseHistoryTables::isValidTableName(table)) {
        Log::error(
            QStringLiteral("Failed to add a history record %1: no month table \"%2\"").arg(activityId).arg(table));
        return std::nullopt;
    }
    const std::optional<qint64> row =
        m_database.insert(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) "
                                         "VALUES(:activity_id, :start_time, :duration, :project_id);")
                              .arg(DatabaseTools::quoteIdentifier(table)),
                          {activityId, startTime, duration, DatabaseConnection::nullable(projectId)});
    if (!row)
        Log::error(
            QStringLiteral("Failed to add a history record %1: %2").arg(activityId).arg(m_database.lastErrorMessage()));
    return row;
}

HistoryLookup DatabaseHistory::answerIn(const QString& query, const QString& table, const QVariantList& values)
{
    DatabaseCursor cursor = m_database.query(query.arg(DatabaseTools::quoteIdentifier(table)), values);
    if (cursor.next())
        return {true, cursor.isNull(0) ? std::nullopt : std::optional<qint64>(cursor.int64Value(0))};
    if (!cursor.failed())
        return {};
    Log::error(QStringLiteral("Can't read history table %1: %2").arg(table, m_database.lastErrorMessage()));
    return {false, std::nullopt};
}

HistoryLookup DatabaseHistory::newestAnswer(const QString& query, const TimeRange& range, const QVariantList& values)
{
    // Removing the history that lay in the future (a clock that ran ahead) can leave the newest
    // month's table empty: the tables before it hold the latest spans then.
    QStringList tables;
    if (!m_historyTables.readTableNamesForTimeRange(range, tables))
        return {false, std::nullopt};
    for (auto table = tables.crbegin(); table != tables.crend(); ++table) {
        const HistoryLookup answer = answerIn(query, *table, values);
        if (!answer.read || answer.value)
            return answer;
    }
    return {};
}

HistoryLookup DatabaseHistory::lastRecordEndTime()
{
    return newestAnswer(QStringLiteral("SELECT max(start_time) FROM %1;"));
}

HistoryLookup DatabaseHistory::latestStartBefore(qint64 time)
{
    return newestAnswer(QStringLiteral("SELECT max(start_time) FROM %1 WHERE start_time < :time;"),
                        TimeRange::withBounds(0, time - 1), {time});
}

HistoryLookup DatabaseHistory::firstTrackedStartBetween(qint64 after, qint64 before)
{
    if (before - after < 2)
        return {};
    QStringList tables;
    if (!m_historyTables.readTableNamesForTimeRange(TimeRange::withBounds(after + 1, before - 1), tables))
        return {false, std::nullopt};
    HistoryLookup first;
    for (const QString& table : tables) {
        const HistoryLookup answer =
            answerIn(QStringLiteral(
                         "SELECT min(start_time) FROM %1 h WHERE start_time > :after AND start_time < :before AND "
                         "NOT EXISTS (SELECT 1 FROM Activities a WHERE a._id = h.activity_id AND a.source = :manual);"),
                     table, {after, before, TitleSource::manualActivity});
        if (!answer.read)
            return answer;
        if (answer.value)
            first.value = std::min(first.value.value_or(*answer.value), *answer.value);
    }
    return first;
}

qint64 DatabaseHistory::firstRecordStartTime()
{
    const QStringList tables = m_historyTables.tableNamesForTimeRange(TimeRange::allTime());
    return tables.isEmpty()
               ? 0
               : answerIn(QStringLiteral("SELECT min(start_time) FROM %1;"), tables.first()).value.value_or(0);
}
