/*
 * Tests the hour-range picker in layers: HoursRangeSelection holds two handle times over a span
 * shifted from midnight in fixed steps, RangeSlider maps values to pixels,
 * HoursRangeSelectorController ties a slider and a label to a selection, and
 * HoursRangePopoverController writes the chosen hours into a TimeRange when its CustomPopover
 * closes. Selection tests call setup first, then handleMoved with positions relative to the shift,
 * and read leftTime and rightTime as seconds from midnight. LogCapture collects the one log line
 * setup writes per corrected argument, and ScopedLocale fixes the clock style the labels use.
 */
#include "LogCapture.h"
#include "ScopedLocale.h"

#include "shell/base/CustomPopover.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/HoursRangeSelection.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "shell/selectors/RangeSlider.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Handle = HoursRangeSelection::Handle;

// A whole-day selection: 86400 seconds from midnight, fourth argument true, in ten-minute steps
// unless another step is given.
HoursRangeSelection daySelection(qint64 left, qint64 right, qint64 step = 600)
{
    HoursRangeSelection selection;
    selection.setup(86400, 0, step, true, left, right);
    return selection;
}

TEST(HoursRangeSelection, HandlesRoundInwardsToTheStep)
{
    HoursRangeSelection selection = daySelection(0, 86400);
    selection.handleMoved(Handle::left, 25920);  // ratio 0.3
    selection.handleMoved(Handle::right, 60480); // ratio 0.7
    // Rounding goes towards the other handle: the left 25920 rises to 26400 and the right 60480
    // falls to 60000, both multiples of 600.
    EXPECT_EQ(selection.leftTime(), 26400);
    EXPECT_EQ(selection.rightTime(), 60000);
    // On the grid already: unchanged.
    selection.handleMoved(Handle::left, 3000);
    EXPECT_EQ(selection.leftTime(), 3000);
}

TEST(HoursRangeSelection, RightHandleAtTheEndReportsTheDaysLastSecond)
{
    HoursRangeSelection selection = daySelection(0, 3600);
    selection.handleMoved(Handle::right, 86400);
    // The position stays at the span's end while the reported time stops at 86399, the day's last
    // second.
    EXPECT_EQ(selection.rightPosition(), 86400);
    EXPECT_EQ(selection.rightTime(), 86399);
    // rangeWithHours keeps that end unchanged as hourIntervalEnd.
    EXPECT_EQ(HoursRangeSelection::rangeWithHours(TimeRange{1000, 87399, 1, 0, 3600}, 0, selection.rightTime())
                  .hourIntervalEnd,
              86399);
}

TEST(HoursRangeSelection, SpanEndIsReportedOneSecondEarlierUnlessTheLastSecondIsIncluded)
{
    HoursRangeSelection selection;
    // An eight-hour span from 09:00 in five-second steps, the right handle at its end, 61200; with
    // the fourth argument false the end is reported one second short until
    // setIncludeLastSecond(true).
    selection.setup(28800, 32400, 5, false, 32400, 61200);
    EXPECT_EQ(selection.rightTime(), 61199);
    selection.setIncludeLastSecond(true);
    EXPECT_EQ(selection.rightTime(), 61200);
}

TEST(HoursRangeSelection, SetupCorrectsAndLogsOneLineEach)
{
    {
        LogCapture log;
        HoursRangeSelection selection;
        // A duration above one day is cut to 86400.
        selection.setup(90000, 0, 600, true, 0, 86400);
        EXPECT_EQ(selection.duration(), 86400);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Incorrect range selector duration: 86400")});
    }
    {
        LogCapture log;
        // Left after right: both handles take the right time, 1800, in positions and times alike.
        HoursRangeSelection selection = daySelection(3600, 1800);
        EXPECT_EQ(selection.leftTime(), 1800);
        EXPECT_EQ(selection.rightTime(), 1800);
        EXPECT_EQ(selection.leftPosition(), 1800);
        EXPECT_EQ(selection.rightPosition(), 1800);
        EXPECT_EQ(log.lines(),
                  QStringList{QStringLiteral("~x~> Incorrect range where left time > right time: 3600 > 1800")});
    }
    {
        LogCapture log;
        HoursRangeSelection selection;
        // The shift of 90000 is cut to 86400, then both times are brought into the span 86400 to
        // 90000, the right one to shift plus duration, with one line each in the order shift,
        // left, right.
        selection.setup(3600, 90000, 600, true, 100, 200000);
        EXPECT_EQ(selection.shiftFromMidnight(), 86400);
        EXPECT_EQ(selection.leftTime(), 86400);
        EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Incorrect range selector shift: 86400"),
                                            QStringLiteral("~x~> Incorrect range selector left time: 86400"),
                                            QStringLiteral("~x~> Incorrect range selector right time: 90000")}));
    }
}

