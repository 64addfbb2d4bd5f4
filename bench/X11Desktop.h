// A private Xvfb with application windows, stacked in the order they were made and the last one
// active, and the CPU clock of this thread: what the benchmarks of the window and input layers run
// against and measure with.
#pragma once

#include "X11Harness.h"
#include "XvfbServer.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

inline double threadCpuMicroseconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e6 + time.tv_nsec / 1e3;
}

class X11Desktop {
public:
    // Starts the server and makes the windows, each as describe(index) has it; false, with a line on
    // stderr, when the server did not start.
    bool open(int windowCount, const std::function<X11Harness::WindowSpec(int index)>& describe)
    {
        if (!m_server.start()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return false;
        }
        m_harness = std::make_unique<X11Harness>(m_server.display());
        for (int index = 0; index < windowCount; ++index)
            m_windows.push_back(m_harness->createWindow(describe(index)));
        m_harness->setStacking(m_windows);
        m_harness->setActiveWindow(m_windows.back());
        return true;
    }

    QString display() const { return m_server.display(); }
    X11Harness& harness() { return *m_harness; }
    const std::vector<xcb_window_t>& windows() const { return m_windows; }

private:
    XvfbServer m_server;
    std::unique_ptr<X11Harness> m_harness;
    std::vector<xcb_window_t> m_windows;
};
