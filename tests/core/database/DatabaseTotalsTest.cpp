/*
 * Exercises the history totals in two ways. DatabaseTotals::frameLengthsFor is checked directly
 * for how it cuts a range into frames. DatabaseManager::findHistoryTotalsFor is checked against a
 * real user database built anew for each test. SetUp opens a manager on a DatabaseFixture, and the
 * fixture's helpers write Apps, Activities, Projects and month-table history rows through the user
 * connection, so each test lays out spans, calls totals() and reads the TotalsSnapshot. Times come
 * from localTime or utcTime, so the clock changes of the test's time zone shape several of the
 * expected lengths.
 */
#include "DatabaseTestSupport.h"
#include "TestNames.h"

#include "LogCapture.h"
#include "TestSupport.h"
#include "core/TimeTools.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTotals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using TestSupport::localTime;
using TestSupport::utcTime;

namespace {

// Built-in categories copied into every user database.
constexpr int development = 3; // productive
constexpr int general = 6;     // neutral
constexpr int food = 11;       // distracting
constexpr int videos = 25;     // distracting
// An id that no category row holds; one test moves an activity onto it to reach the neutral
// fallback.
constexpr int missingCategory = 999;

// Title sources for addActivity. app marks an application's own activity, window a window under
// it, and domain a web domain; the tree tests show where each kind is placed.
constexpr int app = TitleSource::applicationName;
constexpr int window = TitleSource::windowTitle;
constexpr int domain = TitleSource::webDomain;

// Frame lengths in seconds. day is a fixed 86400, so frames that cross a clock change are expected
// at day ± hour instead.
constexpr qint64 hour = 3600;
constexpr qint64 day = 86400;

// Each test gets a fresh DatabaseFixture and a manager opened on it. A manager that is not ready
// fails SetUp before any helper touches the database.
class DatabaseTotalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
    }

    DatabaseConnection& user() { return manager->userDatabase(); }

    // Inserts an application with latest_use 0. Its localized name is the last dot-separated part
    // of the bundle, so "org.example.writer" gives "writer". The flags fill track_windows,
    // show_windows_as_activities and is_ignored. Returns the new id, or -1 after a non-fatal
    // failure, so the test goes on and fails on its own checks.
    int addApp(const QString& bundle, int categoryId, bool trackWindows = true, bool showWindows = false,
               bool ignored = false)
    {
        const std::optional<qint64> id = user().insert(
            QStringLiteral("INSERT INTO Apps(bundle, localized_name, category_id, track_windows, "
                           "show_windows_as_activities, is_ignored, latest_use) "
                           "VALUES(:bundle, :name, :category, :track, :show, :ignored, 0);"),
            {bundle, bundle.section(QLatin1Char('.'), -1), categoryId, trackWindows, showWindows, ignored});
        EXPECT_TRUE(id.has_value()) << qPrintable(user().lastErrorMessage());
        return int(id.value_or(-1));
    }

    // Inserts an activity under appId with auto_category set and latest_use 0. A failed insert
    // returns -1, the same way as addApp.
    int addActivity(const QString& title, int source, int appId, int categoryId, bool ignored = false)
    {
        const std::optional<qint64> id =
            user().insert(QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, "
                                         "is_ignored, latest_use) VALUES(:title, :source, :app, :category, 1, "
                                         ":ignored, 0);"),
                          {title, source, appId, categoryId, ignored});
        EXPECT_TRUE(id.has_value()) << qPrintable(user().lastErrorMessage());
        return int(id.value_or(-1));
    }

    // An application "org.example.<name>" with its own activity <name>, both in the category; the activity's id.
    int addAppActivity(const QString& name, int categoryId)
    {
        // The application is inserted first so that its id can go into the activity row, so each
        // call adds two rows.
        return addActivity(name, app, addApp(QStringLiteral("org.example.") + name, categoryId), categoryId);
    }

    // Inserts a project with a fixed color, not archived, at position 0; the tests only use its id
    // and title.
    int addProject(const QString& title)
    {
        const std::optional<qint64> id = user().insert(
            QStringLiteral(
                "INSERT INTO Projects(title, hex_color, is_archived, position) VALUES(:t, '#112233', 0, 0);"),
            {title});
        EXPECT_TRUE(id.has_value()) << qPrintable(user().lastErrorMessage());
        return int(id.value_or(-1));
    }

    // A history row in the month table of its start (or in the given table).
    void addSpan(int activityId, qint64 start, qint64 duration, int projectId = 0, std::optional<QString> table = {})
    {
        // Without a table the row goes to the month table the history tables pick for its start
        // time. Passing a table lets a test plant a row in a month it doesn't belong to.
        if (!table)
            table = manager->historyTables()->historyTableFor(start);
        // A fatal failure here returns from this helper without writing; it does not return from
        // the calling test.
        ASSERT_TRUE(table.has_value());
        // The table name is quoted because it can't be bound as a parameter. A projectId of 0 is
        // written as NULL, the no-project case that the tree counts under -1.
        ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) "
                                                  "VALUES(:activity, :start, :duration, :project);")
                                       .arg(DatabaseTools::quoteIdentifier(*table)),
                                   {activityId, start, duration, projectId == 0 ? QVariant() : QVariant(projectId)}))
            << qPrintable(user().lastErrorMessage());
    }

    // Rows the catalogue can't explain, written past the foreign keys by a connection of their own.
    void addUncheckedSql(const QString& sql) { ASSERT_TRUE(fixture.runOnUserFile(sql)); }

    // Asks the manager for a snapshot over range, cut into frames of frameLength seconds. Every
    // test that checks results goes through here.
    TotalsSnapshot totals(const TimeRange& range, qint64 frameLength)
    {
        return manager->findHistoryTotalsFor(range, frameLength);
    }

    // A range of exactly 86400 s with both bounds inclusive, from start to start + 86399, whatever
    // the clocks do that day.
    static TimeRange dayRange(qint64 start) { return TimeRange::withBounds(start, start + day - 1); }

    // Declared before manager, so in reverse destruction order the manager is destroyed before the
    // fixture it was opened from.
    DatabaseFixture fixture;
    std::unique_ptr<DatabaseManager> manager;
};

