#include "shell/base/WindowPlacer.h"

#include "shell/base/WindowPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

QRect pointerScreenArea()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame of a shown window; none for one that is hidden or has no frame (no window manager), and
// none while the window manager is still building it: a busy one first puts the window into an empty
// frame smaller than the window, and Qt reads margins below zero off that.
std::optional<QMargins> shownFrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!window.isVisible() || !handle)
        return std::nullopt;
    const QMargins margins = handle->frameMargins();
    const bool framed =
        !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return framed ? std::optional<QMargins>(margins) : std::nullopt;
}

bool isShownNormally(const QWidget& window)
{
    return window.isVisible() &&
           !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

WindowPlacer::WindowPlacer(QWidget& window) : QObject(&window), m_window(window)
{
    m_window.installEventFilter(this);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &WindowPlacer::writeToState);
    // A move just before quitting is kept all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_saveTimer.isActive()) {
            m_saveTimer.stop();
            writeToState();
        }
    });
}

void WindowPlacer::keepGeometryIn(SavedUIState& state, SavedWindow which)
{
    m_state = &state;
    m_savedWindow = which;
}

QMargins WindowPlacer::frameMargins() const
{
    if (const std::optional<QMargins> own = shownFrameMargins(m_window))
        return *own;
    if (m_lastMargins)
        return *m_lastMargins;
    // The window manager frames every window alike.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &m_window)
            continue;
        if (const std::optional<QMargins> margins = shownFrameMargins(*other))
            return *margins;
    }
    return {0, WindowPlacement::titleBarHeight, 0, 0};
}

void WindowPlacer::place(const QRect& geometry)
{
    const QSize minimum = ownMinimumSize();
    // The geometry inside the frame, not the frame's position: before the window manager framed a
    // window, Qt takes a frame position for the inside's, and a window kept across launches comes
    // back exactly where it was whatever the estimate of its frame.
    const QRect inside = WindowPlacement::insideOnScreen(geometry, frameMargins(), availableAreas(), minimum);
    allowMinimumSize(minimum.boundedTo(inside.size()));
    m_placedAt = inside.topLeft();
    m_window.setGeometry(inside);
}

QSize WindowPlacer::ownMinimumSize() const
{
    // A minimum the window set since the placer lowered it is the window's own again.
    if (m_loweredMinimum && m_window.minimumSize() == *m_loweredMinimum)
        return m_ownMinimum;
    return m_window.minimumSize();
}

void WindowPlacer::allowMinimumSize(const QSize& allowed)
{
    const QSize own = ownMinimumSize();
    if (allowed == own) {
        m_loweredMinimum.reset();
    } else {
        m_ownMinimum = own;
        m_loweredMinimum = allowed;
    }
    if (m_window.minimumSize() != allowed)
        m_window.setMinimumSize(allowed);
}

void WindowPlacer::placeForShowing()
{
    if (m_lastGeometry) {
        // The size may have changed while the window was hidden (the main window takes its screen's).
        place(QRect(m_lastGeometry->topLeft(), m_window.size()));
    } else if (const std::optional<QRect> saved = m_state ? m_state->windowGeometry(m_savedWindow) : std::nullopt) {
        place(*saved);
    } else {
        const QMargins margins = frameMargins();
        place(WindowPlacement::centred(m_window.size().grownBy(margins), pointerScreenArea()).marginsRemoved(margins));
    }
}

void WindowPlacer::placeAgainOnceFramed()
{
    const std::optional<QMargins> margins = shownFrameMargins(m_window);
    if (!margins || !isShownNormally(m_window))
        return;
    m_checkOnceFramed = false;
    // The frame as the window manager has it now, around the window where it was placed: the widget's
    // own frame geometry keeps the margins Qt read at the last move, which may be those of a frame
    // still being built, and the position Qt reads while a busy window manager is still putting the
    // window into its frame may be a passing one, such as the screen's corner with the title bar off
    // the screen.
    const QRect inside(m_placedAt, m_window.size());
    if (!WindowPlacement::isOnScreen(inside, *margins, availableAreas()))
        place(inside);
}

void WindowPlacer::remember()
{
    m_lastGeometry = m_window.geometry();
    if (const std::optional<QMargins> margins = shownFrameMargins(m_window))
        m_lastMargins = margins;
    if (m_state)
        m_saveTimer.start();
}

void WindowPlacer::writeToState()
{
    if (m_state && m_lastGeometry)
        m_state->setWindowGeometry(m_savedWindow, *m_lastGeometry);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    // Shown inside another widget (a picture of the window), it stays where its parent puts it.
    if (!m_window.isWindow())
        return QObject::eventFilter(watched, event);
    if (watched == &m_window && !event->spontaneous()) {
        switch (event->type()) {
        case QEvent::Show:
            // A window coming back from being minimized stays where the window manager keeps it.
            if (!m_window.isMinimized()) {
                placeForShowing();
                m_checkOnceFramed = true;
                if (QWindow* handle = m_window.windowHandle())
                    handle->installEventFilter(this);
            }
            break;
        case QEvent::Hide:
            if (!m_window.isMinimized())
                remember();
            break;
        default:
            break;
        }
    }
    if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        isShownNormally(m_window))
        remember();
    // The window manager frames the window in steps: each exposure and each move or resize it makes
    // may be the one that shows the frame finished.
    const bool fromWindowManager = (watched == m_window.windowHandle() && event->type() == QEvent::Expose) ||
                                   (watched == &m_window && event->spontaneous() &&
                                    (event->type() == QEvent::Move || event->type() == QEvent::Resize));
    if (fromWindowManager && m_checkOnceFramed)
        placeAgainOnceFramed();
    return QObject::eventFilter(watched, event);
}
