#include "HistoryTestSupport.h"

#include "TestSupport.h"
#include "core/database/HistoryRangeQuery.h"
#include "core/database/HoursOfDayFilter.h"

using TestSupport::localTime;

namespace {

constexpr qint64 nineOClock = 9 * 3600;
constexpr qint64 fiveOClock = 17 * 3600;

TimeRange officeHours(qint64 start, qint64 end)
{
    return TimeRange{start, end, DisplayPeriod::customRange, nineOClock, fiveOClock};
}

TEST(HistoryHoursOfDay, JudgesTheWallClockAlsoOnDaysTheClocksChange)
{
    struct Day {
        const char* what;
        int month;
        int day;
    };
    // Berlin: clocks go forward on 29 March 2026 and back on 25 October 2026.
    const QList<Day> days = {{"ordinary day", 3, 30}, {"clocks go forward", 3, 29}, {"clocks go back", 10, 25}};
    struct Moment {
        int hour;
        int minute;
        int second;
        bool inside;
    };
    const QList<Moment> moments = {{0, 0, 0, false}, {8, 59, 59, false}, {9, 0, 0, true},    {12, 0, 0, true},
                                   {17, 0, 0, true}, {17, 0, 1, false},  {23, 59, 59, false}};
    for (const Day& day : days) {
        HoursOfDayFilter filter(officeHours(0, 1));
        ASSERT_TRUE(filter.isActive());
        for (const Moment& moment : moments) {
            SCOPED_TRACE(::testing::Message()
                         << day.what << " " << moment.hour << ":" << moment.minute << ":" << moment.second);
            const qint64 time = localTime(2026, day.month, day.day, moment.hour, moment.minute, moment.second);
            EXPECT_EQ(filter.wallClockSecondsOfDay(time), moment.hour * 3600 + moment.minute * 60 + moment.second);
            EXPECT_EQ(filter.accepts(time), moment.inside);
        }
    }
}

TEST(HistoryHoursOfDay, TheRepeatedHourShowsTheSameClockTwice)
{
    HoursOfDayFilter filter(officeHours(0, 1));
    const qint64 firstHalfPastTwo = TestSupport::utcTime(2026, 10, 25, 0, 30);
    EXPECT_EQ(filter.wallClockSecondsOfDay(firstHalfPastTwo), 2 * 3600 + 1800);
    EXPECT_EQ(filter.wallClockSecondsOfDay(firstHalfPastTwo + 3600), 2 * 3600 + 1800);
}

TEST(HistoryHoursOfDay, TheWholeDayLetsEverythingPass)
{
    HoursOfDayFilter filter(TimeRange::withBounds(0, 1));
    EXPECT_FALSE(filter.isActive());
    EXPECT_TRUE(filter.accepts(localTime(2026, 3, 29, 3, 0, 0)));
}

TEST(HistoryHoursOfDay, OtherZonesAreJudgedByTheirOwnClock)
{
    TestSupport::ScopedTimeZone kolkata("Asia/Kolkata");
    HoursOfDayFilter filter(officeHours(0, 1));
    EXPECT_TRUE(filter.accepts(localTime(2026, 3, 29, 9, 0, 0)));
    EXPECT_FALSE(filter.accepts(localTime(2026, 3, 29, 8, 59, 59)));
    EXPECT_EQ(filter.wallClockSecondsOfDay(TestSupport::utcTime(2026, 3, 29, 3, 30)), 9 * 3600);
}

class HistoryRangeQueryTest : public HistoryDatabaseTest {
protected:
    void SetUp() override
    {
        HistoryDatabaseTest::SetUp();
        activity = addActivity(addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
                               QStringLiteral("notes.txt"));
    }

    QList<qint64> startsIn(const TimeRange& range)
    {
        QList<qint64> starts;
        HistoryRangeQuery(user(), tables()).forEachSpan(range, [&starts](const HistoryRangeQuery::Span& span) {
            starts.append(span.startTime);
        });
        return starts;
    }