// The nodes of a list by their title texts, in list order.
QStringList titles(const QList<TotalHistoryRecord>& nodes)
{
    QStringList texts;
    for (const TotalHistoryRecord& node : nodes)
        texts.append(node.activityRecord().title().text());
    return texts;
}

// A missing list reads as empty, so the comparison fails on its contents instead of dereferencing
// an empty optional.
QStringList titles(const std::optional<QList<TotalHistoryRecord>>& nodes)
{
    return nodes ? titles(*nodes) : QStringList();
}

// Returns the first node with this title, or nullptr. Callers that dereference the result without
// a check rely on the title being present.
const TotalHistoryRecord* findNode(const QList<TotalHistoryRecord>& nodes, const QString& title)
{
    const auto found = std::find_if(nodes.cbegin(), nodes.cend(), [&](const TotalHistoryRecord& node) {
        return node.activityRecord().title().text() == title;
    });
    return found == nodes.cend() ? nullptr : &*found;
}

const TotalHistoryRecord& appNodeOf(const TotalsSnapshot& snapshot, const QString& bundle)
{
    // Stands in for a bundle the snapshot has no node for, with id -1 and the title "none", so
    // that a missing app fails the duration check instead of being dereferenced.
    static const TotalHistoryRecord none(
        ActivityRecord(-1, *Title::titleWithText(QStringLiteral("none"), app), std::nullopt, 0, false));
    const auto found = snapshot.apps().constFind(bundle);
    return found == snapshot.apps().cend() ? none : *found;
}

// Adds sum() over every frame, so a test can compare the seconds held by the frames with the
// seconds it wrote, for example 60 + 30 = 90 in the day test.
qint64 frameSum(const TotalsSnapshot& snapshot)
{
    qint64 total = 0;
    for (const ProductivityTotals& frame : snapshot.productivityByTimeFrame())
        total += frame.sum();
    return total;
}

// --- frames -----------------------------------------------------------------------------------------

struct FrameCountCase {
    // span is end - start of the range, frameLength is the requested frame length, and frames is
    // the count frameLengthsFor must return.
    qint64 span;
    qint64 frameLength;
    qsizetype frames;
};

class FrameCountTest : public ::testing::TestWithParam<FrameCountCase> {};

TEST_P(FrameCountTest, FramesCoverTheRangeInWholeNumbers)
{
    const FrameCountCase& c = GetParam();
    // A fixed start, a custom period and the whole day (0 to 86399 s) as the hours, so only the
    // span and the frame length decide the count.
    const TimeRange range{1'700'000'000, 1'700'000'000 + c.span, DisplayPeriod::customRange, 0, 86399};
    const QList<qint64> lengths = DatabaseTotals::frameLengthsFor(range, c.frameLength);
    EXPECT_EQ(lengths.size(), c.frames);
    // Empty results, from a negative span or a zero or negative frame length, have nothing more to
    // check.
    if (lengths.isEmpty())
        return;
    // Frames of an hour are all one length; frames of a day are days by the clock (200 of them hold
    // a change of the clocks).
    for (const qint64 length : lengths)
        EXPECT_TRUE(c.frameLength == day ? length >= day - hour && length <= day + hour : length == c.frameLength)
            << length;
    // Together the frames hold the range's last second, and the last one begins within the range.
    const qint64 total = std::accumulate(lengths.cbegin(), lengths.cend(), qint64(0));
    EXPECT_GT(range.start + total, range.end);
    // For example, 86401 s in hour frames gives 25 frames totalling 90000 s, which reaches past
    // the end, and the last frame begins 86400 s after the start, at the end second itself.
    EXPECT_LE(range.start + total - lengths.last(), range.end);
}

// Traced cases. 86399 s in hour frames is 24 frames, and one second more (86400) spills into a
// 25th. A span of 0 still holds one second and so one frame, and 3601 s is two frames. 200 days
// and a second give 201. A span of -1, a zero frame length and a negative frame length give none.
INSTANTIATE_TEST_SUITE_P(
    Ranges, FrameCountTest,
    // The span is end - start: the range holds one second more, its last.
    ::testing::Values(FrameCountCase{day - 1, hour, 24}, FrameCountCase{day, hour, 25}, FrameCountCase{day - 1, day, 1},
                      FrameCountCase{0, hour, 1}, FrameCountCase{hour + 1, hour, 2},
                      FrameCountCase{7 * day - 1, day, 7},
                      // Above 2^24 s a single-precision quotient rounds 200 frames plus one second down to 200.
                      FrameCountCase{200 * day + 1, day, 201}, FrameCountCase{-1, hour, 0}, FrameCountCase{day, 0, 0},
                      FrameCountCase{day, -hour, 0}),
    [](const ::testing::TestParamInfo<FrameCountCase>& info) {
        // Test names are built from the span and the frame length, so each case can be told apart
        // in the output.
        return TestNames::from(info.param.span) + "SecondsIn" + TestNames::from(info.param.frameLength) +
               "SecondFrames";
    });

// For thisYear the frame length plays no part: 0, an hour, a day and a length far past a year all
// give the same twelve calendar months.
TEST(DatabaseTotalsFrames, ThisYearIsTwelveCalendarMonthsWhateverTheLength)
{
    const qint64 start = localTime(2024, 1, 1);
    const TimeRange year{start, localTime(2025, 1, 1) - 1, DisplayPeriod::thisYear, 0, 86399};
    for (const qint64 frameLength : {qint64(0), hour, day, qint64(157680000)}) {
        const QList<qint64> lengths = DatabaseTotals::frameLengthsFor(year, frameLength);
        ASSERT_EQ(lengths.size(), 12);
        EXPECT_EQ(lengths.at(0), 31 * day);
        // 2024 is a leap year, so February has 29 days.
        EXPECT_EQ(lengths.at(1), 29 * day);
        EXPECT_EQ(lengths.at(2), 31 * day - hour); // the clocks go forward in March
        EXPECT_EQ(lengths.at(9), 31 * day + hour); // and back in October
        qint64 total = 0;
        for (const qint64 length : lengths)
            total += length;
        // The months end exactly at the next year's midnight, so no second of the year is lost or
        // counted twice across the two clock changes.
        EXPECT_EQ(start + total, localTime(2025, 1, 1));
    }
}

