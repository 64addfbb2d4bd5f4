// The timeline's rows and selection arithmetic on a real Model: minutes, hours, joins and idle
// stretches in a zone with daylight saving and in one whose offset is not whole hours, the rows'
// clock texts and the notes of the day.
#include "LogCapture.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/TimeTools.h"
#include "timesheet/TimelineViewModel.h"
#include "tracking/Model.h"

#include <QDateTime>

namespace {

// A wall-clock time on 10 March 2026 in the zone the test runs in.
struct Clock3 {
    int hour;
    int minute;
    // Defaults to zero, so two-value braces such as {10, 12} mean 10:12:00, which is how most
    // cases below write their times.
    int second = 0;
};

struct LocalRange {
    Clock3 start;
    Clock3 end;
};

// Picks the TimelineViewModel operation a case runs: minutes and click read only the first input
// range, while split and join take the whole list.
enum class Arithmetic { minutes, split, join, click };

// Input and expected ranges are both written in wall-clock times, so one case list serves every
// zone.
struct RangeCase {
    const char* name;
    Arithmetic arithmetic;
    QList<LocalRange> input;
    QList<LocalRange> expected;
};

struct ZoneAndCase {
    const char* zone;
    RangeCase range;
};

// Turns the clock into seconds through the zone in force at the call, so it has to run after the
// ScopedTimeZone of the test is set up.
qint64 local(const Clock3& time)
{
    return TestSupport::localTime(2026, 3, 10, time.hour, time.minute, time.second);
}

TimeRange absolute(const LocalRange& range)
{
    return TimeRange::withBounds(local(range.start), local(range.end));
}

void PrintTo(const ZoneAndCase& given, std::ostream* out)
{
    *out << given.zone << ' ' << given.range.name;
}

class TimelineRangeTest : public TimesheetFixture, public ::testing::WithParamInterface<ZoneAndCase> {};

// The day holds time in minutes 10:12, 10:20, 10:57 and 11:03 only; every range is written and
// checked in the zone's own clock, so each case holds in both zones alike.
TEST_P(TimelineRangeTest, SelectionsFollowTheLocalClock)
{
    // Set first: the spans, the day that is loaded and every range below are read in this zone
    // until the test body ends.
    const TestSupport::ScopedTimeZone zone(GetParam().zone);
    ASSERT_TRUE(build.historySpan(*editor, local({10, 12}), 40));
    ASSERT_TRUE(build.historySpan(*editor, local({10, 20, 10}), 40));
    ASSERT_TRUE(build.historySpan(*mail, local({10, 57}), 30));
    ASSERT_TRUE(build.historySpan(*mail, local({11, 3, 10}), 30));
    // The day starts at 05:00, so row 0 is 05:00 and the asserted 24 rows run to 04:00 of the next
    // morning.
    shared.loadDay(dayFrom(local({5, 0})));
    TimelineViewModel timeline(*model);
    timeline.setShared(&shared);
    timeline.refilterData();
    ASSERT_EQ(timeline.recordsCount(), 24);

    const RangeCase& given = GetParam().range;
    QList<TimeRange> input;
    for (const LocalRange& range : given.input)
        input.append(absolute(range));
    QList<TimeRange> result;
    switch (given.arithmetic) {
    case Arithmetic::minutes:
        // Widens to whole minutes: 10:02:05 becomes 10:02..10:03, and an end of 10:03:01 reaches
        // 10:04.
        result = {TimelineViewModel::expandTimeRangeToMinutes(input.first())};
        break;
    case Arithmetic::split:
        result = timeline.splitRangesByHour(input);
        break;
    case Arithmetic::join:
        // Joining is decided on the ranges as given, before widening. In JoinAGapOf59Seconds the
        // gap from 10:02:40 to 10:03:39 is 59 s and the ranges merge into 10:01..10:05. A 60 s gap
        // keeps them apart as 10:01..10:03 and 10:03..10:05, even though both pieces then touch.
        result = timeline.joinRangesForSelection(input);
        break;
    case Arithmetic::click:
        // A click: its minute, widened to the idle stretch around it.
        result = {timeline.expandTimeRangeToIdle(TimelineViewModel::expandTimeRangeToMinutes(input.first()))};
        break;
    }
    QList<TimeRange> expected;
    for (const LocalRange& range : given.expected)
        expected.append(absolute(range));
    // The list is compared in order, so the parts must come out earliest first.
    EXPECT_EQ(result, expected);
    // Every part lies in one row, so the strips can show it.
    if (given.arithmetic == Arithmetic::split || given.arithmetic == Arithmetic::join) {
        // The end is exclusive, so end - 1 is the last second. A part ending at 11:00:00 therefore
        // has to map to the 10:00 row, the same row as its start.
        for (const TimeRange& part : result)
            EXPECT_EQ(timeline.rowForTimestamp(part.start), timeline.rowForTimestamp(part.end - 1));
    }
}

// Idle stretches come from the spans in the fixture. 10:12:00 plus 40 s ends at 10:12:40, so a
// click at 10:15:30 gets 10:13..10:20. A click at 10:58:30 runs from the minute after the 10:57
// span to 11:03, where the next time begins. SplitDropsUnderAMinute drops a whole range shorter
// than a minute. In SplitAtTheHour, a 10-second piece of a 60-second range is still kept.
const RangeCase rangeCases[] = {
    {"MinutesWidenAnInstant", Arithmetic::minutes, {{{10, 2, 5}, {10, 2, 5}}}, {{{10, 2}, {10, 3}}}},
    {"MinutesWidenOutward", Arithmetic::minutes, {{{10, 2}, {10, 3, 1}}}, {{{10, 2}, {10, 4}}}},
    {"WholeMinutesStay", Arithmetic::minutes, {{{10, 2}, {10, 3}}}, {{{10, 2}, {10, 3}}}},
    {"SplitAtTheHour",
     Arithmetic::split,
     {{{10, 59, 50}, {11, 0, 50}}},
     {{{10, 59, 50}, {11, 0}}, {{11, 0}, {11, 0, 50}}}},
    {"SplitDropsUnderAMinute", Arithmetic::split, {{{11, 0}, {11, 0, 50}}}, {}},
    {"SplitTwoWholeHours", Arithmetic::split, {{{10, 0}, {12, 0}}}, {{{10, 0}, {11, 0}}, {{11, 0}, {12, 0}}}},
    {"SplitThreeRows",
     Arithmetic::split,
     {{{10, 30}, {12, 30}}},
     {{{10, 30}, {11, 0}}, {{11, 0}, {12, 0}}, {{12, 0}, {12, 30}}}},
    {"SplitKeepsARangeInOneRow", Arithmetic::split, {{{10, 15}, {10, 45}}}, {{{10, 15}, {10, 45}}}},
    {"JoinAGapOf59Seconds",
     Arithmetic::join,
     {{{10, 1, 40}, {10, 2, 40}}, {{10, 3, 39}, {10, 5}}},
     {{{10, 1}, {10, 5}}}},
    {"JoinKeepsAGapOfAMinute",
     Arithmetic::join,
     {{{10, 1, 40}, {10, 2, 40}}, {{10, 3, 40}, {10, 5}}},
     {{{10, 1}, {10, 3}}, {{10, 3}, {10, 5}}}},
    {"JoinAcrossTheHour",
     Arithmetic::join,
     {{{10, 58, 30}, {10, 59, 30}}, {{10, 59, 40}, {11, 3, 10}}},
     {{{10, 58}, {11, 0}}, {{11, 0}, {11, 4}}}},
    {"ClickOnIdleTakesTheStretch", Arithmetic::click, {{{10, 15, 30}, {10, 15, 30}}}, {{{10, 13}, {10, 20}}}},
    {"ClickOnTimeTakesItsMinute", Arithmetic::click, {{{10, 12, 30}, {10, 12, 30}}}, {{{10, 12}, {10, 13}}}},
    {"ClickOnIdleCrossesRows", Arithmetic::click, {{{10, 58, 30}, {10, 58, 30}}}, {{{10, 58}, {11, 3}}}},
};

// Each case runs once in each zone, 2 × 14 = 28 instances. Kolkata's offset of 5:30 puts hour
// starts on half hours of UTC.
std::vector<ZoneAndCase> zoneCases()
{
    std::vector<ZoneAndCase> cases;
    for (const char* zone : {"Europe/Berlin", "Asia/Kolkata"})
        for (const RangeCase& range : rangeCases)
            cases.push_back({zone, range});
    return cases;
}

std::string zoneCaseName(const ::testing::TestParamInfo<ZoneAndCase>& info)
{
    return TestNames::from(info.param.zone) + "_" + info.param.range.name;
}

INSTANTIATE_TEST_SUITE_P(Timeline, TimelineRangeTest, ::testing::ValuesIn(zoneCases()), zoneCaseName);

// A row's clock text is the local time of its first second, also past midnight and after the clock
// was put forward.
struct ClockTextCase {
    const char* name;
    const char* zone;
    int year;
    int month;
    int day;
    int dayStartHour;
    int row;
    int expectedHour;
};

void PrintTo(const ClockTextCase& given, std::ostream* out)
{
    *out << given.name;
}

class TimelineClockTextTest : public TimesheetFixture, public ::testing::WithParamInterface<ClockTextCase> {};

TEST_P(TimelineClockTextTest, RowsShowTheClockTimeOfTheirFirstSecond)
{
    const ClockTextCase& given = GetParam();
    const TestSupport::ScopedTimeZone zone(given.zone);
    // The day begins at dayStartHour local time, and row r normally shows hour (dayStartHour + r)
    // mod 24. For example, 5 + 19 gives 00:00 and 5 + 23 gives 04:00.
    const qint64 dayStart = TestSupport::localTime(given.year, given.month, given.day, given.dayStartHour);
    shared.loadDay(dayFrom(dayStart));
    TimelineViewModel timeline(*model);
    timeline.setShared(&shared);
    timeline.refilterData();
    ASSERT_EQ(timeline.recordsCount(), 24);
    const auto row = timeline.viewModelForRow(given.row);
    ASSERT_TRUE(row);
    // Minute 30 checks that a row's text goes on from its first second, 1800 s later, rather than
    // from a fixed hour.
    EXPECT_EQ(row->timestampStringForMinute(0),
              TimeTools::timeStringFromSeconds(given.expectedHour * 3600, true, false));
    EXPECT_EQ(row->timestampStringForMinute(30),
              TimeTools::timeStringFromSeconds(given.expectedHour * 3600 + 1800, true, false));
}

// In BerlinClockPutForward the rows are real hours from midnight. 02:00 does not exist that night,
// so row 2 shows 03:00 and row 3 shows 04:00.
INSTANTIATE_TEST_SUITE_P(
    Timeline, TimelineClockTextTest,
    ::testing::Values(ClockTextCase{"BerlinAfterMidnight", "Europe/Berlin", 2026, 3, 9, 5, 19, 0},
                      ClockTextCase{"BerlinLastRow", "Europe/Berlin", 2026, 3, 9, 5, 23, 4},
                      ClockTextCase{"KolkataAfterMidnight", "Asia/Kolkata", 2026, 3, 9, 5, 20, 1},
                      // 30 March 2025: the clock goes from 02:00 to 03:00.
                      ClockTextCase{"BerlinClockPutForward", "Europe/Berlin", 2025, 3, 30, 0, 3, 4}),
    [](const ::testing::TestParamInfo<ClockTextCase>& info) { return std::string(info.param.name); });

class TimelineViewModelTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
        ASSERT_TRUE(client);
        // 09:00:30 plus 120 s ends at 09:02:30, so the span touches minutes 0 to 2 of the 09:00
        // row.
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0, 30), 120, client->databaseId()));
        shared.loadDay(dayFrom(todayStart()));
        timeline.setShared(&shared);
        timeline.refilterData();
    }

    std::optional<ProjectRecord> client;
    TimelineViewModel timeline{*model};
};