TEST(HoursRangeSelection, AStepOfZeroBecomesOneSecondInsteadOfDividingByZero)
{
    LogCapture log;
    HoursRangeSelection selection = daySelection(0, 86400, 0);
    // With the one-second step, 1234 is already on the grid and stays as moved.
    selection.handleMoved(Handle::left, 1234);
    EXPECT_EQ(selection.leftTime(), 1234);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Incorrect range selector step: 0")});
}

TEST(HoursRangeSelection, HoursWrittenBackToTheRange)
{
    const qint64 start = 1700000000;
    // A chosen range of one day becomes a chosen day; two days stay a range.
    EXPECT_EQ(HoursRangeSelection::rangeWithHours(TimeRange{start, start + 86399, 11, 0, 86399}, 3600, 7200),
              (TimeRange{start, start + 86399, 10, 3600, 7200}));
    // Only the hour bounds change when the range spans two days; the third field stays 11.
    EXPECT_EQ(HoursRangeSelection::rangeWithHours(TimeRange{start, start + 172799, 11, 0, 86399}, 3600, 7200),
              (TimeRange{start, start + 172799, 11, 3600, 7200}));
    // The same place for both handles: to the end of the day.
    EXPECT_EQ(HoursRangeSelection::rangeWithHours(TimeRange{start, start + 86399, 1, 0, 86399}, 3600, 3600),
              (TimeRange{start, start + 86399, 1, 3600, 86399}));
    // Handles at 0 and 86399 leave a whole-day range as it was.
    EXPECT_EQ(HoursRangeSelection::rangeWithHours(TimeRange{start, start + 86399, 1, 0, 86399}, 0, 86399),
              (TimeRange{start, start + 86399, 1, 0, 86399}));
}

// How the handle times were once computed: both handles again from single-precision ratios on every
// move. It moves a handle that sits on the grid at 00:50 to 01:00.
qint64 singlePrecisionLeftTime(qint64 leftTime)
{
    const float ratio = static_cast<float>(leftTime) / 86400.0f;
    // Since 3600 comes back, the float round trip of 3000 lands a little above 3000, and ceil
    // turns just over 5 steps into 6.
    return static_cast<qint64>(600.0f * std::ceil(ratio * 86400.0f / 600.0f));
}

TEST(HoursRangeSelection, TheOldRecomputationMovedAnUntouchedHandle)
{
    EXPECT_EQ(singlePrecisionLeftTime(3000), 3600);
}

// Every ten-minute position of the popover's slider: moving one handle never moves the other.
TEST(HoursRangeSelection, UntouchedHandleKeepsItsTimeAtEveryTenMinutePosition)
{
    // All 145 grid times from 0 to 86400; for each, the right handle goes to the same time, one
    // second later, the midpoint, the last second and the end, and the left time must not move.
    for (qint64 time = 0; time <= 86400; time += 600) {
        HoursRangeSelection selection = daySelection(time, 86400);
        for (const qint64 moved : {time, time + 1, (time + 86400) / 2, qint64{86399}, qint64{86400}}) {
            selection.handleMoved(Handle::right, moved);
            ASSERT_EQ(selection.leftTime(), time) << "right moved to " << moved;
        }
        HoursRangeSelection fromTheLeft = daySelection(0, time);
        // A right handle at 86400 is reported as 86399, so only the last grid time expects that.
        const qint64 reported = time == 86400 ? 86399 : time;
        // qMax keeps time - 1 from going below zero when time is 0.
        for (const qint64 moved : {qint64{0}, time / 2, qMax<qint64>(0, time - 1), time}) {
            fromTheLeft.handleMoved(Handle::left, moved);
            ASSERT_EQ(fromTheLeft.rightTime(), reported) << "left moved to " << moved;
        }
    }
}

