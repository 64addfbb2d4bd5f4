#include "core/database/HistoryRangeQuery.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/HoursOfDayFilter.h"

HistoryRangeQuery::HistoryRangeQuery(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables)
    : m_database(userDatabase), m_historyTables(historyTables)
{
}

QString HistoryRangeQuery::startsInRange()
{
    return QStringLiteral("start_time >= :time_range_start AND start_time <= :time_range_end");
}

QVariantList HistoryRangeQuery::rangeBounds(const TimeRange& range)
{
    return {range.start, range.end};
}

QString HistoryRangeQuery::spanSelection(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY start_time ASC;")
        .arg(DatabaseTools::quoteIdentifier(table), startsInRange());
}

bool HistoryRangeQuery::forEachSpan(const TimeRange& range, const SpanVisitor& visitor)
{
    QStringList tables;
    bool everyTableRead = m_historyTables.readTableNamesForTimeRange(range, tables);
    HoursOfDayFilter hours(range);
    for (const QString& table : tables) {
        DatabaseCursor spans = m_database.query(spanSelection(table), rangeBounds(range));
        // Found once per table rather than by name for every span.
        const int activityColumn = spans.columnIndex(QStringLiteral("activity_id"));
        const int startColumn = spans.columnIndex(QStringLiteral("start_time"));
        const int durationColumn = spans.columnIndex(QStringLiteral("duration"));
        const int projectColumn = spans.columnIndex(QStringLiteral("project_id"));
        Span span;
        while (spans.next()) {
            span.startTime = spans.int64Value(startColumn);
            if (!hours.accepts(span.startTime))
                continue;
            span.activityId = spans.int64Value(activityColumn);
            span.duration = spans.int64Value(durationColumn);
            span.projectId =
                spans.isNull(projectColumn) ? std::nullopt : std::optional<qint64>(spans.int64Value(projectColumn));
            visitor(span);
        }
        if (spans.failed()) {
            Log::error(QStringLiteral("Can't read history table %1: %2").arg(table, m_database.lastErrorMessage()));
            everyTableRead = false;
        }
    }
    return everyTableRead;
}
