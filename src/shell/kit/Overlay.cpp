#include "shell/kit/Overlay.h"

#include <QEvent>

Overlay::Overlay(QWidget* widget) : QWidget(widget)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (widget) {
        widget->installEventFilter(this);
        setGeometry(widget->rect());
        raise();
    }
}

void Overlay::lieOver(QWidget& widget)
{
    if (parentWidget() != &widget) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(&widget);
        widget.installEventFilter(this);
    }
    setGeometry(widget.rect());
    show();
    raise();
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later would otherwise lie above.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}
