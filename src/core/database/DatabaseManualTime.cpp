#include "core/database/DatabaseManualTime.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Title.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistory.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

DatabaseManualTime::DatabaseManualTime(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                                       DatabaseHistory& history, const Clock& clock)
    : m_database(userDatabase), m_historyTables(historyTables), m_history(history), m_clock(clock)
{
}

bool DatabaseManualTime::isManualActivity(const SingleHistoryRecord& entry) const
{
    const ActivityRecord& activity = entry.activityRecord();
    return activity.title().source() == TitleSource::manualActivity && activity.app() &&
           activity.app()->bundleId() == QLatin1String(manualActivityWrapperBundle);
}

ManualTimeBooking DatabaseManualTime::bookManualTime(const SingleHistoryRecord& entry)
{
    if (!isManualActivity(entry))
        return ManualTimeBooking::notManualActivity;
    if (!entry.time()) {
        Log::error(QStringLiteral("Manual time has no time!"));
        return ManualTimeBooking::noLength;
    }
    const qint64 start = entry.time()->start();
    const qint64 end = entry.time()->end();
    if (entry.time()->duration() < 1) {
        Log::error(QStringLiteral("Manual time %1 has no length: %2 s").arg(start).arg(entry.time()->duration()));
        return ManualTimeBooking::noLength;
    }
    // Tracked history is guarded against spans ending before the latest stored start; manual time in
    // the future would make the tracker drop the minutes up to it.
    const qint64 now = m_clock.now();
    if (end > now) {
        Log::error(QStringLiteral("Manual time %1–%2 ends after now (%3)!").arg(start).arg(end).arg(now));
        return ManualTimeBooking::endsInFuture;
    }
    if (overlapsStoredHistory(start, end)) {
        Log::error(QStringLiteral("Time range %1–%2 has records!").arg(start).arg(end));
        return ManualTimeBooking::overlapsHistory;
    }
    return m_history.recordActivityHistory(minutePieces(entry), true) ? ManualTimeBooking::booked
                                                                      : ManualTimeBooking::storeFailed;
}

bool DatabaseManualTime::overlapsStoredHistory(qint64 start, qint64 end)
{
    // A stored span is shorter than a day, so one that runs into the entry started less than a day
    // before it.
    const qint64 earliest = start - DatabaseHistory::longestSpan;
    const TimeRange range{earliest, end - 1, DisplayPeriod::customRange, 0, 86399};
    for (const QString& table : m_historyTables.tableNamesForTimeRange(range)) {
        DatabaseCursor cursor = m_database.query(
            QStringLiteral("SELECT _id FROM %1 WHERE start_time >= :earliest AND start_time < :time_range_end AND "
                           "start_time + duration > :time_range_start LIMIT 1;")
                .arg(DatabaseTools::quoteIdentifier(table)),
            {earliest, end, start});
        if (cursor.next())
            return true;
        if (cursor.failed()) {
            // Unreadable history cannot be shown free: refuse rather than risk a double entry.
            Log::error(
                QStringLiteral("Can't check %1 for recorded time: %2").arg(table, m_database.lastErrorMessage()));
            return true;
        }
    }
    return false;
}

QList<SingleHistoryRecord> DatabaseManualTime::minutePieces(const SingleHistoryRecord& entry)
{
    QList<SingleHistoryRecord> pieces;
    if (!entry.time())
        return pieces;
    const qint64 end = entry.time()->end();
    qint64 pieceStart = entry.time()->start();
    do {
        const qint64 pieceEnd = std::min(pieceStart / 60 * 60 + 60, end);
        SingleHistoryRecord piece(entry.activityRecord());
        SingleTimeRecord time(pieceStart);
        time.addDuration(pieceEnd - pieceStart);
        piece.setTime(time);
        piece.setProjectDatabaseId(entry.projectDatabaseId());
        pieces.append(piece);
        pieceStart = pieceEnd;
    } while (pieceStart < end);
    return pieces;
}
