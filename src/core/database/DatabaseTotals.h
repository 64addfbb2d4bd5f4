#pragma once

#include "core/TimeRange.h"
#include "core/totals/TotalsSnapshot.h"

#include <QList>
#include <QtGlobal>

#include <optional>

class Clock;
class DatabaseCategories;
class DatabaseConnection;
class DatabaseHistoryTables;

// The one query behind every report: reads the spans of a time range from the monthly history tables
// and sums them into a TotalsSnapshot (activity tree, one node per activity, categories, and the range
// cut into frames by productivity and project, with the single spans for ranges of at most a day in
// frames of at most an hour). One pass over the rows in time order; nothing is kept between calls.
class DatabaseTotals {
public:
    DatabaseTotals(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables,
                   DatabaseCategories& categories, const Clock& clock);

    // Spans count when they start in the range, its last second included (HistoryRangeQuery), and
    // their local time of day lies in the range's hour interval. A range ending before it starts, or a
    // frame length below 1 (outside the calendar-month frames of this year), gives a snapshot without
    // frames and without time. A history table (or their list) that cannot be read is logged and
    // left out, and the snapshot says so (everyRowRead).
    TotalsSnapshot findHistoryTotalsFor(const TimeRange& range, qint64 timeFrameLength,
                                        std::optional<qint64> dayStartShift = std::nullopt);

    // The lengths of the frames the range is cut into: twelve calendar months (system time zone) for
    // this year, else as many frames of the given length as it takes to cover the range up to its last
    // second, at least one. Frames of a day are the user's days (TimeTools), 23 or 25 hours long across
    // a change of the clocks; without a day-start time, or for a range that does not begin at a day
    // start, they begin when the local clock shows the range start's time of day. Empty for a range
    // ending before it starts or a length below 1.
    static QList<qint64> frameLengthsFor(const TimeRange& range, qint64 timeFrameLength,
                                         std::optional<qint64> dayStartShift = std::nullopt);

private:
    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
    DatabaseCategories& m_categories;
    const Clock& m_clock;
};
