// The minute slots of the timeline and the hours timesheet, and the walk that fills an hour's 60
// slots from its history records.
#include "LogCapture.h"

#include "core/Title.h"
#include "core/records/ProjectRecord.h"
#include "core/records/SingleHistoryRecord.h"
#include "shell/ColorConversion.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/HrTimelineSlot.h"
#include "timesheet/MinuteSlotWalk.h"
#include "timesheet/TimelineChartSlot.h"

#include <gtest/gtest.h>

namespace {

// The hour that every record and slot here is measured from. Records give offsets in seconds from
// it, so minute n of the hour covers offsets 60n up to, but not including, 60n + 60.
constexpr qint64 hourStart = 1773136800;

// Expected colours are taken from the shared theme instance, so the tests check which theme role a
// slot picked: neutral, productive, distractive or border.
const ThemeManager& theme()
{
    return ThemeManager::sharedInstance();
}

// A record of the hour: from second `from` of the hour for `seconds`, of a productivity, on a
// project, of a manual activity or a window.
SingleHistoryRecord record(qint64 from, qint64 seconds, int productivity = 1, int projectId = -1, bool manual = false)
{
    // The title source is the only difference between a manual record and a window record.
    // ManualTimeIsFlaggedWhateverItsProductivity shows that this source alone turns on a slot's
    // manual-time flag.
    const int source = manual ? TitleSource::manualActivity : TitleSource::windowTitle;
    // Every record made here belongs to the same activity. Only the time, the productivity, the
    // project and the title source vary between records.
    SingleHistoryRecord made(
        ActivityRecord(7, *Title::titleWithText(QStringLiteral("work"), source), std::nullopt, 3, false));
    // The record starts at hourStart + from and lasts `seconds`. For example, record(30, 120)
    // covers offsets 30 to 150, which falls in minutes 0, 1 and 2.
    SingleTimeRecord time(hourStart + from);
    time.addDuration(seconds);
    time.setProductivity(productivity);
    made.setTime(time);
    // The default project id of -1 means no project. A slot refuses project seconds for it and
    // logs the refusal (see WrongSecondsAndProductivitiesAreLoggedAndDropped).
    made.setProjectDatabaseId(projectId);
    return made;
}

// Fills the hour's 60 slots the way the hours timesheet does. The per-record callback adds only
// project seconds, yet the tests read productive, neutral and distracting seconds and start and
// end indexes, so the walk fills those itself. `colors` is captured by reference and is read by
// the seal callback inside fill, while the argument is still alive.
std::vector<HrTimelineSlot> hoursSlots(const QList<SingleHistoryRecord>& records, const QHash<int, QColor>& colors = {})
{
    return MinuteSlotWalk::fill<HrTimelineSlot>(
        records, hourStart,
        [](HrTimelineSlot& slot, const SingleHistoryRecord& each, qint64 seconds) {
            // Called once for each pair of a minute and a record that touches it. `seconds` is
            // only the part of the record that falls inside that minute, not the record's whole
            // length.
            slot.addProjectDuration(seconds, each.projectDatabaseId());
        },
        [&colors](HrTimelineSlot& slot) { slot.sealWithProjectColors(colors); });
}

// The walk.

struct WalkCase {
    const char* name;
    QList<SingleHistoryRecord> records;
    QList<MinuteSlotWalk::Touch> touches;
};

class MinuteSlotWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MinuteSlotWalkTest, EveryRecordTouchesTheMinutesItSpans)
{
    // The whole ordered list is compared. Touches come record by record, and each record's minutes
    // come in order, so in the overlap case record 0's minute 2 is listed before record 1's minute
    // 1.
    EXPECT_EQ(MinuteSlotWalk::touches(GetParam().records, hourStart), GetParam().touches);
}

