#include "shell/base/WindowFront.h"

#include <QGuiApplication>
#include <QWidget>

namespace WindowFront {

void leaveNoControlFocused(QWidget& window)
{
    // Clearing the focus is not enough: a window activated with no focus widget gives its first
    // control the focus.
    window.setFocus(Qt::OtherFocusReason);
}

void bringForward(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void bringUp(QWidget& window)
{
    leaveNoControlFocused(window);
    bringForward(window);
}

void offer(QWidget& window)
{
    // One of the program's windows has the keyboard: the offer may take it from there.
    const bool programInFront = QGuiApplication::applicationState() == Qt::ApplicationActive;
    leaveNoControlFocused(window);
    // Tells the window manager, as the window maps, that it comes up without the user asking for it.
    window.setAttribute(Qt::WA_ShowWithoutActivating, !programInFront);
    window.show();
    window.raise();
    if (programInFront)
        window.activateWindow();
}

} // namespace WindowFront
