/*
 * Builds the share window: a period selector on top, a white card holding a title band and a chart
 * drawn at chartScale, then a status line and the copy and save buttons below it. Picking a period
 * goes through the view model, which updates the shared totals, and then the label and chart are
 * redrawn. Activating the window refreshes everything and starts a one-shot minute timer, and each
 * refresh starts it again. Closing the window stops the timer. Both buttons render only the card,
 * through SharePicture, so the selector and buttons never appear in the picture.
 */
#include "reports/ShareWindowController.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/TimeTools.h"
#include "platform/Dialogs.h"
#include "reports/ChartController.h"
#include "reports/ChartViewModel.h"
#include "reports/ReportLabel.h"
#include "reports/SharePicture.h"
#include "reports/ShareWindowViewModel.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FrameTools.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelection.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "tracking/Model.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace {

// Layout in window points. chartTop is 10 + 44 + 10, so the chart starts 10 points below the title
// band, which itself sits 10 points inside the card.
constexpr int margin = 20;
constexpr int canvasWidth = 418;
constexpr int canvasHeight = 198;
constexpr QRect titleBandRect(10, 10, canvasWidth - 20, 44);
constexpr int chartTop = 64;

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// The white card the picture is made of, with rounded corners.
class ShareCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the rounded card is filled, so the four corners outside a radius of 5 stay unpainted
    // and come out transparent in the rendered picture.
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(rect(), 5, 5);
        painter.fillPath(card, Qt::white);
    }
};

// The title band of the picture: a one-pixel frame in the chart's line colour.
class TitleBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.setPen(QPen(ThemeManager::sharedInstance().chartLines(), 1));
        // Insetting by half a pixel puts the one-pixel pen on whole pixels inside the widget, so
        // no edge of the frame is cut off or blurred.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

ShareWindowController::ShareWindowController(Dialogs& dialogs, std::unique_ptr<ShareWindowViewModel> viewModel,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_viewModel(std::move(viewModel))
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    setWindowTitle(text("share.window.title"));
    setProperty("identifier", QStringLiteral("share-window"));
    FrameTools::applyThemeBackground(*this);

    m_periodSelector = new PeriodSelectorController(m_viewModel->clock(), m_viewModel->model().state(), this);
    // The selector spans the canvas width, from x 20 to 438.
    m_periodSelector->setGeometry(margin, 16, canvasWidth, m_periodSelector->sizeHint().height());
    // The callback can outlive the window, so it checks the guarded pointer and does nothing once
    // the window is gone.
    const QPointer<ShareWindowController> self(this);
    m_periodSelector->setOnTimeRangeSelected([self](const TimeRange& range) {
        if (self)
            self->updateDisplayedDuration(range);
    });

    buildCanvas();

    // QRect::bottom() is top + height − 1, so + 1 gives the first row below the canvas, and the
    // buttons sit 14 points lower.
    const int buttonsTop = m_canvas->geometry().bottom() + 1 + 14;
    m_shareBtn = new StyledButton(this);
    m_shareBtn->setTitle(text("share.btn.copy"));
    m_saveBtn = new StyledButton(this);
    m_saveBtn->setTitle(text("share.btn.save"));
    // Each button is fixed at its hint first, so the right-to-left placement below uses its final
    // width.
    for (StyledButton* button : {m_shareBtn, m_saveBtn})
        button->setFixedSize(button->sizeHint());
    const int right = margin + canvasWidth;
    // The copy button ends flush with the canvas's right edge at 438. The save button ends 8
    // points left of it.
    m_shareBtn->move(right - m_shareBtn->width(), buttonsTop);
    m_saveBtn->move(m_shareBtn->x() - 8 - m_saveBtn->width(), buttonsTop);
    m_statusLabel = ReportLabel::make(this, 11, 3, theme.secondaryText());
    // The status label takes the row from the left margin to 8 points before the save button.
    m_statusLabel->setGeometry(margin, buttonsTop, m_saveBtn->x() - 8 - margin, m_saveBtn->height());
    // Copying acts as the button goes down, as a sharing menu would open.
    connect(m_shareBtn, &QAbstractButton::pressed, this, &ShareWindowController::onShareBtn);
    connect(m_saveBtn, &QAbstractButton::clicked, this, &ShareWindowController::onSaveBtn);

    // Width 2·20 + 418 = 458. Height is the buttons' row plus a 16-point bottom margin.
    setFixedSize(2 * margin + canvasWidth, buttonsTop + m_saveBtn->height() + 16);
    // Single-shot: it fires once, and refresh() starts it again, so the minute repeats only while
    // refreshes keep happening.
    m_refreshTodayTimer.setSingleShot(true);
    m_refreshTodayTimer.setInterval(refreshIntervalMs);
    connect(&m_refreshTodayTimer, &QTimer::timeout, this, &ShareWindowController::refresh);
    new WindowPlacer(*this);
}

ShareWindowController::~ShareWindowController() = default;

