#pragma once

#include "core/TimeRange.h"
#include "core/database/HistoryExportSelection.h"
#include "core/records/SingleHistoryRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Clock;
class DatabaseActivities;
class DatabaseApps;
class DatabaseCategories;
class DatabaseConnection;
class DatabaseHistoryTables;
class NotificationCenter;

// Seconds [start, start + length) of one day that the timesheet chose.
struct HistoryDayRange {
    qint64 start = 0;
    qint64 length = 0;

    qint64 end() const { return start + length; }
    friend bool operator==(const HistoryDayRange&, const HistoryDayRange&) = default;
};

// The row a tracked span was written to, so that the span can grow in place.
struct WrittenHistoryRow {
    // The month table; empty with rowId 0 when the row must be found by its activity and start.
    QString table;
    qint64 rowId = 0;
    // The row's start: the span's own, or later when the span's first seconds lay in time already
    // stored and were left out.
    qint64 start = 0;
    // The row's length as written.
    qint64 duration = 0;

    qint64 end() const { return start + duration; }
};

// A number looked up in the history (a start): none when no span fits. `read` is false when the history
// could not be read (logged); the value then says nothing.
struct HistoryLookup {
    bool read = true;
    std::optional<qint64> value;
};

// The recorded history in the monthly tables: batches of spans written in one transaction, and the edits
// made later (removals, project assignment, the nearest span of a project) plus the raw history of a range
// for the export.
//
// Every read and edit of history over a TimeRange counts a span as inside it when it starts in the range,
// whose end is its last second: range.start <= start_time <= range.end (HistoryRangeQuery).
// Project id -1 (and any id below 1) is "no project", stored as NULL.
class DatabaseHistory {
public:
    // A span that ends further than this before the latest stored start means the clock went back.
    static constexpr qint64 timeJumpThreshold = 720;
    // A span is shorter than a day.
    static constexpr qint64 longestSpan = 86399;

    DatabaseHistory(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables, DatabaseApps& apps,
                    DatabaseActivities& activities, DatabaseCategories& categories, const Clock& clock,
                    NotificationCenter& notificationCenter);

    // Writing.

    // Writes the valid spans of the batch in one exclusive transaction; true when it was committed. A
    // span whose activity was never stored (the tracker met it while the disk was full) is stored with
    // its activity and application first. False, with nothing stored, for an empty batch and whenever a
    // step fails for a reason that would fail every span (beginning, storing an activity, making a
    // month's table, inserting a span, committing: a full disk, a read-only folder, a lock held
    // elsewhere, a damaged file), so the caller keeps the spans and tries again. Every span is stored in
    // the table of the month it starts in; one that runs into the next month is split at its first
    // second. A span that can never be written (invalid, or refused by the schema) is logged and
    // dropped, and the batch goes on. Tracked batches (not manual) never write over time already
    // stored (a clock set back): a span that ends at or before the latest stored start is dropped,
    // and of one that ends after it only the part after the stored spans it runs into is written
    // (nothing when it ends there or before). A span that ends more than timeJumpThreshold before the latest
    // stored start means the clock went back: "timeJumpNotification" (the latest start under the
    // "timestamp" key) is posted once for each such jump, not again for the spans dropped while the
    // clock runs on behind; a span ending before the last one dropped (the clock went back again) is
    // a new jump, and so is the first after a tracked span passed the latest stored start again. After
    // a commit the activities and applications written get their last-use time.
    bool recordActivityHistory(const QList<SingleHistoryRecord>& records, bool isManual);
    // The same for tracked spans written as they grow: the first record is the span that `written`
    // holds so far (its row is brought up to the record's end; a row found by activity and start when
    // only that is known), the others are added. A row that is no longer that span's (the user removed
    // it, or filed it under another project) is left as it is, and the span's seconds after it are
    // added as a span of their own. On success `last` is the row of the last record, none when it was
    // not written.
    bool recordTrackedHistory(const QList<SingleHistoryRecord>& records,
                              const std::optional<WrittenHistoryRow>& written, std::optional<WrittenHistoryRow>& last);
    // A span can be written: it has a time, a stored activity, a start of at least 1 and a length of
    // 1 to longestSpan seconds. The first failing check is logged.
    static bool verifyHistoryRecord(const SingleHistoryRecord& record);
    // The start of the latest span in the newest month table that holds any; none when there is none.
    HistoryLookup lastRecordEndTime();
    // The start of the latest span that starts before the time (manual time included).
    HistoryLookup latestStartBefore(qint64 time);
    // The earliest start of a tracked span (not manual time) that starts after `after` and before
    // `before`.
    HistoryLookup firstTrackedStartBetween(qint64 after, qint64 before);
    // The start of the earliest span in the oldest month table; 0 when there is none.
    qint64 firstRecordStartTime();