    std::optional<ActivityRecord> activity;
};

TEST_F(HistoryRangeQueryTest, ASpanStartingOnAnHourBoundaryCountsInExactlyOneHour)
{
    const qint64 ten = localTime(2026, 3, 10, 10);
    struct Case {
        const char* what;
        qint64 start;
        QList<int> hours; // the hours (9, 10, 11) whose display range holds the span
    };
    const QList<Case> cases = {
        {"on the hour", ten, {10}},
        {"a second after the hour", ten + 1, {10}},
        {"on the next hour", ten + 3600, {11}},
        // Display ranges end at their last second, and a span starting in that second is theirs.
        {"in the hour's last second", ten + 3599, {10}},
        {"in the last second before the hour", ten - 1, {9}},
    };
    QList<SingleHistoryRecord> spans;
    for (const Case& boundary : cases)
        spans.append(span(*activity, boundary.start, 1));
    store(spans);

    for (const Case& boundary : cases) {
        SCOPED_TRACE(boundary.what);
        QList<int> hours;
        for (const int hour : {9, 10, 11}) {
            const qint64 start = localTime(2026, 3, 10, hour);
            if (startsIn(TimeRange::withBounds(start, start + 3599)).contains(boundary.start))
                hours.append(hour);
        }
        EXPECT_EQ(hours, boundary.hours);
    }
}

TEST_F(HistoryRangeQueryTest, OfficeHoursOverSeveralDaysAndTablesIncludingAClockChange)
{
    QList<SingleHistoryRecord> spans;
    QList<qint64> inside;
    for (const int day : {28, 29, 30, 31}) {
        spans.append(span(*activity, localTime(2026, 3, day, 8, 59, 59), 1));
        spans.append(span(*activity, localTime(2026, 3, day, 9), 60));
        spans.append(span(*activity, localTime(2026, 3, day, 17), 60));
        spans.append(span(*activity, localTime(2026, 3, day, 17, 0, 1), 59));
        inside << localTime(2026, 3, day, 9) << localTime(2026, 3, day, 17);
    }
    store(spans);
    store({span(*activity, localTime(2026, 4, 1, 9, 30), 60)});
    inside << localTime(2026, 4, 1, 9, 30);
    ASSERT_EQ(tables().allTableNames().size(), 2);

    EXPECT_EQ(startsIn(officeHours(localTime(2026, 3, 28), localTime(2026, 4, 2) - 1)), inside);
}

TEST_F(HistoryRangeQueryTest, ASpanStartingInTheRangesLastSecondIsInAndOneAfterItIsNot)
{
    const qint64 start = localTime(2026, 3, 10, 10);
    store({span(*activity, start, 60), span(*activity, start + 60, 60)});
    EXPECT_EQ(startsIn(TimeRange::withBounds(start, start + 59)), QList<qint64>{start});
    EXPECT_EQ(startsIn(TimeRange::withBounds(start + 1, start + 60)), QList<qint64>{start + 60});
    EXPECT_EQ(startsIn(TimeRange::withBounds(start, start + 60)), (QList<qint64>{start, start + 60}));
}

TEST_F(HistoryRangeQueryTest, AMonthTableWhoseFirstSpanStartsInTheRangesLastSecondIsRead)
{
    // The month's table is listed from the first time written to it: here the last second of a day
    // that began in the month before.
    const qint64 lastSecond = TestSupport::utcTime(2026, 4, 1, 0, 29, 59);
    store({span(*activity, lastSecond - 3600, 60)});
    store({span(*activity, lastSecond, 1)});
    ASSERT_EQ(tables().allTableNames().size(), 2);

    EXPECT_EQ(startsIn(TimeRange::withBounds(lastSecond - 86399, lastSecond)),
              (QList<qint64>{lastSecond - 3600, lastSecond}));
}

} // namespace