// The edge cases show the rules of the walk. A record's end is exclusive: 60 for 60 stays in
// minute 1. A zero-length record still makes one touch of its minute with zero seconds. The record
// starting at 3570 keeps only the 30 seconds before the hour's end. The record from -30 for 90
// counts 60 seconds from minute 0. A record wholly outside the hour, including one that starts
// exactly at 3600, touches nothing.
INSTANTIATE_TEST_SUITE_P(
    MinuteSlots, MinuteSlotWalkTest,
    ::testing::Values(
        WalkCase{"NoRecords", {}, {}},
        WalkCase{"AcrossThreeMinutes", {record(30, 120)}, {{0, 0, 30}, {1, 0, 60}, {2, 0, 30}}},
        WalkCase{"TwoRecordsShareAMinute", {record(300, 20), record(320, 20, -1)}, {{5, 0, 20}, {5, 1, 20}}},
        WalkCase{
            "EndingOnABoundaryStaysOutOfTheNextMinute", {record(60, 60), record(120, 10)}, {{1, 0, 60}, {2, 1, 10}}},
        WalkCase{"NoLengthTouchesItsMinute", {record(90, 0)}, {{1, 0, 0}}},
        WalkCase{"RunningPastTheHourIsCutAtItsEnd", {record(3570, 90)}, {{59, 0, 30}}},
        WalkCase{"BeginningBeforeTheHourCountsFromMinuteZero", {record(-30, 90)}, {{0, 0, 60}}},
        WalkCase{"WhollyBeforeOrAfterTheHourTouchesNothing", {record(-120, 60), record(3600, 30)}, {}},
        // A record inside an earlier, longer one: both count, and the records after them still do.
        WalkCase{"OverlapsHideNothingAfterThem",
                 {record(0, 180), record(70, 20, -1), record(1800, 30, 0)},
                 {{0, 0, 60}, {1, 0, 60}, {2, 0, 60}, {1, 1, 20}, {30, 2, 30}}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(MinuteSlots, OverlappingRecordsLeaveTheRestOfTheHourTracked)
{
    // Record 1 (offsets 100 to 150, productivity -1) lies inside record 0 (offsets 0 to 300). The
    // later records at 1800 and 3000 must still colour their own minutes.
    const std::vector<HrTimelineSlot> minutes =
        hoursSlots({record(0, 300), record(100, 50, -1), record(1800, 60, 0), record(3000, 60, -1)});
    EXPECT_TRUE(minutes.at(30).isTouched());
    // Minute 30 holds 60 seconds of productivity 0, so it is neutral. Minute 50 holds 60 seconds
    // of productivity -1, so it is distractive.
    EXPECT_EQ(minutes.at(30).activityColor(), theme().neutral());
    EXPECT_EQ(minutes.at(50).activityColor(), theme().distractive());
    EXPECT_FALSE(minutes.at(31).isTouched());
    // Minute 31 is just past the record that ends at 1860. It stays untouched and keeps the border
    // colour.
    EXPECT_EQ(minutes.at(31).activityColor(), theme().border());
    // Minute 1 holds both overlapping records.
    EXPECT_EQ(minutes.at(1).startIndex(), 0);
    // startIndex and endIndex are the first and last record indexes that touch the minute. Record
    // 1 puts 20 of its 50 seconds into minute 1 (offsets 60 to 120) and the other 30 into minute
    // 2.
    EXPECT_EQ(minutes.at(1).endIndex(), 1);
    EXPECT_EQ(minutes.at(1).productiveSeconds(), 60);
    EXPECT_EQ(minutes.at(1).distractingSeconds(), 20);
}

TEST(MinuteSlots, AnEmptyHourIsSixtyIdleSlots)
{
    // Even with no records the walk returns exactly 60 slots. Each one is sealed and untouched,
    // with border colours for both activity and project.
    const std::vector<HrTimelineSlot> minutes = hoursSlots({});
    ASSERT_EQ(minutes.size(), 60U);
    for (const HrTimelineSlot& slot : minutes) {
        EXPECT_FALSE(slot.isTouched());
        EXPECT_EQ(slot.activityColor(), theme().border());
        EXPECT_EQ(slot.projectColor(), theme().border());
    }
}

TEST(MinuteSlots, ARecordIsSplitAmongItsMinutes)
{
    // The 120 seconds split as 30, 60 and 30 over minutes 0 to 2. Only record 0 touches them, so
    // each of these minutes has start and end index 0.
    const std::vector<HrTimelineSlot> minutes = hoursSlots({record(30, 120)});
    EXPECT_EQ(minutes.at(0).productiveSeconds(), 30);
    EXPECT_EQ(minutes.at(1).productiveSeconds(), 60);
    EXPECT_EQ(minutes.at(2).productiveSeconds(), 30);
    for (int minute = 0; minute < 3; ++minute) {
        EXPECT_EQ(minutes.at(minute).startIndex(), 0);
        EXPECT_EQ(minutes.at(minute).endIndex(), 0);
    }
    EXPECT_FALSE(minutes.at(3).isTouched());
    // startTime and endTime are offsets within the hour, not absolute times: minute 2 spans 120 to
    // 180.
    EXPECT_EQ(minutes.at(2).startTime(), 120);
    EXPECT_EQ(minutes.at(2).endTime(), 180);
}

TEST(MinuteSlots, ARecordOfNoLengthMakesItsMinuteTrackedAndNeutral)
{
    // The capture is created before the walk, so both log lines written while filling the slots
    // are collected.
    LogCapture log;
    // A zero-length record on project 4 still marks minute 1 as touched. All three productivity
    // counts stay at zero, which gives neutral. Both zero-second additions are refused with a log
    // line, so no project seconds exist and the project colour stays border.
    const std::vector<HrTimelineSlot> minutes = hoursSlots({record(90, 0, 1, 4)});
    EXPECT_TRUE(minutes.at(1).isTouched());
    EXPECT_EQ(minutes.at(1).activityColor(), theme().neutral());
    EXPECT_EQ(minutes.at(1).projectColor(), theme().border());
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Added incorrect time slot duration: 0"),
                                        QStringLiteral("~x~> Added incorrect time slot project duration: 0")}));
}

