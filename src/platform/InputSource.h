#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <optional>

// The user's input as the whole desktop sees it, whichever application received it.
// Global input can only be observed on X11; Wayland sessions expose none of it.
class InputSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputSource() override = default;

    // Seconds since the last keyboard or pointer input of any kind; 0 when it cannot be read. The X
    // server counts it on its monotonic clock: setting the wall clock does not change it.
    virtual double secondsSinceLastInput() const = 0;
    // The pointer position in screen coordinates; none when it cannot be read.
    virtual std::optional<QPoint> pointerLocation() const = 0;
    // True while the user cannot be at work: the screen is locked or the screen saver runs.
    virtual bool isAlwaysIdle() const = 0;

    // Window classes (lower case) of the screen lockers: a locker in front means nobody works.
    static const QStringList& screenLockerClasses()
    {
        static const QStringList classes = {QStringLiteral("xscreensaver"), QStringLiteral("i3lock"),
                                            QStringLiteral("light-locker"), QStringLiteral("gnome-screensaver"),
                                            QStringLiteral("xsecurelock"),  QStringLiteral("slock")};
        return classes;
    }

signals:
    // A key was released, in any application. Delivered in the event loop.
    void keyReleased();
};