void ShareWindowController::buildCanvas()
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_canvas = new ShareCanvas(this);
    // The canvas sits 15 points below the selector's last row.
    m_canvas->setGeometry(margin, m_periodSelector->geometry().bottom() + 1 + 15, canvasWidth, canvasHeight);

    m_titleBackground = new TitleBand(m_canvas);
    m_titleBackground->setGeometry(titleBandRect);
    QLabel* title = ReportLabel::make(m_titleBackground, 13, 6, theme.generalText());
    title->setText(text("share.canvas.title"));
    title->setGeometry(12, 5, 260, 18);
    m_periodLabel = ReportLabel::make(m_titleBackground, 11, 3, theme.secondaryText());
    m_periodLabel->setGeometry(12, 23, 300, 16);
    QLabel* brand = ReportLabel::make(m_titleBackground, 13, 5, theme.generalText(), Qt::AlignRight | Qt::AlignVCenter);
    brand->setText(QStringLiteral("Zentalo"));
    // Right-aligned in a box at x 398 − 112 = 286, 100 wide, so the text ends 12 points inside the
    // band's right edge and is centred vertically.
    brand->setGeometry(titleBandRect.width() - 112, 0, 100, titleBandRect.height());

    // The natural size times 0.7, rounded to whole points, is the area the scaled chart fills.
    const QSize chartSize(int(std::lround(ChartController::naturalWidth * chartScale)),
                          int(std::lround(ChartController::naturalHeight * chartScale)));
    m_chartViewContainer = new QWidget(m_canvas);
    // Centred horizontally on the card with integer halving, so an odd leftover puts the extra
    // point on the right.
    m_chartViewContainer->setGeometry((canvasWidth - chartSize.width()) / 2, chartTop, chartSize.width(),
                                      chartSize.height());
    m_chart = new ChartController(m_chartViewContainer);
    m_chart->setScale(chartScale);
    m_chart->setGeometry(QRect(QPoint(0, 0), chartSize));
    // The chart gets its own view model over the same Model, which is why it can redraw from the
    // totals alone.
    m_chart->setViewModel(m_viewModel->createChartViewModel());
}

void ShareWindowController::refresh()
{
    // The view model's refresh comes first, so the selector and the label below show the period it
    // settled on.
    m_viewModel->refresh();
    m_periodSelector->setTimeRange(m_viewModel->currentTimeRange());
    updateView();
    m_refreshTodayTimer.start();
}

void ShareWindowController::updateDisplayedDuration(const TimeRange& range)
{
    // The range actually shown may differ from the one picked, and both the selector and the
    // totals use the shown one.
    const TimeRange shown = m_viewModel->rangeToShow(range);
    m_periodSelector->setTimeRange(shown);
    m_viewModel->updateTotalsData(shown);
    // What was saved or copied showed the period before.
    m_statusLabel->clear();
    updateView();
}

void ShareWindowController::updateView()
{
    // A period ends at the last second before a day start, early on the next calendar day: the
    // label names the user's last day instead.
    TimeRange shown = m_periodSelector->timeRange();
    shown.end = TimeTools::userDayStartTimeStamp(shown.end, m_viewModel->dayStartTime());
    m_periodLabel->setText(PeriodSelection::tooltip(shown));
    // The chart redraws from the totals that updateTotalsData or refresh last computed.
    m_chart->updateView();
}

QImage ShareWindowController::createImage() const
{
    return SharePicture::render(*m_canvas);
}

bool ShareWindowController::onSaveBtn()
{
    const std::optional<QString> path = m_dialogs.runSavePanel(
        {QStringLiteral("Zentalo-stats.png"), {QStringLiteral("png")}, text("share.save.title")});
    // Cancelling the panel, or an empty path, writes nothing, shows nothing and returns false.
    if (!path || path->isEmpty())
        return false;
    QString error;
    // The picture is rendered anew at each save, so it shows the card as it is at that moment.
    if (SharePicture::writePng(createImage(), *path, &error)) {
        showStatus(text("share.status.saved"));
        return true;
    }
    Log::error(QStringLiteral("Can't save the share picture to %1: %2").arg(*path, error));
    Alert alert;
    // The alert has a single button, index 0, which both Return and Escape trigger.
    alert.style = AlertStyle::critical;
    alert.message = text("share.save.failed.message");
    alert.informativeText = QStringLiteral("%1\n%2").arg(*path, error);
    alert.buttonTitles = {text("share.alert.ok")};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    m_dialogs.runAlert(alert);
    return false;
}

void ShareWindowController::onShareBtn()
{
    // Qt's clipboard takes ownership of the mime data, so it is not deleted here.
    auto* content = new QMimeData;
    content->setText(QStringLiteral("My productivity, tracked with Zentalo"));
    // The text and the image travel together, and the receiving application takes whichever format
    // it accepts.
    content->setImageData(createImage());
    QApplication::clipboard()->setMimeData(content);
    showStatus(text("share.status.copied"));
}

void ShareWindowController::showStatus(const QString& status)
{
    m_statusLabel->setText(status);
}

bool ShareWindowController::event(QEvent* event)
{
    // Every activation refreshes before the base handling, which also restarts the minute timer.
    if (event->type() == QEvent::WindowActivate)
        refresh();
    return QWidget::event(event);
}

void ShareWindowController::closeEvent(QCloseEvent* event)
{
    // Stopping the timer ends the refreshes while the window is closed. The next activation starts
    // them again.
    m_refreshTodayTimer.stop();
    QWidget::closeEvent(event);
}
