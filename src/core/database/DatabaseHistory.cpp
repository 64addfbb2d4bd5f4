#include "core/database/DatabaseHistory.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

// Months compare as year * 12 + month.
qint64 utcMonthIndex(qint64 time)
{
    const QDate date = TimeTools::yearMonthDayFromDate(QDateTime::fromSecsSinceEpoch(time), QTimeZone::utc());
    return qint64(date.year()) * 12 + date.month();
}

qint64 utcMidnightOfDay(qint64 time)
{
    const QDate date = TimeTools::yearMonthDayFromDate(QDateTime::fromSecsSinceEpoch(time), QTimeZone::utc());
    return TimeTools::midnightTimestampFromComponents(date, QTimeZone::utc());
}

} // namespace

// What one batch write carries from span to span.
struct DatabaseHistory::BatchState {
    // The table spans go to: chosen by the first span that is written and moved on only by a span that
    // crosses into a new month.
    std::optional<QString> table;
    bool tableChosen = false;
    QSet<int> activityIds;
    QSet<int> appIds;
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
    if (records.isEmpty())
        return false;
    TransactionGuard transaction(m_database);
    if (!transaction.isActive()) {
        Log::error(QStringLiteral("History transaction failed!"));
        return false;
    }
    BatchState batch;
    for (const SingleHistoryRecord& record : records) {
        if (!verifyHistoryRecord(record))
            continue;
        // Asked anew for every span, so it sees what this batch has written already.
        if (!isManual && !guardAgainstClockGoneBack(record.time()->end()))
            continue;
        writeSpan(record, batch);
        batch.activityIds.insert(record.activityRecord().databaseId());
        if (record.activityRecord().app() && record.activityRecord().app()->databaseId() > 0)
            batch.appIds.insert(record.activityRecord().app()->databaseId());
    }
    if (!transaction.commit()) {
        Log::error(QStringLiteral("History transaction failed!"));
        return false;
    }
    m_activities.updateLastUseTimes(batch.activityIds.values());
    m_apps.updateLastUseTimes(batch.appIds.values());
    return true;
}

bool DatabaseHistory::guardAgainstClockGoneBack(qint64 end)
{
    const qint64 latestStart = lastRecordEndTime();
    if (end >= latestStart)
        return true;
    if (latestStart - end > timeJumpThreshold) {
        Log::warn(QStringLiteral("A span ending at %1 lies %2 s before the latest stored start %3: the clock went back")
                      .arg(end)
                      .arg(latestStart - end)
                      .arg(latestStart));
        m_notificationCenter.post(Notifications::timeJumpNotification, nullptr,
                                  {{Notifications::timestampKey, latestStart}});
    }
    return false;
}

void DatabaseHistory::writeSpan(const SingleHistoryRecord& record, BatchState& batch)
{
    const int activityId = record.activityRecord().databaseId();
    const qint64 start = record.time()->start();
    const qint64 duration = record.time()->duration();
    const qint64 end = record.time()->end();
    const std::optional<qint64> project =
        record.projectDatabaseId() < 1 ? std::nullopt : std::optional<qint64>(record.projectDatabaseId());
    if (!batch.tableChosen) {
        batch.table = m_historyTables.historyTableFor(start);
        batch.tableChosen = true;
    }
    const QString table = batch.table.value_or(QString());

    const qint64 startMonth = utcMonthIndex(start);
    const qint64 endMonth = utcMonthIndex(end);
    if (startMonth == endMonth || duration == 1) {
        if (!addHistoryRecordWithActivityId(activityId, start, duration, project, table))
            Log::error(
                QStringLiteral("Failed to add a history record - start: %1, duration: %2").arg(start).arg(duration));
        return;
    }
    if (startMonth > endMonth) {
        Log::error(QStringLiteral("HistoryRecord start date < end date!"));
        return;
    }
    // The part before the new month's first day stays in the current table, the rest opens the new
    // month's table, which the rest of the batch then writes to. A span ending exactly at the first
    // second of a month leaves a row of length 0 there.
    const qint64 splitTime = utcMidnightOfDay(end);
    const qint64 firstLength = splitTime - start;
    const qint64 secondLength = duration - firstLength;
    const bool firstWritten = addHistoryRecordWithActivityId(activityId, start, firstLength, project, table);
    batch.table = m_historyTables.historyTableFor(splitTime);
    const bool secondWritten =
        addHistoryRecordWithActivityId(activityId, splitTime, secondLength, project, batch.table.value_or(QString()));
    if (!firstWritten || !secondWritten)
        Log::error(QStringLiteral("Failed to add a split history record - start-1: %1, duration-1: %2, start-2: %3, "
                                  "duration-2: %4")
                       .arg(start)
                       .arg(firstLength)
                       .arg(splitTime)
                       .arg(secondLength));
}

bool DatabaseHistory::addHistoryRecordWithActivityId(int activityId, qint64 startTime, qint64 duration,
                                                     std::optional<qint64> projectId, const QString& table)
{
    if (!DatabaseHistoryTables::isValidTableName(table)) {
        Log::error(
            QStringLiteral("Failed to add a history record %1: no month table \"%2\"").arg(activityId).arg(table));
        return false;
    }
    if (m_database.execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) "
                                          "VALUES(:activity_id, :start_time, :duration, :project_id);")
                               .arg(DatabaseTools::quoteIdentifier(table)),
                           {activityId, startTime, duration, DatabaseConnection::nullable(projectId)}))
        return true;
    Log::error(
        QStringLiteral("Failed to add a history record %1: %2").arg(activityId).arg(m_database.lastErrorMessage()));
    return false;
}

std::optional<qint64> DatabaseHistory::boundaryStartTime(const QString& table, bool latest)
{
    DatabaseCursor cursor = m_database.query(
        QStringLiteral("SELECT %1(start_time) FROM %2;")
            .arg(latest ? QStringLiteral("max") : QStringLiteral("min"), DatabaseTools::quoteIdentifier(table)));
    if (!cursor.next() || cursor.isNull(0))
        return std::nullopt;
    return cursor.int64Value(0);
}

qint64 DatabaseHistory::lastRecordEndTime()
{
    const QStringList tables = m_historyTables.tableNamesForTimeRange(TimeRange::allTime());
    return tables.isEmpty() ? 0 : boundaryStartTime(tables.last(), true).value_or(0);
}

qint64 DatabaseHistory::firstRecordStartTime()
{
    const QStringList tables = m_historyTables.tableNamesForTimeRange(TimeRange::allTime());
    return tables.isEmpty() ? 0 : boundaryStartTime(tables.first(), false).value_or(0);
}
