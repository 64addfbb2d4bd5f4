#pragma once

#include "platform/NoActiveWindowStretches.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

// What the window system tells about one top-level application window.
struct WindowInfo {
    quint32 windowId = 0;
    // The owner's process id; 0 when the window does not say.
    qint64 processId = 0;
    // The two halves of the window's class hint; both empty when it has none.
    QString classInstance;
    QString className;
    bool hasClassHint = false;
    // The window title; empty when the window has none.
    QString title;
    // Position and size in screen (root window) coordinates.
    QRect bounds;

    bool operator==(const WindowInfo&) const = default;
};

// The desktop's windows: which one is in front, and which are on screen. Every window it lists is an
// ordinary application window, so the whole list sits on the normal window layer.
class WindowSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowSource() override = default;

    // False when no window system can be reached (never connected, or the connection broke).
    virtual bool isAvailable() const = 0;
    // The active window; none when no application is in front, the window just vanished, or the window
    // system is not available.
    virtual std::optional<WindowInfo> activeWindow() = 0;
    // The viewable application windows, front to back; with an owner given, only that process's
    // windows (cheaper than filtering afterwards). None when the window system gives no list.
    virtual std::optional<QList<WindowInfo>> windowList(std::optional<qint64> ownerProcessId = std::nullopt) = 0;
    // The stretches in which the window manager named no window active, timed on the window system's
    // clock as far as the source's reports date them (not at all where they carry no time).
    const NoActiveWindowStretches& noActiveWindowStretches() const { return m_noActiveWindow; }

signals:
    // Another window became active (or none is). Emitted at once, in the event loop.
    void activeWindowChanged();
    // The window system went away; the source answers "not available" from now on.
    void connectionLost();

protected:
    // The window manager names a window (or none) active, as its report tells, dated on the window
    // system's clock (ms); none: a report without a date.
    void noteActiveWindow(bool windowActive, std::optional<quint32> reportedAtMs)
    {
        m_noActiveWindow.note(windowActive, reportedAtMs);
    }

private:
    NoActiveWindowStretches m_noActiveWindow;
};
