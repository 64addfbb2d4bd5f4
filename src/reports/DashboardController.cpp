/*
 * Builds the dashboard: a content block of fixed size, kept centred across the widget, holds the
 * period selector, share button, ring with its percent and change labels, pause controls, daily
 * average, chart and three top-five cards. setViewModel, called once, gives the ring, chart and
 * cards their own view models and routes the selector's choices to updateDisplayedDuration. Each
 * refresh runs model->refresh, passes the current range to the selector, then reloadData redraws
 * every element. Two single-shot timers are restarted after each tick only while the widget is
 * visible; showEvent starts both and observes private-mode changes, and hideEvent stops both and
 * drops the observer.
 */
#include "reports/DashboardController.h"

#include "core/Localizer.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "reports/ChartController.h"
#include "reports/ChartViewModel.h"
#include "reports/DonutController.h"
#include "reports/DonutViewModel.h"
#include "reports/ReportLabel.h"
#include "reports/ShareWindowController.h"
#include "reports/ShareWindowViewModel.h"
#include "reports/TopFiveController.h"
#include "reports/TopFiveViewModel.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "tracking/Model.h"
#include "tracking/PauseTiming.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

constexpr int sideMargin = 35;
// 610 - 2 * 35 = 540, the same as the chart's naturalWidth, so the chart fills the space between
// the margins.
constexpr int contentWidth = DashboardController::viewSize.width() - 2 * sideMargin;
constexpr QRect periodSelectorRect(sideMargin, 20, 420, 25);
// (610 - 200) / 2 = 205 centres the ring across the block.
constexpr QRect donutRect((DashboardController::viewSize.width() - 200) / 2, 62, 200, 184);
// The chart stands 40 pixels above the lower edge.
constexpr int chartBottom = 40;
constexpr int columnWidth = 160;
// The change text's own grey.
QColor deltaColor()
{
    return QColor(131, 148, 151);
}

// Looks up the localized text for a Latin-1 key.
QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

} // namespace

