/*
 * Draws the productivity ring from the view model's three slice totals. updateView asks the view
 * model to rebuild its totals, then schedules a repaint. paintEvent clips to a band between two
 * ellipses and fills one pie per slice in the theme's productive, neutral and distractive colours.
 * Nothing is drawn until a view model is set.
 */
#include "reports/DonutController.h"

#include "reports/DonutViewModel.h"
#include "shell/kit/KitPainting.h"
#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Qt measures angles in sixteenths of a degree.
constexpr qint64 fullCircle = 360 * 16;

} // namespace

DonutController::DonutController(QWidget* parent) : UpdatableController(parent) {}

DonutController::~DonutController() = default;

void DonutController::setViewModel(std::unique_ptr<DonutViewModel> viewModel)
{
    m_viewModel = std::move(viewModel);
    update();
}

void DonutController::updateView()
{
    if (m_viewModel)
        m_viewModel->updateTotals();
    update();
}

QRectF DonutController::ringRect() const
{
    // Centred horizontally; the vertical place comes from KitPainting::fromBottom with ringBottom
    // and ringSize.
    return QRectF((width() - ringSize) / 2, KitPainting::fromBottom(height(), ringBottom, ringSize), ringSize,
                  ringSize);
}

void DonutController::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_viewModel)
        return;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    const QRectF ring = ringRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath mask;
    // With odd-even filling, the area inside both ellipses (the hole) falls outside the clip. Pies
    // drawn over the whole square then show only in the band.
    mask.setFillRule(Qt::OddEvenFill);
    mask.addEllipse(ring);
    mask.addEllipse(ring.adjusted(holeInset, holeInset, -holeInset, -holeInset));
    painter.setClipPath(mask);
    painter.setPen(Qt::NoPen);

    const auto& slices = m_viewModel->plotData();
    qint64 sum = 0;
    for (const qint64 seconds : slices)
        sum += std::max<qint64>(seconds, 0);
    if (sum <= 0)
        return;
    const QColor* colors[] = {&theme.productive(), &theme.neutral(), &theme.distractive()};
    // Each slice ends where the running total ends, so the slices close the ring without a gap.
    qint64 before = 0;
    for (size_t i = 0; i < slices.size(); ++i) {
        const qint64 seconds = std::max<qint64>(slices[i], 0);
        // Angles come from the running total, so rounding never opens a gap. For example, with
        // slices {60, 30, 30} the sum is 120. The first pie spans 0 to 60*5760/120 = 2880, the
        // second 2880 to 4320, and the third 4320 to 5760.
        const qint64 from = before * fullCircle / sum;
        before += seconds;
        const qint64 to = before * fullCircle / sum;
        if (to == from)
            continue;
        painter.setBrush(*colors[i]);
        // The start angle is converted to sixteenths of a degree. colors has one entry for each of
        // the view model's three slices.
        painter.drawPie(ring, int(startAngle * 16 + from), int(to - from));
    }
}
