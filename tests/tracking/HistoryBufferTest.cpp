/*
 * Tests for HistoryBuffer, which takes credits (a record with a start time, plus a number of
 * seconds) and keeps them as spans. Each case builds a buffer from such credits and checks the
 * spans, read as offsets from a fixed time. The cases cover merging and splitting spans and
 * dropping the oldest seconds. They also cover how marking the last span as written with
 * keepLastAsWritten changes what firstOpenStart and finishRowStartedBefore report.
 */
#include "tracking/HistoryBuffer.h"

#include "core/Title.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The base time sits on a whole minute, so the minute boundaries the buffer splits at fall at
// offsets +60, +120 and so on.
const qint64 tenAm = TestSupport::localTime(2026, 6, 10, 10, 0, 0);

// Every activity uses the same app and ids, so two activities differ only by their title; the
// "another activity" cases rely on that.
ActivityRecord activity(const QString& title)
{
    const AppRecord app(1, QStringLiteral("org.example.editor"), QStringLiteral("Editor"), 3, true, false, false);
    return ActivityRecord(5, *Title::titleWithText(title, TitleSource::windowTitle), app, 3, false);
}

// Only the start is set on the record; the credit's length is the seconds passed to add beside it.
// A project of -1 is the default for every record that names none.
SingleHistoryRecord record(qint64 start, const QString& title = QStringLiteral("Notes"), int project = -1)
{
    SingleHistoryRecord made(activity(title));
    made.setTime(SingleTimeRecord(start));
    made.setProjectDatabaseId(project);
    return made;
}

// A span as a start offset and a length in seconds; operator<< lets gtest print a mismatch
// readably.
struct Span {
    qint64 start;
    qint64 duration;
    friend bool operator==(const Span&, const Span&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Span& span)
    {
        return out << "{+" << span.start << " s, " << span.duration << " s}";
    }
};

// The buffer's spans as offsets from 10:00:00.
std::vector<Span> spansOf(const HistoryBuffer& buffer)
{
    std::vector<Span> spans;
    for (const SingleHistoryRecord& span : buffer.spans())
        spans.push_back({span.time()->start() - tenAm, span.time()->duration()});
    return spans;
}

} // namespace

