/*
 * Renders a row's minute slots into an offscreen image once per redrawWithData and keeps
 * selections in a second image. drawSelectionFrom adds to that image until clearSelections empties
 * it. paintEvent lays down a white background, then the strip image, then the selection image, so
 * selections stay on top and a new selection never needs the bars drawn again.
 */
#include "timesheet/TimelineChartContainer.h"

#include "shell/kit/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Bars are placed from the strip's bottom edge upward, as the minute bars grow from the baseline.
QRect fromBottom(int x, int y, int width, int height)
{
    // Flips y so that bars are given by their distance from the bottom: a 24-high bar 4 above the
    // bottom spans y 4 to 28.
    return {x, TimelineChartContainer::stripHeight - y - height, width, height};
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

TimelineChartContainer::TimelineChartContainer(QWidget* parent) : QWidget(parent)
{
    // Sized before the buffers are made, since emptyImage takes the widget's size, 368 by 32.
    setFixedSize(stripWidth, stripHeight);
    // Clicks pass through to the row below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timelineBuffer = emptyImage();
    m_selectionBuffer = emptyImage();
}

QImage TimelineChartContainer::emptyImage() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void TimelineChartContainer::redrawWithData(const std::vector<TimelineChartSlot>& minutes)
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    m_drawingData = minutes;
    m_timelineBuffer = emptyImage();
    QPainter painter(&m_timelineBuffer);
    for (const TimelineChartSlot& slot : m_drawingData) {
        const int x = int(slot.fillX());
        // The full bar, in the slot's activity colour; the marks drawn after it cover parts of it.
        painter.fillRect(fromBottom(x, 4, barWidth, 24), slot.activityColor());
        const QList<TimelineChartSlot::ProjectMark>& projects = slot.projectsData();
        // Only the first two marks are drawn: two get 6 pixels each (y 22 to 28 and 16 to 22), one
        // alone gets 12 (16 to 28).
        if (projects.size() >= 2) {
            painter.fillRect(fromBottom(x, 4, barWidth, 6), projects.at(0).color);
            painter.fillRect(fromBottom(x, 10, barWidth, 6), projects.at(1).color);
        } else if (projects.size() == 1) {
            painter.fillRect(fromBottom(x, 4, barWidth, 12), projects.at(0).color);
        }
        // A 5-pixel square at the top of the bar, y 4 to 9, for manual time outside idle minutes.
        if (slot.hasManualTime() && !slot.isIdle())
            painter.fillRect(fromBottom(x, 23, barWidth, 5), theme.border());
    }
    update();
}

void TimelineChartContainer::drawSelectionFrom(qint64 from, qint64 to)
{
    std::optional<int> left;
    std::optional<int> right;
    for (const TimelineChartSlot& slot : m_drawingData) {
        // The left edge comes from the slot holding from, the right from the slot that to ends in;
        // a to at a slot's start belongs to the slot before.
        if (slot.startTime() <= from && from <= slot.endTime())
            left = int(slot.fillX()) - 4;
        if (slot.startTime() < to && to <= slot.endTime())
            right = int(slot.fillX()) + 9;
        if (left && right)
            break;
    }
    // No selection is drawn when an end falls outside every slot.
    if (!left || !right || *right <= 0)
        return;
    const int l = *left;
    const int w = *right - l;
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // A single slot gives w 13 and an inner area of exactly its bar, (x, 4, 5, 24); wider
    // selections leave a 6-pixel frame.
    const QRectF inner = w >= 14 ? QRectF(l + 6, 6, w - 12, 20) : QRectF(l + 4, 4, w - 8, 24);
    const QPainterPath innerPath = rectPath(inner);

    QPainter painter(&m_selectionBuffer);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is built of nested rings around the inner area: white outermost, then a rounded
    // band in the toolbar colour, then a white ring for wider selections.
    painter.fillPath(rectPath(QRectF(l, 0, w, 32)).subtracted(innerPath), Qt::white);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(l + 2, 2, w - 4, 28), 4, 4);
    painter.fillPath(rounded.subtracted(innerPath), theme.toolbarBackground());
    // For w of 13 this ring would coincide with the inner area, so it is skipped.
    if (w > 13)
        painter.fillPath(rectPath(QRectF(l + 4, 4, w - 8, 24)).subtracted(innerPath), Qt::white);
    // The selected bars stay visible under a half-transparent white.
    painter.fillRect(inner, QColor(255, 255, 255, 128));
    update();
}

void TimelineChartContainer::clearSelections()
{
    m_selectionBuffer = emptyImage();
    update();
}

void TimelineChartContainer::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(rect(), m_timelineBuffer);
    painter.drawImage(rect(), m_selectionBuffer);
}
