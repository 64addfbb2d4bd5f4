#pragma once

#include <QPainterPath>
#include <QPointF>

#include <optional>
#include <vector>

// One step of a vector outline as drawing code describes it: moves, lines, cubic curves and closes.
struct PathElement {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    QPointF point;         // end point of a move, line or curve
    QPointF firstControl;  // curves only
    QPointF secondControl; // curves only

    static PathElement moveTo(QPointF to) { return {Kind::Move, to, {}, {}}; }
    static PathElement lineTo(QPointF to) { return {Kind::Line, to, {}, {}}; }
    static PathElement curveTo(QPointF control1, QPointF control2, QPointF to)
    {
        return {Kind::Curve, to, control1, control2};
    }
    static PathElement close() { return {Kind::Close, {}, {}, {}}; }
};

class PathTools {
public:
    // The outline as a painter path whose last subpath is always closed (closed once, never twice);
    // none for an outline without elements.
    static std::optional<QPainterPath> closedPath(const std::vector<PathElement>& elements);
};
