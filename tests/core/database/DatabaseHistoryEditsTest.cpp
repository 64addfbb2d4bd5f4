#include "HistoryTestSupport.h"

#include "TestSupport.h"

using TestSupport::localTime;
using TestSupport::utcTime;

namespace {

class DatabaseHistoryEditsTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        const AppRecord app = addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        writing = addActivity(app, QStringLiteral("report.odt"));
        reading = addActivity(app, QStringLiteral("paper.pdf"));
    }

    int id(const std::optional<ActivityRecord>& activity) const { return activity->databaseId(); }

    std::optional<ActivityRecord> writing;
    std::optional<ActivityRecord> reading;
};

TEST_F(DatabaseHistoryEditsTest, RemovingAnActivitysTimeTakesOnlyItsSpansStartingInsideTheRange)
{
    // The range ends at its last second, which it holds.
    const qint64 start = utcTime(2026, 3, 10, 9);
    store({span(*writing, start - 60, 60), span(*writing, start, 60), span(*reading, start + 60, 60),
           span(*writing, start + 120, 60), span(*writing, start + 3599, 1), span(*writing, start + 3600, 60)});

    EXPECT_TRUE(history->removeTimeForActivityId(id(writing), TimeRange::withBounds(start, start + 3599)));
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{id(writing), start - 60, 60, std::nullopt},
                                            {id(reading), start + 60, 60, std::nullopt},
                                            {id(writing), start + 3600, 60, std::nullopt}}));
}

TEST_F(DatabaseHistoryEditsTest, RemovingFutureHistoryKeepsNowAndTakesEveryLaterSpanFromEveryTable)
{
    const qint64 now = utcTime(2026, 3, 31, 23, 50);
    fixture.clock().setNow(now);
    store({span(*writing, now - 60, 60), span(*writing, now, 60), span(*writing, now + 1, 59)});
    store({span(*writing, utcTime(2026, 4, 2, 9), 60)});
    ASSERT_EQ(tables().allTableNames().size(), 2);

    history->removeHistoryFromFuture();
    EXPECT_EQ(allRows(),
              (QList<StoredSpan>{{id(writing), now - 60, 60, std::nullopt}, {id(writing), now, 60, std::nullopt}}));
}

// The local day of 1 April 2026 in Berlin starts at 31 March 22:00 UTC, so it spans two month tables.
class DayAcrossMonthsTest : public DatabaseHistoryEditsTest {
protected:
    void SetUp() override
    {
        DatabaseHistoryEditsTest::SetUp();
        dayStart = localTime(2026, 4, 1);
        project = addProject(QStringLiteral("Thesis"));
        // The March batch runs past midnight UTC without a span crossing it: its last span stays in
        // the March table although it starts in April.
        store({span(*writing, dayStart + 600, 60), span(*reading, dayStart + 660, 60),
               span(*writing, utcTime(2026, 4, 1, 0, 0, 30), 30)});
        store({span(*writing, utcTime(2026, 4, 1, 9), 60), span(*reading, utcTime(2026, 4, 1, 9, 1), 60)});
        ASSERT_EQ(tables().tableNamesForTimeRange(TimeRange::withBounds(dayStart, dayStart + 86400)),
                  (QStringList{QStringLiteral("z_HistoryLog_2026_3"), QStringLiteral("z_HistoryLog_2026_4")}));
    }

    // The first hour of the day (March table), 00:00-01:00 UTC (the March table's April span) and
    // 08:00-10:00 UTC, which begins before the April table's first time and holds its spans.
    QList<HistoryDayRange> ranges() const
    {
        return {{dayStart, 3600}, {utcTime(2026, 4, 1, 0), 3600}, {utcTime(2026, 4, 1, 8), 7200}};
    }

    qint64 dayStart = 0;
    int project = -1;
};

TEST_F(DayAcrossMonthsTest, RemovalReachesBothTables)
{
    EXPECT_TRUE(history->removeHistoryDayRanges(ranges()));
    EXPECT_TRUE(allRows().isEmpty());
}

TEST_F(DayAcrossMonthsTest, AssignmentReachesBothTablesAndMinusOneClearsIt)
{
    EXPECT_TRUE(history->assignHistoryDayRanges(ranges(), project));
    for (const StoredSpan& row : allRows())
        EXPECT_EQ(row.project, project) << row;

    EXPECT_TRUE(history->assignHistoryDayRanges(ranges(), -1));
    for (const StoredSpan& row : allRows())
        EXPECT_EQ(row.project, std::nullopt) << row;
}

TEST_F(DayAcrossMonthsTest, ProjectZeroIsRefusedAndChangesNothing)
{
    const QList<StoredSpan> before = allRows();
    EXPECT_FALSE(history->assignHistoryDayRanges(ranges(), 0));
    EXPECT_FALSE(history->assignHistoryDayRanges({}, project));
    EXPECT_FALSE(history->removeHistoryDayRanges({}));
    EXPECT_EQ(allRows(), before);
}

TEST_F(DayAcrossMonthsTest, AStatementFailingInOneTableUndoesTheWholeEdit)
{
    ASSERT_TRUE(user().executeScript(QStringLiteral(
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON z_HistoryLog_2026_4 BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;")));
    EXPECT_FALSE(history->assignHistoryDayRanges(ranges(), project));
    for (const StoredSpan& row : allRows())
        EXPECT_EQ(row.project, std::nullopt) << row;
}

TEST_F(DatabaseHistoryEditsTest, DayRangesTouchOnlySpansLyingWhollyInsideThem)
{
    const qint64 start = utcTime(2026, 3, 10, 9);
    store({span(*writing, start - 30, 60), span(*writing, start + 60, 60), span(*writing, start + 570, 60)});

    EXPECT_TRUE(history->removeHistoryDayRanges({{start, 120}, {start + 600, 60}}));
    // Cut by the first range's start and by the second range's start: kept. Ending exactly at the
    // first range's end: removed.
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{id(writing), start - 30, 60, std::nullopt},
                                            {id(writing), start + 570, 60, std::nullopt}}));
}

