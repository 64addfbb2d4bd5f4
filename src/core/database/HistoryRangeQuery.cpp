#include "core/database/HistoryRangeQuery.h"

#include "core/Log.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

#include <QDateTime>

HoursOfDayFilter::HoursOfDayFilter(const TimeRange& range, QTimeZone zone)
    : m_zone(std::move(zone)), m_intervalStart(range.hourIntervalStart), m_intervalEnd(range.hourIntervalEnd),
      m_limited(!(range.hourIntervalStart == 0 && range.hourIntervalEnd == TimeTools::secondsPerDay - 1))
{
}

bool HoursOfDayFilter::accepts(qint64 time)
{
    if (!m_limited)
        return true;
    const qint64 seconds = secondsOfLocalDay(time);
    return m_intervalStart <= seconds && seconds <= m_intervalEnd;
}

qint64 HoursOfDayFilter::secondsOfLocalDay(qint64 time)
{
    if (time < m_dayStart || time >= m_nextDayStart)
        enterDayOf(time);
    if (m_dayIsRegular)
        return time - m_dayStart;
    const QTime wallClock = QDateTime::fromSecsSinceEpoch(time, m_zone).time();
    return wallClock.msecsSinceStartOfDay() / 1000;
}

void HoursOfDayFilter::enterDayOf(qint64 time)
{
    const QDate day = TimeTools::yearMonthDayFromDate(QDateTime::fromSecsSinceEpoch(time), m_zone);
    m_dayStart = TimeTools::midnightTimestampFromComponents(day, m_zone);
    m_nextDayStart = TimeTools::midnightTimestampFromComponents(day.addDays(1), m_zone);
    // A day of 86400 seconds that begins at 00:00 on the wall clock has no clock change inside it.
    const bool startsAtMidnight = QDateTime::fromSecsSinceEpoch(m_dayStart, m_zone).time() == QTime(0, 0);
    m_dayIsRegular = startsAtMidnight && m_nextDayStart - m_dayStart == TimeTools::secondsPerDay &&
                     m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(m_dayStart)) ==
                         m_zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(m_nextDayStart - 1));
}

HistoryRangeQuery::HistoryRangeQuery(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables)
    : m_database(userDatabase), m_historyTables(historyTables)
{
}

QString HistoryRangeQuery::spanSelection(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE start_time >= :time_range_start AND start_time < :time_range_end "
                          "ORDER BY start_time ASC;")
        .arg(DatabaseTools::quoteIdentifier(table));
}

bool HistoryRangeQuery::forEachSpan(const TimeRange& range, const SpanVisitor& visitor)
{
    bool everyTableRead = true;
    HoursOfDayFilter hours(range);
    for (const QString& table : m_historyTables.tableNamesForTimeRange(range)) {
        DatabaseCursor spans = m_database.query(spanSelection(table), {range.start, range.end});
        while (spans.next()) {
            if (hours.accepts(spans.int64Value(QStringLiteral("start_time"))))
                visitor(spans);
        }
        if (spans.failed()) {
            Log::error(QStringLiteral("Can't read history table %1: %2").arg(table, m_database.lastErrorMessage()));
            everyTableRead = false;
        }
    }
    return everyTableRead;
}
