#include "platform/NoActiveWindowStretches.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NoActiveWindowStretches, TimesEachStretchOnTheWindowSystemsClock)
{
    NoActiveWindowStretches stretches;
    EXPECT_FALSE(stretches.current());
    stretches.note(true, 1000);
    EXPECT_FALSE(stretches.current());

    stretches.note(false, 2000);
    const std::optional<quint64> first = stretches.current();
    ASSERT_TRUE(first);
    // Named none again: still the same stretch.
    stretches.note(false, 2500);
    EXPECT_EQ(stretches.current(), first);
    ASSERT_TRUE(stretches.since(*first));
    EXPECT_EQ(stretches.since(*first)->longestEndedMs, 0);

    stretches.note(true, 2300 + 400);
    EXPECT_FALSE(stretches.current());
    ASSERT_TRUE(stretches.since(*first));
    EXPECT_EQ(stretches.since(*first)->longestEndedMs, 700);

    // A switch from window to window begins none; the next stretch is told apart and counts from the first.
    stretches.note(true, 3000);
    stretches.note(false, 4000);
    const std::optional<quint64> second = stretches.current();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    stretches.note(true, 4100);
    EXPECT_EQ(stretches.since(*first)->longestEndedMs, 700);
    EXPECT_EQ(stretches.since(*second)->longestEndedMs, 100);
}

TEST(NoActiveWindowStretches, ALengthIsRightAcrossTheClockCountingRound)
{
    NoActiveWindowStretches stretches;
    constexpr quint32 last = std::numeric_limits<quint32>::max();
    stretches.note(false, last - 99);
    const std::optional<quint64> stretch = stretches.current();
    ASSERT_TRUE(stretch);
    stretches.note(true, 150);
    ASSERT_TRUE(stretches.since(*stretch));
    EXPECT_EQ(stretches.since(*stretch)->longestEndedMs, 250);
}

TEST(NoActiveWindowStretches, AnUndatedReportOrTooManyStretchesLeaveEarlierOnesUnknown)
{
    NoActiveWindowStretches stretches;
    stretches.note(false, 100);
    const std::optional<quint64> dated = stretches.current();
    ASSERT_TRUE(dated);
    stretches.note(true, std::nullopt);
    EXPECT_FALSE(stretches.since(*dated));
    // None named without a date: no stretch to tell.
    stretches.note(false, std::nullopt);
    EXPECT_FALSE(stretches.current());
    // One that begins later is never taken for the one forgotten.
    stretches.note(false, 500);
    ASSERT_TRUE(stretches.current());
    EXPECT_NE(stretches.current(), dated);

    const std::optional<quint64> oldest = stretches.current();
    for (qsizetype stretch = 0; stretch < NoActiveWindowStretches::kept; ++stretch) {
        stretches.note(true, static_cast<quint32>(1000 + stretch * 100));
        stretches.note(false, static_cast<quint32>(1050 + stretch * 100));
    }
    EXPECT_FALSE(stretches.since(*oldest));
    ASSERT_TRUE(stretches.current());
    EXPECT_TRUE(stretches.since(*stretches.current()));
}
