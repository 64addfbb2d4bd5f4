#include "CalendarClicks.h"
#include "FakeClock.h"
#include "ScopedLocale.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/HoursRangePopoverController.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "shell/selectors/PeriodPopoverController.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QListView>
#include <QTest>

namespace {

constexpr qint64 dayStart = 18000;

// Wednesday 18 March 2026, 14:00 in Berlin.
class PeriodSelectionTest : public ::testing::Test {
protected:
    TimeRange period(qint64 code) const { return TimeTools::rangeFromDisplayPeriod(code, dayStart, clock); }
    TimeRange previous(const TimeRange& range) const { return PeriodSelection::previousRange(range, dayStart, clock); }
    std::optional<TimeRange> next(const TimeRange& range) const
    {
        return PeriodSelection::nextRange(range, dayStart, clock);
    }

    FakeClock clock{TestSupport::localTime(2026, 3, 18, 14, 0) * 1000};
};

TEST_F(PeriodSelectionTest, PreviousOnTodayIsYesterdayAsADayAndNextComesBackToToday)
{
    const TimeRange today = period(DisplayPeriod::today);
    const TimeRange yesterday = previous(today);
    EXPECT_EQ(yesterday, (TimeRange{today.start - 86400, today.end - 86400, DisplayPeriod::customDay, 0, 86399}));
    EXPECT_EQ(yesterday.start, TestSupport::localTime(2026, 3, 17, 5, 0));
    EXPECT_EQ(PeriodSelection::customItemTitle(yesterday), QStringLiteral("2026-03-17"));
    EXPECT_EQ(previous(yesterday).period, DisplayPeriod::customDay);
    EXPECT_EQ(next(yesterday), today);
}

TEST_F(PeriodSelectionTest, ADayEndingAtTheFirstSecondAfterItStepsByOneDay)
{
    // The timesheet shows a day as {start, start + 86400}.
    const qint64 todayStart = period(DisplayPeriod::today).start;
    const TimeRange shownDay{todayStart - 86400, todayStart, DisplayPeriod::customDay, 0, 86399};
    const TimeRange before = previous(shownDay);
    EXPECT_EQ(before, (TimeRange{todayStart - 2 * 86400, todayStart - 86400, DisplayPeriod::customDay, 0, 86399}));
    EXPECT_EQ(before.start, TestSupport::localTime(2026, 3, 16, 5, 0));
    EXPECT_EQ(next(before), shownDay);
}

TEST_F(PeriodSelectionTest, NextNeverStepsIntoTheFuture)
{
    for (const qint64 code : {DisplayPeriod::today, DisplayPeriod::thisWeek, DisplayPeriod::thisMonth,
                              DisplayPeriod::last7Days, DisplayPeriod::thisYear})
        EXPECT_EQ(next(period(code)), std::nullopt) << code;
}

TEST_F(PeriodSelectionTest, MonthsStepByCalendarMonth)
{
    const TimeRange lastMonth = previous(period(DisplayPeriod::thisMonth));
    EXPECT_EQ(lastMonth, period(DisplayPeriod::lastMonth));
    EXPECT_EQ(next(period(DisplayPeriod::lastMonth)), period(DisplayPeriod::thisMonth));

    const TimeRange january = previous(lastMonth);
    EXPECT_EQ(january.period, DisplayPeriod::customRange);
    EXPECT_EQ(january.start, TestSupport::localTime(2026, 1, 1, 5, 0));
    EXPECT_EQ(january.end, TestSupport::localTime(2026, 2, 1, 5, 0) - 1);
    EXPECT_EQ(next(january), period(DisplayPeriod::lastMonth));

    const TimeRange december = previous(january);
    EXPECT_EQ(december.start, TestSupport::localTime(2025, 12, 1, 5, 0));
    EXPECT_EQ(december.end, TestSupport::localTime(2026, 1, 1, 5, 0) - 1);
    EXPECT_EQ(next(december), january);
}

TEST_F(PeriodSelectionTest, WeeksStepToLastWeekAndBack)
{
    EXPECT_EQ(previous(period(DisplayPeriod::thisWeek)), period(DisplayPeriod::lastWeek));
    EXPECT_EQ(next(period(DisplayPeriod::lastWeek)), period(DisplayPeriod::thisWeek));
}

TEST_F(PeriodSelectionTest, RollingPeriodsMoveBackByTheirLengthAsARange)
{
    const TimeRange last30 = period(DisplayPeriod::last30Days);
    const TimeRange before = previous(last30);
    EXPECT_EQ(before,
              (TimeRange{last30.start - 30 * 86400, last30.end - 30 * 86400, DisplayPeriod::customRange, 0, 86399}));
    EXPECT_EQ(next(before), last30);
}

TEST_F(PeriodSelectionTest, HoursAreKeptWhenTheEndIsAfterTheStart)
{
    TimeRange working = period(DisplayPeriod::today);
    working.hourIntervalStart = 32400;
    working.hourIntervalEnd = 61200;
    const TimeRange yesterday = previous(working);
    EXPECT_EQ(yesterday.hourIntervalStart, 32400);
    EXPECT_EQ(yesterday.hourIntervalEnd, 61200);
    EXPECT_EQ(next(yesterday)->hourIntervalEnd, 61200);

    TimeRange inverted = working;
    inverted.hourIntervalStart = 61200;
    inverted.hourIntervalEnd = 32400;
    EXPECT_EQ(previous(inverted).hourIntervalEnd, 86399);
    EXPECT_EQ(previous(inverted).hourIntervalStart, 61200);
}

TEST_F(PeriodSelectionTest, ACalendarPickCoversWholeUserDaysUpTo365)
{
    EXPECT_EQ(PeriodSelection::calendarPick(QDate(2026, 3, 10), QDate(2026, 3, 10), dayStart),
              (TimeRange{TestSupport::localTime(2026, 3, 10, 5, 0), TestSupport::localTime(2026, 3, 11, 5, 0) - 1,
                         DisplayPeriod::customDay, 0, 86399}));
    const TimeRange twoDays = PeriodSelection::calendarPick(QDate(2026, 3, 11), QDate(2026, 3, 10), dayStart);
    EXPECT_EQ(twoDays.start, TestSupport::localTime(2026, 3, 10, 5, 0));
    EXPECT_EQ(twoDays.end - twoDays.start, 172799);
    EXPECT_EQ(twoDays.period, DisplayPeriod::customRange);
    const TimeRange long_ = PeriodSelection::calendarPick(QDate(2024, 1, 1), QDate(2026, 1, 1), dayStart);
    EXPECT_EQ(long_.end - long_.start, PeriodSelection::longestPickedSpan);
}

TEST_F(PeriodSelectionTest, TheCustomEntryNamesTheFirstAndLastDayOfARange)
{
    EXPECT_EQ(PeriodSelection::customItemTitle(
                  PeriodSelection::calendarPick(QDate(2026, 3, 5), QDate(2026, 3, 10), dayStart)),
              QStringLiteral("2026-03-05 \u2013 2026-03-10"));
    // Days that start at midnight, and a month stepped back to.
    EXPECT_EQ(PeriodSelection::customItemTitle(PeriodSelection::calendarPick(QDate(2026, 3, 5), QDate(2026, 3, 6), 0)),
              QStringLiteral("2026-03-05 \u2013 2026-03-06"));
    EXPECT_EQ(PeriodSelection::customItemTitle(previous(previous(period(DisplayPeriod::thisMonth)))),
              QStringLiteral("2026-01-01 \u2013 2026-01-31"));
    EXPECT_EQ(PeriodSelection::customItemTitle(period(DisplayPeriod::thisWeek)), QStringLiteral("Custom\u2026"));
}

TEST_F(PeriodSelectionTest, TooltipNamesTheDatesAndTheHours)
{
    ScopedLocale locale("en_US");
    EXPECT_EQ(PeriodSelection::tooltip(period(DisplayPeriod::today)), QStringLiteral("Wed, 18 Mar 2026"));
    // A week of user days ends on the calendar day after its last user day.
    EXPECT_EQ(PeriodSelection::tooltip(period(DisplayPeriod::thisWeek)),
              QStringLiteral("Sun, 15 Mar 2026 \u2013 Sun, 22 Mar 2026"));
    TimeRange narrowed = period(DisplayPeriod::today);
    narrowed.hourIntervalStart = 32400;
    narrowed.hourIntervalEnd = 61200;
    EXPECT_EQ(PeriodSelection::tooltip(narrowed), QStringLiteral("Wed, 18 Mar 2026 (9:00 AM \u2013 5:00 PM)"));
}

// A zone with a half-hour offset: days and picks still start at local 05:00.
TEST(PeriodSelectionInKolkata, StepsAndPicksFollowLocalDays)
{
    TestSupport::ScopedTimeZone zone("Asia/Kolkata");
    const FakeClock clock(TestSupport::localTime(2026, 3, 18, 3, 0) * 1000);
    // Before the day start the user's day is still yesterday.
    const TimeRange today = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, dayStart, clock);
    EXPECT_EQ(today.start, TestSupport::localTime(2026, 3, 17, 5, 0));
    const TimeRange yesterday = PeriodSelection::previousRange(today, dayStart, clock);
    EXPECT_EQ(yesterday.start, TestSupport::localTime(2026, 3, 16, 5, 0));
    EXPECT_EQ(PeriodSelection::customItemTitle(yesterday), QStringLiteral("2026-03-16"));
    EXPECT_EQ(PeriodSelection::nextRange(yesterday, dayStart, clock), today);
    EXPECT_EQ(PeriodSelection::nextRange(today, dayStart, clock), std::nullopt);
    EXPECT_EQ(PeriodSelection::calendarPick(QDate(2026, 3, 1), QDate(2026, 3, 1), dayStart).start,
              TestSupport::localTime(2026, 3, 1, 5, 0));
}

