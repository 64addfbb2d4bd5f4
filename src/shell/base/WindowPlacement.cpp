#include "shell/base/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// How far a place or a size is taken to reach: beyond any desktop (X11 places windows by 16-bit
// coordinates), and small enough that sums of a few such figures stay far from the ends of an int.
constexpr qint64 reach = 1 << 24;

int withinReach(qint64 value, qint64 least)
{
    return int(std::clamp(value, least, reach));
}

// The rectangle read by its edges, each of them and its size brought within reach, its size at least
// a pixel.
QRect withinReach(const QRect& rect)
{
    const qint64 width = qint64(rect.right()) - rect.left() + 1;
    const qint64 height = qint64(rect.bottom()) - rect.top() + 1;
    return {withinReach(rect.left(), -reach), withinReach(rect.top(), -reach), withinReach(width, 1),
            withinReach(height, 1)};
}

QSize withinReach(const QSize& size)
{
    return {withinReach(size.width(), 0), withinReach(size.height(), 0)};
}

qint64 coveredPixels(const QRect& frame, const QRect& area)
{
    const QRect covered = frame.intersected(area);
    return covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
}

// How far the frame lies from the area: the squared distance between the frame's centre and the
// area's point nearest to it.
qint64 squaredDistance(const QRect& frame, const QRect& area)
{
    const QPoint centre = frame.center();
    const qint64 dx = qint64(centre.x()) - qBound(area.left(), centre.x(), area.right());
    const qint64 dy = qint64(centre.y()) - qBound(area.top(), centre.y(), area.bottom());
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

QRect WindowPlacement::areaFor(const QRect& frame, const QList<QRect>& availableAreas)
{
    QRect best;
    qint64 bestCovered = 0;
    for (const QRect& area : availableAreas) {
        const qint64 covered = coveredPixels(frame, area);
        if (covered > bestCovered) {
            bestCovered = covered;
            best = area;
        }
    }
    if (bestCovered > 0)
        return best;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : availableAreas) {
        const qint64 distance = squaredDistance(frame, area);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = area;
        }
    }
    return best;
}

QRect WindowPlacement::onScreen(const QRect& frame, const QList<QRect>& availableAreas, const QSize& minimumSize)
{
    const QRect reachable = withinReach(frame);
    const QRect grown(reachable.topLeft(), reachable.size().expandedTo(withinReach(minimumSize)));
    const QRect area = areaFor(grown, availableAreas);
    if (area.isEmpty())
        return grown;
    QRect placed(grown.topLeft(), grown.size().boundedTo(area.size()));
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

QRect WindowPlacement::insideOnScreen(const QRect& inside, const QMargins& frameMargins,
                                      const QList<QRect>& availableAreas, const QSize& minimumSize)
{
    const QRect frame = withinReach(inside).marginsAdded(frameMargins);
    return onScreen(frame, availableAreas, withinReach(minimumSize).grownBy(frameMargins)).marginsRemoved(frameMargins);
}

bool WindowPlacement::isOnScreen(const QRect& inside, const QMargins& frameMargins, const QList<QRect>& availableAreas)
{
    const QRect frame = withinReach(inside).marginsAdded(frameMargins);
    return areaFor(frame, availableAreas).contains(frame);
}
