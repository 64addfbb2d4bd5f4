#include "shell/base/WindowFront.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

bool anotherWindowIsKeptOnTop(const QWidget& window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&window](const QWidget* other) {
        const Qt::WindowType type = other->windowType();
        return other != &window && other->isVisible() && (type == Qt::Window || type == Qt::Dialog) &&
               other->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

} // namespace

namespace WindowFront {

void leaveNoControlFocused(QWidget& window)
{
    // Clearing the focus is not enough: a window activated with no focus widget gives its first
    // control the focus.
    window.setFocus(Qt::OtherFocusReason);
}

void bringUp(QWidget& window)
{
    leaveNoControlFocused(window);
    window.show();
    window.raise();
    window.activateWindow();
}

void bringUpAboveKeptOnTop(QWidget& window)
{
    const bool keepOnTop = anotherWindowIsKeptOnTop(window);
    // Changing the flag hides a shown window; bringUp shows it again.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) != keepOnTop)
        window.setWindowFlag(Qt::WindowStaysOnTopHint, keepOnTop);
    bringUp(window);
}

} // namespace WindowFront
