#include "reports/ChartController.h"

#include "reports/ChartViewModel.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>

#include <cmath>

namespace {

// The number of bars the chart shows before its first update.
constexpr int initialBarCount = 12;

QFont chartFont(int pixelSize, int weight)
{
    QFont font = ThemeManager::sharedInstance().systemFontOfSize(pixelSize, weight).value_or(QFont());
    // The labels are small: grey-scale smoothing keeps them even on any background, and the narrow
    // face fits a percentage into the slot of one of 31 bars.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setStretch(QFont::Condensed);
    return font;
}

} // namespace

double ChartGeometry::slotWidth(double width, int barCount)
{
    return barCount > 0 ? float(width - 2 * horizontalPadding) / float(barCount) : 0;
}

double ChartGeometry::slotX(int index, double width, int barCount)
{
    return std::trunc(index * slotWidth(width, barCount) + horizontalPadding + 1);
}

int ChartGeometry::fontSize(Row row, int barCount)
{
    if (row == Row::date)
        return barCount <= 18 ? 10 : barCount <= 21 ? 9 : 8;
    return barCount <= 18 ? 10 : barCount <= 24 ? 9 : 8;
}

double ChartGeometry::rowY(Row row, int barCount)
{
    switch (row) {
    case Row::percentage:
        return 148;
    case Row::time:
        return barCount <= 18 ? 119 : barCount <= 24 ? 120 : 122;
    case Row::date:
        return 3;
    }
    return 0;
}

double ChartGeometry::rowHeight(Row row)
{
    return row == Row::time ? 28 : 16;
}

int ChartGeometry::timeRowLineHeight(int barCount)
{
    if (barCount < 16)
        return 0;
    return barCount <= 18 ? 11 : barCount <= 24 ? 10 : 9;
}

ChartController::ChartController(QWidget* parent) : UpdatableController(parent)
{
    resize(naturalWidth, naturalHeight);
}

ChartController::~ChartController() = default;

void ChartController::setViewModel(std::unique_ptr<ChartViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    update();
}

void ChartController::setScale(double scale)
{
    m_scale = scale > 0 ? scale : 1;
    update();
}

void ChartController::updateView()
{
    if (m_viewModel)
        m_viewModel->updateTotals();
    m_padding = ChartGeometry::horizontalPadding;
    update();
}

void ChartController::showEvent(QShowEvent* event)
{
    UpdatableController::showEvent(event);
    updateView();
}

void ChartController::paintEvent(QPaintEvent* /*event*/)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    QPainter painter(this);
    painter.scale(m_scale, m_scale);
    const double width = this->width() / m_scale;
    const double height = this->height() / m_scale;
    const bool updated = m_viewModel && m_padding > 0;
    const int barCount = updated ? m_viewModel->xAxisLength() : initialBarCount;
    if (barCount <= 0)
        return;

    const double plotWidth = width - 2 * m_padding;
    const auto xOf = [&](double x) { return m_padding + x / barCount * plotWidth; };
    // Values measured upwards from the lower edge, drawn downwards from the top.
    const auto yOf = [&](double value) {
        return height - (value - ChartGeometry::yMinimum) / ChartGeometry::yLength * height;
    };

    // A line between every two bars and at both ends.
    painter.setPen(QPen(theme.chartLines(), 1));
    for (int i = 0; i <= barCount; ++i) {
        const double x = std::floor(xOf(i)) + 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    if (!updated)
        return;

    // The productive parts first: each later part covers the one before from the bottom up. Without
    // smoothing the edges fall on whole pixels.
    painter.setPen(Qt::NoPen);
    const std::pair<ChartPlot, QColor> plots[] = {{ChartPlot::productive, theme.productive()},
                                                  {ChartPlot::neutral, theme.neutral()},
                                                  {ChartPlot::distractive, theme.distractive()}};
    for (const auto& [plot, color] : plots) {
        for (int i = 0; i < barCount; ++i) {
            const float tip = m_viewModel->barTip(plot, i);
            if (tip <= 0)
                continue;
            const double left = xOf(i + 0.5 - ChartGeometry::barWidth / 2);
            const double right = xOf(i + 0.5 + ChartGeometry::barWidth / 2);
            painter.fillRect(QRectF(QPointF(left, yOf(tip)), QPointF(right, yOf(0))), color);
        }
    }

    // The three rows of text, each centred in its bar's slot and cut at the slot's edges.
    using Row = ChartGeometry::Row;
    const double slotWidth = ChartGeometry::slotWidth(width, barCount);
    const int lineHeight = ChartGeometry::timeRowLineHeight(barCount);
    const auto drawRow = [&](Row row, const QColor& color, int weight, const auto& textOf) {
        painter.setFont(chartFont(ChartGeometry::fontSize(row, barCount), weight));
        painter.setPen(color);
        const double boxHeight = ChartGeometry::rowHeight(row);
        const double top = height - ChartGeometry::rowY(row, barCount) - boxHeight;
        for (int i = 0; i < barCount; ++i) {
            const QRectF box(ChartGeometry::slotX(i, width, barCount), top, slotWidth, boxHeight);
            const QString text = textOf(i);
            // From 16 bars on the time is written one word a line, in lines tighter than the font's
            // own; so is a time too wide for its slot.
            const bool wraps =
                row == Row::time && (lineHeight > 0 || painter.fontMetrics().horizontalAdvance(text) > slotWidth);
            if (wraps) {
                const int wrappedLineHeight = lineHeight > 0 ? lineHeight : ChartGeometry::fontSize(row, barCount) + 1;
                const QStringList lines = text.split(QLatin1Char(' '));
                for (int line = 0; line < lines.size(); ++line) {
                    const QRectF lineBox(box.left(), box.top() + line * wrappedLineHeight, box.width(),
                                         wrappedLineHeight);
                    painter.drawText(lineBox.intersected(box), Qt::AlignHCenter | Qt::AlignVCenter, lines.at(line));
                }
                continue;
            }
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        }
    };
    drawRow(Row::percentage, theme.generalText(), 4,
            [this](int i) { return m_viewModel->productivityPercentForRecord(i); });
    drawRow(Row::time, theme.chartText(), 3, [this](int i) { return m_viewModel->productiveTimeForRecord(i); });
    drawRow(Row::date, theme.chartText(), 3, [this](int i) { return m_viewModel->framePeriodForRecord(i); });
}
