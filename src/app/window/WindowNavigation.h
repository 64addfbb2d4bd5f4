#pragma once

#include <QRect>
#include <QString>

#include <optional>

// The five screens of the main window, in toolbar order.
enum class WindowScreen { dashboard, detailedHistory, timesheet, advanced, settings };

// Which screen the toolbar buttons and the View menu lead to, and where the window goes when it
// changes screens.
class WindowNavigation {
public:
    // View-menu tags beyond the five screens' own (1 to 5).
    static constexpr int nextTag = 22;
    static constexpr int previousTag = 33;

    // "dashboard.btn", "history.btn", "timesheet.btn", "advanced.btn", "settings.btn"; none for
    // anything else.
    static std::optional<WindowScreen> screenForToolbarIdentifier(const QString& identifier);
    static QString toolbarIdentifier(WindowScreen screen);
    // Tags 1 to 5 pick a screen, 22 the next and 33 the previous one (wrapping around); none for
    // any other tag.
    static std::optional<WindowScreen> screenForMenuTag(int tag, WindowScreen current);
    static int menuTag(WindowScreen screen);

    // The window's new geometry (without its frame) for showing a screen of that size under the
    // toolbar: the screen's width, its height plus the toolbar's, and the top-left corner kept,
    // so the top edge stays where it was.
    static QRect frameForScreen(const QRect& currentGeometry, const QSize& screenSize, int toolbarHeight);
};
