#pragma once

#include "core/TimeRange.h"

#include <QString>
#include <QTimeZone>

#include <functional>

class DatabaseConnection;
class DatabaseCursor;
class DatabaseHistoryTables;

// The hours of each day a range is limited to, judged by the local wall-clock time of a moment: seconds
// since the local midnight of the moment's own day as a clock on the wall shows them, so 09:00 is 09:00
// also on the days the clocks change. Both ends of the interval count.
class HoursOfDayFilter {
public:
    explicit HoursOfDayFilter(const TimeRange& range, QTimeZone zone = QTimeZone::systemTimeZone());

    // False for the whole day (0 to 86399): every moment passes.
    bool isLimited() const { return m_limited; }
    bool accepts(qint64 time);
    // Wall-clock seconds of the moment since its local midnight, 0 to 86399.
    qint64 secondsOfLocalDay(qint64 time);

private:
    void enterDayOf(qint64 time);

    QTimeZone m_zone;
    qint64 m_intervalStart = 0;
    qint64 m_intervalEnd = 86399;
    bool m_limited = false;
    // The local day last looked at: [m_dayStart, m_nextDayStart). On an ordinary day the wall clock
    // runs in step with Unix time from m_dayStart; on a day the clocks change each moment is converted.
    qint64 m_dayStart = 0;
    qint64 m_nextDayStart = 0;
    bool m_dayIsRegular = false;
};

// Reads the spans of the monthly history tables that start inside a range, with the one convention every
// history query shares: a span belongs to a range when start <= start_time < end, so a span that starts
// on a boundary counts on exactly one side of it.
class HistoryRangeQuery {
public:
    using SpanVisitor = std::function<void(const DatabaseCursor& span)>;

    HistoryRangeQuery(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables);

    // The statement that selects the spans of one table inside [:time_range_start, :time_range_end),
    // in time order.
    static QString spanSelection(const QString& table);

    // Calls the visitor with every span of the range that passes the range's hours of the day: the
    // tables oldest first, each table's spans in time order. Gives false when a table could not be read
    // (it is logged and passed over).
    bool forEachSpan(const TimeRange& range, const SpanVisitor& visitor);

private:
    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
};
