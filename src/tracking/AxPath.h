#pragma once

#include "platform/AxBackend.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One step of the way from a window down to the element that holds an interesting text: which
// child to descend to. The last step says which attribute to read there.
struct AxPathStep {
    // The role the chosen child must have.
    QString role;
    // Fitting children to pass over before taking one: 1 takes the second.
    int skipSiblings = 0;
    // The element whose children are searched must have exactly this many.
    std::optional<int> levelCount;
    // The chosen child's preceding sibling must have this role; the first child never fits.
    std::optional<QString> previousNeighborRole;
    // The chosen child's following sibling must have this role; the last child needs no neighbour.
    std::optional<QString> nextNeighborRole;
    // Last step only: the attribute to read from the element reached.
    QString attribute;
    // Last step only: the text read must contain one of these, else the path yields nothing.
    QStringList resultMustContain;

    AxPathStep(const QString& stepRole) : role(stepRole) {}

    AxPathStep skip(int count) const
    {
        AxPathStep copy = *this;
        copy.skipSiblings = count;
        return copy;
    }
    AxPathStep reading(const QString& name) const
    {
        AxPathStep copy = *this;
        copy.attribute = name;
        return copy;
    }
    AxPathStep mustContain(const QStringList& words) const
    {
        AxPathStep copy = *this;
        copy.resultMustContain = words;
        return copy;
    }
    AxPathStep withLevelCount(int count) const
    {
        AxPathStep copy = *this;
        copy.levelCount = count;
        return copy;
    }
    AxPathStep afterNeighbor(const QString& neighborRole) const
    {
        AxPathStep copy = *this;
        copy.previousNeighborRole = neighborRole;
        return copy;
    }
    AxPathStep beforeNeighbor(const QString& neighborRole) const
    {
        AxPathStep copy = *this;
        copy.nextNeighborRole = neighborRole;
        return copy;
    }
};

// Walked from a window downwards, one step per level.
using AxPath = QList<AxPathStep>;

// A path of exactly one "AXWindow" step stands for the window itself.
inline bool isWindowItselfPath(const AxPath& path)
{
    return path.size() == 1 && path.first().role == AxRole::window;
}
