/*
 * Shows the day's hour rows as reused cell widgets inside a vertically scrolling area. An event
 * filter on the widget holding the rows turns mouse positions over a row's strip into seconds of
 * the day. It forwards presses, releases, drags and plain moves to four callbacks. Rows beyond the
 * current count are hidden rather than deleted.
 */
#include "timesheet/TimelineTrackingTableView.h"

#include "shell/kit/ThemeManager.h"
#include "timesheet/TimelineCellView.h"
#include "timesheet/TimelineChartContainer.h"
#include "timesheet/TimelineRowViewModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The rows on the table's background, a line of the border colour under each.
class TimelineRowsView : public QWidget {
public:
    // Mouse tracking lets moves without a button held reach the event filter, for hover reports.
    explicit TimelineRowsView(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        const ThemeManager& theme = ThemeManager::sharedInstance();
        QPainter painter(this);
        painter.fillRect(rect(), theme.tableBackground());
        painter.setPen(theme.border());
        // Hidden reused rows get no line.
        for (const QObject* child : children()) {
            const auto* row = qobject_cast<const QWidget*>(child);
            if (row && row->isVisible())
                painter.drawLine(0, row->geometry().bottom(), width(), row->geometry().bottom());
        }
    }
};

} // namespace

TimelineTrackingTableView::TimelineTrackingTableView(QWidget* parent)
    : QScrollArea(parent), m_rowsView(new TimelineRowsView(this)), m_rowsLayout(new QVBoxLayout(m_rowsView))
{
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // With this constraint and a non-resizable scroll widget, the rows widget takes its rows'
    // height, and that height is what scrolls.
    m_rowsLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setWidget(m_rowsView);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width fits a row plus the vertical scroll bar, so horizontal scrolling is never needed.
    setFixedWidth(TimelineCellView::rowWidth + verticalScrollBar()->sizeHint().width());
    m_rowsView->installEventFilter(this);
}

void TimelineTrackingTableView::reloadRows(int count, const std::function<void(TimelineCellView&, int)>& setup)
{
    // Cells are only ever added; a shorter day hides the extra ones.
    while (m_cells.size() < count) {
        auto* cell = new TimelineCellView(m_rowsView);
        m_rowsLayout->addWidget(cell);
        m_cells.append(cell);
    }
    m_rowCount = count;
    for (int row = 0; row < m_cells.size(); ++row) {
        TimelineCellView* cell = m_cells.at(row);
        cell->setVisible(row < count);
        if (row < count)
            setup(*cell, row);
    }
    // The rows widget is resized after the visibility changes, so the scroll range matches the
    // shown rows.
    m_rowsView->adjustSize();
    m_rowsView->update();
}

TimelineCellView* TimelineTrackingTableView::cellForRow(int row) const
{
    return row >= 0 && row < m_rowCount ? m_cells.at(row) : nullptr;
}

int TimelineTrackingTableView::rowAt(const QPoint& position) const
{
    for (int row = 0; row < m_rowCount; ++row) {
        if (m_cells.at(row)->geometry().contains(position))
            return row;
    }
    return -1;
}

qint64 TimelineTrackingTableView::secondsForStripX(double x)
{
    const double minuteWidth = double(TimelineChartSlot::pointsPerMinute);
    // One minute width is taken off and the rest is scaled to seconds. With 6 points a minute: x 9
    // → 3/6·60 = 30; x below 6 → 0; x 400 → 3940, capped to 3599.
    const auto seconds = qint64(std::floor(std::max(0.0, x - minuteWidth) / minuteWidth * 60));
    return std::min<qint64>(seconds, 3599);
}

qint64 TimelineTrackingTableView::timestampAt(const QPoint& position) const
{
    const int row = rowAt(position);
    if (row == -1)
        return -1;
    const TimelineCellView* cell = m_cells.at(row);
    const TimelineChartContainer* strip = cell->chartContainer();
    const QPoint inStrip = strip->mapFrom(m_rowsView, position);
    // A point in the row but off its strip, or over a cell without a view model, gives -1.
    if (!strip->rect().contains(inStrip) || !cell->viewModel())
        return -1;
    return cell->viewModel()->startTime() + secondsForStripX(inStrip.x());
}

void TimelineTrackingTableView::drawSelections(const std::optional<QList<TimeRange>>& ranges)
{
    int drawn = 0;
    int lastRowDrawn = -1;
    for (int row = 0; row < m_rowCount; ++row) {
        TimelineCellView* cell = m_cells.at(row);
        cell->clearSelections();
        if (!ranges || !cell->viewModel())
            continue;
        const TimelineRowViewModel& hour = *cell->viewModel();
        // The search starts after the last range drawn, since ranges come in time order. A range
        // counts for a row only if it lies wholly within the row's bounds.
        for (int index = drawn; index < ranges->size(); ++index) {
            const TimeRange& range = ranges->at(index);
            if (range.start >= hour.startTime() && range.end <= hour.endTime()) {
                cell->drawSelection(range);
                drawn = index + 1;
                lastRowDrawn = row;
            }
        }
    }
    // Scrolls just far enough to show that row, with no margin.
    if (lastRowDrawn != -1)
        ensureWidgetVisible(m_cells.at(lastRowDrawn), 0, 0);
}

void TimelineTrackingTableView::scrollToRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // Capped at the scroll maximum, so the last rows scroll as far as they can.
    verticalScrollBar()->setValue(std::min(m_cells.at(row)->y(), verticalScrollBar()->maximum()));
}

bool TimelineTrackingTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_rowsView)
        return QScrollArea::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QScrollArea::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const qint64 timestamp = timestampAt(mouse->position().toPoint());
    // This also catches -1. The event is not consumed, so the rows widget handles it as usual.
    if (timestamp <= 0)
        return false;
    // Moves report the buttons held; presses and releases report the button that caused them.
    const bool leftHeld = mouse->buttons().testFlag(Qt::LeftButton);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && m_onMouseDown)
        m_onMouseDown(timestamp);
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_onMouseUp)
        m_onMouseUp(timestamp);
    else if (type == QEvent::MouseMove && leftHeld && m_onMouseDragged)
        m_onMouseDragged(timestamp);
    else if (type == QEvent::MouseMove && !leftHeld && m_onMouseMoved)
        m_onMouseMoved(timestamp);
    // Every mouse event over a strip is consumed here, even when no callback is set.
    return true;
}