// Frames of a day are the user's days: each begins when the clock shows the day-start time, so the
// one that holds a change of the clocks is 23 or 25 hours long and the days after it still begin at
// 05:00.
struct DayFramesCase {
    // name labels the case, and dayStartShift is the day start in seconds after midnight (18000
    // for 05:00). lengths is the exact frame list expected.
    const char* name;
    int firstMonth, firstDay;
    std::optional<qint64> dayStartShift;
    QList<qint64> lengths;
};

class DayFramesTest : public ::testing::TestWithParam<DayFramesCase> {};

TEST_P(DayFramesTest, AreTheUsersDays)
{
    const DayFramesCase& c = GetParam();
    // The week runs from 05:00 on the first day to one second before 05:00 seven calendar days
    // later, so it holds seven user days whatever the clocks do.
    const qint64 start = localTime(2026, c.firstMonth, c.firstDay, 5);
    const qint64 end = localTime(2026, c.firstMonth, c.firstDay + 7, 5) - 1;
    const TimeRange week{start, end, DisplayPeriod::thisWeek, 0, 86399};
    EXPECT_EQ(DatabaseTotals::frameLengthsFor(week, day, c.dayStartShift), c.lengths);
}

// In both clock-change weeks the sixth frame runs from Saturday 05:00 to Sunday 05:00 and holds
// the change, which is why index 5 is 23 or 25 hours long.
INSTANTIATE_TEST_SUITE_P(
    Weeks, DayFramesTest,
    ::testing::Values(
        DayFramesCase{"SpringForward", 3, 23, 18000, {day, day, day, day, day, day - hour, day}},
        DayFramesCase{"FallBack", 10, 19, 18000, {day, day, day, day, day, day + hour, day}},
        DayFramesCase{"Ordinary", 6, 1, 18000, {day, day, day, day, day, day, day}},
        // Without a day-start time the clock time of the range's start is taken.
        DayFramesCase{
            "FallBackFromTheStartsTimeOfDay", 10, 19, std::nullopt, {day, day, day, day, day, day + hour, day}}),
    TestNames::ByName{});

TEST(DatabaseTotalsFrames, ARangeThatDoesNotBeginAtADayStartHasDaysFromItsOwnTimeOfDay)
{
    // A week from midnight, asked with the day starting at 05:00: seven days from midnight.
    const TimeRange week{localTime(2026, 10, 19), localTime(2026, 10, 26) - 1, DisplayPeriod::customRange, 0, 86399};
    // The clock change falls inside the last of the seven midnight-to-midnight days, 25 to 26
    // October, which therefore lasts 25 hours. The 05:00 day start is not applied because the
    // range does not begin at it.
    EXPECT_EQ(DatabaseTotals::frameLengthsFor(week, day, 18000),
              (QList<qint64>{day, day, day, day, day, day, day + hour}));
}

TEST(DatabaseTotalsFrames, ADayStartInsideTheSpringGapKeepsItsTimeOnTheDaysAfter)
{
    // A week from Saturday 28 March with the day starting at 02:30: Sunday's day begins at 03:00
    // summer time, the first moment after the gap, and Monday's at 02:30 again.
    const qint64 halfPastTwo = 2 * hour + 1800;
    const qint64 start = localTime(2026, 3, 28, 2, 30);
    const TimeRange week{start, localTime(2026, 4, 4, 2, 30) - 1, DisplayPeriod::customRange, 0, 86399};
    const QList<qint64> lengths = DatabaseTotals::frameLengthsFor(week, day, halfPastTwo);
    // Saturday 02:30 to Sunday 03:00 summer time is 23.5 hours of real time, and so is Sunday
    // 03:00 to Monday 02:30. The remaining frames are whole days.
    EXPECT_EQ(lengths, (QList<qint64>{day - 1800, day - 1800, day, day, day, day, day}));
    // From Sunday itself, which begins at 03:00: the days after still begin at 02:30.
    const TimeRange fromSunday{localTime(2026, 3, 29, 3), localTime(2026, 4, 5, 2, 30) - 1, DisplayPeriod::customRange,
                               0, 86399};
    EXPECT_EQ(DatabaseTotals::frameLengthsFor(fromSunday, day, halfPastTwo),
              (QList<qint64>{day - 1800, day, day, day, day, day, day}));
}

TEST_F(DatabaseTotalsTest, DayInHoursHasTwentyFourFramesWithSpansAndDayFrameHasNone)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = localTime(2024, 5, 6);
    // Two back-to-back spans of 60 and 30 s inside 09:00–10:00, so hour frame 9 alone holds 90
    // productive seconds.
    addSpan(code, start + 9 * hour, 60);
    addSpan(code, start + 9 * hour + 60, 30);

    const TotalsSnapshot hourly = totals(dayRange(start), hour);
    const QList<ProductivityTotals>& frames = hourly.productivityByTimeFrame();
    ASSERT_EQ(frames.size(), 24);
    for (qsizetype index = 0; index < frames.size(); ++index) {
        EXPECT_EQ(frames.at(index).startTime(), start + index * hour);
        EXPECT_EQ(frames.at(index).frameLength(), hour);
        EXPECT_TRUE(frames.at(index).sealed());
    }
    EXPECT_EQ(frames.at(9).productive(), 90);
    EXPECT_EQ(frameSum(hourly), 90);
    // With hour frames the snapshot lists the single spans. The day-frame request below expects
    // that list to be empty while it still counts the same 90 s.
    EXPECT_EQ(hourly.history().size(), 2);
    EXPECT_EQ(hourly.startTime(), start);

    const TotalsSnapshot daily = totals(dayRange(start), day);
    ASSERT_EQ(daily.productivityByTimeFrame().size(), 1);
    EXPECT_EQ(daily.productiveDurationsSum(), 90);
    EXPECT_TRUE(daily.history().isEmpty());
}