TEST_F(TimelineViewModelTest, RowsAreTheDaysHoursWithTheirMinutes)
{
    ASSERT_EQ(timeline.recordsCount(), 24);
    // With the day starting at 05:00, 09:00 is row 4 and one second earlier is row 3. Seconds
    // before the day or from its 86400th on map to -1.
    EXPECT_EQ(timeline.rowForTimestamp(at(3, 10, 9)), 4);
    EXPECT_EQ(timeline.rowForTimestamp(at(3, 10, 8, 59, 59)), 3);
    EXPECT_EQ(timeline.rowForTimestamp(todayStart() - 1), -1);
    EXPECT_EQ(timeline.rowForTimestamp(todayStart() + 86400), -1);
    const auto nine = timeline.viewModelForRow(4);
    ASSERT_TRUE(nine);
    // Each row holds one slot per minute of its hour.
    ASSERT_EQ(nine->drawingData().size(), 60u);
    // 09:00:30 .. 09:02:30 on the project: minutes 0, 1 and 2 hold time and carry its mark.
    for (int minute = 0; minute < 3; ++minute) {
        const TimelineChartSlot& slot = nine->drawingData().at(std::size_t(minute));
        EXPECT_FALSE(slot.isIdle()) << minute;
        ASSERT_EQ(slot.projectsData().size(), 1) << minute;
        EXPECT_EQ(slot.projectsData().first().projectId, client->databaseId());
    }
    // The span ends at 09:02:30, so minute 3 holds no time.
    EXPECT_TRUE(nine->drawingData().at(3).isIdle());
}