TEST(PeriodSelectionPopup, DaysOnlyModeOffersTodayAndTheCustomEntry)
{
    for (const qint64 tag : PeriodSelection::popupTags()) {
        EXPECT_TRUE(PeriodSelection::isTagOffered(tag, false));
        EXPECT_EQ(PeriodSelection::isTagOffered(tag, true), tag == 1 || tag == 11) << tag;
        EXPECT_FALSE(PeriodSelection::popupTitle(tag).isEmpty()) << tag;
    }
    EXPECT_EQ(PeriodSelection::popupTagForPeriod(DisplayPeriod::customDay), DisplayPeriod::customRange);
    EXPECT_EQ(PeriodSelection::customMenuTitle(true), QStringLiteral("Custom day\u2026"));
}

class PeriodSelectorWidgetTest : public PeriodSelectionTest {
protected:
    void SetUp() override
    {
        selector.resize(600, 40);
        selector.show();
        selector.setTimeRange(period(DisplayPeriod::today));
        selector.setOnTimeRangeSelected([this](const TimeRange& range) {
            chosen << range;
            popoversShownAtCallback << (selector.periodPopover()->isVisible() ||
                                        selector.hoursRangePopover()->isVisible());
        });
    }

    int rowOf(qint64 tag) const { return selector.periodPopup()->findData(tag, StyledPopUpButton::TagRole); }

