#pragma once

class QLabel;
class QVBoxLayout;
class QWidget;

// The common frame of the detailed history's editing popovers: one width, the same margins and
// spacing, and a title line in the theme's semibold text.
namespace PopoverLayout {

inline constexpr int width = 320;
inline constexpr int margin = 16;
inline constexpr int spacing = 8;
inline constexpr int tightSpacing = 4;

// The width left for a line inside the margins.
constexpr int contentWidth()
{
    return width - 2 * margin;
}

// A vertical layout with the popovers' margins and spacing, installed on the content.
QVBoxLayout* verticalLayout(QWidget& content);
// A popover's first line: 14 pixels, semibold, in the general text colour.
void styleTitle(QLabel& label);

} // namespace PopoverLayout
