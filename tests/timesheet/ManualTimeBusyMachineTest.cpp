// The stretch the manual-time window offers after idle time, on a busy machine: the clock moves on at
// every reading while the tracker's passes run, and the stretch is still the time the tracker left out
// while the user was away, never a second between two of its rows.
#include "TimesheetFixture.h"

#include "timesheet/ManualTimeViewModel.h"

namespace {

class ManualTimeBusyMachineTest : public TimesheetFixture {
protected:
    static constexpr qint64 msPerReading = 45;

    // A tracking pass with the editor in front, the milliseconds before a whole second about the
    // seconds ahead; where its record starts.
    qint64 passAfter(qint64 seconds, qint64 msBefore = 0)
    {
        clock.runToBeforeASecond(seconds, msBefore);
        desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("plan.txt"));
        const std::optional<SingleHistoryRecord>& record = model->state()->currentRecord();
        EXPECT_TRUE(record && record->time());
        return record && record->time() ? record->time()->start() : 0;
    }
};

TEST_F(ManualTimeBusyMachineTest, TheStretchIsTheTimeLeftOutWhileTheUserWasAway)
{
    state().setMinutesUntilIdle(1);
    clock.moveOnAtEveryReading(msPerReading);
    // The pass back begins ever earlier before a whole second, which then begins while it runs.
    for (qint64 round = 1; round <= 12; ++round) {
        // At work: typing, a pass every three seconds.
        for (int pass = 0; pass < 3; ++pass) {
            desktop.input->releaseKey();
            passAfter(3);
        }
        // Away for two minutes: the passes credit the first minute, then find the user idle.
        passAfter(20);
        const qint64 leftOutFrom = passAfter(20);
        qint64 leftOutTo = passAfter(25);
        for (int pass = 0; pass < 3; ++pass)
            leftOutTo = passAfter(20);
        // Back: the first pass credits the seconds since the pass before, and the offer looks.
        desktop.input->releaseKey();
        passAfter(2, 15 * round);
        const TimeRange stretch = ManualTimeViewModel(*model).findLastIdleTimeRange();
        EXPECT_EQ(stretch.start, leftOutFrom) << "round " << round;
        EXPECT_EQ(stretch.end, leftOutTo) << "round " << round << ": " << stretch.end - stretch.start
                                          << " s offered instead of " << leftOutTo - leftOutFrom;
    }
}

} // namespace