TEST_F(DatabaseHistoryEditsTest, DayRangesWithoutTablesAreRefused)
{
    EXPECT_FALSE(history->removeHistoryDayRanges({{utcTime(2026, 3, 10, 9), 60}}));
}

TEST_F(DatabaseHistoryEditsTest, MovingActivitiesBetweenProjects)
{
    const int five = addProject(QStringLiteral("Five"));
    const int six = addProject(QStringLiteral("Six"));
    const qint64 start = utcTime(2026, 3, 10, 9);
    const TimeRange range = TimeRange::withBounds(start, start + 3599);
    store({span(*writing, start, 60), span(*writing, start + 60, 60, five), span(*reading, start + 120, 60),
           span(*writing, start + 3570, 60), span(*writing, start + 3600, 60)});

    // From none to a project: only the chosen activity's spans without a project starting inside the
    // range, as its totals count them, also one that runs on past its last second.
    EXPECT_TRUE(history->assignRecords({id(writing)}, range, -1, five));
    EXPECT_EQ(allRows(), (QList<StoredSpan>{{id(writing), start, 60, five},
                                            {id(writing), start + 60, 60, five},
                                            {id(reading), start + 120, 60, std::nullopt},
                                            {id(writing), start + 3570, 60, five},
                                            {id(writing), start + 3600, 60, std::nullopt}}));

    EXPECT_TRUE(history->assignRecords({id(writing), id(reading)}, range, five, six));
    EXPECT_EQ(allRows()[0].project, six);
    EXPECT_EQ(allRows()[1].project, six);
    EXPECT_EQ(allRows()[2].project, std::nullopt);
    EXPECT_EQ(allRows()[3].project, six);

    EXPECT_TRUE(history->assignRecords({id(writing)}, range, six, -1));
    EXPECT_EQ(allRows()[0].project, std::nullopt);
    EXPECT_EQ(allRows()[1].project, std::nullopt);
    EXPECT_EQ(allRows()[3].project, std::nullopt);

    const QList<StoredSpan> before = allRows();
    EXPECT_FALSE(history->assignRecords({id(writing)}, range, five, five));
    EXPECT_FALSE(history->assignRecords({id(writing)}, range, 0, five));
    EXPECT_FALSE(history->assignRecords({id(writing)}, range, five, 0));
    EXPECT_FALSE(history->assignRecords({id(writing)}, TimeRange::withBounds(1000, 2000), -1, five));
    EXPECT_EQ(allRows(), before);
}

TEST_F(DatabaseHistoryEditsTest, UnassigningAProjectClearsEveryTableSoItsRowCanGo)
{
    const int project = addProject(QStringLiteral("Gone"));
    const int other = addProject(QStringLiteral("Stays"));
    store({span(*writing, utcTime(2026, 2, 10, 9), 60, project), span(*writing, utcTime(2026, 2, 10, 10), 60, other)});
    store({span(*reading, utcTime(2026, 3, 10, 9), 60, project)});
    EXPECT_FALSE(user().execute(QStringLiteral("DELETE FROM Projects WHERE _id=:id;"), {project}));

    EXPECT_TRUE(history->unassignAllTimeFromProject(project));
    EXPECT_EQ(allRows()[0].project, std::nullopt);
    EXPECT_EQ(allRows()[1].project, other);
    EXPECT_EQ(allRows()[2].project, std::nullopt);
    EXPECT_TRUE(user().execute(QStringLiteral("DELETE FROM Projects WHERE _id=:id;"), {project}));
}

TEST_F(DatabaseHistoryEditsTest, TheNearestSpanOfAProjectIsFoundByItsStartNotByItsRow)
{
    const int project = addProject(QStringLiteral("Nearest"));
    const int other = addProject(QStringLiteral("Other"));
    const qint64 t = utcTime(2026, 3, 15, 12);
    // Stored out of time order, so the row stored last is not the nearest.
    store(
        {span(*writing, t - 600, 60, project), span(*writing, t + 3600, 60, project), span(*writing, t, 60, project)});
    store({span(*writing, t - 60, 60, project), span(*writing, t + 600, 60, project),
           span(*writing, t - 7200, 60, project), span(*writing, t + 7200, 60, project),
           span(*writing, t - 30, 30, other), span(*writing, t + 30, 30, other)});
    store({span(*writing, utcTime(2026, 2, 10, 9), 60, project)});

    EXPECT_EQ(history->findProjectTimestampBefore(project, t), t - 60);
    EXPECT_EQ(history->findProjectTimestampAfter(project, t), t + 600);
    EXPECT_EQ(history->findProjectTimestampBefore(project, utcTime(2026, 3, 1)), utcTime(2026, 2, 10, 9));
    EXPECT_EQ(history->findProjectTimestampBefore(project, utcTime(2026, 2, 10, 9)), -1);
    EXPECT_EQ(history->findProjectTimestampAfter(project, t + 7200), -1);
    EXPECT_EQ(history->findProjectTimestampAfter(addProject(QStringLiteral("Unused")), 0), -1);
}

} // namespace
