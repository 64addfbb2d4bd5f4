#pragma once

#include "core/TimeRange.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class DatabaseConnection;
class DatabaseHistoryTables;

// Reads the spans of the monthly history tables that start inside a range, with the one convention every
// read and edit of history over a TimeRange shares: a range ends at its last second, and a span belongs to
// it when range.start <= start_time <= range.end. The days of a week, ending one second before the next
// begins, so hold every span of the week exactly once, however long each day is.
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

    // The condition on start_time that keeps the spans of a range, with its bounds as the parameters
    // :time_range_start and :time_range_end (bound by rangeBounds).
    static QString startsInRange();
    static QVariantList rangeBounds(const TimeRange& range);
    // The statement that selects the spans of one table inside the range, in time order.
    static QString spanSelection(const QString& table);

    // Calls the visitor with every span of the range that passes the range's hours of the day: the
    // tables oldest first, each table's spans in time order. Gives false when a table, or the list of
    // tables, could not be read (it is logged and passed over).
    bool forEachSpan(const TimeRange& range, const SpanVisitor& visitor);

private:
    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
};
