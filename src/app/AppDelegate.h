#pragma once

#include "core/LoginItem.h"
#include "core/UserNotifier.h"
#include "shell/app/StartupPresence.h"
#include "tracking/Model.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AboutWindowController;
class Clock;
class ConsoleWindowController;
class CustomDockIconController;
class Dialogs;
class ModelBridge;
class NotificationCenter;
class QSettings;
class StatusBarMenu;
class WindowController;

struct AppDelegateServices {
    // What the model is built with (folder, desktop layers, engines...).
    ModelServices modelServices;
    // Alerts; message boxes when none. Must outlive the delegate.
    Dialogs* dialogs = nullptr;
    // The system clock and the program's notification centre when none.
    const Clock* clock = nullptr;
    NotificationCenter* notificationCenter = nullptr;
    // The system's uptime in seconds; /proc/uptime when not set.
    std::function<std::optional<double>()> uptime;
    // Whether a tray host shows tray items; asked of Qt when not set.
    std::function<bool()> trayAvailable;
    // Ends the event loop; QCoreApplication::quit when not set.
    std::function<void()> terminate;
    // Opens an address in the browser; QDesktopServices when not set.
    std::function<void(const QUrl&)> openUrl;
    // The folder the console exports; the installed file log's when empty.
    QString logFolder;
};

// The program's one application delegate. At start it builds, in order, the model (which starts
// tracking), the main window (shown only when the system has been up a while, or when nothing
// else would be visible), and the tray item and/or window icon chosen by the icon mode; then it
// answers the notifications that show the main window and the console and the end of idle time.
// It carries out the main menu's commands, writes the buffered history when the program becomes
// active or quits, and tells the user when the database could not be opened.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static QUrl supportPage();
    // The program's windows that are shown and not minimized.
    static int visibleWindowCount();

    // The settings file must outlive the delegate.
    explicit AppDelegate(QSettings& settings, AppDelegateServices services = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence.
    void applicationDidFinishLaunching();
    // Another launch while running: brings the main window forward. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void applicationWillBecomeActive();
    // Writes the buffered history before the process ends.
    void applicationWillTerminate();

    // Notification handlers.
    void showMainWindow();
    void showConsoleWindow();
    void onIdleStateChanged();

    // Main-menu commands.
    void onAboutMenu();
    void onHelpMenu();
    void onViewMenu(int tag);
    void onCleanupMenu();
    // Asks first; answers whether the program is quitting.
    bool onQuitMenu();

    Model* model() const { return m_model.get(); }
    WindowController* windowController() const { return m_windowController.get(); }
    StatusBarMenu* barMenu() const { return m_barMenu.get(); }
    CustomDockIconController* dockIconController() const { return m_dockIconController.get(); }
    ConsoleWindowController* consoleWindowController() const { return m_consoleWindowController.get(); }
    AboutWindowController* aboutWindowController() const { return m_aboutWindowController.get(); }
    QMenu* mainMenu() const { return m_mainMenu; }
    const StartupPresence& startupPresence() const { return m_presence; }
    // The last decision about the manual-time offer; none before the first end of idle time.
    std::optional<int> lastManualTimeDecision() const { return m_lastManualTimeDecision; }

private:
    void createMainWindow();
    void createMainMenu();
    void createIconControllers(int iconMode);
    void reportStorageProblem();
    void observeNotifications();
    Dialogs& dialogs() const;

    QSettings& m_settings;
    AppDelegateServices m_services;
    const Clock& m_clock;
    NotificationCenter& m_center;
    std::unique_ptr<Dialogs> m_ownDialogs;

    std::unique_ptr<Model> m_model;
    std::unique_ptr<ModelBridge> m_bridge;
    std::unique_ptr<WindowController> m_windowController;
    QPointer<QMenu> m_mainMenu;
    std::unique_ptr<StatusBarMenu> m_barMenu;
    std::unique_ptr<CustomDockIconController> m_dockIconController;
    std::unique_ptr<AboutWindowController> m_aboutWindowController;
    std::unique_ptr<ConsoleWindowController> m_consoleWindowController;
    StartupPresence m_presence;
    std::optional<int> m_lastManualTimeDecision;
};