// m_content is declared before the other children in the header, so it already exists when they
// are constructed with it as parent; reordering those fields would hand them an unset parent.
DashboardController::DashboardController(const ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_content(new QWidget(this)),
      m_periodSelectorContainer(new QWidget(m_content)), m_donut(new DonutController(m_content)),
      m_chart(new ChartController(m_content))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    setProperty("identifier", QStringLiteral("dashboard-root-view"));
    FrameTools::applyClearBackground(*this);
    FrameTools::applyClearBackground(*m_content);
    m_content->setFixedSize(viewSize);
    setMinimumSize(viewSize);
    resize(defaultSize);
    // (804 - 610) / 2 = 97 centres the block in the starting width; resizeEvent keeps it centred
    // afterwards.
    m_content->move((defaultSize.width() - viewSize.width()) / 2, 0);

    m_periodSelectorContainer->setGeometry(periodSelectorRect);
    m_shareBtn = new StyledButton(m_content);
    m_shareBtn->setTitle(text("dashboard.share.btn"));
    m_shareBtn->setFixedSize(m_shareBtn->sizeHint());
    // Right-aligns the button to the content's right edge: 35 + 540 minus its own width, 2 pixels
    // below the selector's top.
    m_shareBtn->move(sideMargin + contentWidth - m_shareBtn->width(), periodSelectorRect.top() + 2);
    connect(m_shareBtn, &QAbstractButton::clicked, this, &DashboardController::onShareBtn);

    // The ring with the productive share in its middle and the change under it.
    m_donut->setGeometry(donutRect);
    // ringRect is in the ring widget's coordinates; the shift moves it into the block's
    // coordinates so the labels can be placed against it.
    const QRectF ring = m_donut->ringRect().translated(donutRect.topLeft());
    m_productivityPercent = ReportLabel::make(m_content, 18, 4, theme.generalText(), Qt::AlignCenter);
    m_productivityPercent->setGeometry(QRect(0, 0, 84, 28));
    // Half of 84 by 28 is 42 by 14, so the label's centre falls on the ring's centre.
    m_productivityPercent->move(int(ring.center().x()) - 42, int(ring.center().y()) - 14);
    m_progressDelta = ReportLabel::make(m_content, 10, 5, deltaColor(), Qt::AlignHCenter | Qt::AlignTop);
    m_progressDelta->setWordWrap(true);
    // The change label reaches 20 pixels past the ring on each side, 8 pixels below the ring, so a
    // wrapped text has room.
    m_progressDelta->setGeometry(donutRect.left() - 20, int(ring.bottom()) + 8, donutRect.width() + 40, 34);

    // The pause controls left of the ring, the daily average right of it.
    const int columnTop = int(ring.center().y()) - 30;
    m_pauseTimePopup = new StyledPopUpButton(m_content);
    // Item tags run from 1 to untilDayEndChoice, and onPrivateModeBtn passes the selected tag on;
    // a choice with no name gets an empty title.
    for (int choice = 1; choice <= PauseTiming::untilDayEndChoice; ++choice)
        m_pauseTimePopup->addItemWithTag(PauseTiming::nameFromPauseTime(choice).value_or(QString()), choice);
    m_pauseTimePopup->setGeometry(sideMargin, columnTop, columnWidth, StyledPopUpButton::defaultHeight);
    m_pauseStatus = ReportLabel::make(m_content, 12, 3, theme.generalText(), Qt::AlignLeft | Qt::AlignVCenter);
    // Takes the popup's place; updatePauseElements shows exactly one of the two.
    m_pauseStatus->setGeometry(sideMargin, columnTop, columnWidth + 10, StyledPopUpButton::defaultHeight);
    m_pauseResumeBtn = new StyledButton(m_content);
    m_pauseResumeBtn->setTitle(text("dashboard.private-mode.btn.pause"));
    // A fixed width follows the title: the button grows for "Resume" and shrinks back.
    m_pauseResumeBtn->setFixedSize(m_pauseResumeBtn->sizeHint());
    m_pauseResumeBtn->move(sideMargin, columnTop + StyledPopUpButton::defaultHeight + 10);
    connect(m_pauseResumeBtn, &QAbstractButton::clicked, this, &DashboardController::onPrivateModeBtn);
    m_dailyAverage = ReportLabel::make(m_content, 12, 3, theme.generalText(), Qt::AlignRight | Qt::AlignVCenter);
    m_dailyAverage->setWordWrap(true);
    // Mirrors the pause column at the right margin: 610 - 35 - 160 = 415.
    m_dailyAverage->setGeometry(viewSize.width() - sideMargin - columnWidth, columnTop, columnWidth, 60);

    m_chart->move(sideMargin, int(KitPainting::fromBottom(viewSize.height(), chartBottom, m_chart->height())));

    // Single-shot, so each tick must restart its timer; refreshPeriod and refreshPauseTimer
    // restart them only while visible, so the cycle ends once the dashboard is hidden.
    for (QTimer* timer : {&m_refreshTodayTimer, &m_refreshPauseTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(refreshIntervalMs);
    }
    connect(&m_refreshTodayTimer, &QTimer::timeout, this, &DashboardController::refreshPeriod);
    connect(&m_refreshPauseTimer, &QTimer::timeout, this, &DashboardController::refreshPauseTimer);
}

DashboardController::~DashboardController() = default;

TopFiveController* DashboardController::makeTop(int productivity, const QPoint& origin)
{
    // The card's y origin is measured from the block's lower edge and turned into a top-down
    // position by fromBottom.
    auto* top = new TopFiveController(m_content);
    top->setProductivity(productivity);
    // Relies on the view model being set; makeTop is only called from setViewModel after it is.
    top->setViewModel(viewModel()->createTopFiveViewModel(productivity));
    top->move(origin.x(), int(KitPainting::fromBottom(viewSize.height(), origin.y(), top->height())));
    top->show();
    return top;
}

void DashboardController::setViewModel(std::unique_ptr<DashboardViewModel> viewModel)
{
    // A second call, or a null view model, is ignored, so the child view models are made only
    // once.
    if (this->viewModel() || !viewModel)
        return;
    KeepsViewModel::setViewModel(std::move(viewModel));
    DashboardViewModel* model = this->viewModel();
    connect(model, &DashboardViewModel::textsChanged, this, &DashboardController::showTexts);

    m_donut->setViewModel(model->createDonutViewModel());
    m_chart->setViewModel(model->createChartViewModel());
    m_productiveTop = makeTop(1, productiveTopOrigin);
    m_neutralTop = makeTop(0, neutralTopOrigin);
    m_distractiveTop = makeTop(-1, distractiveTopOrigin);

    m_periodSelectorController =
        new PeriodSelectorController(model->clock(), model->model().state(), m_periodSelectorContainer);
    auto* layout = new QHBoxLayout(m_periodSelectorContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_periodSelectorController);
    // The selector may call back after the dashboard is destroyed; the guarded pointer then turns
    // the callback into a no-op.
    const QPointer<DashboardController> self(this);
    m_periodSelectorController->setOnTimeRangeSelected([self](const TimeRange& range) {
        if (self)
            self->updateDisplayedDuration(range);
    });
    showTexts();
    updatePauseElements();
}

void DashboardController::refresh()
{
    refreshPeriod();
    emit refreshed();
}

void DashboardController::refreshPeriod()
{
    DashboardViewModel* model = viewModel();
    if (!model)
        return;
    model->refresh();
    // Keeps the selector showing the range the model now refers to, which can move on, for
    // example, after midnight.
    m_periodSelectorController->setTimeRange(model->currentTimeRange());
    reloadData();
    // The period is looked at again in a minute, while the dashboard is shown.
    m_refreshTodayTimer.stop();
    if (isVisible())
        m_refreshTodayTimer.start();
}

void DashboardController::updateDisplayedDuration(const TimeRange& range)
{
    DashboardViewModel* model = viewModel();
    if (!model)
        return;
    // The model may replace the chosen range; the selector is given the replacement so it shows
    // what the totals were computed for.
    const TimeRange shown = model->rangeToShow(range);
    m_periodSelectorController->setTimeRange(shown);
    model->updateTotalsData(shown);
    reloadData();
}

void DashboardController::showTexts()
{
    // Has no null check: it runs only after setViewModel or from the view model's own signal.
    m_productivityPercent->setText(viewModel()->productivityPercent());
    m_dailyAverage->setText(viewModel()->dailyAverage());
}

void DashboardController::reloadData()
{
    if (!viewModel())
        return;
    m_productivityPercent->setToolTip(viewModel()->productivityPercentTooltip());
    // The cards are null until setViewModel; the early return above keeps this loop from reaching
    // them before then.
    for (TopFiveController* top : {m_productiveTop, m_neutralTop, m_distractiveTop})
        top->updateData();
    m_donut->updateView();
    updateDeltaText();
    m_chart->updateView();
}

void DashboardController::updateDeltaText()
{
    m_progressDelta->setText(viewModel()->productivityDeltaText());
    m_progressDelta->setToolTip(viewModel()->productivityDeltaTooltip().value_or(QString()));
}

void DashboardController::updatePauseElements()
{
    // Without a view model the dashboard counts as not paused; any nonzero minute count, negative
    // included, counts as paused.
    const qint64 minutes = viewModel() ? viewModel()->minutesUntilPauseEnds() : 0;
    const bool paused = minutes != 0;
    m_pauseTimePopup->setVisible(!paused);
    m_pauseStatus->setVisible(paused);
    m_pauseResumeBtn->setTitle(paused ? text("dashboard.private-mode.btn.resume")
                                      : text("dashboard.private-mode.btn.pause"));
    if (paused) {
        // Minutes become seconds for the duration text: 90 minutes gives 5400 seconds.
        const QString left = TimeTools::localizedDurationStringFor(minutes * 60, 3) + QStringLiteral("  ");
        m_pauseStatus->setText(text("dashboard.private-mode.status").arg(left));
    }
}

void DashboardController::refreshPauseTimer()
{
    updatePauseElements();
    m_refreshPauseTimer.stop();
    if (isVisible())
        m_refreshPauseTimer.start();
}

void DashboardController::onPrivateModeBtn()
{
    if (!viewModel())
        return;
    // With no selected tag, 0 is passed.
    viewModel()->switchPrivateMode(int(m_pauseTimePopup->selectedTag().value_or(0)));
    updatePauseElements();
}

void DashboardController::onShareBtn()
{
    if (!viewModel())
        return;
    // The share window is made on first use and reused after that.
    if (!m_shareWindowController)
        m_shareWindowController =
            new ShareWindowController(m_services.dialogs, viewModel()->createShareWindowViewModel(), this);
    m_shareWindowController->show();
    m_shareWindowController->raise();
    m_shareWindowController->activateWindow();
    // No control of the window keeps the keyboard and its focus ring.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

void DashboardController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // setMinimumSize(viewSize) keeps the width at 610 or more, so the offset is never negative.
    m_content->move((width() - m_content->width()) / 2, 0);
}

void DashboardController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!viewModel())
        return;
    refreshPeriod();
    refreshPauseTimer();
    NotificationCenter& center = viewModel()->model().notificationCenter();
    // Removing first keeps a second show from registering this dashboard twice.
    center.removeObserver(this);
    center.observe(Notifications::privateModeStateChanged, this,
                   [this](const Notification&) { updatePauseElements(); });
}

void DashboardController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stops both countdowns so no refresh runs while another section is shown; showEvent starts
    // them again.
    m_refreshTodayTimer.stop();
    m_refreshPauseTimer.stop();
    if (viewModel())
        viewModel()->model().notificationCenter().removeObserver(this);
}
