#include "shell/base/WindowPlacement.h"

#include <limits>

namespace {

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
    const qint64 dx = centre.x() - qBound(area.left(), centre.x(), area.right());
    const qint64 dy = centre.y() - qBound(area.top(), centre.y(), area.bottom());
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
    const QRect grown(frame.topLeft(), frame.size().expandedTo(minimumSize));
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
