#pragma once

#include "core/TimeRange.h"

#include <QString>

#include <functional>
#include <optional>

class DatabaseConnection;
class DatabaseHistoryTables;

// Reads the spans of the monthly history tables that start inside a range, with the one convention every
// history query shares: a span belongs to a range when start <= start_time < end, so a span that starts
// on a boundary counts on exactly one side of it.
class HistoryRangeQuery {
public:
    // One stored span.
    struct Span {
        qint64 activityId = 0;
        qint64 startTime = 0;
        qint64 duration = 0;
        // None for a span of no project (NULL).
        std::optional<qint64> projectId;
    };
    using SpanVisitor = std::function<void(const Span& span)>;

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
