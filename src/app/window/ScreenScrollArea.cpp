#include "app/window/ScreenScrollArea.h"

ScreenScrollArea::ScreenScrollArea(QWidget& screen, QWidget* parent) : QScrollArea(parent), m_screen(screen)
{
    setFrameShape(QFrame::NoFrame);
    // Tabbing moves between the screen's own controls; one that gets the focus is scrolled to.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    // The area starts at the screen's size, so taking the screen in leaves that size alone.
    resize(screen.size());
    const bool screenPaintsItsBackground = screen.autoFillBackground();
    setWidget(&screen);
    screen.setAutoFillBackground(screenPaintsItsBackground);
    // Without a frame the screen starts at the area's corner, in a window not shown yet too.
    setViewportMargins(QMargins());
}
