#include "core/database/HoursOfDayFilter.h"
#include "TestNames.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::localTime;

namespace {

struct WallClockCase {
    const char* zone;
    int year, month, day, hour, minute, second;
};

class HoursOfDayFilterWallClock : public ::testing::TestWithParam<WallClockCase> {};

TEST_P(HoursOfDayFilterWallClock, ReadsTheLocalClock)
{
    const WallClockCase& c = GetParam();
    TestSupport::ScopedTimeZone zone(c.zone);
    HoursOfDayFilter filter(TimeRange{0, 0, 0, 0, 3600});
    EXPECT_EQ(filter.wallClockSecondsOfDay(localTime(c.year, c.month, c.day, c.hour, c.minute, c.second)),
              c.hour * 3600 + c.minute * 60 + c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, HoursOfDayFilterWallClock,
    ::testing::Values(
        WallClockCase{"Europe/Berlin", 2024, 5, 6, 17, 0, 0},
        WallClockCase{"Europe/Berlin", 2024, 3, 31, 1, 59, 59}, // just before the clocks go forward
        WallClockCase{"Europe/Berlin", 2024, 3, 31, 3, 0, 0},   // just after
        WallClockCase{"Europe/Berlin", 2024, 3, 31, 17, 0, 0}, WallClockCase{"Europe/Berlin", 2024, 4, 1, 0, 30, 0},
        WallClockCase{"Europe/Berlin", 2024, 10, 27, 17, 0, 0}, WallClockCase{"Europe/Berlin", 2024, 10, 28, 0, 0, 0},
        WallClockCase{"Asia/Kolkata", 2024, 5, 6, 0, 0, 0}, WallClockCase{"Asia/Kolkata", 2024, 5, 6, 23, 59, 59},
        WallClockCase{"America/New_York", 2024, 3, 10, 12, 0, 0}, WallClockCase{"UTC", 1970, 1, 1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<WallClockCase>& info) {
        const WallClockCase& c = info.param;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute,
                      c.second);
        return TestNames::from(c.zone) + "At" + stamp;
    });

TEST(HoursOfDayFilter, MomentsInTimeOrderAcrossBothChangesOfTheYear)
{
    HoursOfDayFilter filter(TimeRange{0, 0, 0, 32400, 61200});
    qint64 kept = 0;
    // Every 15 minutes of the year: 9:00 to 17:00 inclusive is 33 moments a day, whatever the day's length.
    const qint64 first = localTime(2024, 1, 1);
    const qint64 last = localTime(2025, 1, 1);
    for (qint64 time = first; time < last; time += 900)
        kept += filter.accepts(time) ? 1 : 0;
    EXPECT_EQ(kept, 366 * 33);
}

TEST(HoursOfDayFilter, WholeDayKeepsEverythingAndIsInactive)
{
    HoursOfDayFilter filter(TimeRange{0, 0, 0, 0, 86399});
    EXPECT_FALSE(filter.isActive());
    EXPECT_TRUE(filter.accepts(localTime(2024, 5, 6, 23, 59, 59)));
    EXPECT_TRUE(HoursOfDayFilter(TimeRange{0, 0, 0, 0, 86398}).isActive());
}

TEST(HoursOfDayFilter, BothEndsOfTheIntervalAreKept)
{
    HoursOfDayFilter filter(TimeRange{0, 0, 0, 32400, 61200});
    EXPECT_FALSE(filter.accepts(localTime(2024, 5, 6, 8, 59, 59)));
    EXPECT_TRUE(filter.accepts(localTime(2024, 5, 6, 9, 0, 0)));
    EXPECT_TRUE(filter.accepts(localTime(2024, 5, 6, 17, 0, 0)));
    EXPECT_FALSE(filter.accepts(localTime(2024, 5, 6, 17, 0, 1)));
    // Going back in time is answered as well.
    EXPECT_TRUE(filter.accepts(localTime(2023, 12, 24, 12, 0, 0)));
}

} // namespace
