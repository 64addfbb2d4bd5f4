#include "TestSupport.h"

#include "core/totals/ProjectTotals.h"

#include <gtest/gtest.h>

TEST(ProjectTotals, AddsSecondsPerActivity)
{
    ProjectTotals totals(1000, 86400);
    EXPECT_EQ(totals.endTime(), 87400);
    ProjectTotalTimeRecord first(5, 60);
    totals.addActivityTotalsFromRecord(first);
    totals.addActivityTotalsFromRecords(QHash<int, ProjectTotalTimeRecord>{{1, {5, 30}}, {2, {6, 90}}});
    // The stored entry is a copy: growing it leaves the argument alone.
    EXPECT_EQ(first.duration(), 60);
    EXPECT_EQ(totals.activityTotals().value(5).duration(), 90);
    EXPECT_EQ(totals.activityTotals().value(6).duration(), 90);
    EXPECT_EQ(totals.duration(), 180);
    EXPECT_EQ(totals.durationString(), QStringLiteral("3m 0s"));
    EXPECT_EQ(totals.categoryTotals(), std::nullopt);
    EXPECT_EQ(totals.categoryIdsTop(), std::nullopt);
}

TEST(ProjectTotals, CategoryTopSkipsUnknownActivities)
{
    ProjectTotals totals(0, 86400);
    totals.addActivityTotalsFromRecords(QList<ProjectTotalTimeRecord>{{1, 100}, {2, 50}, {3, 70}, {4, 500}, {5, 120}});
    totals.calcTopWithActivityCategories({{1, 10}, {2, 20}, {3, 20}, {5, 30}});
    EXPECT_EQ(*totals.categoryTotals(), (QHash<int, qint64>{{10, 100}, {20, 120}, {30, 120}}));
    // Equal seconds are listed by category id.
    EXPECT_EQ(*totals.categoryIdsTop(), (QList<int>{20, 30, 10}));
    EXPECT_EQ(totals.durationStringForCategory(30), QStringLiteral("2m 0s"));
    EXPECT_EQ(totals.durationStringForCategory(99), QStringLiteral("\u2013"));
}

TEST(ProjectTotals, LongStartDateIsComputedOnce)
{
    ProjectTotals totals(TestSupport::localTime(2026, 1, 5, 0, 30), 86400);
    EXPECT_EQ(totals.longStartDateString(), QStringLiteral("Monday, Jan 5, 2026"));
    TestSupport::ScopedTimeZone losAngeles("America/Los_Angeles");
    EXPECT_EQ(totals.longStartDateString(), QStringLiteral("Monday, Jan 5, 2026"));
    ProjectTotals fresh(totals.startTime(), 86400);
    EXPECT_EQ(fresh.longStartDateString(), QStringLiteral("Sunday, Jan 4, 2026"));
}
