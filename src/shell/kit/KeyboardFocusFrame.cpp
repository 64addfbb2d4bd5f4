#include "shell/kit/KeyboardFocusFrame.h"

#include "shell/kit/Overlay.h"
#include "shell/kit/ThemeManager.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The area the frame goes round: the part of the control the keys act on, or the whole control.
QRect framedAreaOf(const QWidget& control)
{
    const auto* part = dynamic_cast<const KeyboardFocusedPart*>(&control);
    const QRect area = part ? part->keyboardFocusedArea() : QRect();
    return area.isEmpty() ? control.rect() : area;
}

// The two lines inside the edge of the control it lies over, or of the part of it the keys act on.
class FocusFrameView final : public Overlay {
protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr qreal outerWidth = 2;
        constexpr qreal innerWidth = 1;
        const QRectF area(parentWidget() ? framedAreaOf(*parentWidget()) : rect());
        if (area.width() <= 2 * (outerWidth + innerWidth) || area.height() <= 2 * (outerWidth + innerWidth))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const qreal outerInset = outerWidth / 2;
        painter.setPen(QPen(ThemeManager::sharedInstance().keyboardFocus(), outerWidth));
        painter.drawRoundedRect(area.adjusted(outerInset, outerInset, -outerInset, -outerInset), 3, 3);
        const qreal innerInset = outerWidth + innerWidth / 2;
        painter.setPen(QPen(Qt::white, innerWidth));
        painter.drawRoundedRect(area.adjusted(innerInset, innerInset, -innerInset, -innerInset), 2, 2);
    }
};

// The control a focused widget stands for: a control that hands its focus to an inner one is the
// control the user sees. A container that takes no focus itself and hands it to one of its controls
// (a dialog's row of buttons to its default button) is none: the focused control is.
QWidget& controlOf(QWidget& focused)
{
    QWidget* control = &focused;
    while (control->parentWidget() && !control->isWindow() && control->parentWidget()->focusProxy() == control &&
           control->parentWidget()->focusPolicy() != Qt::NoFocus)
        control = control->parentWidget();
    return *control;
}

} // namespace

KeyboardFocusFrame::KeyboardFocusFrame()
{
    qApp->installEventFilter(this);
}

KeyboardFocusFrame::~KeyboardFocusFrame()
{
    delete m_frame;
}

QWidget* KeyboardFocusFrame::framedControl() const
{
    return m_frame && m_frame->isVisible() ? m_frame->parentWidget() : nullptr;
}

bool KeyboardFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        m_lastInputWasKeyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        m_lastInputWasKeyboard = false;
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            onFocusIn(*static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (watched->isWidgetType())
            hideFrame();
        break;
    default:
        break;
    }
    return false;
}

void KeyboardFocusFrame::onFocusIn(QWidget& widget, Qt::FocusReason reason)
{
    if (widget.isWindow()) {
        // A window holding the keys itself has no control focused.
        hideFrame();
        return;
    }
    QWidget& control = controlOf(widget);
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_keyboardFocused = &control;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // The focus comes back where it was, and the frame with it where the keyboard had put it.
        break;
    case Qt::OtherFocusReason:
        // Moved by the program in answer to a key (a shortcut's action, a closing popover) or a click.
        m_keyboardFocused = m_lastInputWasKeyboard ? &control : nullptr;
        break;
    default:
        m_keyboardFocused = nullptr;
        break;
    }
    if (m_keyboardFocused == &control)
        frame(control);
    else
        hideFrame();
}

void KeyboardFocusFrame::frame(QWidget& control)
{
    if (!m_frame)
        m_frame = new FocusFrameView;
    static_cast<FocusFrameView*>(m_frame.data())->lieOver(control);
}

void KeyboardFocusFrame::hideFrame()
{
    if (m_frame)
        m_frame->hide();
}
