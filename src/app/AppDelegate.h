#pragma once

#include "app/StartupPresence.h"
#include "tracking/Model.h"

#include <QAction>
#include <QDBusConnection>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AboutWindowController;
class Clock;
class CleanupWindowController;
class GlobalShortcutBinder;
class ConsoleWindowController;
class CustomDockIconController;
class Dialogs;
class FreedesktopNotifier;
class HttpClient;
class ManualTimeViewModel;
class ManualTimeWindowController;
class MessageBoxDialogs;
class NotificationCenter;
class QSettings;
class StatusBarMenu;
class WindowController;

struct AppDelegateServices {
    // What the model is built with (folder, desktop layers, engines...). What is missing the delegate
    // provides from this desktop: the X11 layers on DISPLAY, a network client, the XDG autostart entry,
    // notifications over the session bus (else the tray item's balloon), and the real alert engine.
    ModelServices modelServices;
    // The bus the desktop's notifications go over; the session bus when none.
    std::optional<QDBusConnection> notificationBus;
    // Alerts; message boxes when none. Must outlive the delegate.
    Dialogs* dialogs = nullptr;
    // The system clock and the program's notification centre when none.
    const Clock* clock = nullptr;
    NotificationCenter* notificationCenter = nullptr;
    // The system's uptime in seconds; /proc/uptime when not set.
    std::function<std::optional<double>()> uptime;
    // Whether a tray host shows tray items; asked of Qt when not set.
    std::function<bool()> trayAvailable;
    // Ends the event loop once every window agreed to close; QCoreApplication::quit when not set.
    std::function<void()> terminate;
    // Ends the event loop at once, asking no window; QCoreApplication::exit when not set.
    std::function<void()> terminateWithoutAsking;
    // Opens a web or mail address; QDesktopServices when not set. False when nothing opened it.
    std::function<bool(const QUrl&)> openUrl;
    // The folder the console exports; the installed file log's when empty.
    QString logFolder;
};

