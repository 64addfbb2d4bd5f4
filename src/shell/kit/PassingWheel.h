#pragma once

class QWheelEvent;
class QWidget;

// Fields that step through values with the wheel stand on screens that scroll: a wheel turned over a
// field while the screen is scrolled past it goes on to the screen, and only a field the user works
// with (it has the keyboard focus) steps through its values.
namespace PassingWheel {

// Lets no passing wheel focus the field; a click or Tab still does.
void letPass(QWidget& field);

// Whether the field takes the wheel; a wheel it does not take goes on to the screen around it.
bool isTakenBy(const QWidget& field, QWheelEvent& event);

} // namespace PassingWheel
