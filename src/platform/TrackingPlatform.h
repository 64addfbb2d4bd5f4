#pragma once

#include <QString>

#include <memory>

class ApplicationIdentity;
class AxBackend;
class InputSource;
class ProcessInfo;
class PropertyListReader;
class ScriptRunner;
class WindowSource;

// The desktop parts the tracker reads: the windows and which one is in front, the user's input, the
// windows' accessibility answers, browser scripting, process facts and the names of applications.
// The Model owns one set for as long as it tracks; the application chooses which (the X11 layers),
// tests give their own. The accessibility backend may borrow the window source, which is therefore
// declared first and destroyed last.
struct TrackingPlatform {
    std::unique_ptr<WindowSource> windows;
    std::unique_ptr<InputSource> input;
    std::unique_ptr<AxBackend> accessibility;
    std::unique_ptr<ScriptRunner> scripts;
    std::unique_ptr<ProcessInfo> processInfo;
    std::unique_ptr<PropertyListReader> propertyLists;
    std::unique_ptr<ApplicationIdentity> identity;

    TrackingPlatform();
    TrackingPlatform(TrackingPlatform&&) noexcept;
    TrackingPlatform& operator=(TrackingPlatform&&) noexcept;
    ~TrackingPlatform();

    // True when every part is present.
    bool isComplete() const;

    // The X11 layers on the display (the environment's DISPLAY when empty): EWMH windows, screen-saver
    // and XInput idle times, window titles as the accessibility answer, no browser scripting.
    static TrackingPlatform x11(const QString& displayName = {});
};
