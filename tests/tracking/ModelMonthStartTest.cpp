// A program that keeps running from one month into the next: the history buffer writes at every
// credit, and every second tracked after the month start is found by the reports, the manual-time
// overlap check and the age cleanup, in the user's own time zone.
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/totals/ProductivityTotals.h"
#include "tracking/Cache.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

using TestSupport::utcTime;

namespace {

struct Stretch {
    qint64 start = 0;
    qint64 end = 0;
};

class ModelMonthStartTest : public ::testing::TestWithParam<const char*>, public ModelFixture {
protected:
    // The user types in the editor from the start for the seconds, with a tracker's pass every three
    // seconds: each pass comes as another window of the editor comes to the front.
    void track(qint64 start, qint64 seconds)
    {
        clock.setNow(start);
        for (qint64 done = 0; done <= seconds; done += 3) {
            desktop.input->releaseKey();
            desktop.activate(QStringLiteral("Editor"), ++m_pid, QStringLiteral("notes.txt"));
            clock.advance(3);
        }
        m_stored.append({start, start + seconds});
    }

    ManualTimeBooking bookManualTime(qint64 start, qint64 seconds)
    {
        const std::optional<ActivityRecord> meeting = ModelBuilder(*model).manualActivity(QStringLiteral("Meeting"));
        EXPECT_TRUE(meeting);
        SingleHistoryRecord record(*meeting);
        SingleTimeRecord time(start);
        time.addDuration(seconds);
        record.setTime(time);
        const ManualTimeBooking booking = model->bookManualTime(record);
        if (booking == ManualTimeBooking::booked)
            m_stored.append({start, start + seconds});
        return booking;
    }

    // Seconds tracked or booked in [start, end).
    qint64 storedIn(qint64 start, qint64 end) const
    {
        qint64 seconds = 0;
        for (const Stretch& stretch : m_stored)
            seconds += std::max<qint64>(0, std::min(end, stretch.end) - std::max(start, stretch.start));
        return seconds;
    }

    // Each frame of the totals of the seconds [start, end), and the range as a whole, holds the seconds
    // stored in it.
    void expectTotalsOf(qint64 start, qint64 end, qint64 frameLength)
    {
        const TotalsSnapshot totals =
            model->calcIndividualTotalsSnapshot(TimeRange::withBounds(start, end - 1), frameLength);
        EXPECT_EQ(totals.allDurationsSum(), storedIn(start, end));
        ASSERT_FALSE(totals.productivityByTimeFrame().isEmpty());
        for (const ProductivityTotals& frame : totals.productivityByTimeFrame()) {
            EXPECT_EQ(frame.sum(), storedIn(frame.startTime(), frame.endTime()))
                << QDateTime::fromSecsSinceEpoch(frame.startTime()).toString(Qt::ISODate).toStdString() << " + "
                << frameLength << " s";
        }
    }

    // The user's day (from the 05:00 day start, local time) that holds the moment.
    static qint64 userDayStart(qint64 time)
    {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(time);
        QDateTime start(local.date(), QTime(5, 0));
        if (start > local)
            start = start.addDays(-1);
        return start.toSecsSinceEpoch();
    }

    // The hours of the users's days of the month start and of 3 February, those days, and the user's
    // month of February in days.
    void expectTotalsOfTheNewMonth()
    {
        for (const qint64 moment : {utcTime(2027, 2, 1), utcTime(2027, 2, 3, 10)}) {
            SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(moment).toString(Qt::ISODate).toStdString());
            const qint64 day = userDayStart(moment);
            expectTotalsOf(day, day + 86400, 3600);
            expectTotalsOf(day, day + 86400, 86400);
        }
        const qint64 monthStart = QDateTime(QDate(2027, 2, 1), QTime(5, 0)).toSecsSinceEpoch();
        const qint64 monthEnd = QDateTime(QDate(2027, 3, 1), QTime(5, 0)).toSecsSinceEpoch();
        expectTotalsOf(monthStart, monthEnd, 86400);
        EXPECT_GT(storedIn(utcTime(2027, 2, 1), monthEnd), 0);
    }

    QList<Stretch> m_stored;
    qint64 m_pid = 6000;
};

TEST_P(ModelMonthStartTest, EverySecondOfTheNewMonthIsFoundWithoutARestart)
{
    TestSupport::ScopedTimeZone zone(GetParam());
    clock.setNow(utcTime(2027, 1, 20, 10));
    startKeepingCache();
    ASSERT_TRUE(cache && cache->writesEveryCredit());

    track(utcTime(2027, 1, 20, 10), 300);
    // Across the month start (in Tokyo 09:00 on the 1st), then, after a night, on 3 February.
    track(utcTime(2027, 1, 31, 23, 55), 600);
    clock.setNow(utcTime(2027, 2, 2, 9));
    ASSERT_EQ(bookManualTime(utcTime(2027, 2, 1, 12), 1800), ManualTimeBooking::booked);
    track(utcTime(2027, 2, 3, 10), 300);
    ASSERT_FALSE(cache->hasUnwrittenHistory());
    expectTotalsOfTheNewMonth();

    clock.setNow(utcTime(2027, 2, 3, 12));
    EXPECT_EQ(bookManualTime(utcTime(2027, 2, 3, 10, 2), 60), ManualTimeBooking::overlapsHistory);
    EXPECT_EQ(bookManualTime(utcTime(2027, 2, 1, 0, 4), 120), ManualTimeBooking::overlapsHistory);
    EXPECT_EQ(bookManualTime(utcTime(2027, 2, 3, 10, 5), 600), ManualTimeBooking::booked);
    expectTotalsOfTheNewMonth();

    // A year on, January's table is old; February's is not, and nothing of February goes with it.
    clock.setNow(utcTime(2028, 1, 25, 12));
    const QStringList old = model->findOldTables();
    EXPECT_EQ(old, QStringList{QStringLiteral("z_HistoryLog_2027_1")});
    ASSERT_TRUE(model->dropOldTables(old));
    for (Stretch& stretch : m_stored)
        stretch.start = std::max(stretch.start, utcTime(2027, 2, 1));
    expectTotalsOfTheNewMonth();
    EXPECT_EQ(storedIn(utcTime(2027, 2, 1), utcTime(2027, 3, 1)), 300 + 1800 + 300 + 600);
}

INSTANTIATE_TEST_SUITE_P(Zones, ModelMonthStartTest, ::testing::Values("UTC", "Asia/Tokyo"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return TestNames::from(info.param); });

} // namespace