    SettingsFile settingsFile;
    State state{settingsFile.settings()};
    PeriodSelectorController selector{clock, &state};
    QList<TimeRange> chosen;
    QList<bool> popoversShownAtCallback;
};

TEST_F(PeriodSelectorWidgetTest, SettingARangeFromCodeReportsNothing)
{
    selector.setTimeRange(period(DisplayPeriod::thisWeek));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(selector.periodPopup()->selectedTag(), DisplayPeriod::thisWeek);
}

TEST_F(PeriodSelectorWidgetTest, PreviousShowsTheChosenDayOnTheCustomEntry)
{
    QTest::mouseClick(selector.leftBtn(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].period, DisplayPeriod::customDay);
    EXPECT_EQ(selector.periodPopup()->currentText(), QStringLiteral("2026-03-17"));
    QTest::mouseClick(selector.rightBtn(), Qt::LeftButton);
    EXPECT_EQ(chosen.last(), period(DisplayPeriod::today));
    EXPECT_EQ(selector.periodPopup()->currentText(), QStringLiteral("Today"));
    // Next on today: nothing.
    QTest::mouseClick(selector.rightBtn(), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(PeriodSelectorWidgetTest, PickingTheShownEntryAgainChoosesItsRangeAgain)
{
    StyledPopUpButton* popup = selector.periodPopup();
    popup->showPopup();
    QAbstractItemView* list = popup->view();
    const QModelIndex today = popup->model()->index(rowOf(DisplayPeriod::today), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(today).center());
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], period(DisplayPeriod::today));
}