TEST_F(DatabaseTotalsTest, ThisYearGivesMonthFramesAndEmptyRangeGivesEmptyFrames)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    // Noon on 31 March falls in the third month frame, index 2.
    addSpan(code, localTime(2024, 3, 31, 12), 60);

    const TimeRange year{localTime(2024, 1, 1), localTime(2025, 1, 1) - 1, DisplayPeriod::thisYear, 0, 86399};
    const TotalsSnapshot snapshot = totals(year, day);
    ASSERT_EQ(snapshot.productivityByTimeFrame().size(), 12);
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(2).productive(), 60);
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(3).startTime(), localTime(2024, 4, 1));

    const TotalsSnapshot empty = totals(dayRange(localTime(2024, 6, 1)), hour);
    // A day with no spans still gets its 24 frames and an entry for each of the 25 built-in
    // categories.
    EXPECT_EQ(empty.productivityByTimeFrame().size(), 24);
    EXPECT_EQ(frameSum(empty), 0);
    EXPECT_TRUE(empty.activitiesTopForProductive(true, true, true)->isEmpty());
    EXPECT_TRUE(empty.flatActivities().isEmpty());
    EXPECT_EQ(empty.categories().size(), 25);
}

TEST_F(DatabaseTotalsTest, SpanInTheLastSecondOfALongRangeLandsInTheLastFrame)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = utcTime(2023, 1, 1);
    // The range is 200 days and one second long, so the span at start + 200 days starts in the
    // 201st frame, the frame that a rounded-down count would lose.
    const TimeRange range{start, start + 200 * day + 1, DisplayPeriod::customRange, 0, 86399};
    addSpan(code, start + 200 * day, 1);

    const TotalsSnapshot snapshot = totals(range, day);
    ASSERT_EQ(snapshot.productivityByTimeFrame().size(), 201);
    EXPECT_EQ(snapshot.productivityByTimeFrame().constLast().productive(), 1);
}

TEST_F(DatabaseTotalsTest, EndBeforeStartOrNoFrameLengthGivesAnEmptyResult)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = localTime(2024, 5, 6);
    addSpan(code, start + hour, 60);

    // End before start gives an empty result both for a custom range and for thisYear, whose month
    // frames otherwise ignore the frame length.
    const TimeRange backwards{start + day, start, DisplayPeriod::customRange, 0, 86399};
    const TimeRange backwardsYear{start + day, start, DisplayPeriod::thisYear, 0, 86399};
    for (const auto& [range, frameLength] :
         {std::pair{backwards, hour}, std::pair{backwardsYear, hour}, std::pair{dayRange(start), qint64(0)},
          std::pair{dayRange(start), -hour}}) {
        const TotalsSnapshot snapshot = totals(range, frameLength);
        EXPECT_TRUE(snapshot.productivityByTimeFrame().isEmpty());
        EXPECT_TRUE(snapshot.flatActivities().isEmpty());
        EXPECT_EQ(snapshot.allDurationsSum(), 0);
        // Even an empty snapshot keeps the requested start time.
        EXPECT_EQ(snapshot.startTime(), range.start);
        EXPECT_EQ(snapshot.categories().value(development).totalDuration(), 0);
        EXPECT_EQ(snapshot.lastFocusDuration(), 0);
    }
}

TEST_F(DatabaseTotalsTest, RowsAfterTheLastMonthFrameAreLeftOutAndLogged)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    // 31 December lies in the twelfth month frame. 15 January 2025 is inside the range but past
    // the twelfth frame, so its 30 s are dropped.
    addSpan(code, localTime(2024, 12, 31, 12), 60);
    addSpan(code, localTime(2025, 1, 15, 12), 30);

    // Twelve months from the start, over a range that runs on into the next year.
    const TimeRange longYear{localTime(2024, 1, 1), localTime(2025, 2, 1) - 1, DisplayPeriod::thisYear, 0, 86399};
    LogCapture log;
    const TotalsSnapshot snapshot = totals(longYear, day);
    ASSERT_EQ(snapshot.productivityByTimeFrame().size(), 12);
    EXPECT_EQ(snapshot.productiveDurationsSum(), 60);
    EXPECT_EQ(snapshot.categories().value(development).totalDuration(), 60);
    // Exactly one log line is written for the dropped row.
    EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(DatabaseTotalsTest, SpansStartingInTheRangesFirstAndLastSecondCountAndNoneOutsideIt)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = localTime(2024, 5, 6);
    // Only the spans starting at start, start + 86398 and start + 86399 count, 10 + 1 + 1 = 12.
    // The span starting a second early is left out whole although it runs 99 s into the range, and
    // the span at start + 86400 is past the end. The last hour frame holds the final two spans, 2
    // s.
    addSpan(code, start - 1, 100);
    addSpan(code, start, 10);
    addSpan(code, start + day - 2, 1);
    addSpan(code, start + day - 1, 1);
    addSpan(code, start + day, 1000);

    const TotalsSnapshot snapshot = totals(dayRange(start), hour);
    EXPECT_EQ(snapshot.productiveDurationsSum(), 12);
    EXPECT_EQ(snapshot.categories().value(development).totalDuration(), 12);
    EXPECT_EQ(snapshot.productivityByTimeFrame().constLast().productive(), 2);
}

TEST_F(DatabaseTotalsTest, ARangeThatFillsWholeFramesBeforeItsLastSecondGetsAFrameForIt)
{
    // As a scheduled export asks when its check comes a second late: an hour and one second.
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(code, start + hour, 1);

    // withBounds(start, start + hour) covers 3601 seconds, so a second hour frame holds the final
    // second and the span written into it.
    const TotalsSnapshot snapshot = totals(TimeRange::withBounds(start, start + hour), hour);
    ASSERT_EQ(snapshot.productivityByTimeFrame().size(), 2);
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(1).productive(), 1);
    EXPECT_EQ(snapshot.productiveDurationsSum(), 1);
}

