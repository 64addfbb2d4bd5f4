#pragma once

#include "app/window/WindowNavigation.h"
#include "shell/base/ScreenServices.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class AccessibilityPermissionWatcher;
class AdvancedController;
class CustomPopover;
class DashboardController;
class DetailedHistoryController;
class QAction;
class ScreenScrollArea;
class SettingsController;
class TimeJumpPopoverController;
class TimesheetController;
class ToolbarButton;
class ToolbarViewController;
class WindowPlacer;
class WindowViewModel;
struct Notification;

// The main window: the toolbar above one of five screens. It builds the screens once (each from its
// feature, in buildScreens, with the services every screen gets), switches
// between them from the toolbar, the View menu and the "showTimesheet" notification, takes each
// screen's size while keeping its top edge (each screen scrolls where the desktop leaves the window
// less room than that), refreshes the screen shown when a window of the
// program becomes active, asks for the window-reading permission while it is missing, and warns
// when stored history lies after the present time.
class WindowController : public QWidget {
    Q_OBJECT
public:
    // The services go to every screen. Without isAccessibilityTrusted the permission counts as
    // granted; without openUrl the desktop opens addresses.
    WindowController(std::unique_ptr<WindowViewModel> viewModel, ScreenServices services, QWidget* parent = nullptr);
    ~WindowController() override;

    WindowViewModel* viewModel() const { return m_viewModel.get(); }
    ToolbarViewController* toolbarController() const { return m_toolbar; }
    DashboardController* dashboard() const { return m_dashboard; }
    DetailedHistoryController* detailedHistory() const { return m_detailedHistory; }
    TimesheetController* timesheet() const { return m_timesheet; }
    AdvancedController* advanced() const { return m_advanced; }
    SettingsController* settings() const { return m_settings; }
    QWidget* currentViewController() const { return m_currentViewController; }
    QWidget* screen(WindowScreen screen) const;
    // The area that holds that screen under the toolbar and scrolls it where the window is smaller
    // than what the screen holds.
    ScreenScrollArea* scrollArea(WindowScreen screen) const;
    std::optional<WindowScreen> currentScreen() const;

    TimeJumpPopoverController* timeJumpPopoverController() const { return m_timeJumpPopoverController; }
    CustomPopover* timeJumpPopover() const { return m_timeJumpPopover.get(); }
    CustomPopover* accessibilityPopover() const { return m_accessibilityPopover.get(); }
    AccessibilityPermissionWatcher* accessibilityWatcher() const { return m_accessibilityWatcher; }

    // The View menu's entries (tags 1 to 5, 22 next, 33 previous), with their shortcuts; the
    // window owns them and has them added, so the shortcuts work without a menu bar.
    const QList<QAction*>& viewMenuActions() const { return m_viewMenuActions; }

    // Brings the window up in front and active, restored when it was minimized: what the program
    // does on "showMainWindow". The first time it opens on the Dashboard where it was when the program
    // last quit, at the size it had then but at least the Dashboard's (else centred on the screen with
    // the pointer); later where it was last; always wholly on a screen.
    void showWindow();
    // Shows the screen, sized for it with the window's top edge kept, and never smaller than the
    // screen needs where the desktop has the room (else the screen scrolls); nothing for the screen
    // shown.
    void replaceMenu(QWidget* controller);
    // The toolbar's report: the button's identifier picks the screen; others are ignored.
    void onToolbarButtonWasToggled(ToolbarButton* button);
    // View-menu navigation: the toolbar goes to the chosen screen and reports it back.
    void onMenuItems(int tag);
    // Refreshes the screen shown, except Settings.
    void refreshCurrentTab();
    // A window of the program became active: one refresh of the screen shown follows, however
    // many activations arrive before it runs.
    void onWindowDidBecomeKey();
    // Shows the timesheet on the day starting at the notification's "timestamp".
    void showTimesheet(const Notification& notification);
    // A section changed its tab: its pane is put back in place; the window keeps its size.
    void updateWindowFrameForCurrentController(int heightDifference);
    void refreshAccessibilityStatus();
    // Shows the warning that stored history lies after now, with the latest stored start, as a notice
    // under the toolbar that takes nothing from the desktop; a window out of sight (hidden or
    // minimized) has the desktop tell the user at once and shows it when it comes up, if the history
    // then still lies after now.
    void onTimeJumpNotification(const Notification& notification);
    // Asks for confirmation, then removes the history that lies in the future; reports a failed
    // safety backup.
    void onRemoveHistoryFromFuture();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab go through the controls as the screen reads, whatever order they were made in.
    bool focusNextPrevChild(bool next) override;

private:
    void buildScreens();
    void buildViewMenuActions();
    void observeNotifications();
    void layoutCurrentScreen();
    // False when the window is out of sight.
    bool showTimeJumpWarning();
    void showPendingTimeJumpWarning();
    void showPendingTimeJumpWarningSoon();
    // The least size of the window showing that screen.
    QSize minimumSizeFor(const QWidget& screen) const;
    // The room the desktop leaves the window inside its frame, on the screen it is on.
    QSize roomOnDesktop() const;
    ScreenScrollArea* scrollAreaOf(const QWidget* screen) const;

    std::unique_ptr<WindowViewModel> m_viewModel;
    ScreenServices m_services;
    ToolbarViewController* m_toolbar;
    DashboardController* m_dashboard = nullptr;
    DetailedHistoryController* m_detailedHistory = nullptr;
    TimesheetController* m_timesheet = nullptr;
    AdvancedController* m_advanced = nullptr;
    SettingsController* m_settings = nullptr;
    QPointer<QWidget> m_currentViewController;
    std::array<ScreenScrollArea*, 5> m_scrollAreas{};
    QList<QAction*> m_viewMenuActions;
    bool m_refreshQueued = false;
    WindowPlacer* m_placer;

    TimeJumpPopoverController* m_timeJumpPopoverController = nullptr;
    std::unique_ptr<CustomPopover> m_timeJumpPopover;
    bool m_timeJumpWarningPending = false;
    std::unique_ptr<CustomPopover> m_accessibilityPopover;
    AccessibilityPermissionWatcher* m_accessibilityWatcher = nullptr;
};
