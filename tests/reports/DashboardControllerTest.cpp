// The dashboard's widgets over a real Model: what they show, the two timers that run only while the
// dashboard is shown, the pause controls and the share window it opens.
#include "FakeDialogs.h"
#include "ReportsFixture.h"

#include "core/Localizer.h"
#include "reports/ChartController.h"
#include "reports/ChartViewModel.h"
#include "reports/DashboardController.h"
#include "reports/DonutController.h"
#include "reports/DonutViewModel.h"
#include "reports/ShareWindowController.h"
#include "reports/TopFiveController.h"
#include "reports/TopFiveViewModel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

namespace {

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// Every test gets a new controller whose dialogs are fakes and whose two service callbacks both
// report success; the view model is set only after the fixture's own SetUp, so it is built over a
// ready `started`.
class DashboardControllerTest : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        dashboard.setViewModel(std::make_unique<DashboardViewModel>(started));
    }
    // Emits the timer's timeout by name, so its handler runs at once instead of after 60 s;
    // whether the timer is rearmed is then up to the handler.
    static void fire(QTimer& timer) { QMetaObject::invokeMethod(&timer, "timeout"); }

    FakeDialogs dialogs;
    DashboardController dashboard{ScreenServices{dialogs, [](const QUrl&) { return true; }, [] { return true; }}};
};

TEST_F(DashboardControllerTest, ShowingComputesTodayAndStartsBothTimers)
{
    // 3 h productive and 1 h neutral give 3 of 4 hours, 75%, and the donut's productive, neutral
    // and distracting parts 3 h, 1 h and 0.
    productive(todayStart(), 3 * hour);
    neutral(todayStart() + 3 * hour, hour);
    dashboard.show();
    EXPECT_EQ(dashboard.viewModel()->currentTimeRange(), period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.periodSelectorController()->timeRange(), period(DisplayPeriod::today));
    EXPECT_EQ(dashboard.productivityPercent()->text(), QStringLiteral("75%"));
    EXPECT_EQ(dashboard.productivityPercent()->toolTip(), dashboard.viewModel()->productivityPercentTooltip());
    EXPECT_EQ(dashboard.donut()->viewModel()->plotData(), (std::array<qint64, 3>{3 * hour, hour, 0}));
    // Today's time lies in its first four hours, so the chart keeps the window of 12 hours.
    EXPECT_EQ(dashboard.chart()->viewModel()->xAxisLength(), 12);
    EXPECT_EQ(dashboard.productiveTop()->nameLabels().first()->text(), QStringLiteral("development"));
    EXPECT_EQ(dashboard.neutralTop()->totalTime()->text(), dashboard.neutralTop()->viewModel()->totalTime());
    EXPECT_EQ(dashboard.progressDelta()->text(), text("dashboard.progress-delta.not-found"));

    // Both timers are single-shot with a one-minute interval, so each firing has to start its
    // timer again, as the test of the minute timer checks.
    for (QTimer* timer : {&dashboard.refreshTodayTimer(), &dashboard.pauseCountdownTimer()}) {
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 60000);
    }
}

TEST_F(DashboardControllerTest, AnotherSectionStopsBothTimers)
{
    dashboard.show();
    dashboard.hide();
    EXPECT_FALSE(dashboard.refreshTodayTimer().isActive());
    EXPECT_FALSE(dashboard.pauseCountdownTimer().isActive());
    // A refresh asked for while hidden schedules nothing either.
    dashboard.refresh();
    EXPECT_FALSE(dashboard.refreshTodayTimer().isActive());
}

