#pragma once

#include <Qt>

class QColor;
class QComboBox;
class QPainter;
class QRectF;
class QString;

// The list that opens from a styled pop-up button or combo box, drawn in the theme's own colours
// whatever the desktop's palette: the control fill behind every item, the theme's dark text, the
// table's selection colour under the item the pointer is on, each item's own font and the coloured
// first character of a project's item. A list left to inherited colours is unreadable where they do
// not match: a control's transparent fill, which a desktop without a compositor shows as black, or
// a dark desktop's dark fill under the theme's dark text.
class StyledList {
public:
    // Gives the box's list the theme's drawing and colours; called once, when the box is made.
    static void style(QComboBox& box);
    // The window around the list takes the box's or the desktop's colours again whenever the box's
    // palette or style changes; called just before the list opens.
    static void styleWindow(QComboBox& box);
    // A title whose first character may have its own colour (invalid: the theme's text colour).
    static void drawTitle(QPainter& painter, const QRectF& rect, const QString& title, const QColor& firstColor);
    // The item data role of that colour.
    static constexpr int firstCharacterColorRole = Qt::UserRole + 1;
};