// The manual-time use: a stretch of an afternoon in five-second steps.
TEST(HoursRangeSelection, UntouchedHandleKeepsItsTimeAtEveryFiveSecondPosition)
{
    const qint64 shift = 49000;
    const qint64 duration = 7200;
    for (qint64 offset = 0; offset <= duration; offset += 5) {
        HoursRangeSelection selection;
        // A fresh selection per offset, so every offset starts from the same state.
        selection.setup(duration, shift, 5, false, shift + offset, shift + duration);
        // Positions are relative to the shift: (offset + duration) / 2 lies inside the span and
        // duration is its end.
        selection.handleMoved(Handle::right, (offset + duration) / 2);
        selection.handleMoved(Handle::right, duration);
        ASSERT_EQ(selection.leftTime(), shift + offset);

        // setup runs again on the same object, so the test relies on it replacing both handles.
        selection.setup(duration, shift, 5, false, shift, shift + offset);
        selection.handleMoved(Handle::left, offset / 2);
        // With the fourth argument false, a right handle at the span's end reads one second early.
        ASSERT_EQ(selection.rightTime(), offset == duration ? shift + offset - 1 : shift + offset);
    }
}

TEST(RangeSlider, ValuesAndPositionsMapBothWays)
{
    const double width = 318; // a 300-pixel track
    // Value 0 sits half a knob in from the left edge and the maximum half a knob in from the
    // right.
    EXPECT_EQ(RangeSlider::valueAt(RangeSlider::knobSize / 2.0, width, 86400), 0);
    EXPECT_EQ(RangeSlider::valueAt(width - RangeSlider::knobSize / 2.0, width, 86400), 86400);
    // Points outside the track clamp to 0 and to the maximum.
    EXPECT_EQ(RangeSlider::valueAt(-50, width, 86400), 0);
    EXPECT_EQ(RangeSlider::valueAt(1000, width, 86400), 86400);
    // positionOf and valueAt round-trip exactly at midday.
    EXPECT_EQ(RangeSlider::valueAt(RangeSlider::positionOf(43200, width, 86400), width, 86400), 43200);
}

class HoursSelectorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        selector.show();
        // The left handle starts at 3000 and the right at the day's end; the callback is attached
        // after setup, so updates counts the drags alone.
        selector.setupWithDuration(86400, 0, 600, true, 3000, 86400);
        selector.setOnRangeWasUpdated([this] { ++updates; });
    }

    QPoint pointAt(qint64 value) const
    {
        RangeSlider* slider = selector.slider();
        // The rounded pixel point of a value at the slider's vertical middle, for synthetic mouse
        // events.
        return QPoint(qRound(RangeSlider::positionOf(value, slider->width(), slider->maximum())), slider->height() / 2);
    }

    HoursRangeSelectorController selector;
    int updates = 0;
};

TEST_F(HoursSelectorWidgetTest, DraggingTheRightHandleLeavesTheLeftTime)
{
    EXPECT_EQ(updates, 0) << "a setup reports nothing";
    RangeSlider* slider = selector.slider();
    // Pressing at the end takes the right handle, which the drag carries to about 61000.
    QTest::mousePress(slider, Qt::LeftButton, {}, pointAt(86400));
    QTest::mouseMove(slider, pointAt(61000));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, pointAt(61000));
    EXPECT_GE(updates, 1);
    EXPECT_EQ(selector.leftTime(), 3000);
    // The released time is on the 600-second grid, below 61000 and no more than 900 seconds under
    // it.
    EXPECT_EQ(selector.rightTime() % 600, 0);
    EXPECT_LT(selector.rightTime(), 61000);
    EXPECT_GT(selector.rightTime(), 61000 - 600 - 300);
}

