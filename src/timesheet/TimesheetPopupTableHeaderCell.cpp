/*
 * A table header cell that picks its title indent from its identifier and, for the "left" and
 * "right" columns, draws an arrows image just after the title. determineShift feeds the base
 * cell's title placement, and draw lets the base cell paint first, then adds the arrows at the
 * point arrowsPosition works out from the title's measured width.
 */
#include "timesheet/TimesheetPopupTableHeaderCell.h"

#include "shell/kit/KitPainting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TimesheetPopupTableHeaderCell::TimesheetPopupTableHeaderCell(QString identifier,
                                                             const std::optional<QString>& localizationPrefix)
    : CustomTableHeaderCell(std::move(identifier), localizationPrefix),
      m_arrows(KitPainting::image(QStringLiteral("table-header-arrows")))
{
}

bool TimesheetPopupTableHeaderCell::isPopup() const
{
    return identifier() == QLatin1String("left") || identifier() == QLatin1String("right");
}

int TimesheetPopupTableHeaderCell::determineShift() const
{
    // The identifier checks come before the project flag, so a project header with identifier
    // "duration" gets 20, not 11.
    if (identifier() == QLatin1String("timeline"))
        return 40;
    if (identifier() == QLatin1String("summary"))
        return 8;
    if (identifier() == QLatin1String("duration"))
        return 20;
    if (m_isProjectHeader)
        return 11;
    return isPopup() ? 9 : 0;
}

QPointF TimesheetPopupTableHeaderCell::arrowsPosition(const QRect& frame, double titleWidth) const
{
    const QFontMetricsF metrics(titleFont());
    const QRectF title = titleRect(frame, metrics.height());
    // Centred on the title's line.
    const double top = title.top() + (metrics.height() - m_arrows.deviceIndependentSize().height()) / 2.0 + 1;
    // The x is the title's end floored, plus the gap, so the image lands on a whole pixel: a title
    // at 10.0 and 37.6 wide gives floor(47.6) + 4 = 51.
    return {std::floor(title.left() + titleWidth) + arrowsGap, std::round(top)};
}

void TimesheetPopupTableHeaderCell::draw(QPainter& painter, const QRect& frame, bool highlighted) const
{
    CustomTableHeaderCell::draw(painter, frame, highlighted);
    if (!isPopup() || m_arrows.isNull())
        return;
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(text());
    painter.save();
    // The clip keeps arrows that overflow a narrow column inside its frame; save and restore hand
    // the painter back as it was.
    painter.setClipRect(frame);
    painter.drawImage(arrowsPosition(frame, titleWidth), m_arrows);
    painter.restore();
}
