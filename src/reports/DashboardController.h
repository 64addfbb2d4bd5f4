#pragma once

#include "core/TimeRange.h"
#include "reports/DashboardViewModel.h"
#include "shell/base/KeepsViewModel.h"
#include "shell/base/ScreenServices.h"

#include <QTimer>
#include <QWidget>

class ChartController;
class DonutController;
class PeriodSelectorController;
class QLabel;
class ShareWindowController;
class StyledButton;
class StyledPopUpButton;
class TopFiveController;

// The dashboard: an overview of the shared report period. The productive share in the middle of the
// productivity ring with its change against the period before, the average productive time per day,
// the three top-five cards, the stacked bar chart, the controls that pause tracking for a while, and
// the button that opens the share window.
//
// While it is shown it looks at the period again every minute (a period of a day or less is computed
// again, a longer one only redrawn) and counts the pause down every minute; both timers stop while
// another section is shown.
class DashboardController : public QWidget, public KeepsViewModel<DashboardViewModel> {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 60000;
    // The dashboard's elements stand on a block of this size, centred across the screen's width; the
    // screen starts as wide as the window's toolbar.
    static constexpr QSize viewSize{610, 708};
    static constexpr QSize defaultSize{804, 708};
    // Where the three cards stand in the block, measured from its lower-left corner.
    static constexpr QPoint productiveTopOrigin{35, 248};
    static constexpr QPoint neutralTopOrigin{220, 248};
    static constexpr QPoint distractiveTopOrigin{405, 248};

    explicit DashboardController(const ScreenServices& services, QWidget* parent = nullptr);
    ~DashboardController() override;

    // Given once, before the dashboard is shown; makes the view models of the ring, the chart and
    // the cards from it.
    void setViewModel(std::unique_ptr<DashboardViewModel> viewModel);

    // What the main window asks when it becomes active: the refresh rule, then the next look in a
    // minute. Says so with refreshed().
    void refresh();
    // Shows the period (today in place of an invalid one): computes its totals and redraws.
    void updateDisplayedDuration(const TimeRange& range);
    // Redraws every element from the view model and the Model's totals.
    void reloadData();
    void updateDeltaText();
    void updatePauseElements();
    // Redraws the pause controls and counts down again in a minute.
    void refreshPauseTimer();

    void onShareBtn();
    void onPrivateModeBtn();

    QLabel* productivityPercent() const { return m_productivityPercent; }
    QLabel* progressDelta() const { return m_progressDelta; }
    QLabel* dailyAverage() const { return m_dailyAverage; }
    StyledPopUpButton* pauseTimePopup() const { return m_pauseTimePopup; }
    StyledButton* pauseResumeBtn() const { return m_pauseResumeBtn; }
    QLabel* pauseStatus() const { return m_pauseStatus; }
    StyledButton* shareBtn() const { return m_shareBtn; }
    DonutController* donut() const { return m_donut; }
    ChartController* chart() const { return m_chart; }
    TopFiveController* productiveTop() const { return m_productiveTop; }
    TopFiveController* neutralTop() const { return m_neutralTop; }
    TopFiveController* distractiveTop() const { return m_distractiveTop; }
    PeriodSelectorController* periodSelectorController() const { return m_periodSelectorController; }
    ShareWindowController* shareWindowController() const { return m_shareWindowController; }
    // The one-shot timers of the period and of the pause countdown; they run only while shown.
    QTimer& refreshTodayTimer() { return m_refreshTodayTimer; }
    QTimer& pauseCountdownTimer() { return m_refreshPauseTimer; }

signals:
    // A refresh the window asked for was done.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshPeriod();
    void showTexts();
    TopFiveController* makeTop(int productivity, const QPoint& origin);

    ScreenServices m_services;
    QWidget* m_content;
    QWidget* m_periodSelectorContainer;
    PeriodSelectorController* m_periodSelectorController = nullptr;
    QLabel* m_productivityPercent;
    QLabel* m_progressDelta;
    QLabel* m_dailyAverage;
    StyledPopUpButton* m_pauseTimePopup;
    StyledButton* m_pauseResumeBtn;
    QLabel* m_pauseStatus;
    StyledButton* m_shareBtn;
    DonutController* m_donut;
    ChartController* m_chart;
    TopFiveController* m_productiveTop = nullptr;
    TopFiveController* m_neutralTop = nullptr;
    TopFiveController* m_distractiveTop = nullptr;
    ShareWindowController* m_shareWindowController = nullptr;
    QTimer m_refreshTodayTimer;
    QTimer m_refreshPauseTimer;
};