TEST_F(TimelineViewModelTest, WithoutRowsLookupsAnswerNothing)
{
    LogCapture log;
    // No setShared here: refilterData builds no rows and logs the missing day model. The lookups
    // then fall back to -1, no note, and the click range returned unchanged.
    TimelineViewModel alone(*model);
    alone.refilterData();
    EXPECT_EQ(alone.recordsCount(), 0);
    EXPECT_EQ(alone.rowForTimestamp(at(3, 10, 9)), -1);
    EXPECT_FALSE(alone.noteForRow(0));
    const TimeRange click = TimeRange::withBounds(at(3, 10, 9, 30), at(3, 10, 9, 31));
    EXPECT_EQ(alone.expandTimeRangeToIdle(click), click);
    EXPECT_TRUE(log.contains("Timeline without its shared day model"));
}

TEST_F(TimelineViewModelTest, NotesShowOnTheRowOfTheirHourOnly)
{
    ASSERT_TRUE(build.note(at(3, 10, 10), QStringLiteral("Planning")));
    // A note one second past 11:00 stays in notes() but is shown on no row, because a row takes
    // only the note at its first second.
    ASSERT_TRUE(build.note(at(3, 10, 11, 0, 1), QStringLiteral("Off the hour")));
    timeline.refilterData();
    const std::optional<NoteRecord> ten = timeline.noteForRow(5);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->text(), QStringLiteral("Planning"));
    EXPECT_FALSE(timeline.noteForRow(6));
    EXPECT_EQ(timeline.notes().size(), 2);
}

