#include "app/window/WindowPlacement.h"

#include <limits>

namespace {

QRect titleBar(const QRect& frame)
{
    return QRect(frame.left(), frame.top(), frame.width(), WindowPlacement::titleBarHeight);
}

bool titleBarShowsOn(const QRect& frame, const QRect& area)
{
    const QRect shown = titleBar(frame).intersected(area);
    // The whole height of the bar, and enough of its width to grab it.
    return shown.height() >= qMin(WindowPlacement::titleBarHeight, frame.height()) &&
           shown.width() >= qMin(WindowPlacement::visibleTitleBarWidth, frame.width());
}

// The frame, no larger than the area, moved the least distance that puts it wholly inside.
QRect movedInto(const QRect& frame, const QRect& area)
{
    QRect moved(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (moved.right() > area.right())
        moved.moveRight(area.right());
    if (moved.bottom() > area.bottom())
        moved.moveBottom(area.bottom());
    if (moved.left() < area.left())
        moved.moveLeft(area.left());
    if (moved.top() < area.top())
        moved.moveTop(area.top());
    return moved;
}

qint64 squaredDistance(const QPoint& a, const QPoint& b)
{
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

} // namespace

QRect WindowPlacement::centred(const QSize& frameSize, const QRect& available)
{
    const QSize fitted = frameSize.boundedTo(available.size());
    QRect frame(QPoint(), fitted);
    frame.moveCenter(available.center());
    return frame;
}

QRect WindowPlacement::keptOnScreen(const QRect& frame, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return frame;
    for (const QRect& area : availableAreas) {
        if (titleBarShowsOn(frame, area)) {
            // Still shrunk to the area, so a window taller than the screen keeps its bottom edge in reach.
            if (frame.height() > area.height() || frame.width() > area.width())
                return movedInto(frame, area);
            return frame;
        }
    }
    QRect best = frame;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : availableAreas) {
        const QRect candidate = movedInto(frame, area);
        const qint64 distance = squaredDistance(candidate.topLeft(), frame.topLeft());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}
