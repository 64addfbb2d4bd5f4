#pragma once

#include <QColor>
#include <QImage>

#include <optional>

// Puts the window icon together from its pictures. Works on copies: the pictures it is given are
// never drawn into.
class DockIconComposer {
public:
    // A copy of the ring whose opaque pixels take the colour, each keeping its own alpha; transparent
    // pixels stay transparent.
    static QImage createColoredBorder(const QImage& border, const QColor& color);
    // The ring drawn over a copy of the centre from its bottom-left corner at the ring's own size;
    // none when either picture is missing (no size).
    static std::optional<QImage> combineCenter(const QImage& centre, const QImage& border);
};
