#include "shell/kit/PassingWheel.h"

#include <QWheelEvent>
#include <QWidget>

void PassingWheel::letPass(QWidget& field)
{
    field.setFocusPolicy(Qt::StrongFocus);
}

bool PassingWheel::isTakenBy(const QWidget& field, QWheelEvent& event)
{
    if (field.hasFocus())
        return true;
    event.ignore();
    return false;
}