TEST(HistoryBufferTest, MergesAndSplitsCredits)
{
    struct Credit {
        qint64 start;
        qint64 seconds;
        QString title = QStringLiteral("Notes");
        int project = -1;
    };
    struct Case {
        const char* name;
        std::vector<Credit> credits;
        std::vector<Span> spans;
    };
    // For example, {50, 8} then {58, 4} covers +50 to +62, so the first span ends at +60 with 10 s
    // and a new span takes the 2 s after it. A credit of 130 s from +50 runs to +180 and is cut at
    // +60 and +120.
    const Case cases[] = {
        {"consecutive credits of one activity make one span", {{5, 3}, {8, 3}, {11, 3}}, {{5, 9}}},
        {"a credit across the minute boundary is split there", {{50, 8}, {58, 4}}, {{50, 10}, {60, 2}}},
        {"the split-off span is continued", {{50, 8}, {58, 4}, {62, 3}}, {{50, 10}, {60, 5}}},
        {"a start on a minute boundary begins a new span", {{57, 3}, {60, 3}}, {{57, 3}, {60, 3}}},
        {"another project is another span", {{5, 3}, {8, 3, QStringLiteral("Notes"), 4}}, {{5, 3}, {8, 3}}},
        {"another activity is another span", {{5, 3}, {8, 3, QStringLiteral("Mail")}}, {{5, 3}, {8, 3}}},
        {"spans that do not touch are not merged", {{5, 3}, {40, 3}}, {{5, 3}, {40, 3}}},
        {"a long credit is cut at every minute boundary", {{50, 130}}, {{50, 10}, {60, 60}, {120, 60}}},
        {"no seconds change nothing", {{5, 3}, {8, 0}, {11, -4}}, {{5, 3}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh buffer for each case, so no case inherits spans from an earlier one.
        HistoryBuffer buffer;
        for (const Credit& credit : test.credits)
            buffer.add(record(tenAm + credit.start, credit.title, credit.project), credit.seconds);
        EXPECT_EQ(spansOf(buffer), test.spans);
    }
}

TEST(HistoryBufferTest, SplitSpansKeepTheActivityAndProject)
{
    HistoryBuffer buffer;
    // The credit runs from +58 to +62 and so is split at +60; the part after the boundary must
    // keep the record's activity and project.
    buffer.add(record(tenAm + 58, QStringLiteral("Notes"), 4), 4);
    ASSERT_EQ(buffer.spans().size(), 2);
    EXPECT_TRUE(buffer.spans()[1].activityRecord().isEqualToActivity(activity(QStringLiteral("Notes"))));
    EXPECT_EQ(buffer.spans()[1].projectDatabaseId(), 4);
}

TEST(HistoryBufferTest, ARecordWithoutATimeIsNotBuffered)
{
    HistoryBuffer buffer;
    // This record never had setTime called, so it has no time, and the add leaves the buffer
    // empty.
    buffer.add(SingleHistoryRecord(activity(QStringLiteral("Notes"))), 3);
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(HistoryBufferTest, DropsTheOldestSpansBeyondALimit)
{
    HistoryBuffer buffer;
    // The three spans stay apart, by a gap, then by another title, then by a minute boundary, and
    // hold 30, 20 and 50 s.
    buffer.add(record(tenAm + 5), 30);
    buffer.add(record(tenAm + 40, QStringLiteral("Mail")), 20);
    buffer.add(record(tenAm + 60, QStringLiteral("Notes")), 50);
    EXPECT_EQ(buffer.totalSeconds(), 100);
    // The result is the number of spans dropped. At a limit of 100 the 100 s fit. At 70 only the
    // oldest 30 s span goes, and at 0 both spans left go.
    EXPECT_EQ(buffer.dropOldestBeyond(100), 0);
    EXPECT_EQ(buffer.dropOldestBeyond(70), 1);
    EXPECT_EQ(spansOf(buffer), (std::vector<Span>{{40, 20}, {60, 50}}));
    EXPECT_EQ(buffer.dropOldestBeyond(0), 2);
    EXPECT_TRUE(buffer.isEmpty());
}

// What of the buffer may still reach or change the database, given the record the next credit goes to.
TEST(HistoryBufferTest, TheFirstOpenStartIsWhereBufferedTimeMayStillChange)
{
    struct Case {
        const char* name;
        // The buffer's last span as written: its row's start and length (none: nothing written).
        std::optional<std::pair<qint64, qint64>> written;
        // Credits after the write.
        std::vector<std::pair<qint64, qint64>> unwritten;
        // The next credit's record start (none: no current record), and whether it is of another activity.
        std::optional<qint64> next;
        bool nextIsAnotherActivity;
        std::optional<qint64> open;
    };
    // For example, with the row written over +5 to +11, a next credit at +11 of the same activity
    // could still lengthen that row, so the open start is +5. A credit at +14 leaves a gap, and
    // one at +60 begins a new span, so in those cases nothing is open.
    const Case cases[] = {
        {"nothing buffered", std::nullopt, {}, 5, false, std::nullopt},
        {"spans not written yet", std::nullopt, {{5, 3}, {8, 3}}, 11, false, 5},
        {"the written span continued by the next credit", std::pair{5, 6}, {}, 11, false, 5},
        {"the written span's row started later than the span", std::pair{7, 4}, {}, 11, false, 7},
        {"the next credit of another activity", std::pair{5, 6}, {}, 11, true, std::nullopt},
        {"the next credit after a gap", std::pair{5, 6}, {}, 14, false, std::nullopt},
        {"the next credit at a minute boundary", std::pair{5, 55}, {}, 60, false, std::nullopt},
        {"no current record", std::pair{5, 6}, {}, std::nullopt, false, std::nullopt},
        {"seconds of the written span not written yet", std::pair{5, 6}, {{11, 3}}, std::nullopt, false, 5},
        {"a span after the written one", std::pair{5, 6}, {{20, 3}}, 23, false, 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HistoryBuffer buffer;
        if (test.written) {
            const auto [rowStart, rowLength] = *test.written;
            // One credit from +5 runs to the row's end, so for a row {7, 4} the span lasts 6 s
            // while the written row starts at +7.
            buffer.add(record(tenAm + 5), rowStart + rowLength - 5);
            buffer.keepLastAsWritten(
                WrittenHistoryRow{QStringLiteral("z_HistoryLog_2026_6"), 1, tenAm + rowStart, rowLength});
        }
        for (const auto& [start, seconds] : test.unwritten)
            buffer.add(record(tenAm + start), seconds);
        std::optional<SingleHistoryRecord> next;
        if (test.next)
            next = record(tenAm + *test.next,
                          test.nextIsAnotherActivity ? QStringLiteral("Mail") : QStringLiteral("Notes"));
        const std::optional<qint64> open = buffer.firstOpenStart(next);
        // The result is turned back into an offset so it can be compared with the case's value.
        EXPECT_EQ(open ? std::optional<qint64>(*open - tenAm) : std::nullopt, test.open);
    }
}

// A reader took the rows that start before a time as they are: the row of the written span, when it
// starts before that time, takes no more seconds, and the span's seconds not written yet stay buffered
// on their own.
TEST(HistoryBufferTest, AFinishedRowTakesNoMoreSeconds)
{
    struct Case {
        const char* name;
        // The written span's row (from +5 on): its length, and a credit of the span not written yet.
        qint64 rowLength;
        qint64 unwritten;
        // Where the reader stopped.
        qint64 finishedBefore;
        std::vector<Span> spans;
        // The last span once the credit that would continue the row came.
        Span continued;
    };
    const Case cases[] = {
        {"a row that starts before goes", 6, 0, 12, {}, {11, 3}},
        {"a row that starts there stays", 6, 0, 5, {{5, 6}}, {5, 9}},
        {"a row that starts later stays", 6, 0, 4, {{5, 6}}, {5, 9}},
        {"seconds not written yet stay on their own", 6, 3, 12, {{11, 3}}, {11, 6}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HistoryBuffer buffer;
        buffer.add(record(tenAm + 5), test.rowLength);
        buffer.keepLastAsWritten(
            WrittenHistoryRow{QStringLiteral("z_HistoryLog_2026_6"), 1, tenAm + 5, test.rowLength});
        // With zero unwritten seconds this add changes nothing, as the zero-seconds case above
        // shows.
        buffer.add(record(tenAm + 5 + test.rowLength), test.unwritten);
        buffer.finishRowStartedBefore(tenAm + test.finishedBefore);
        EXPECT_EQ(spansOf(buffer), test.spans);
        // Only a row starting at or after the reader's stop is still tracked as written; with the
        // row at +5, a stop at +5 or earlier keeps it.
        EXPECT_EQ(buffer.firstWritten().has_value(), test.finishedBefore <= 5);
        EXPECT_EQ(buffer.hasUnwritten(), test.unwritten > 0);
        // This credit starts where the buffered time ends. A row still tracked grows to {5, 9},
        // and a finished row's seconds start a span of their own at +11.
        buffer.add(record(tenAm + 5 + test.rowLength + test.unwritten), 3);
        EXPECT_EQ(spansOf(buffer).back(), test.continued);
    }
}