    // Editing. Every edit with a result is all or nothing: a failed statement rolls the edit back.

    // Removes the spans of the activity that start inside the range (used for manual activities).
    bool removeTimeForActivityId(int activityId, const TimeRange& range);
    // Removes every span that starts after now, from every month table (after the clock went back).
    void removeHistoryFromFuture();
    // Removes the spans lying wholly inside one of the ranges. The ranges belong to one day, sorted by
    // start; the first decides which month tables are read (those of a day from there).
    bool removeHistoryDayRanges(const QList<HistoryDayRange>& ranges);
    // Assigns the spans lying wholly inside one of the ranges to the project (-1: none). 0 is refused.
    bool assignHistoryDayRanges(const QList<HistoryDayRange>& ranges, int projectId);
    // Moves the spans of the activities that start inside the range from one project to another (-1:
    // none): the time the range's totals show. Refused when both are the same or either is 0.
    bool assignRecords(const QList<int>& activityIds, const TimeRange& range, int fromProject, int toProject);
    // Clears the project from every span, so the project row can be deleted.
    bool unassignAllTimeFromProject(int projectId);
    // The start of the project's latest span starting before the time, or of its earliest span starting
    // after it; -1 when there is none.
    qint64 findProjectTimestampBefore(int projectId, qint64 time);
    qint64 findProjectTimestampAfter(int projectId, qint64 time);

    // The raw history of the range for the export: {"log": [...], "activities": {...}, "apps": {...},
    // "categories": {...}, "projects": {...}}.
    QVariantMap selectHistoryForTimeRange(const TimeRange& range);
    // The same selection for an export written as it is read, without the whole log in memory.
    HistoryExportSelection exportSelection();

private:
    struct BatchState;
    enum class DayRangeEdit { Remove, Assign };

    bool writeBatch(const QList<SingleHistoryRecord>& records, bool isManual,
                    const std::optional<WrittenHistoryRow>& written, std::optional<WrittenHistoryRow>* last);
    // False when a row could not be inserted (the connection's last error says why).
    bool writeSpan(const SingleHistoryRecord& record, BatchState& batch);
    // Brings the row of a span written earlier up to the span's length, as long as the row is still
    // that span's (same id, activity, start and project). `unwritten` is what of the span needs a row
    // of its own: none while its row follows it; its seconds after the row when the user removed or
    // reassigned that row meanwhile (which stays as the user left it); from its start when the row is
    // not in this database. False when a statement failed.
    bool followWrittenSpan(const SingleHistoryRecord& record, const WrittenHistoryRow& written, BatchState& batch,
                           std::optional<SingleHistoryRecord>& unwritten);
    // The table of the month the start lies in (made when missing), none when it cannot be had.
    std::optional<QString> monthTableFor(qint64 start, BatchState& batch);
    // The id of the inserted row, none when it failed (logged).
    std::optional<qint64> insertSpan(int activityId, qint64 startTime, qint64 duration, std::optional<qint64> projectId,
                                     const QString& table);
    // The record with a stored activity: its own, or the one found or added for its title and
    // application; none when that cannot be had.
    std::optional<SingleHistoryRecord> withStoredActivity(const SingleHistoryRecord& record);
    // The start from which a tracked span [start, end) may be written, none when nothing of it may be:
    // it must end after the latest stored start (the clock gone back, told when far), and only
    // the part after the stored spans it runs into is written. Not read when the stored spans could
    // not be read: nothing can be told of the span then.
    HistoryLookup guardAgainstClockGoneBack(qint64 start, qint64 end);
    // Where the stored span that starts last before the time ends, when it can reach the earliest
    // time; none when there is none.
    HistoryLookup latestStoredEnd(qint64 earliest, qint64 time);
    // The one number the query (its month table written as %1) gives for the table; none for NULL.
    HistoryLookup answerIn(const QString& query, const QString& table, const QVariantList& values = {});
    // The query's answer in the newest month table of the range that gives one.
    HistoryLookup newestAnswer(const QString& query, const TimeRange& range = TimeRange::allTime(),
                               const QVariantList& values = {});
    bool editDayRanges(const QList<HistoryDayRange>& ranges, DayRangeEdit edit, int projectId);
    std::optional<qint64> nearestProjectSpan(int projectId, qint64 time, bool before);

    DatabaseConnection& m_database;
    DatabaseHistoryTables& m_historyTables;
    DatabaseApps& m_apps;
    DatabaseActivities& m_activities;
    DatabaseCategories& m_categories;
    const Clock& m_clock;
    NotificationCenter& m_notificationCenter;
    // The end of the last span dropped since the clock went back and the jump was posted; none once a
    // tracked span passes the latest stored start again.
    std::optional<qint64> m_jumpedSpanEnd;
};
