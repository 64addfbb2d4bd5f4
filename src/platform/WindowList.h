#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// One on-screen window as the window list reports it.
struct WindowInfo {
    qint64 ownerPid = 0;
    // Screen position and size.
    QRectF bounds;
    QString title;
    // 0 for ordinary application windows; panels, docks and overlays sit on other layers.
    int layer = 0;
};

// The windows on screen, front to back.
class WindowList {
public:
    virtual ~WindowList() = default;
    // None when the system gives no list (no display).
    virtual std::optional<QList<WindowInfo>> onScreenWindows() = 0;
};

// A list set by a test.
class FakeWindowList : public WindowList {
public:
    void setWindows(const QList<WindowInfo>& windows) { m_windows = windows; }
    void setUnavailable() { m_windows.reset(); }
    std::optional<QList<WindowInfo>> onScreenWindows() override { return m_windows; }

private:
    std::optional<QList<WindowInfo>> m_windows = QList<WindowInfo>{};
};
