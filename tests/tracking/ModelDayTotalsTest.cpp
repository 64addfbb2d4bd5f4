// Every stored second counts in exactly one user day: the totals of the days of a week or a month, as
// the reports ask for them, add up to the totals of the week or month, for any day start, across the
// start of a month's table and on the days the clocks change.
#include "DayBoundarySpans.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/State.h"
#include "core/TimeTools.h"
#include "core/totals/TotalsSnapshot.h"

#include <gtest/gtest.h>

namespace {

struct DayRunCase {
    const char* name;
    const char* zone;
    qint64 dayStartShift;
    int year, month, day;
    int dayCount;
    // The period the reports show for the run, asked on its last day.
    qint64 period;
};

class ModelDayTotalsTest : public ::testing::TestWithParam<DayRunCase>, public ModelFixture {
protected:
    // The totals the reports show for the range.
    TotalsSnapshot totalsOf(const TimeRange& range)
    {
        return model->calcIndividualTotalsSnapshot(range, TimeTools::timeFrameForRange(range));
    }
    // The range the reports make for the period at that moment.
    TimeRange periodAt(qint64 period, qint64 moment)
    {
        clock.setNow(moment);
        return TimeTools::rangeFromDisplayPeriod(period, model->state()->dayStartTime(), clock);
    }
};

TEST_P(ModelDayTotalsTest, TheDaysAddUpToTheirPeriod)
{
    const DayRunCase& c = GetParam();
    TestSupport::ScopedTimeZone zone(c.zone);
    const DayBoundarySpans spans(QDate(c.year, c.month, c.day), c.dayCount, c.dayStartShift);
    clock.setNow(spans.whole().end + 3600);
    ModelBuilder build(start());
    model->state()->setDayStartTime(c.dayStartShift);
    const std::optional<ActivityRecord> editor = build.activity(
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("plan.txt"), 111, QStringLiteral("development"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(spans.write(build, *editor));

    const TimeRange whole = periodAt(c.period, spans.days().constLast().start + 3600);
    ASSERT_EQ(whole.start, spans.whole().start);
    ASSERT_EQ(whole.end, spans.whole().end);
    const TotalsSnapshot period = totalsOf(whole);
    EXPECT_EQ(period.allDurationsSum(), spans.totalSeconds());
    const QList<ProductivityTotals>& frames = period.productivityByTimeFrame();
    ASSERT_EQ(frames.size(), spans.days().size());

    qint64 sumOfDays = 0;
    for (int index = 0; index < spans.days().size(); ++index) {
        const TimeRange day = periodAt(DisplayPeriod::today, spans.days().at(index).start + 3600);
        SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(day.start).toString(Qt::ISODate).toStdString());
        ASSERT_EQ(day.start, spans.days().at(index).start);
        ASSERT_EQ(day.end, spans.days().at(index).end);
        const qint64 seconds = totalsOf(day).allDurationsSum();
        EXPECT_EQ(seconds, spans.secondsOfDay(index));
        EXPECT_EQ(frames.at(index).sum(), seconds);
        sumOfDays += seconds;
    }
    EXPECT_EQ(sumOfDays, period.allDurationsSum());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ModelDayTotalsTest,
    ::testing::Values(
        // Berlin: the clocks go forward on Sunday 29 March 2026 and back on Sunday 25 October.
        DayRunCase{"BerlinSpringWeekFromFive", "Europe/Berlin", 18000, 2026, 3, 23, 7, DisplayPeriod::last7Days},
        DayRunCase{"BerlinSpringWeekFromMidnight", "Europe/Berlin", 0, 2026, 3, 23, 7, DisplayPeriod::last7Days},
        DayRunCase{"BerlinAutumnWeekFromFive", "Europe/Berlin", 18000, 2026, 10, 19, 7, DisplayPeriod::last7Days},
        DayRunCase{"BerlinAutumnWeekFromMidnight", "Europe/Berlin", 0, 2026, 10, 19, 7, DisplayPeriod::last7Days},
        // April's first day begins in March's table (UTC) and May's first second is the next table's.
        DayRunCase{"BerlinAprilFromFive", "Europe/Berlin", 18000, 2026, 4, 1, 30, DisplayPeriod::thisMonth},
        DayRunCase{"BerlinAprilFromMidnight", "Europe/Berlin", 0, 2026, 4, 1, 30, DisplayPeriod::thisMonth},
        DayRunCase{"UtcAprilFromMidnight", "UTC", 0, 2026, 4, 1, 30, DisplayPeriod::thisMonth},
        DayRunCase{"UtcWeekFromFive", "UTC", 18000, 2026, 3, 23, 7, DisplayPeriod::last7Days},
        DayRunCase{"UtcWeekFromMidnight", "UTC", 0, 2026, 3, 23, 7, DisplayPeriod::last7Days},
        // New York: the clocks go forward on Sunday 8 March 2026 and back on Sunday 1 November.
        DayRunCase{"NewYorkSpringWeekFromFive", "America/New_York", 18000, 2026, 3, 2, 7, DisplayPeriod::last7Days},
        DayRunCase{"NewYorkSpringWeekFromMidnight", "America/New_York", 0, 2026, 3, 2, 7, DisplayPeriod::last7Days},
        DayRunCase{"NewYorkAutumnWeekFromFive", "America/New_York", 18000, 2026, 10, 26, 7, DisplayPeriod::last7Days},
        DayRunCase{"NewYorkAutumnWeekFromMidnight", "America/New_York", 0, 2026, 10, 26, 7, DisplayPeriod::last7Days}),
    TestNames::ByName{});

} // namespace