TEST_F(HoursSelectorWidgetTest, ADraggedHandleStopsAtTheOther)
{
    selector.setupWithDuration(86400, 0, 600, true, 30000, 40000);
    RangeSlider* slider = selector.slider();
    QTest::mousePress(slider, Qt::LeftButton, {}, pointAt(30000));
    QTest::mouseMove(slider, pointAt(80000));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, pointAt(80000));
    // Dragged past the right handle, the left stops at 40000 and neither handle passes the other.
    EXPECT_EQ(slider->value(Handle::left), 40000);
    EXPECT_EQ(slider->value(Handle::right), 40000);
    EXPECT_EQ(selector.rightTime(), 40000);
}

TEST(HoursSelectorLabel, TimesInTheLocalesClockStyle)
{
    {
        ScopedLocale locale("de_DE");
        HoursRangeSelectorController selector;
        selector.setupWithDuration(86400, 0, 600, true, 0, 86399);
        // German writes 24-hour times with leading zeros and an en dash between; 86399 shows as
        // 23:59, without seconds.
        EXPECT_EQ(selector.label()->text(), QStringLiteral("00:00 \u2013 23:59"));
    }
    {
        ScopedLocale locale("en_US");
        HoursRangeSelectorController selector;
        selector.setupWithDuration(86400, 0, 600, true, 32400, 61200);
        // US English writes 12-hour times with AM and PM.
        EXPECT_EQ(selector.label()->text(), QStringLiteral("9:00 AM \u2013 5:00 PM"));
    }
}

class HoursPopoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        anchor.resize(200, 100);
        anchor.show();
    }

    void openWith(const TimeRange& range)
    {
        content->setTimeRange(range);
        popover.showRelativeToRect(QRect(0, 0, 50, 20), &anchor);
    }

    void closeAndSettle()
    {
        popover.close();
        // processEvents delivers what closing queued before the test reads the range.
        QApplication::processEvents();
    }

    QWidget anchor;
    // content is declared before popover, so it already exists when popover is constructed from
    // it.
    HoursRangePopoverController* content = new HoursRangePopoverController;
    CustomPopover popover{content};
};

TEST_F(HoursPopoverTest, WholeDayOpensWithTheHandlesAtTheEndsAndClosesUnchanged)
{
    ScopedLocale locale("de_DE");
    // One day with hours 0 to 86399 must open with the handles at both ends and come back equal
    // after closing untouched.
    const TimeRange day{1700000000, 1700086399, 1, 0, 86399};
    openWith(day);
    RangeSlider* slider = content->hoursRangeSelectorController()->slider();
    EXPECT_EQ(slider->value(Handle::left), 0);
    EXPECT_EQ(slider->value(Handle::right), 86399);
    EXPECT_EQ(content->hoursRangeSelectorController()->label()->text(), QStringLiteral("00:00 \u2013 23:59"));
    closeAndSettle();
    EXPECT_EQ(content->timeRange(), day);
}

TEST_F(HoursPopoverTest, TheHoursAreWrittenBackBeforeTheOwnerReadsThem)
{
    std::optional<TimeRange> seen;
    content->setOnViewWillDisappear([&] { seen = content->timeRange(); });
    openWith(TimeRange{1700000000, 1700086399, 11, 0, 86399});
    // onValueChanged is called directly, with the positions of the rounding test, which round
    // inwards to 26400 and 60000.
    content->hoursRangeSelectorController()->onValueChanged(Handle::left, 25920);
    content->hoursRangeSelectorController()->onValueChanged(Handle::right, 60480);
    closeAndSettle();
    ASSERT_TRUE(seen.has_value());
    // The disappear callback already sees the hours, and the one-day range's third field becomes
    // 10 as rangeWithHours gives.
    EXPECT_EQ(*seen, (TimeRange{1700000000, 1700086399, 10, 26400, 60000}));
}

TEST(HoursPopoverTooltip, BothBoundsWithoutSeconds)
{
    ScopedLocale locale("de_DE");
    // 61199 shows as 16:59: seconds are dropped, not rounded up.
    EXPECT_EQ(HoursRangePopoverController::tooltipForHoursRange(TimeRange{0, 0, 1, 32400, 61199}),
              QStringLiteral("09:00 \u2013 16:59"));
}

} // namespace
