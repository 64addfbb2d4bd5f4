#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// A control whose keys act on one of its parts at a time (a segment of a row of them): the focus frame
// goes round that part rather than round the whole control. The control repaints itself when the
// part changes, and the frame with it.
class KeyboardFocusedPart {
public:
    // Where the part the keys act on lies, in the control's own coordinates; empty for the whole.
    virtual QRect keyboardFocusedArea() const = 0;

protected:
    ~KeyboardFocusedPart() = default;
};

// Shows where the keyboard's focus is once the keyboard put it there: a frame inside the edge of the
// focused control when the focus arrived by Tab, Shift+Tab, a shortcut or another key, and again when
// it comes back there (the window active again, a menu closed). A click moves the focus without a
// frame. A row of buttons that hands its focus to one of them and takes none itself (a dialog's
// buttons) is no control of its own: the frame goes round the button that has the focus. The frame is
// two lines, the theme's focus colour outside and white inside, so it shows on the program's light
// controls and on the dialogs that follow a dark desktop alike. One per process, for all of its
// windows.
class KeyboardFocusFrame : public QObject {
    Q_OBJECT
public:
    KeyboardFocusFrame();
    ~KeyboardFocusFrame() override;
    KeyboardFocusFrame(const KeyboardFocusFrame&) = delete;
    KeyboardFocusFrame& operator=(const KeyboardFocusFrame&) = delete;

    // The control the frame shows on now; none while it is hidden.
    QWidget* framedControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusIn(QWidget& widget, Qt::FocusReason reason);
    void frame(QWidget& control);
    void hideFrame();

    QPointer<QWidget> m_frame;
    // The control the keyboard last put the focus on.
    QPointer<QWidget> m_keyboardFocused;
    bool m_lastInputWasKeyboard = false;
};