TEST_F(DatabaseTotalsTest, MonthTableHoldingTheNextMonthsFirstSpansStillCountsInTimeOrder)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const int watch = addAppActivity(QStringLiteral("player"), videos);
    const qint64 february = utcTime(2024, 2, 1);
    // The table for 23:00 UTC on 31 January, which is January's, is used to store a span 01:30
    // into February.
    const std::optional<QString> january = manager->historyTables()->historyTableFor(utcTime(2024, 1, 31, 23));
    ASSERT_TRUE(january.has_value());
    // A write batch that began in January kept writing into January's table after midnight.
    addSpan(code, february + 90 * 60, 60, 0, january);
    addSpan(watch, february + 10 * 60, 60);

    const TotalsSnapshot snapshot = totals(TimeRange::withBounds(february, february + day - 1), hour);
    const QList<ProductivityTotals>& frames = snapshot.productivityByTimeFrame();
    ASSERT_EQ(frames.size(), 24);
    // Hour frames count from February's midnight. The player span at 00:10 lands in frame 0 and
    // the editor span at 01:30 in frame 1, although the editor's row sits in the earlier month
    // table.
    EXPECT_EQ(frames.at(0).distractive(), 60);
    EXPECT_EQ(frames.at(1).productive(), 60);
    const QList<SingleHistoryRecord> spans = snapshot.history();
    ASSERT_EQ(spans.size(), 2);
    // Single spans come out ordered by start time across tables, player before editor, not by the
    // table they were read from.
    EXPECT_LT(spans.at(0).time()->start(), spans.at(1).time()->start());
}

// --- the activity tree ------------------------------------------------------------------------------

struct TreeCase {
    // roots lists the expected top-level titles in order, appTotal the application node's total,
    // and appWindows the windows listed under that node.
    bool trackWindows;
    bool showWindowsAsActivities;
    QStringList roots;
    qint64 appTotal;
    QStringList appWindows;
};

class DatabaseTotalsTreeTest : public DatabaseTotalsTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(DatabaseTotalsTreeTest, WindowsCountAndListAsTheApplicationsFlagsSay)
{
    const TreeCase& c = GetParam();
    // The application is neutral (general) while its window is productive (development), so the
    // productivity checks show which of the two categories counts.
    const int browser =
        addApp(QStringLiteral("org.example.browser"), general, c.trackWindows, c.showWindowsAsActivities);
    const int own = addActivity(QStringLiteral("browser"), app, browser, general);
    const int page = addActivity(QStringLiteral("page"), window, browser, development);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(own, start, 60);
    // 60 s in the application's own activity and 120 s in the window make 180 s whenever the
    // window stays inside the application.
    addSpan(page, start + 60, 120);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    const QList<TotalHistoryRecord> roots = *snapshot.activitiesTopForProductive(true, true, true);
    EXPECT_EQ(titles(roots), c.roots);
    const TotalHistoryRecord* appNode = findNode(roots, QStringLiteral("browser"));
    ASSERT_NE(appNode, nullptr);
    EXPECT_EQ(appNode->time().allDurations(), c.appTotal);
    // The application's own seconds (no project): the tree keeps them apart from its windows'.
    EXPECT_EQ(appNode->time().durationWithoutChildrenForProject(-1), 60);
    EXPECT_EQ(titles(appNode->windowRecords()), c.appWindows);
    EXPECT_EQ(appNodeOf(snapshot, QStringLiteral("org.example.browser")).time().allDurations(), c.appTotal);
    // The flat list has one node per activity, whatever the tree shows.
    EXPECT_EQ(snapshot.flatActivities().size(), 2);
    EXPECT_EQ(findNode(snapshot.flatActivities(), QStringLiteral("page"))->time().allDurations(), 120);
    // The window's own category decides its productivity, also inside the application's total.
    EXPECT_EQ(snapshot.productiveDurationsSum(), 120);
    EXPECT_EQ(snapshot.neutralDurationsSum(), 60);
}

// Only tracked windows that are shown as activities leave the application. Then page (120 s)
// becomes a root of its own ahead of browser (60 s), and the application keeps just its own 60 s.
INSTANTIATE_TEST_SUITE_P(Flags, DatabaseTotalsTreeTest,
                         ::testing::Values(TreeCase{true, false, {"browser"}, 180, {"page"}},
                                           TreeCase{true, true, {"page", "browser"}, 60, {}},
                                           TreeCase{false, false, {"browser"}, 180, {}},
                                           // Windows that are not tracked are shown nowhere of their own: their time
                                           // stays with the application instead of leaving the tree.
                                           TreeCase{false, true, {"browser"}, 180, {}}),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             return std::string(info.param.trackWindows ? "Tracked" : "Untracked") +
                                    (info.param.showWindowsAsActivities ? "ShownAsActivities" : "InsideTheApp");
                         });

TEST_F(DatabaseTotalsTest, WindowBeforeItsApplicationMakesTheApplicationNode)
{
    const int browser = addApp(QStringLiteral("org.example.browser"), general);
    const int page = addActivity(QStringLiteral("page"), window, browser, general);
    // The window activity is inserted, and its span written, before the application's own
    // activity. The root must still be the application's activity, not a node made from the
    // window.
    const int own = addActivity(QStringLiteral("browser"), app, browser, general);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(page, start, 120);
    addSpan(own, start + 120, 60);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    const QList<TotalHistoryRecord> roots = *snapshot.activitiesTopForProductive(true, true, true);
    ASSERT_EQ(roots.size(), 1);
    // The root carries the id of the application's own activity and totals 120 + 60 = 180 s.
    EXPECT_EQ(roots.at(0).activityRecord().databaseId(), own);
    EXPECT_EQ(roots.at(0).time().allDurations(), 180);
    EXPECT_EQ(roots.at(0).time().durationWithoutChildrenForProject(-1), 60);
    EXPECT_EQ(titles(roots.at(0).windowRecords()), QStringList{"page"});
    EXPECT_EQ(snapshot.flatActivities().size(), 2);
}