// The program's one application delegate. At start it builds, in order, the model (which starts
// tracking), the main window (shown only when the system has been up a while, or when nothing
// else would be visible), and the tray item and/or window icon chosen by the icon mode; then it
// answers the notifications that show the main window and the console and the end of idle time.
// It carries out the main menu's commands, writes the buffered history when the program becomes
// active or quits, and tells the user when the database could not be opened. It makes the one user
// notifier the Model tells the user through.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The settings file must outlive the delegate.
    explicit AppDelegate(QSettings& settings, AppDelegateServices services = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence.
    void applicationDidFinishLaunching();
    // The program was launched again (from the menu, a launcher, the command line) while it runs:
    // the user asks to see it, so the main window comes up in front whatever else is open.
    void onLaunchedAgain();
    void applicationWillBecomeActive();
    // The process ends: books the time tracked since the last pass up to this moment and writes the
    // buffered history.
    void applicationWillTerminate();
    // The program has to end now and nobody may be asked (a signal, the end of the session, a
    // shutdown): books and writes the time up to this moment, ends the editing of the focused field
    // (which takes what was typed there), lets every window and popover that would ask about unsaved
    // work, or store it on closing, settle without asking, and ends the event loop without asking any
    // window whether it may close. The log names the other popovers left open, whose edits are not
    // saved.
    void terminateWithoutAsking();

    // Notification handlers.
    void showMainWindow();
    void showConsoleWindow();
    void onIdleStateChanged();

    // Help's page: the part for users of the README installed with the program (beside it or in
    // ../share/zentalo), made into a web page in the folder; the README itself, at its section for
    // users, when the page cannot be written; empty when the README is missing.
    static QUrl helpPage(const QString& programDirectory, const QString& pageFolder);

    // Main-menu commands.
    void onAboutMenu();
    void onHelpMenu();
    void onCleanupMenu();
    // Asks first; answers whether the program is quitting.
    bool onQuitMenu();
    // Quits (also the tray item's Quit): first asks each window that may ask about its work or hold
    // its closing back, as closing it would, while every window stays open. One kept open ends the
    // quit there with every window as it was, as if nothing had been quit. Once all agreed, each such
    // window goes without asking again (the manual-time offer naming its unbooked stretch in the log),
    // then the main window and the tray item. Answers whether the program is quitting.
    bool quit();

    Model* model() const { return m_model.get(); }
    WindowController* windowController() const { return m_windowController.get(); }
    StatusBarMenu* barMenu() const { return m_barMenu.get(); }
    CustomDockIconController* dockIconController() const { return m_dockIconController.get(); }
    ConsoleWindowController* consoleWindowController() const { return m_consoleWindowController.get(); }
    AboutWindowController* aboutWindowController() const { return m_aboutWindowController.get(); }
    // Made at the first Cleanup command.
    CleanupWindowController* cleanupWindowController() const { return m_cleanupWindowController.get(); }
    // Made at the first offer of manual time.
    ManualTimeWindowController* manualTimeWindowController() const { return m_manualTimeWindowController.get(); }
    QMenu* mainMenu() const { return m_mainMenu; }
    const StartupPresence& startupPresence() const { return m_presence; }
    // The last decision about the manual-time offer; none before the first end of idle time.
    std::optional<int> lastManualTimeDecision() const { return m_lastManualTimeDecision; }
    // The desktop notifier the delegate made; none when the services brought their own.
    FreedesktopNotifier* userNotifier() const { return m_userNotifier.get(); }

private:
    // The view model of a manual-time entry, as the main window makes it.
    std::unique_ptr<ManualTimeViewModel> createManualTimeViewModel() const;
    // Opens the manual-time window once the offer after idle time was decided, over the stretch the
    // decision found; the log says how long a stretch the window offers.
    void offerManualTime(std::unique_ptr<ManualTimeViewModel> viewModel, const TimeRange& stretch);
    // The cleanup window, made once with its view model over the Model, shown in front.
    void showCleanupWindow();
    void createUserNotifier(ModelServices& modelServices);
    // The one place where the program chooses its desktop: what the services leave out.
    void provideDesktop(ModelServices& modelServices);
    // The alert engine over the Model's clock, telling the user through the notifier.
    static std::function<std::unique_ptr<AlertEngine>(Model&, QSettings&)>
    alertEngineFactory(std::shared_ptr<UserNotifier> userNotifier);
    // Where a notification goes when the desktop has no notification service; true when it was shown.
    bool showNotificationFallback(const QString& title, const QString& text);
    void createMainWindow();
    void createMainMenu();
    void createIconControllers(int iconMode);
    void reportStorageProblem();
    // Asks how to go on with a damaged database or missing history; while the user has not chosen, the
    // tray item's menu and the main menu carry an entry that asks again.
    void askAboutStorage();
    void updateStorageEntries();
    void observeNotifications();
    Dialogs& dialogs() const;

    QSettings& m_settings;
    AppDelegateServices m_services;
    const Clock& m_clock;
    NotificationCenter& m_center;
    std::unique_ptr<MessageBoxDialogs> m_ownDialogs;

    std::shared_ptr<FreedesktopNotifier> m_userNotifier;
    // Carries the statistics requests when the services bring no client of their own.
    std::unique_ptr<HttpClient> m_httpClient;
    std::unique_ptr<Model> m_model;
    std::unique_ptr<WindowController> m_windowController;
    QPointer<QMenu> m_mainMenu;
    std::unique_ptr<StatusBarMenu> m_barMenu;
    std::unique_ptr<CustomDockIconController> m_dockIconController;
    std::unique_ptr<AboutWindowController> m_aboutWindowController;
    std::unique_ptr<ConsoleWindowController> m_consoleWindowController;
    std::unique_ptr<CleanupWindowController> m_cleanupWindowController;
    std::unique_ptr<GlobalShortcutBinder> m_globalShortcutBinder;
    std::unique_ptr<ManualTimeWindowController> m_manualTimeWindowController;
    StartupPresence m_presence;
    QPointer<QAction> m_storageTrayEntry;
    QPointer<QAction> m_storageMenuEntry;
    std::optional<int> m_lastManualTimeDecision;
    // When manual time was last offered, on the monotonic clock; none before the first offer.
    std::optional<qint64> m_manualTimeOfferedAtMs;
};
