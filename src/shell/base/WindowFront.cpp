#include "shell/base/WindowFront.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Offers the window again once the popup or question in the way has closed (another may have opened
// from it). It is a child of the window, so it goes with it.
class OfferOnceClosed final : public QObject {
public:
    OfferOnceClosed(QWidget& window, QWidget& inTheWay) : QObject(&window), m_window(window), m_inTheWay(&inTheWay)
    {
        inTheWay.installEventFilter(this);
        connect(&inTheWay, &QObject::destroyed, this, &OfferOnceClosed::offerAgain);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_inTheWay && event->type() == QEvent::Hide)
            offerAgain();
        return false;
    }

private:
    void offerAgain()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_inTheWay)
            m_inTheWay->removeEventFilter(this);
        // Once its closing is over: until then it still counts as open.
        QWidget* window = &m_window;
        QMetaObject::invokeMethod(
            window, [window] { WindowFront::offer(*window); }, Qt::QueuedConnection);
        deleteLater();
    }

    QWidget& m_window;
    QPointer<QWidget> m_inTheWay;
    bool m_done = false;
};

} // namespace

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
    // A window coming up closes the program's open popups (a menu, a popover, a list), where the user
    // may be choosing, and would hide a question the user is answering, which keeps the offer from being
    // used until it is answered: the offer waits until neither is open.
    QWidget* inTheWay = QApplication::activePopupWidget();
    if (!inTheWay)
        inTheWay = QApplication::activeModalWidget();
    if (inTheWay) {
        new OfferOnceClosed(window, *inTheWay);
        return;
    }
    leaveNoControlFocused(window);
    // The offer comes as the user starts typing again (the first keys end the idle time), in another
    // program or in one of this program's windows: it takes the keyboard from none of them. The window
    // manager is told as the window maps that it comes up without the user asking for it.
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.show();
    window.raise();
}

} // namespace WindowFront