TEST_F(PeriodSelectorWidgetTest, DaysOnlyModeHidesTheOtherEntries)
{
    selector.setDaysOnlyMode(true);
    auto* list = qobject_cast<QListView*>(selector.periodPopup()->view());
    ASSERT_NE(list, nullptr);
    for (const qint64 tag : PeriodSelection::popupTags())
        EXPECT_EQ(list->isRowHidden(rowOf(tag)), tag != 1 && tag != 11) << tag;
}

TEST_F(PeriodSelectorWidgetTest, HoursButtonsFollowTheNarrowing)
{
    EXPECT_TRUE(selector.hoursBtn()->isVisible());
    EXPECT_FALSE(selector.hoursPartBtn()->isVisible());
    TimeRange narrowed = period(DisplayPeriod::today);
    narrowed.hourIntervalStart = 32400;
    selector.setTimeRange(narrowed);
    EXPECT_FALSE(selector.hoursBtn()->isVisible());
    EXPECT_TRUE(selector.hoursPartBtn()->isVisible());
    selector.setNoHoursRange(true);
    EXPECT_FALSE(selector.hoursBtn()->isVisible());
    EXPECT_FALSE(selector.hoursPartBtn()->isVisible());
}

TEST_F(PeriodSelectorWidgetTest, TheCalendarsPickIsChosenAfterItHasClosed)
{
    selector.setDaysOnlyMode(true);
    selector.onPopupValueChanged(rowOf(DisplayPeriod::customRange));
    EXPECT_TRUE(chosen.isEmpty());
    PeriodPopoverController* calendar = selector.periodPopoverController();
    ASSERT_TRUE(selector.periodPopover()->isVisible());
    EXPECT_TRUE(calendar->singleDayMode());
    EXPECT_EQ(calendar->dayStartShift(), dayStart);
    EXPECT_EQ(calendar->datePicker()->selectedDate(), QDate(2026, 3, 18));
    EXPECT_EQ(calendar->datePicker()->maximumDate(), QDate(2026, 3, 18));
    EXPECT_EQ(calendar->hint()->text(), QStringLiteral("Click a day to show it."));

    calendar->onDateSelectionChanged(QDate(2026, 3, 2));
    selector.periodPopover()->close();
    EXPECT_TRUE(chosen.isEmpty()) << "reported only after the popover has closed";
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_FALSE(popoversShownAtCallback[0]);
    EXPECT_EQ(chosen[0], PeriodSelection::calendarPick(QDate(2026, 3, 2), QDate(2026, 3, 2), dayStart));
    EXPECT_EQ(selector.periodPopup()->currentText(), QStringLiteral("2026-03-02"));
}