TEST(MinuteSlots, ManualTimeIsFlaggedWhateverItsProductivity)
{
    // Record 0 is manual and distracting and is still flagged. Record 1, a productive window
    // record in minute 1, is not flagged.
    const std::vector<HrTimelineSlot> minutes = hoursSlots({record(0, 30, -1, -1, true), record(60, 30, 1)});
    EXPECT_TRUE(minutes.at(0).hasManualTime());
    EXPECT_FALSE(minutes.at(1).hasManualTime());
}

// The colour rule.

struct ColorCase {
    const char* name;
    qint64 productive;
    qint64 neutral;
    qint64 distractive;
    // Read by the test to choose which theme colour productivityColor must return.
    int expected; // 1, 0 or -1
};

class SlotColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(SlotColorTest, OnlyAClearLeadIsProductiveOrDistracting)
{
    const ColorCase& given = GetParam();
    const QColor& expected = given.expected == 1    ? theme().productive()
                             : given.expected == -1 ? theme().distractive()
                                                    : theme().neutral();
    // Productive wins only when its seconds exceed both other counts, and distracting only when
    // its seconds exceed both others. Any tie for the lead, a neutral lead or all zeros gives
    // neutral. For example, 31/29/0 is productive, while 30/30/0 and 20/0/20 are neutral.
    EXPECT_EQ(MinuteSlot::productivityColor(given.productive, given.neutral, given.distractive), expected);
}

INSTANTIATE_TEST_SUITE_P(MinuteSlots, SlotColorTest,
                         ::testing::Values(ColorCase{"ProductiveLeads", 31, 29, 0, 1},
                                           ColorCase{"ProductiveTiesNeutral", 30, 30, 0, 0},
                                           ColorCase{"ProductiveTiesDistracting", 20, 0, 20, 0},
                                           ColorCase{"NeutralTiesDistracting", 0, 25, 25, 0},
                                           ColorCase{"DistractingLeads", 10, 10, 40, -1},
                                           ColorCase{"NeutralLeads", 10, 40, 10, 0}, ColorCase{"Nothing", 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST(MinuteSlots, ASealedSlotIgnoresEveryChange)
{
    HrTimelineSlot slot(60, 4);
    slot.setStartIndex(0);
    slot.addActivityDuration(40, 1, false);
    // Sealing freezes the slot. Every later addition, index change and second seal below is
    // ignored.
    slot.sealWithProjectColors({});
    slot.addActivityDuration(50, -1, true);
    slot.addProjectDuration(30, 2);
    slot.setStartIndex(5);
    slot.setEndIndex(6);
    slot.sealWithProjectColors({{2, Qt::red}});
    // The slot keeps its state from before sealing: start index 0, 40 productive seconds and
    // therefore the productive colour, no manual flag, and a border project colour because no
    // project seconds were added.
    EXPECT_EQ(slot.startIndex(), 0);
    // The end index was never set before sealing, so it keeps its initial value of -1.
    EXPECT_EQ(slot.endIndex(), -1);
    EXPECT_EQ(slot.distractingSeconds(), 0);
    EXPECT_FALSE(slot.hasManualTime());
    EXPECT_EQ(slot.activityColor(), theme().productive());
    EXPECT_EQ(slot.projectColor(), theme().border());
}

TEST(MinuteSlots, WrongSecondsAndProductivitiesAreLoggedAndDropped)
{
    LogCapture log;
    HrTimelineSlot slot(60, 0);
    // Negative seconds are refused and logged with their value.
    slot.addActivityDuration(-5, 1, false);
    // Productivity 7 is neither 1, 0 nor -1, so the seconds are dropped and logged without a
    // value. The manual flag is still set (checked below).
    slot.addActivityDuration(20, 7, true);
    // Project id -1 is refused and logged with the seconds, so projectDurations stays empty.
    slot.addProjectDuration(10, -1);
    EXPECT_EQ(slot.productiveSeconds() + slot.neutralSeconds() + slot.distractingSeconds(), 0);
    EXPECT_TRUE(slot.hasManualTime());
    EXPECT_TRUE(slot.projectDurations().isEmpty());
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Added incorrect time slot duration: -5"),
                                        QStringLiteral("~x~> Wrong productivity for time slot duration"),
                                        QStringLiteral("~x~> Added incorrect time slot project duration: 10")}));
}

