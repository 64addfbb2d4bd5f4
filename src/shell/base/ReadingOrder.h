#pragma once

class QWidget;

// The controls of a window that Tab reaches, in the order a reader meets them whatever order they were
// made in: row by row from the top, and within a row from where its lines begin (the left, or the
// right in a language written from right to left). A control joins the row of the first control above
// it that it overlaps by at least half the height of the lower of the two. What a scroll area scrolls
// (a screen, a column of rows) is read through in the same way, as it lies with the area scrolled to
// its start, where the area stands: an area that scrolls to show the control Tab reached changes
// nothing of the order.
namespace ReadingOrder {

// Among the window's controls that take the focus from Tab (shown, enabled, not handing the focus to
// another), the one after (or, not forward, before) the one given, wrapping around at either end;
// from no control (or from the window itself) the first (or the last) one. A focused control outside
// them (one a click focused, which Tab passes by) counts where it stands. None when the window has no
// control Tab reaches.
QWidget* next(const QWidget& window, const QWidget* from, bool forward);

} // namespace ReadingOrder