TEST_F(DashboardControllerTest, TheMinuteTimerComputesTodayAgain)
{
    dashboard.show();
    QSignalSpy refreshes(&dashboard, &DashboardController::refreshed);
    productive(todayStart(), hour);
    // Moving the clock 60 s before firing shows the totals are computed at the new time, not kept
    // from when the dashboard was shown.
    clock.advance(60);
    fire(dashboard.refreshTodayTimer());
    EXPECT_EQ(started.lastTotalsUpdate(), clock.now());
    EXPECT_EQ(dashboard.productivityPercent()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(dashboard.refreshTodayTimer().isActive());
    // Only the window's requests are reported.
    EXPECT_EQ(refreshes.count(), 0);
    dashboard.refresh();
    EXPECT_EQ(refreshes.count(), 1);
}

TEST_F(DashboardControllerTest, CardsStandInARowAboveTheChart)
{
    // Cards 170 wide start 185 apart, leaving 15 px between them, and all share the top 708 − 248
    // − 202 = 258.
    const std::pair<TopFiveController*, int> cards[] = {
        {dashboard.productiveTop(), 35}, {dashboard.neutralTop(), 220}, {dashboard.distractiveTop(), 405}};
    for (const auto& [card, x] : cards)
        EXPECT_EQ(card->geometry(), QRect(x, 708 - 248 - 202, 170, 202));
    EXPECT_EQ(dashboard.productiveTop()->productivityTitle()->text(), text("dashboard.top.productive"));
    EXPECT_EQ(dashboard.distractiveTop()->titleBackgroundColor(), ThemeManager::sharedInstance().lightDistractive());
    EXPECT_LT(dashboard.distractiveTop()->geometry().bottom(), dashboard.chart()->geometry().top());
    // The chart sits 40 px above the bottom: 708 − 40 − 168 = 500.
    EXPECT_EQ(dashboard.chart()->geometry(), QRect(35, 708 - 40 - 168, 540, 168));
    // The block is centred across the screen, which starts as wide as the window's toolbar.
    EXPECT_EQ(dashboard.size(), QSize(804, 708));
    EXPECT_EQ(dashboard.chart()->mapTo(&dashboard, QPoint(0, 0)), QPoint(97 + 35, 500));
    dashboard.show();
    dashboard.resize(1000, 800);
    EXPECT_EQ(dashboard.chart()->mapTo(&dashboard, QPoint(0, 0)), QPoint(195 + 35, 500));
}

TEST_F(DashboardControllerTest, ThePauseButtonPausesAndTheCountdownFollows)
{
    dashboard.show();
    // The item tagged 3 is the one whose pause the end-time check below expects to last 30
    // minutes.
    ASSERT_TRUE(dashboard.pauseTimePopup()->selectItemWithTag(3));
    dashboard.pauseResumeBtn()->click();
    ASSERT_TRUE(state().isInPrivateMode());
    EXPECT_EQ(state().privateModeEndTime(), clock.now() + 30 * 60);
    EXPECT_FALSE(dashboard.pauseTimePopup()->isVisible());
    EXPECT_TRUE(dashboard.pauseStatus()->isVisible());
    EXPECT_EQ(dashboard.pauseStatus()->text(),
              text("dashboard.private-mode.status").arg(TimeTools::localizedDurationStringFor(30 * 60, 3) + "  "));
    EXPECT_EQ(dashboard.pauseResumeBtn()->title(), text("dashboard.private-mode.btn.resume"));

    // After 10 min 30 s, 19 min 30 s remain, which the status must show as the text for 20 minutes
    // at precision 3.
    clock.advance(10 * 60 + 30);
    fire(dashboard.pauseCountdownTimer());
    EXPECT_EQ(dashboard.pauseStatus()->text(),
              text("dashboard.private-mode.status").arg(TimeTools::localizedDurationStringFor(20 * 60, 3) + "  "));

    // Resumed elsewhere (the tray menu): the controls follow the notification.
    state().exitPrivateMode();
    EXPECT_TRUE(dashboard.pauseTimePopup()->isVisible());
    EXPECT_FALSE(dashboard.pauseStatus()->isVisible());
    EXPECT_EQ(dashboard.pauseResumeBtn()->title(), text("dashboard.private-mode.btn.pause"));
}

TEST_F(DashboardControllerTest, WhileHiddenThePauseIsNotFollowedUntilShownAgain)
{
    dashboard.show();
    dashboard.hide();
    // While hidden, the state change leaves the button as it was; showing again must read the
    // state afresh.
    state().enterPrivateModeFor(5);
    EXPECT_EQ(dashboard.pauseResumeBtn()->title(), text("dashboard.private-mode.btn.pause"));
    dashboard.show();
    EXPECT_EQ(dashboard.pauseResumeBtn()->title(), text("dashboard.private-mode.btn.resume"));
}

TEST_F(DashboardControllerTest, APeriodPickedInTheSelectorIsShown)
{
    dashboard.show();
    productive(todayStart() - day, hour);
    PeriodSelectorController& selector = *dashboard.periodSelectorController();
    const int week = selector.periodPopup()->findData(DisplayPeriod::thisWeek, StyledPopUpButton::TagRole);
    ASSERT_GE(week, 0);
    // The popup's index is found by its tag, and the handler is called directly as a pick by the
    // user would.
    selector.onPopupValueChanged(week);
    EXPECT_EQ(dashboard.viewModel()->currentTimeRange(), period(DisplayPeriod::thisWeek));
    EXPECT_EQ(dashboard.chart()->viewModel()->xAxisLength(), 7);
    // The week holds only yesterday's productive hour, so its share is 100% and the chart has one
    // bar per day.
    EXPECT_EQ(dashboard.productivityPercent()->text(), QStringLiteral("100%"));
}

TEST_F(DashboardControllerTest, TheShareButtonOpensOneWindowThatKeepsItsPeriod)
{
    dashboard.show();
    dashboard.shareBtn()->click();
    ShareWindowController* share = dashboard.shareWindowController();
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isVisible());
    EXPECT_TRUE(share->isWindow());

    // The share window keeps the period set on it across closing, and the button reopens that same
    // object rather than a new one.
    share->updateDisplayedDuration(period(DisplayPeriod::thisMonth));
    share->close();
    dashboard.shareBtn()->click();
    EXPECT_EQ(dashboard.shareWindowController(), share);
    EXPECT_EQ(share->periodSelector()->timeRange(), period(DisplayPeriod::thisMonth));

    // Back on the dashboard, the next refresh shows this month.
    dashboard.refresh();
    EXPECT_EQ(dashboard.periodSelectorController()->timeRange(), period(DisplayPeriod::thisMonth));
    EXPECT_EQ(dashboard.chart()->viewModel()->xAxisLength(), 31);
}

} // namespace
