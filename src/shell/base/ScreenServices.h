#pragma once

#include <QUrl>

#include <functional>

class Dialogs;

// What the main window gives every screen, pane and window it makes, besides a view model: the
// alerts and file panels, the desktop's opener of addresses, and whether the program may read other
// windows' details. The window's owner keeps the dialogs alive longer than any screen.
struct ScreenServices {
    Dialogs& dialogs;
    // Opens a web or mail address with the desktop's handler; false when nothing could open it.
    std::function<bool(const QUrl&)> openUrl;
    // Whether the program may read other windows' details.
    std::function<bool()> isAccessibilityTrusted;
};