TEST_F(DatabaseTotalsTest, ApplicationWithoutItsOwnActivityGetsAPlaceholderNode)
{
    const int editor = addApp(QStringLiteral("org.example.writer"), development);
    // The application gets only a window activity and no activity of its own.
    const int document = addActivity(QStringLiteral("letter.odt"), window, editor, development);
    addSpan(document, localTime(2024, 5, 6, 9), 300);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    const QList<TotalHistoryRecord> roots = *snapshot.activitiesTopForProductive(true, true, true);
    ASSERT_EQ(roots.size(), 1);
    const ActivityRecord& placeholder = roots.at(0).activityRecord();
    // The placeholder has no database id (-1). It takes its title from the localized name that
    // addApp stored ("writer") and its category from the application.
    EXPECT_EQ(placeholder.databaseId(), -1);
    EXPECT_EQ(placeholder.title().text(), QStringLiteral("writer"));
    EXPECT_EQ(placeholder.title().source(), app);
    EXPECT_EQ(placeholder.categoryId(), development);
    EXPECT_EQ(roots.at(0).time().productiveDuration(), 300);
    EXPECT_EQ(titles(roots.at(0).windowRecords()), QStringList{"letter.odt"});
    // The placeholder stands for no activity: only the window is in the flat list.
    EXPECT_EQ(titles(snapshot.flatActivities()), QStringList{"letter.odt"});
}

TEST_F(DatabaseTotalsTest, DomainsAndOtherSourcesAreTopNodesOfTheirOwn)
{
    const int browser = addApp(QStringLiteral("org.example.browser"), general);
    // The domain is distracting (videos) while its application is neutral (general).
    const int site = addActivity(QStringLiteral("example.org"), domain, browser, videos);
    const int own = addActivity(QStringLiteral("browser"), app, browser, general);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(site, start, 200);
    addSpan(own, start + 200, 100);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    // A domain activity is a root of its own, and roots are ordered by total, so example.org's 200
    // s comes before browser's 100 s.
    EXPECT_EQ(titles(snapshot.activitiesTopForProductive(true, true, true)), (QStringList{"example.org", "browser"}));
    // With only the third flag set, only the node in the distracting category remains.
    EXPECT_EQ(titles(snapshot.activitiesTopForProductive(false, false, true)), QStringList{"example.org"});
    // The domain's seconds are not added to the application's node.
    EXPECT_EQ(appNodeOf(snapshot, QStringLiteral("org.example.browser")).time().allDurations(), 100);
}

// --- ignored items, categories, projects ------------------------------------------------------------

TEST_F(DatabaseTotalsTest, IgnoredTimeCountsEverywhereButInTheProductivitySums)
{
    const int project = addProject(QStringLiteral("Client"));
    const int editor = addApp(QStringLiteral("org.example.editor"), development);
    const int code = addActivity(QStringLiteral("editor"), app, editor, development);
    // The secret window is ignored on its own. The chat application is ignored as a whole through
    // the last addApp flag, while its activity row is not.
    const int secret = addActivity(QStringLiteral("secret"), window, editor, development, true);
    const int chat = addApp(QStringLiteral("org.example.chat"), food, true, false, true);
    const int talk = addActivity(QStringLiteral("chat"), app, chat, food);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(code, start, 100);
    addSpan(secret, start + 100, 40, project);
    addSpan(talk, start + 140, 30, project);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    // The productivity sums leave out both ignored items, so productive is only the editor's 100 s
    // and distracting is 0.
    EXPECT_EQ(snapshot.productiveDurationsSum(), 100);
    EXPECT_EQ(snapshot.distractiveDurationsSum(), 0);
    // The frame's project sums still include the ignored items, 40 + 30 = 70, and the development
    // category counts 100 + 40 = 140 below.
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(9).sumForProjectId(project), 70);
    EXPECT_EQ(snapshot.categories().value(development).totalDuration(), 140);
    EXPECT_EQ(snapshot.categories().value(food).totalDuration(), 30);
    // The ignored items' own nodes still file their time by category.
    EXPECT_EQ(findNode(snapshot.flatActivities(), QStringLiteral("secret"))->time().productiveDuration(), 40);
    EXPECT_EQ(appNodeOf(snapshot, QStringLiteral("org.example.chat")).time().distractiveDuration(), 30);
    EXPECT_EQ(snapshot.history().size(), 3);
}

TEST_F(DatabaseTotalsTest, CategoriesHoldTheirSecondsAndMissingOnesCountAsNeutral)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const int player = addApp(QStringLiteral("org.example.player"), videos);
    const int watch = addActivity(QStringLiteral("player"), app, player, videos);
    const int stray = addActivity(QStringLiteral("stray"), domain, player, videos);
    // Moves the stray domain onto category 999, which no row holds.
    addUncheckedSql(
        QStringLiteral("UPDATE Activities SET category_id=%1 WHERE _id=%2;").arg(missingCategory).arg(stray));
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(code, start, 100);
    addSpan(watch, start + 100, 50);
    addSpan(stray, start + 150, 25);

    LogCapture log;
    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    // The count stays at 25, so the missing id gets no category entry of its own.
    EXPECT_EQ(snapshot.categories().size(), 25);
    EXPECT_EQ(snapshot.categories().value(development).totalDuration(), 100);
    EXPECT_EQ(snapshot.categories().value(videos).totalDuration(), 50);
    EXPECT_EQ(snapshot.categories().value(general).totalDuration(), 0);
    // The stray's 25 s are counted as neutral without appearing in general's category total.
    EXPECT_EQ(snapshot.neutralDurationsSum(), 25);
    EXPECT_EQ(findNode(snapshot.flatActivities(), QStringLiteral("stray"))->time().neutralDuration(), 25);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Can't find category for totals!")));
}

