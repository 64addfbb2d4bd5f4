#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

// A private X server for one test or benchmark: `Xvfb -displayfd` picks a free display,
// so parallel test runs never collide. Stopped on destruction.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The size of the server's screen, 1280 x 1024 unless set before it starts.
    QSize screenSize() const { return m_screenSize; }
    void setScreenSize(const QSize& size) { m_screenSize = size; }

    // Starts the server and waits until it accepts connections. False when Xvfb is missing or fails.
    bool start();
    void stop();
    bool isRunning() const;

    // ":N", for xcb_connect or the DISPLAY variable.
    QString display() const { return m_display; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_display;
    QSize m_screenSize{1280, 1024};
};