TEST_F(TimelineViewModelTest, NoteEditsAreStoredAddedChangedAndRemoved)
{
    const qint64 hour = at(3, 10, 12);
    // A new note goes in with id -1 and no old record, and the store gives it a positive id. The
    // reload afterwards is what makes it visible through noteForRow.
    timeline.overwriteNoteRecord(std::nullopt, NoteRecord(-1, hour, QStringLiteral("Call")));
    timeline.reloadNotes();
    const std::optional<NoteRecord> added = timeline.noteForRow(timeline.rowForTimestamp(hour));
    ASSERT_TRUE(added);
    EXPECT_GT(added->databaseId(), 0);

    // The old record with its id is passed in, so the text is replaced in place. A change of
    // letter case alone is enough to store it.
    timeline.overwriteNoteRecord(added, NoteRecord(added->databaseId(), hour, QStringLiteral("call")));
    timeline.reloadNotes();
    EXPECT_EQ(timeline.noteForRow(timeline.rowForTimestamp(hour))->text(), QStringLiteral("call"));

    // A missing new record removes the note both from the rows and from the Model itself.
    timeline.overwriteNoteRecord(timeline.noteForRow(timeline.rowForTimestamp(hour)), std::nullopt);
    timeline.reloadNotes();
    EXPECT_FALSE(timeline.noteForRow(timeline.rowForTimestamp(hour)));
    EXPECT_TRUE(model->findNotesForTimeRange(dayFrom(todayStart())).isEmpty());
}

} // namespace