TEST_F(DatabaseTotalsTest, RowsOfUnknownActivitiesAreLeftOutAndLogged)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(code, start, 100);
    const std::optional<QString> table = manager->historyTables()->historyTableFor(start);
    ASSERT_TRUE(table.has_value());
    // Two rows of activity 777, which doesn't exist, are written into the same month table past
    // the foreign keys.
    addUncheckedSql(
        QStringLiteral("INSERT INTO %1(activity_id, start_time, duration) VALUES(777, %2, 50), (777, %3, 5);")
            .arg(*table)
            .arg(start + 100)
            .arg(start + 150));

    LogCapture log;
    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    EXPECT_EQ(snapshot.allDurationsSum(), 100);
    EXPECT_EQ(snapshot.flatActivities().size(), 1);
    // Both rows are dropped, but a single log line is written for the two of them.
    EXPECT_EQ(log.lines().count(QStringLiteral("~x~> Can't find activity for totals!")), 1);
}

TEST_F(DatabaseTotalsTest, ProjectTopsAndEqualTotalsInIdOrder)
{
    const int client = addProject(QStringLiteral("Client"));
    const int other = addProject(QStringLiteral("Other"));
    const int browser = addApp(QStringLiteral("org.example.browser"), general);
    const int own = addActivity(QStringLiteral("browser"), app, browser, general);
    const int page = addActivity(QStringLiteral("page"), window, browser, general);
    const int first = addActivity(QStringLiteral("first.org"), domain, browser, general);
    const int second = addActivity(QStringLiteral("second.org"), domain, browser, general);
    const qint64 start = localTime(2024, 5, 6, 9);
    // Written newest id first, so that the order of the rows does not decide the order of the lists.
    addSpan(second, start, 100, client);
    addSpan(first, start + 100, 100, client);
    addSpan(page, start + 200, 300, client);
    addSpan(own, start + 500, 50, other);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    EXPECT_EQ(titles(snapshot.activitiesTopForProductive(true, true, true)),
              (QStringList{"browser", "first.org", "second.org"}));
    // For the client project the browser node holds only page's 300 s, which still puts it ahead
    // of the two 100 s domains.
    EXPECT_EQ(titles(snapshot.activitiesTopForProjectId(client)), (QStringList{"browser", "first.org", "second.org"}));
    // The flat lists rank single activities, so page (300 s) appears instead of its application.
    EXPECT_EQ(titles(TotalsSnapshot::flatActivitiesTopFrom(snapshot.flatActivities(), client)),
              (QStringList{"page", "first.org", "second.org"}));
    EXPECT_EQ(titles(TotalsSnapshot::flatActivitiesTopFrom(snapshot.flatActivities(), other)), QStringList{"browser"});
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(9).sumForProjectId(client), 500);
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(9).sumForProjectId(other), 50);
    // Hour 9 keeps exactly one entry per project, two in all.
    EXPECT_EQ(snapshot.productivityByTimeFrame().at(9).projectSums().size(), 2);
    const QList<SingleHistoryRecord> spans = snapshot.history();
    ASSERT_EQ(spans.size(), 4);
    // Spans come out by start time: second.org's client span is first and the application's own
    // span for the other project is last.
    EXPECT_EQ(spans.at(0).projectDatabaseId(), client);
    EXPECT_EQ(spans.at(3).projectDatabaseId(), other);
}

TEST_F(DatabaseTotalsTest, NoProjectIsCountedUnderMinusOneOnlyInTheTree)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    addSpan(code, localTime(2024, 5, 6, 9), 100);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    // No-project time is filed under key -1 only in the tree. The frame keeps no project entry for
    // it, and the single span reports -1.
    EXPECT_EQ(snapshot.flatActivities().at(0).time().projectDurations().value(-1), 100);
    EXPECT_TRUE(snapshot.productivityByTimeFrame().at(9).projectSums().isEmpty());
    EXPECT_EQ(snapshot.history().at(0).projectDatabaseId(), -1);
}

// --- figures of the snapshot ------------------------------------------------------------------------

TEST_F(DatabaseTotalsTest, PercentagesSixtyMinuteSumsAndFocusRunFromTheStoredDay)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const int watch = addAppActivity(QStringLiteral("player"), videos);
    const int read = addAppActivity(QStringLiteral("notes"), general);
    const qint64 start = localTime(2024, 5, 6, 9);
    // Productive 600 + 120 = 720 s, distracting 60 s and neutral 300 s make 1080 s in all.
    // 720/1080 is 66.7 % and 300/1080 is 27.8 %, which truncate to 66 and 27.
    addSpan(code, start, 600);
    addSpan(watch, start + 600, 60);
    addSpan(read, start + 660, 300);
    addSpan(code, start + 960, 120);
    // Now is ten seconds after the last span ends, so the sixty-minute window reaches back before
    // start and takes in every span.
    fixture.clock().setNow(start + 1080 + 10);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    EXPECT_EQ(snapshot.productivityPercent(), 66);
    EXPECT_EQ(snapshot.neutralPercent(), 27);
    // 420 s equals the time from the end of the distracting span (start + 660) to the end of the
    // last span (start + 1080).
    EXPECT_EQ(snapshot.lastFocusDuration(), 420);
    EXPECT_EQ(snapshot.sixtyMinProductiveDurationsSum(), 720);
    EXPECT_EQ(snapshot.sixtyMinDistractiveDurationsSum(), 60);
    EXPECT_EQ(snapshot.sixtyMinProductivityPercent(), 66);
    EXPECT_EQ(snapshot.categoryDurationInLastSixtyMinutes(general), 300);
    // A later "now" leaves the first span behind the 60-minute cut.
    fixture.clock().setNow(start + 3600 + 1);
    const TotalsSnapshot later = totals(dayRange(localTime(2024, 5, 6)), hour);
    // With now at start + 3601 the cut falls at start + 1, so the first 600 s span, which starts
    // at start, drops out and 120 s remain.
    EXPECT_EQ(later.sixtyMinProductiveDurationsSum(), 120);
}

