/*
 * Checks PauseTiming's choice table and its day-end arithmetic. Choices 1 to 8 map to fixed
 * minutes and localized labels, while the day-end choice has no fixed length. minutesUntilDayEnd
 * counts whole minutes from a fake clock to the next day start, given as seconds after midnight,
 * and is checked around that start, on daylight-saving days and in a half-hour zone.
 * minutesForChoice picks between the table and the day-end count.
 */
#include "tracking/PauseTiming.h"
#include "FakeClock.h"

#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/TimeTools.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::localTime;

// Choice 9 has zero table minutes because its length depends on the clock; each label must equal
// the Localizer text for its key.
TEST(PauseTimingTest, ChoiceTableGivesMinutesAndLabels)
{
    struct Row {
        int choice;
        qint64 minutes;
        const char* labelKey;
    };
    const Row rows[] = {
        {1, 5, "common.pause.duration.5m"},      {2, 15, "common.pause.duration.15m"},
        {3, 30, "common.pause.duration.30m"},    {4, 45, "common.pause.duration.45m"},
        {5, 60, "common.pause.duration.1h"},     {6, 120, "common.pause.duration.2h"},
        {7, 180, "common.pause.duration.3h"},    {8, 360, "common.pause.duration.6h"},
        {9, 0, "common.pause.duration.day-end"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.choice);
        EXPECT_EQ(PauseTiming::minutesFromPauseTime(row.choice), row.minutes);
        const auto label = PauseTiming::nameFromPauseTime(row.choice);
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->isEmpty());
        EXPECT_EQ(*label, Localizer::text(QString::fromLatin1(row.labelKey)));
    }
}

TEST(PauseTimingTest, ChoiceZeroAndUnknownChoices)
{
    EXPECT_EQ(PauseTiming::minutesFromPauseTime(0), 0);
    // Choice 0 gives a label string, whereas out-of-range choices below give no label at all; all
    // of them give zero minutes.
    EXPECT_EQ(PauseTiming::nameFromPauseTime(0), QStringLiteral("<ERROR>"));
    for (const int choice : {10, -1, 1000}) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(PauseTiming::minutesFromPauseTime(choice), 0);
        EXPECT_FALSE(PauseTiming::nameFromPauseTime(choice));
    }
}

// 18000 seconds after midnight is the 05:00 day start used in the row comments.
TEST(PauseTimingTest, MinutesUntilDayEndAroundTheDayStart)
{
    struct Row {
        int hour, minute, second;
        qint64 minutes;
    };
    const Row rows[] = {
        {3, 0, 0, 120},  // before the day start: today's 05:00
        {23, 0, 0, 360}, // after it: tomorrow's 05:00
        {5, 0, 0, 1440}, // right at the day start: a whole day
        {4, 59, 30, 0},  // 30 s before: the pause ends at the next tick
        {4, 58, 59, 1},  // partial minutes are cut off
        {5, 0, 1, 1439},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1:%2:%3").arg(row.hour).arg(row.minute).arg(row.second).toStdString());
        FakeClock clock;
        clock.setNow(localTime(2026, 6, 10, row.hour, row.minute, row.second));
        EXPECT_EQ(PauseTiming::minutesUntilDayEnd(18000, clock), row.minutes);
    }
}

TEST(PauseTimingTest, MinutesUntilDayEndWithAMidnightDayStart)
{
    FakeClock clock;
    clock.setNow(localTime(2026, 6, 10, 22, 30));
    // With a midnight day start, 22:30 leaves 90 minutes.
    EXPECT_EQ(PauseTiming::minutesUntilDayEnd(0, clock), 90);
}

// The pause ends where the next day's range begins, when the clock shows the day-start time, also on
// the days the clocks change.
struct DaylightSavingCase {
    const char* name;
    int month, day, hour, minute;
    qint64 minutes;
};

class PauseUntilDayEndOnDaylightSavingDays : public ::testing::TestWithParam<DaylightSavingCase> {};

TEST_P(PauseUntilDayEndOnDaylightSavingDays, EndsWhereTheNextDayRangeBegins)
{
    const DaylightSavingCase& row = GetParam();
    FakeClock clock;
    clock.setNow(localTime(2026, row.month, row.day, row.hour, row.minute));
    const qint64 minutes = PauseTiming::minutesUntilDayEnd(18000, clock);
    EXPECT_EQ(minutes, row.minutes);
    FakeClock atEnd;
    atEnd.setNow(clock.now() + minutes * 60);
    // Besides the count, the moment it lands on must be exactly where today's range starts on the
    // clock at that moment.
    EXPECT_EQ(TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, atEnd).start, atEnd.now());
}

INSTANTIATE_TEST_SUITE_P(PauseTimingTest, PauseUntilDayEndOnDaylightSavingDays,
                         ::testing::Values(
                             // Clocks go forward at 02:00 on 29 March: from 01:00 winter time to 05:00 summer time is
                             // three hours.
                             DaylightSavingCase{"SpringBeforeTheChange", 3, 29, 1, 0, 180},
                             DaylightSavingCase{"SpringAfterTheChange", 3, 29, 3, 30, 90},
                             // Clocks go back at 03:00 on 25 October: from 23:00 summer time to 05:00 winter time is
                             // seven hours.
                             DaylightSavingCase{"AutumnEveningBefore", 10, 24, 23, 0, 420},
                             DaylightSavingCase{"AutumnAfterTheChange", 10, 25, 3, 30, 90}),
                         [](const ::testing::TestParamInfo<DaylightSavingCase>& info) {
                             // Each case's name becomes the test name.
                             return std::string(info.param.name);
                         });

TEST(PauseTimingTest, MinutesUntilDayEndInAHalfHourZone)
{
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    FakeClock clock;
    clock.setNow(localTime(2026, 6, 10, 3, 0));
    // In a half-hour zone 03:00 still leaves 120 minutes to 05:00, so the count follows local
    // clock time.
    EXPECT_EQ(PauseTiming::minutesUntilDayEnd(18000, clock), 120);
}

TEST(PauseTimingTest, MinutesForChoiceTakesTheDayEndForTheLastChoice)
{
    FakeClock clock;
    clock.setNow(localTime(2026, 6, 10, 3, 0));
    // untilDayEndChoice takes the day-end count, 120 minutes at 03:00, while choice 2 takes its
    // table value of 15.
    EXPECT_EQ(PauseTiming::minutesForChoice(PauseTiming::untilDayEndChoice, 18000, clock), 120);
    EXPECT_EQ(PauseTiming::minutesForChoice(2, 18000, clock), 15);
}
