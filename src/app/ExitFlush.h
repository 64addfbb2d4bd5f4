#pragma once

#include <functional>

// Writes what the program has buffered when the process ends through exit() from inside the event
// loop rather than by returning from main: Qt's X11 platform does that (exit status 1) when the
// connection to the display breaks, which is how every X11 session ends. While an ExitFlush lives,
// such an exit runs its function once first; returning from main normally runs nothing.
class ExitFlush {
public:
    explicit ExitFlush(std::function<void()> flush);
    ~ExitFlush();
    ExitFlush(const ExitFlush&) = delete;
    ExitFlush& operator=(const ExitFlush&) = delete;

    // What an exit hook does: runs the armed function once, if any.
    static void runArmed();
};