TEST_F(DatabaseTotalsTest, EqualSharesGiveEqualTruncatedPercents)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    const int read = addAppActivity(QStringLiteral("notes"), general);
    const int watch = addAppActivity(QStringLiteral("player"), videos);
    const qint64 start = localTime(2024, 5, 6, 9);
    // Three 3-second spans, one productive, one neutral and one distracting. Each share is 1/3,
    // which truncates to 33 %.
    addSpan(code, start, 3);
    addSpan(read, start + 3, 3);
    addSpan(watch, start + 6, 3);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), day);
    EXPECT_EQ(snapshot.productivityPercent(), 33);
    EXPECT_EQ(snapshot.neutralPercent(), 33);
}

TEST_F(DatabaseTotalsTest, FocusBreaksAreCountedPerFrame)
{
    const int read = addAppActivity(QStringLiteral("notes"), general);
    const int watch = addAppActivity(QStringLiteral("player"), videos);
    const qint64 start = localTime(2024, 5, 6, 9);
    addSpan(read, start, 60);
    // The gaps before the distracting spans are 29 s (from 60 to 89) and 30 s (from 660 to 690).
    // Frame 9 is expected to yield one focus averaging 120 s.
    addSpan(watch, start + 60 + 29, 60);
    addSpan(watch, start + 149, 60);
    addSpan(read, start + 600, 60);
    addSpan(watch, start + 660 + 30, 60);

    const TotalsSnapshot snapshot = totals(dayRange(localTime(2024, 5, 6)), hour);
    const ProductivityTotals& frame = snapshot.productivityByTimeFrame().at(9);
    EXPECT_EQ(frame.focusCount(), 1);
    EXPECT_EQ(frame.averageFocus(), 120);
}

// --- the hours of the day ---------------------------------------------------------------------------

struct HoursCase {
    const char* name;
    // name labels the case, and year, month and day give the date whose 09:00–17:00 hours are
    // filtered.
    int year, month, day;
};

class DatabaseTotalsHoursTest : public DatabaseTotalsTest, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(DatabaseTotalsHoursTest, NineToFiveKeepsSpansByTheirWallClockTime)
{
    const HoursCase& c = GetParam();
    const int code = addAppActivity(QStringLiteral("editor"), development);
    // The spans start one second before 09:00, at 09:00, at 17:00 and one second after. Only 2 + 4
    // = 6 s lie inside 09:00–17:00 inclusive, while the whole day takes all 1 + 2 + 4 + 8 = 15 s.
    addSpan(code, localTime(c.year, c.month, c.day, 8, 59, 59), 1);
    addSpan(code, localTime(c.year, c.month, c.day, 9, 0, 0), 2);
    addSpan(code, localTime(c.year, c.month, c.day, 17, 0, 0), 4);
    addSpan(code, localTime(c.year, c.month, c.day, 17, 0, 1), 8);

    const qint64 midnight = localTime(c.year, c.month, c.day);
    // Built from the next date's midnight instead of midnight + 86400, so the range is 23 or 25
    // hours long on clock-change days.
    const qint64 nextMidnight = QDateTime(QDate(c.year, c.month, c.day).addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    // 32400 and 61200 are 09:00 and 17:00 as seconds of the day, and both bounds are inclusive.
    const TimeRange range{midnight, nextMidnight - 1, DisplayPeriod::customDay, 32400, 61200};
    EXPECT_EQ(totals(range, day).allDurationsSum(), 6);
    const TimeRange wholeDay{midnight, nextMidnight - 1, DisplayPeriod::customDay, 0, 86399};
    EXPECT_EQ(totals(wholeDay, day).allDurationsSum(), 15);
}

// The 2024 clock-change dates put the hours filter on a 23-hour day and a 25-hour day.
INSTANTIATE_TEST_SUITE_P(Days, DatabaseTotalsHoursTest,
                         ::testing::Values(HoursCase{"Plain", 2024, 5, 6}, HoursCase{"ClocksForward", 2024, 3, 31},
                                           HoursCase{"ClocksBack", 2024, 10, 27}),
                         TestNames::ByName{});

TEST_F(DatabaseTotalsTest, EveryDayOfARangeIsJudgedByItsOwnMidnight)
{
    const int code = addAppActivity(QStringLiteral("editor"), development);
    // The day the clocks go forward is 23 hours long; the next day's first hour is still its first hour.
    addSpan(code, localTime(2024, 3, 30, 0, 30), 1);
    addSpan(code, localTime(2024, 3, 31, 0, 30), 2);
    // 03:30 is outside the first hour by the clock, although on 31 March it comes only 2.5 real
    // hours after midnight.
    addSpan(code, localTime(2024, 3, 31, 3, 30), 4);
    addSpan(code, localTime(2024, 4, 1, 0, 30), 8);
    // 01:30 on 1 April is past the first hour, so of the five spans only 1 + 2 + 8 = 11 s count.
    addSpan(code, localTime(2024, 4, 1, 1, 30), 16);

    // Hours 0 to 3599 s keep only the first clock hour of each of the three days.
    const TimeRange firstHours{localTime(2024, 3, 30), localTime(2024, 4, 2) - 1, DisplayPeriod::customRange, 0, 3599};
    EXPECT_EQ(totals(firstHours, day).allDurationsSum(), 11);
}

TEST_F(DatabaseTotalsTest, HoursFilterUsesTheSystemTimeZone)
{
    // The zone is switched for this test's scope, so localTime and the hours filter both read
    // Kolkata wall-clock time. Only the 2 s span starting at 09:00 lies inside 09:00–17:00.
    TestSupport::ScopedTimeZone india("Asia/Kolkata");
    const int code = addAppActivity(QStringLiteral("editor"), development);
    addSpan(code, localTime(2024, 5, 6, 8, 59, 59), 1);
    addSpan(code, localTime(2024, 5, 6, 9, 0, 0), 2);
    addSpan(code, localTime(2024, 5, 6, 17, 0, 1), 4);

    const TimeRange range{localTime(2024, 5, 6), localTime(2024, 5, 7) - 1, DisplayPeriod::customDay, 32400, 61200};
    EXPECT_EQ(totals(range, hour).allDurationsSum(), 2);
}

} // namespace
