#pragma once

#include <functional>

// Writes what the program has buffered when the process ends through exit() from inside the event
// loop rather than by returning from main: Qt's X11 platform does that (exit status 1) when the
// connection to the display breaks, which is how every X11 session ends. While an ExitFlush lives,
// such an exit runs its function once first; returning from main normally runs nothing.
//
// Qt says that the connection broke (a warning) right before it calls exit(), and the function runs
// at that warning: during exit() itself, the statics made after the exit hook was registered (a
// pattern first used by the last write, say) are already destroyed, so the function would work on
// destroyed objects there. The exit hook stays for every other exit().
class ExitFlush {
public:
    // Qt's warning before it ends the process for a broken display connection starts so.
    static constexpr const char* brokenDisplayWarning = "The X11 connection broke";

    explicit ExitFlush(std::function<void()> flush);
    ~ExitFlush();
    ExitFlush(const ExitFlush&) = delete;
    ExitFlush& operator=(const ExitFlush&) = delete;

    // What an exit hook does: runs the armed function once, if any.
    static void runArmed();
};