// Project colours of the hours timesheet.

TEST(MinuteSlots, TheProjectWithTheMostSecondsColoursTheMinute)
{
    const QHash<int, QColor> colors = {{1, Qt::red}, {2, Qt::blue}};
    // Project 2 has 40 seconds against project 1's 20 in minute 0, so the minute takes project 2's
    // blue.
    EXPECT_EQ(hoursSlots({record(0, 20, 1, 1), record(20, 40, 1, 2)}, colors).at(0).projectColor(), QColor(Qt::blue));
    // Equal seconds: the project met first in the minute, whatever the ids.
    EXPECT_EQ(hoursSlots({record(0, 30, 1, 2), record(30, 30, 1, 1)}, colors).at(0).projectColor(), QColor(Qt::blue));
    // The same 30/30 split with the order swapped gives red, so a tie goes to the project met
    // first and not to the lower id.
    EXPECT_EQ(hoursSlots({record(0, 30, 1, 1), record(30, 30, 1, 2)}, colors).at(0).projectColor(), QColor(Qt::red));
    // Time without a project leaves the border colour; a project without a colour gives none.
    EXPECT_EQ(hoursSlots({record(0, 60)}, colors).at(0).projectColor(), theme().border());
    // Project 9 has no entry in the colour table, so the project colour is an invalid QColor
    // rather than the border colour.
    EXPECT_FALSE(hoursSlots({record(0, 60, 1, 9)}, colors).at(0).projectColor().isValid());
}

// The timeline's slots.

TEST(MinuteSlots, TimelineSlotsMarkTheirProjectsInPositionOrder)
{
    // The last constructor argument is the project's position, as ProjectManagerViewModelTest
    // builds it. "Later" sits at position 5 and "Earlier" at position 2.
    const ProjectRecord later(1, QStringLiteral("Later"), QStringLiteral("#FF0000"), false, 5);
    const ProjectRecord earlier(2, QStringLiteral("Earlier"), QStringLiteral("#0000FF"), false, 2);
    const QHash<int, ProjectRecord> projects = {{1, later}, {2, earlier}};
    // The timeline walk hands each slot the full ProjectRecord, or nullopt for an id the table
    // lacks, such as project 3 here.
    const std::vector<TimelineChartSlot> minutes = MinuteSlotWalk::fill<TimelineChartSlot>(
        {record(600, 20, 1, 1), record(620, 20, 1, 2), record(640, 10, 1, 1), record(700, 30, 1, 3)}, hourStart,
        [&projects](TimelineChartSlot& slot, const SingleHistoryRecord& each, qint64 seconds) {
            const auto found = projects.constFind(each.projectDatabaseId());
            slot.addProjectDuration(seconds,
                                    found == projects.constEnd() ? std::nullopt : std::optional<ProjectRecord>(*found));
        },
        [](TimelineChartSlot& slot) { slot.seal(); });
    // Minute 10 (offsets 600 to 660) holds 30 seconds of project 1 and 20 seconds of project 2.
    // Project 2 is still listed first, so order follows position, not seconds and not which record
    // came first.
    const TimelineChartSlot& tenth = minutes.at(10);
    ASSERT_EQ(tenth.projectsData().size(), 2);
    EXPECT_EQ(tenth.projectsData().at(0).projectId, 2);
    EXPECT_EQ(tenth.projectsData().at(0).color, ColorConversion::toQColor(earlier.color()));
    EXPECT_EQ(tenth.projectsData().at(1).projectId, 1);
    EXPECT_FALSE(tenth.isIdle());
    EXPECT_EQ(tenth.fillX(), 64);
    // A project the table does not hold marks nothing.
    EXPECT_TRUE(minutes.at(11).projectsData().isEmpty());
    // Minute 11 holds only project 3's record, which the table lacks, so its project list is
    // empty. Minute 0 holds no record at all, so it is idle with the border colour.
    EXPECT_TRUE(minutes.at(0).isIdle());
    EXPECT_EQ(minutes.at(0).activityColor(), theme().border());
    EXPECT_EQ(minutes.at(0).fillX(), 4);
}

} // namespace
