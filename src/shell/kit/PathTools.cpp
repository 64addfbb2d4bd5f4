#include "shell/kit/PathTools.h"

std::optional<QPainterPath> PathTools::closedPath(const std::vector<PathElement>& elements)
{
    if (elements.empty())
        return std::nullopt;
    QPainterPath path;
    bool closed = true;
    for (const PathElement& element : elements) {
        switch (element.kind) {
        case PathElement::Kind::Move:
            path.moveTo(element.point);
            break;
        case PathElement::Kind::Line:
            path.lineTo(element.point);
            closed = false;
            break;
        case PathElement::Kind::Curve:
            path.cubicTo(element.firstControl, element.secondControl, element.point);
            closed = false;
            break;
        case PathElement::Kind::Close:
            path.closeSubpath();
            closed = true;
            break;
        }
    }
    if (!closed)
        path.closeSubpath();
    return path;
}