TEST_F(PeriodSelectorWidgetTest, TwoCalendarClicksPickTheDaysBetween)
{
    selector.onPopupValueChanged(rowOf(DisplayPeriod::customRange));
    PeriodPopoverController* calendar = selector.periodPopoverController();
    EXPECT_EQ(calendar->hint()->text(),
              QStringLiteral("Click a day, then click another day to pick the days between them."));
    calendar->onDateSelectionChanged(QDate(2026, 3, 5));
    calendar->onDateSelectionChanged(QDate(2026, 3, 1));
    // No future day.
    calendar->onDateSelectionChanged(QDate(2026, 3, 20));
    selector.periodPopover()->close();
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], PeriodSelection::calendarPick(QDate(2026, 3, 1), QDate(2026, 3, 5), dayStart));
    EXPECT_EQ(chosen[0].period, DisplayPeriod::customRange);
}

TEST_F(PeriodSelectorWidgetTest, TheSecondClickedDayClosesTheCalendarAndTheSelectorShowsTheDates)
{
    selector.onPopupValueChanged(rowOf(DisplayPeriod::customRange));
    QCalendarWidget& calendar = *selector.periodPopoverController()->datePicker();
    ASSERT_TRUE(clickCalendarDay(calendar, QDate(2026, 3, 10)));
    QApplication::processEvents();
    EXPECT_TRUE(selector.periodPopover()->isVisible()) << "one day of a range picked: the calendar waits";
    EXPECT_TRUE(chosen.isEmpty());

    ASSERT_TRUE(clickCalendarDay(calendar, QDate(2026, 3, 5)));
    EXPECT_FALSE(selector.periodPopover()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !chosen.isEmpty(); }));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], PeriodSelection::calendarPick(QDate(2026, 3, 5), QDate(2026, 3, 10), dayStart));
    EXPECT_EQ(selector.periodPopup()->currentText(), QStringLiteral("2026-03-05 \u2013 2026-03-10"));
    EXPECT_EQ(selector.periodPopup()->selectedTag(), DisplayPeriod::customRange);
    // The popup is wide enough for the dates.
    EXPECT_GE(selector.periodPopup()->sizeHint().width(),
              selector.periodPopup()->fontMetrics().horizontalAdvance(selector.periodPopup()->currentText()));
}

TEST_F(PeriodSelectorWidgetTest, InDaysOnlyModeTheClickedDayClosesTheCalendar)
{
    selector.setDaysOnlyMode(true);
    selector.onPopupValueChanged(rowOf(DisplayPeriod::customRange));
    ASSERT_TRUE(clickCalendarDay(*selector.periodPopoverController()->datePicker(), QDate(2026, 3, 2)));
    EXPECT_FALSE(selector.periodPopover()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen[0], PeriodSelection::calendarPick(QDate(2026, 3, 2), QDate(2026, 3, 2), dayStart));
    EXPECT_EQ(selector.periodPopup()->currentText(), QStringLiteral("2026-03-02"));
}

TEST_F(PeriodSelectorWidgetTest, ClosingTheCalendarWithoutAPickChoosesTheSameRangeAgain)
{
    selector.onPopupValueChanged(rowOf(DisplayPeriod::customRange));
    selector.periodPopover()->close();
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], period(DisplayPeriod::today));
}

TEST_F(PeriodSelectorWidgetTest, TheHoursPopoverNarrowsTheRange)
{
    QTest::mouseClick(selector.hoursBtn(), Qt::LeftButton);
    ASSERT_TRUE(selector.hoursRangePopover()->isVisible());
    HoursRangeSelectorController* hours = selector.hoursRangePopoverController()->hoursRangeSelectorController();
    hours->onValueChanged(HoursRangeSelection::Handle::left, 32400);
    hours->onValueChanged(HoursRangeSelection::Handle::right, 61200);
    selector.hoursRangePopover()->close();
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_FALSE(popoversShownAtCallback[0]);
    TimeRange expected = period(DisplayPeriod::today);
    expected.hourIntervalStart = 32400;
    expected.hourIntervalEnd = 61200;
    EXPECT_EQ(chosen[0], expected);
    EXPECT_TRUE(selector.hoursPartBtn()->isVisible());
}

} // namespace
