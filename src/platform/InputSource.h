#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

// The user's input as the whole desktop sees it, whichever application received it.
// Global input can only be observed on X11; Wayland sessions expose none of it.
class InputSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputSource() override = default;

    // Seconds since the last keyboard or pointer input of any kind; 0 when it cannot be read.
    virtual double secondsSinceLastInput() const = 0;
    // The pointer position in screen coordinates; none when it cannot be read.
    virtual std::optional<QPoint> pointerLocation() const = 0;
    // True while the user cannot be at work: the screen is locked or the screen saver runs.
    virtual bool isAlwaysIdle() const = 0;

signals:
    // A key was released, in any application. Delivered in the event loop.
    void keyReleased();
};
