#include "shell/base/KeptOnTop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

KeptOnTop::KeptOnTop(QWidget& window, GivingWay givingWay) : QObject(&window), m_window(window)
{
    switch (givingWay) {
    case GivingWay::toActiveWindows:
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeptOnTop::followFocus);
        break;
    case GivingWay::toQuestions:
        // A question or save panel of the program is modal: the window is blocked while one is open,
        // whatever window it belongs to and whether or not the window manager gave it the keys.
        window.installEventFilter(this);
        break;
    }
}

bool KeptOnTop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return false;
    if (event->type() == QEvent::WindowBlocked) {
        m_givingWay = true;
        applyLevel();
    } else if (event->type() == QEvent::WindowUnblocked) {
        m_givingWay = false;
        // Once the event loop goes on: a question that leads to the next (quitting asks about each window
        // in turn) opens before, and the window stays where it is in between.
        QMetaObject::invokeMethod(this, &KeptOnTop::applyLevel, Qt::QueuedConnection);
    }
    return false;
}

void KeptOnTop::setWanted(bool wanted)
{
    m_wanted = wanted;
    applyLevel();
}

bool KeptOnTop::isOnTopNow() const
{
    return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void KeptOnTop::followFocus(QWindow* focused)
{
    // A menu or tool tip opens and closes over whatever is in front.
    if (focused && (focused->type() == Qt::Popup || focused->type() == Qt::ToolTip))
        return;
    // No focused window: another program is in front.
    m_givingWay = focused && !isOwn(*focused);
    applyLevel();
}

bool KeptOnTop::isOwn(const QWindow& focused) const
{
    const QWindow* own = m_window.windowHandle();
    for (const QWindow* window = &focused; window; window = window->transientParent()) {
        if (window == own)
            return true;
    }
    return false;
}

void KeptOnTop::applyLevel()
{
    Qt::WindowFlags flags = m_window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, m_wanted && !m_givingWay);
    if (flags == m_window.windowFlags())
        return;
    QWindow* native = m_window.windowHandle();
    if (!native) {
        // Never shown: there is nothing to hide yet.
        m_window.setWindowFlags(flags);
        return;
    }
    // The widget's own way hides a shown window and shows it anew, which the window manager may
    // place and activate again; the native window takes the new level as it stands.
    m_window.overrideWindowFlags(flags);
    native->setFlags(flags);
}
