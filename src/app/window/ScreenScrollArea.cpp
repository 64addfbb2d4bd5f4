#include "app/window/ScreenScrollArea.h"

#include "shell/kit/ThemeManager.h"

#include <QScrollBar>

namespace {

// The scroll bars in the theme's colours, whatever the desktop's: a dark handle on a groove of the
// light control fill, set off from the screen by a line of the card border, without arrow buttons.
// The handle stands out from the groove on a light desktop and on a dark one alike.
QString scrollBarStyle()
{
    const ThemeManager& theme = ThemeManager::sharedInstance();
    return QStringLiteral("QScrollBar { background: %1; border: none; margin: 0; }"
                          "QScrollBar:vertical { width: 12px; border-left: 1px solid %2; }"
                          "QScrollBar:horizontal { height: 12px; border-top: 1px solid %2; }"
                          "QScrollBar::handle { background: %3; border-radius: 3px; }"
                          "QScrollBar::handle:vertical { min-height: 32px; margin: 2px 2px 2px 3px; }"
                          "QScrollBar::handle:horizontal { min-width: 32px; margin: 3px 2px 2px 2px; }"
                          "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %4; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(theme.uiItemBackground().name(), theme.border().name(), theme.tableHeaderText().name(),
             theme.generalText().name());
}

} // namespace

ScreenScrollArea::ScreenScrollArea(QWidget& screen, QWidget* parent) : QScrollArea(parent), m_screen(screen)
{
    setFrameShape(QFrame::NoFrame);
    // Tabbing moves between the screen's own controls; one that gets the focus is scrolled to.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    const QString barStyle = scrollBarStyle();
    verticalScrollBar()->setStyleSheet(barStyle);
    horizontalScrollBar()->setStyleSheet(barStyle);
    // The area starts at the screen's size, so taking the screen in leaves that size alone.
    resize(screen.size());
    const bool screenPaintsItsBackground = screen.autoFillBackground();
    setWidget(&screen);
    screen.setAutoFillBackground(screenPaintsItsBackground);
    // Without a frame the screen starts at the area's corner, in a window not shown yet too.
    setViewportMargins(QMargins());
}
