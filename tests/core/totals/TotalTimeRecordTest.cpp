#include "LogCapture.h"

#include "core/totals/TotalTimeRecord.h"

#include <gtest/gtest.h>

TEST(TotalTimeRecord, PositiveSecondsGoToTheProductivityAndEverySecondToTheProject)
{
    TotalTimeRecord record;
    record.addDuration(100, 1, 4, false);
    record.addDuration(30, 1, -1, true);
    record.addDuration(20, 0, -1, false);
    record.addDuration(10, -1, 4, true);
    EXPECT_EQ(record.productiveDuration(), 130);
    EXPECT_EQ(record.neutralDuration(), 20);
    EXPECT_EQ(record.distractiveDuration(), 10);
    EXPECT_EQ(record.allDurations(), 160);
    EXPECT_EQ(record.projectDurations(), (QHash<int, qint64>{{4, 110}, {-1, 50}}));
    EXPECT_EQ(record.durationWithoutChildrenForProject(4), 100);
    EXPECT_EQ(record.durationWithoutChildrenForProject(-1), 20);
    EXPECT_EQ(record.durationWithoutChildrenForProject(99), 0);
    EXPECT_EQ(record.durationForProductivity(1), 130);
    EXPECT_EQ(record.durationForProductivity(0), 20);
    EXPECT_EQ(record.durationForProductivity(-1), 10);
    EXPECT_EQ(record.durationForProductivity(2), 0);
}

TEST(TotalTimeRecord, ZeroOrNegativeSecondsOnlyTouchTheProject)
{
    TotalTimeRecord record;
    record.addDuration(0, 1, 7, false);
    EXPECT_EQ(record.allDurations(), 0);
    EXPECT_EQ(record.projectDurations(), (QHash<int, qint64>{{7, 0}}));
    record.addDuration(50, 1, 7, false);
    record.addDuration(-20, 1, 7, false);
    EXPECT_EQ(record.productiveDuration(), 50);
    EXPECT_EQ(record.projectDurations().value(7), 30);
}

TEST(TotalTimeRecord, WrongProductivityIsLoggedAndReachesOnlyTheProject)
{
    LogCapture log;
    TotalTimeRecord record;
    record.addDuration(40, 5, 2, true);
    EXPECT_EQ(record.allDurations(), 0);
    EXPECT_EQ(record.projectDurations().value(2), 40);
    EXPECT_EQ(record.childProjectDurations().value(2), 40);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong productivity for time record duration")});
}

TEST(TotalTimeRecord, ProjectOwnSecondsAreNotClamped)
{
    // Child sums larger than the totals can only come from inconsistent input.
    TotalTimeRecord odd;
    odd.addDuration(50, 0, -1, true);
    odd.addDuration(-100, 0, -1, false);
    EXPECT_EQ(odd.durationWithoutChildrenForProject(-1), -100);
}

TEST(TotalTimeRecord, ProjectSecondsFromAnotherRecord)
{
    TotalTimeRecord a;
    a.addDuration(10, 1, 3, false);
    TotalTimeRecord b;
    b.addDuration(5, 1, 3, false);
    b.addDuration(7, -1, 8, true);
    a.addProjectDurationFromRecord(b);
    EXPECT_EQ(a.projectDurations(), (QHash<int, qint64>{{3, 15}, {8, 7}}));
    EXPECT_EQ(a.childProjectDurations(), (QHash<int, qint64>{{8, 7}}));
    EXPECT_EQ(a.productiveDuration(), 10);
    EXPECT_EQ(a.distractiveDuration(), 0);
}
