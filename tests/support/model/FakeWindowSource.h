#pragma once

#include "platform/WindowSource.h"

// A window source whose windows tests set directly. `activate` plays the window manager: it makes a
// window the active one and reports the switch. Its reports carry no time unless the test dates them
// (`setActiveWindowAt`), as an X server does.
class FakeWindowSource final : public WindowSource {
    Q_OBJECT
public:
    using WindowSource::WindowSource;

    bool isAvailable() const override { return m_available; }
    std::optional<WindowInfo> activeWindow() override { return m_available ? m_activeWindow : std::nullopt; }
    std::optional<QList<WindowInfo>> windowList(std::optional<qint64> ownerProcessId = std::nullopt) override
    {
        if (!m_available || !m_windowList)
            return std::nullopt;
        QList<WindowInfo> windows;
        for (const WindowInfo& window : *m_windowList) {
            if (!ownerProcessId || window.processId == *ownerProcessId)
                windows.append(window);
        }
        return windows;
    }

    void setActiveWindow(std::optional<WindowInfo> window) { setActiveWindowAt(std::move(window), std::nullopt); }
    void setWindowList(std::optional<QList<WindowInfo>> windows) { m_windowList = std::move(windows); }
    void activate(std::optional<WindowInfo> window)
    {
        setActiveWindow(std::move(window));
        emit activeWindowChanged();
    }
    // The window (or none) is active from that moment of the window system's clock (ms) on. The report
    // of the change comes with reportActiveWindowChange, as late as the test lets it come.
    void setActiveWindowAt(std::optional<WindowInfo> window, std::optional<quint32> reportedAtMs)
    {
        m_activeWindow = std::move(window);
        noteActiveWindow(m_activeWindow.has_value(), reportedAtMs);
    }
    void reportActiveWindowChange() { emit activeWindowChanged(); }
    // Behaves as if the window system went away.
    void loseConnection()
    {
        m_available = false;
        emit connectionLost();
    }

private:
    bool m_available = true;
    std::optional<WindowInfo> m_activeWindow;
    std::optional<QList<WindowInfo>> m_windowList = QList<WindowInfo>();
};
