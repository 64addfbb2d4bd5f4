/*
 * Wires the desktop program together at start and takes it down at the end. The constructor fills
 * each service the caller left empty with a desktop default. applicationDidFinishLaunching then
 * completes the model's services, builds the Model, the main window with its menu, the X11 global
 * shortcut, and the window icon and tray item as StartupPresence decides, and subscribes to
 * notifications. Later events (idle changes, menu choices, another launch, activation) arrive as
 * calls here, and those that touch the model return early without it. Quitting asks every visible
 * settling window before any is hidden.
 */
#include "app/AppDelegate.h"

#include "app/AboutWindowController.h"
#include "app/ConsoleWindowController.h"
#include "app/ConsoleWindowViewModel.h"
#include "app/HelpPage.h"
#include "app/ManualTimeOffer.h"
#include "app/NoticeAlert.h"
#include "app/QuitConfirmation.h"
#include "app/RollingLog.h"
#include "app/StorageQuestion.h"
#include "app/SupportMail.h"
#include "app/window/WindowController.h"
#include "app/window/WindowViewModel.h"
#include "core/Clock.h"
#include "core/InstalledData.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/NetworkHttpClient.h"
#include "platform/TrackingPlatform.h"
#include "platform/X11GlobalShortcut.h"
#include "platform/XdgAutostartLoginItem.h"
#include "projects/pdf/InvoiceGenerator.h"
#include "settings/AlertManager.h"
#include "settings/CleanupWindowController.h"
#include "settings/ExportManager.h"
#include "settings/GlobalShortcutBinder.h"
#include "shell/MessageBoxDialogs.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/PopoverContent.h"
#include "shell/base/SettlesWithoutAsking.h"
#include "shell/base/WindowFront.h"
#include "shell/tray/CustomDockIconController.h"
#include "shell/tray/StatusBarMenu.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/ManualTimeWindowController.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace {

// Where Help leads: the README's section for users, installed with the program.
constexpr const char* helpFileName = "README.md";
// The fragment added to the README's URL when no help page could be written, so the viewer opens
// at the users' section.
constexpr const char* helpSection = "using-zentalo";

// Ctrl+Q quits on every desktop, shown in the menu; a platform theme's own Quit keys quit as well. Some
// themes give none (qt6ct follows the Windows scheme, which has no Quit key).
QList<QKeySequence> quitKeys()
{
    // Ctrl+Q goes first, and a theme's keys are appended only when absent, so a theme that also
    // binds Ctrl+Q adds no duplicate; a theme giving none leaves just Ctrl+Q.
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_Q)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace

// m_clock and m_center are references fixed here: a clock or centre passed in the services is
// used, or else the system clock and the default centre.
AppDelegate::AppDelegate(QSettings& settings, AppDelegateServices services, QObject* parent)
    : QObject(parent), m_settings(settings), m_services(std::move(services)),
      m_clock(m_services.clock ? *m_services.clock : Clock::system()),
      m_center(m_services.notificationCenter ? *m_services.notificationCenter : NotificationCenter::defaultCenter())
{
    // Owned dialogs exist only when none were passed; dialogs() picks between the two.
    if (!m_services.dialogs)
        m_ownDialogs = std::make_unique<MessageBoxDialogs>();
    // Each empty std::function gets its real behaviour here, so later code calls uptime,
    // trayAvailable, terminate, terminateWithoutAsking and openUrl without checking them.
    if (!m_services.uptime)
        m_services.uptime = [] { return systemUptimeSeconds(); };
    if (!m_services.trayAvailable)
        m_services.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    if (!m_services.terminate)
        m_services.terminate = [] { QCoreApplication::quit(); };
    if (!m_services.terminateWithoutAsking)
        m_services.terminateWithoutAsking = [] { QCoreApplication::exit(0); };
    if (!m_services.openUrl)
        m_services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // An empty log folder falls back to the installed folder RollingLog gives, which the console
    // window later reads.
    if (m_services.logFolder.isEmpty())
        m_services.logFolder = RollingLog::installedFolder();
}

AppDelegate::~AppDelegate()
{
    // Observers are removed before anything is torn down, so no notification reaches a handler
    // that would use a member already reset.
    m_center.removeObserver(this);
    // The console hands the tracker's callback back to the model, so it goes first; the windows and
    // items read the model, so the model goes last, and the notifier it tells the user through after it.
    m_consoleWindowController.reset();
    m_manualTimeWindowController.reset();
    m_aboutWindowController.reset();
    m_barMenu.reset();
    m_dockIconController.reset();
    m_windowController.reset();
    m_model.reset();
    m_httpClient.reset();
    m_userNotifier.reset();
}

Dialogs& AppDelegate::dialogs() const
{
    return m_services.dialogs ? *m_services.dialogs : *m_ownDialogs;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The model services are moved out and completed in order: the user notifier is made before
    // the alert and export factories, which capture modelServices.userNotifier, so making it later
    // would leave them holding an empty pointer.
    ModelServices modelServices = std::move(m_services.modelServices);
    if (!modelServices.clock)
        modelServices.clock = &m_clock;
    if (!modelServices.notificationCenter)
        modelServices.notificationCenter = &m_center;
    // A notifier passed in is used as is; then m_userNotifier stays null and no tray fallback is
    // installed.
    if (!modelServices.userNotifier)
        createUserNotifier(modelServices);
    provideDesktop(modelServices);
    if (!modelServices.alertEngineFactory)
        modelServices.alertEngineFactory = alertEngineFactory(modelServices.userNotifier);
    if (!modelServices.invoiceGeneratorFactory)
        modelServices.invoiceGeneratorFactory = &InvoiceGenerator::create;
    // The factory copies the clock pointer and the notifier rather than referring to
    // modelServices, which is moved into the Model below.
    if (!modelServices.exportEngineFactory)
        modelServices.exportEngineFactory = [clock = modelServices.clock, notifier = modelServices.userNotifier](
                                                DatabaseManager& database, ModelTrackedHistory& trackedHistory,
                                                QSettings& settings) {
            return std::make_unique<ExportManager>(database, trackedHistory, settings, *clock, notifier);
        };
    m_model = std::make_unique<Model>(m_settings, std::move(modelServices));

    // The startup problem is reported before the state check, so the user is told why even when
    // the program then terminates.
    State* state = m_model->state();
    if (m_model->startupProblem() != Model::StartupProblem::none)
        reportStorageProblem();
    // Returning here leaves no main window, menu, icons or observers, so later calls find
    // m_windowController and m_barMenu null.
    if (!state) {
        // Without its settings store nothing can be shown or tracked.
        m_services.terminate();
        return;
    }

    // The main window comes first: showMainWindow below does nothing without it, and
    // createMainMenu attaches to it.
    createMainWindow();
    // The show-window shortcut is grabbed from the X server; there is none elsewhere (Wayland, tests).
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        m_globalShortcutBinder =
            std::make_unique<GlobalShortcutBinder>(*m_model, std::make_unique<X11GlobalShortcut>());
    // decide takes the saved icon mode, whether a tray host exists now and the system uptime, and
    // yields which icons to make, whether to show the window at start, and a reason logged when
    // not empty.
    m_presence = StartupPresence::decide(state->iconMode(), m_services.trayAvailable(), m_services.uptime());
    createIconControllers(state->iconMode());
    if (!m_presence.reason.isEmpty())
        Log::info(QStringLiteral("Showing the main window at start: %1").arg(m_presence.reason));
    if (m_presence.showMainWindow)
        showMainWindow();
    // The disabled "not tracking" entry goes above the first tray action; on an empty menu
    // value(0) is null and insertAction appends it. The tray tooltip gains it as a second line.
    if (m_model->startupProblem() != Model::StartupProblem::none && m_barMenu) {
        const QString notTracking = Localizer::text(QStringLiteral("storage.failed.status"));
        auto* notice = new QAction(notTracking, &m_barMenu->menu());
        notice->setEnabled(false);
        m_barMenu->menu().insertAction(m_barMenu->menu().actions().value(0), notice);
        if (QSystemTrayIcon* item = m_barMenu->statusItem())
            item->setToolTip(Localizer::text(QStringLiteral("app.name")) + QLatin1Char('\n') + notTracking);
    }
    // The queued connection asks the storage question from the event loop rather than inside the
    // model's emitting call. The zero-delay timer runs once the event loop is running: an issue
    // already found gets its question, otherwise the model inspects storage.
    observeNotifications();
    // Once the window is up: the question about damage found as the database was opened, or else the
    // look for missing history.
    connect(m_model.get(), &Model::storageIssueFound, this, &AppDelegate::askAboutStorage, Qt::QueuedConnection);
    QTimer::singleShot(0, this, [this] {
        if (m_model && m_model->storageIssue())
            askAboutStorage();
        else if (m_model)
            m_model->inspectStorage();
    });
}

void AppDelegate::askAboutStorage()
{
    // Called from the signal, the timer and the storage menu entries; with no waiting issue there
    // is nothing to ask.
    if (!m_model || !m_model->storageIssue())
        return;
    // StorageQuestion runs its dialog here; the entries are then matched to whether an issue still
    // waits after the answer.
    StorageQuestion(*m_model, dialogs()).ask();
    updateStorageEntries();
}

void AppDelegate::updateStorageEntries()
{
    // With no waiting issue both entries are deleted; deleting a null pointer does nothing, so
    // this holds when they were never made.
    const bool waiting = m_model && m_model->storageIssue();
    if (!waiting) {
        delete m_storageTrayEntry;
        delete m_storageMenuEntry;
        return;
    }
    const QString title = Localizer::text(QStringLiteral("storage.paused.status"));
    // Each entry is added at most once, at the top of its menu, and only when that menu exists;
    // triggering it reopens the question.
    if (m_barMenu && !m_storageTrayEntry) {
        m_storageTrayEntry = new QAction(title, &m_barMenu->menu());
        connect(m_storageTrayEntry, &QAction::triggered, this, &AppDelegate::askAboutStorage);
        m_barMenu->menu().insertAction(m_barMenu->menu().actions().value(0), m_storageTrayEntry);
    }
    if (m_mainMenu && !m_storageMenuEntry) {
        m_storageMenuEntry = new QAction(title, m_mainMenu);
        connect(m_storageMenuEntry, &QAction::triggered, this, &AppDelegate::askAboutStorage);
        m_mainMenu->insertAction(m_mainMenu->actions().value(0), m_storageMenuEntry);
    }
}

void AppDelegate::reportStorageProblem()
{
    // The startup error is logged and shown in a critical alert whose text puts the error above a
    // localized explanation.
    Log::error(QStringLiteral("Not tracking: %1").arg(m_model->startupError()));
    dialogs().runAlert(noticeAlert(Localizer::text(QStringLiteral("storage.failed.alert.message")),
                                   m_model->startupError() + QStringLiteral("\n\n") +
                                       Localizer::text(QStringLiteral("storage.failed.alert.description")),
                                   Localizer::text(QStringLiteral("common.alert.close")), AlertStyle::critical));
}

void AppDelegate::provideDesktop(ModelServices& modelServices)
{
    // Each platform service is filled only when missing. The HTTP client is owned here and lent to
    // the model by raw pointer, which is why the destructor resets it after the model.
    if (!modelServices.trackingPlatform)
        modelServices.trackingPlatform = [] { return TrackingPlatform::x11(); };
    if (!modelServices.httpClient) {
        m_httpClient = std::make_unique<NetworkHttpClient>();
        modelServices.httpClient = m_httpClient.get();
    }
    if (!modelServices.loginItem)
        modelServices.loginItem = std::make_unique<XdgAutostartLoginItem>();
}

void AppDelegate::createUserNotifier(ModelServices& modelServices)
{
    // The notifier uses the given D-Bus connection or else the session bus. The fallback lambda
    // captures this and returns whether the message was shown.
    m_userNotifier = std::make_shared<FreedesktopNotifier>(m_services.notificationBus ? *m_services.notificationBus
                                                                                      : QDBusConnection::sessionBus());
    m_userNotifier->setFallback(
        [this](const QString& title, const QString& text) { return showNotificationFallback(title, text); });
    modelServices.userNotifier = m_userNotifier;
}

std::function<std::unique_ptr<AlertEngine>(Model&, QSettings&)>
AppDelegate::alertEngineFactory(std::shared_ptr<UserNotifier> userNotifier)
{
    // The factory keeps its own share of the notifier. Each alert manager it builds looks for the
    // negative sound beside the executable and is built even when the sound is missing, after a
    // warning.
    return [userNotifier = std::move(userNotifier)](Model& model, QSettings& settings) {
        AlertManagerServices services;
        services.userNotifier = userNotifier;
        services.negativeSoundFile = AlertManager::installedNegativeSound(QCoreApplication::applicationDirPath());
        if (services.negativeSoundFile.isEmpty())
            Log::warn(QStringLiteral("The alert sound %1 is missing; the desktop's warning sound plays instead")
                          .arg(QString::fromLatin1(AlertManager::negativeSoundFileName)));
        return std::make_unique<AlertManager>(model, settings, std::move(services));
    };
}

bool AppDelegate::showNotificationFallback(const QString& title, const QString& text)
{
    // A tray balloon is used only when a tray item was made and a tray host exists now; otherwise
    // the message is dropped with a warning and false is returned.
    if (m_barMenu && m_services.trayAvailable()) {
        m_barMenu->showMessage(title, text);
        return true;
    }
    Log::warn(QStringLiteral("Notification \"%1\" not shown: no notification service and no tray item").arg(title));
    return false;
}

void AppDelegate::createMainWindow()
{
    // The window gets the same dialogs the delegate uses; owned dialogs are then given the window
    // as their main window.
    auto viewModel = std::make_unique<WindowViewModel>(*m_model);
    m_windowController =
        std::make_unique<WindowController>(std::move(viewModel), ScreenServices{dialogs(), m_services.openUrl, {}});
    if (m_ownDialogs)
        m_ownDialogs->setMainWindow(m_windowController.get());
    createMainMenu();
}

void AppDelegate::createMainMenu()
{
    // X11 desktops have no shared menu bar: the main menu opens from the window's context menu, and
    // its shortcuts work whenever the window is active.
    m_mainMenu = new QMenu(m_windowController.get());
    // Each action goes both into the menu and onto the window with a WindowShortcut context, so
    // its shortcuts fire while the window is active and the menu is closed.
    const auto add = [this](const QString& key, auto slot, const QList<QKeySequence>& shortcuts = {}) {
        QAction* action = m_mainMenu->addAction(Localizer::text(key));
        action->setShortcuts(shortcuts);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_windowController->addAction(action);
        return action;
    };
    add(QStringLiteral("menubar.about"), &AppDelegate::onAboutMenu);
    m_mainMenu->addSeparator();
    QMenu* view = m_mainMenu->addMenu(Localizer::text(QStringLiteral("menubar.view")));
    // The View submenu takes the window's own actions, connected by the window, not here.
    view->addActions(m_windowController->viewMenuActions());
    add(QStringLiteral("menubar.console"), &AppDelegate::showConsoleWindow,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)});
    add(QStringLiteral("menubar.cleanup"), &AppDelegate::onCleanupMenu);
    add(QStringLiteral("menubar.help"), &AppDelegate::onHelpMenu, {QKeySequence(QKeySequence::HelpContents)});
    m_mainMenu->addSeparator();
    add(QStringLiteral("menubar.quit"), &AppDelegate::onQuitMenu, quitKeys());
    m_mainMenu->setToolTipsVisible(true);

    // With CustomContextMenu a right click emits customContextMenuRequested in widget coordinates,
    // which are mapped to the screen for the pop-up.
    m_windowController->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_windowController.get(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_mainMenu->popup(m_windowController->mapToGlobal(at)); });
}

void AppDelegate::createIconControllers(int iconMode)
{
    // Which icons exist follows m_presence, set just before this call; iconMode only feeds the log
    // line, which the benchmark reads.
    if (m_presence.windowIcon) {
        m_dockIconController = std::make_unique<CustomDockIconController>(*m_model, DockIconPictures::standard());
    }
    if (m_presence.trayItem) {
        StatusBarMenuServices services;
        // Quit from the tray goes straight to quit(), without the confirmation the menu's Quit
        // asks for.
        services.quit = [this] { quit(); };
        m_barMenu = std::make_unique<StatusBarMenu>(*m_model, std::move(services));
        m_barMenu->updateStatusItem();
    }
    Log::info(QStringLiteral("Icon mode %1: window icon %2, tray item %3")
                  .arg(iconMode)
                  .arg(m_dockIconController ? QStringLiteral("on") : QStringLiteral("off"),
                       m_barMenu ? QStringLiteral("on") : QStringLiteral("off")));
}

void AppDelegate::observeNotifications()
{
    // Each handler is registered with this as observer, matching removeObserver in the destructor.
    m_center.observe(Notifications::showMainWindow, this, [this](const Notification&) { showMainWindow(); });
    m_center.observe(Notifications::showConsoleWindow, this, [this](const Notification&) { showConsoleWindow(); });
    m_center.observe(Notifications::idleStateChanged, this, [this](const Notification&) { onIdleStateChanged(); });
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Every activation runs applicationWillBecomeActive, and aboutToQuit runs
        // applicationWillTerminate; under a plain QCoreApplication neither hook is made.
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationWillBecomeActive();
        });
        connect(application, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    }
}

void AppDelegate::onLaunchedAgain()
{
    Log::info(QStringLiteral("Another launch asked for the main window"));
    showMainWindow();
}

void AppDelegate::applicationWillBecomeActive()
{
    if (!m_model)
        return;
    // On each activation the cache is saved and today's dynamic totals are recomputed.
    m_model->saveCache();
    m_model->refreshTodayDynamicTotals();
}

void AppDelegate::applicationWillTerminate()
{
    // Nothing is written unless tracking is on; a failed stop is only logged.
    if (m_model && m_model->isTracking() && !m_model->stopTracking())
        Log::error(QStringLiteral("Some tracked time could not be written before quitting"));
}

void AppDelegate::terminateWithoutAsking()
{
    // Tracking is stopped before any window settles, and focus is cleared before the windows are
    // walked.
    applicationWillTerminate();
    // A value typed into the focused field (a setting, an item's rate) is taken when its editing
    // ends, as closing its window would end it; the windows below then settle with it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Hidden windows are skipped. A popover settles through its content; a visible popover whose
    // content cannot settle is logged, and a plain window that cannot settle is passed silently.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const auto* popover = qobject_cast<const CustomPopover*>(window);
        QWidget* settling = popover ? popover->content() : window;
        if (auto* settles = dynamic_cast<SettlesWithoutAsking*>(settling))
            settles->settleWithoutAsking();
        else if (popover && settling)
            Log::warn(QStringLiteral("Ending without asking with a popover open (%1): its edit is not saved")
                          .arg(QString::fromLatin1(settling->metaObject()->className())));
    }
    m_services.terminateWithoutAsking();
}

// Does nothing when launching stopped before the main window was made.
void AppDelegate::showMainWindow()
{
    if (m_windowController)
        m_windowController->showWindow();
}

void AppDelegate::showConsoleWindow()
{
    if (!m_model)
        return;
    // The console is made once and reused. Its view model hands log callbacks to the model through
    // a lambda holding a raw Model pointer. Geometry is kept in the UI state only when the model
    // has a state.
    if (!m_consoleWindowController) {
        m_consoleWindowController = std::make_unique<ConsoleWindowController>(dialogs(), m_clock, m_services.logFolder,
                                                                              TimeTools::is24hLocale());
        Model* model = m_model.get();
        m_consoleWindowController->setViewModel(std::make_unique<ConsoleWindowViewModel>(
            [model](ConsoleLogCallback callback) { model->setLogCallback(std::move(callback)); }));
        if (State* state = model->state())
            m_consoleWindowController->keepGeometryIn(state->uiState());
    }
    WindowFront::bringUp(*m_consoleWindowController);
}

void AppDelegate::onIdleStateChanged()
{
    // secondsSinceLastOffer stays unset until a first offer and is measured on the monotonic
    // clock: offered at 1,000,000 ms and now at 1,125,500 ms gives 125 seconds, as integer
    // division drops the rest.
    if (!m_model || !m_model->state())
        return;
    State& state = *m_model->state();
    ManualTimeOffer::Inputs inputs;
    inputs.idle = state.idle();
    inputs.inPrivateMode = state.isInPrivateMode();
    inputs.canObserveNow = state.canObserveThisDayAndTime();
    inputs.offerAfterIdle = state.showManualTimeWindowAfterIdle();
    inputs.offerAfterNight = state.showManualTimeWindowAfterNight();
    if (m_manualTimeOfferedAtMs)
        inputs.secondsSinceLastOffer = (m_clock.monotonicMs() - *m_manualTimeOfferedAtMs) / 1000;
    inputs.lastIdleDuration = state.lastIdleDuration();
    inputs.idleMinutesBeforeOffer = state.idleMinutesBeforeManualTimeWindow();
    // The stretch is found once: the decision is made on the very stretch the window then shows. The
    // wall clock may have been set ahead or back while the user was away: no more than the tracker left
    // out of the time away, as the monotonic clock measures both, is offered.
    std::unique_ptr<ManualTimeViewModel> viewModel;
    TimeRange stretch;
    // The first lambda refreshes and returns today's summed durations, 0 without a snapshot. The
    // second writes the view model and the clipped stretch into the locals captured by reference,
    // which offerManualTime receives on an offer.
    const ManualTimeOffer::Decision decision = ManualTimeOffer::decide(
        inputs,
        [this]() -> qint64 {
            m_model->refreshTodayDynamicTotals();
            const std::shared_ptr<const TotalsSnapshot> today = m_model->todayDynamicTotals();
            return today ? today->allDurationsSum() : 0;
        },
        [&]() {
            viewModel = createManualTimeViewModel();
            const qint64 leftOut =
                ManualTimeOffer::secondsLeftOutOfTimeAway(state.lastTimeAway(), m_model->lastStretchLeftOut());
            stretch = ManualTimeOffer::withinTimeAway(viewModel->findLastIdleTimeRange(), leftOut);
            return stretch;
        });
    // The decision is kept as an int. Only offer opens the window; of the rest, only
    // nothingLeftOut is logged.
    m_lastManualTimeDecision = static_cast<int>(decision);
    if (decision == ManualTimeOffer::Decision::offer)
        offerManualTime(std::move(viewModel), stretch);
    else if (decision == ManualTimeOffer::Decision::nothingLeftOut)
        Log::info(QStringLiteral("Manual time not offered: %1")
                      .arg(QString::fromLatin1(ManualTimeOffer::describe(decision))));
}

std::unique_ptr<ManualTimeViewModel> AppDelegate::createManualTimeViewModel() const
{
    // The main window's view model makes it when there is one; otherwise it is built straight on
    // the model.
    if (m_windowController && m_windowController->viewModel())
        return m_windowController->viewModel()->createManualTimeViewModel();
    return std::make_unique<ManualTimeViewModel>(*m_model);
}

void AppDelegate::offerManualTime(std::unique_ptr<ManualTimeViewModel> viewModel, const TimeRange& stretch)
{
    if (!m_model || !m_model->state())
        return;
    // Made once; each time manual time is added, the main window's current tab is refreshed.
    if (!m_manualTimeWindowController) {
        m_manualTimeWindowController = std::make_unique<ManualTimeWindowController>();
        m_manualTimeWindowController->setOnTimeAdded([this] {
            if (m_windowController)
                m_windowController->refreshCurrentTab();
        });
    }
    // When setup fails nothing is logged or recorded, so the time of the last offer stays as it
    // was.
    if (!m_manualTimeWindowController->setupWithViewModel(std::move(viewModel), stretch))
        return;
    // The stretch the window offers, not the idle time that led to it: the first minutes without
    // input were still tracked.
    const qint64 offered = m_manualTimeWindowController->manualTimeController()->selectedDuration();
    Log::info(QStringLiteral("Offering manual time for %1").arg(TimeTools::localizedDurationStringFor(offered, 4)));
    // The wall-clock time goes to the saved UI state, while the monotonic time kept here feeds
    // secondsSinceLastOffer in onIdleStateChanged.
    m_model->state()->uiState().setLastManualTimeWindowDisplay(m_clock.now());
    m_manualTimeOfferedAtMs = m_clock.monotonicMs();
    WindowFront::offer(*m_manualTimeWindowController);
}

void AppDelegate::onAboutMenu()
{
    // Each About choice destroys the previous About window and makes a new one.
    m_aboutWindowController = std::make_unique<AboutWindowController>();
    WindowFront::bringUp(*m_aboutWindowController);
}

// Three outcomes: an empty URL when the README is not found, the written help page when
// HelpPage::write succeeds, or else the README itself with the users' section as fragment.
QUrl AppDelegate::helpPage(const QString& programDirectory, const QString& pageFolder)
{
    const std::optional<QString> readme = InstalledData::find(QString::fromLatin1(helpFileName), programDirectory);
    if (!readme)
        return {};
    if (const std::optional<QString> page =
            HelpPage::write(*readme, pageFolder, Localizer::text(QStringLiteral("menubar.help"))))
        return QUrl::fromLocalFile(*page);
    QUrl page = QUrl::fromLocalFile(*readme);
    page.setFragment(QString::fromLatin1(helpSection));
    return page;
}

void AppDelegate::onHelpMenu()
{
    const QString pageFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Zentalo");
    const QUrl page = helpPage(QCoreApplication::applicationDirPath(), pageFolder);
    // An empty URL means no README was found; one that nothing opens is only logged as well.
    if (page.isEmpty()) {
        Log::error(
            QStringLiteral("Help: %1 is not installed beside the program").arg(QString::fromLatin1(helpFileName)));
        return;
    }
    if (!m_services.openUrl(page))
        Log::error(QStringLiteral("Help: nothing opened %1").arg(page.toString()));
}

void AppDelegate::onCleanupMenu()
{
    // This alert replaces the cleanup window when there is no model or storage failed at start.
    if (!m_model || m_model->startupProblem() != Model::StartupProblem::none) {
        // No list of old months can be read.
        dialogs().runAlert(noticeAlert(Localizer::text(QStringLiteral("menubar.cleanup.alert.message")),
                                       Localizer::text(QStringLiteral("menubar.cleanup.alert.description")),
                                       Localizer::text(QStringLiteral("common.alert.close"))));
        return;
    }
    showCleanupWindow();
}

void AppDelegate::showCleanupWindow()
{
    // Made once; its views are updated at every opening before it is brought up.
    if (!m_cleanupWindowController) {
        m_cleanupWindowController = std::make_unique<CleanupWindowController>(dialogs());
        m_cleanupWindowController->setViewModel(std::make_unique<CleanupWindowViewModel>(*m_model));
    }
    m_cleanupWindowController->updateViews();
    WindowFront::bringUp(*m_cleanupWindowController);
}

bool AppDelegate::onQuitMenu()
{
    // quit() runs only after the confirmation is accepted, and its own result is returned, so
    // false also when a window refused.
    return QuitConfirmation::confirm(dialogs()) && quit();
}

bool AppDelegate::quit()
{
    // The QPointer lets shown() notice a window deleted during a question's event loop; the raw
    // SettlesWithoutAsking pointer is used only after shown() is true.
    struct Settling {
        QPointer<QWidget> window;
        SettlesWithoutAsking* settles;
        bool shown() const { return window && window->isVisible(); }
    };
    QList<Settling> windows;
    // Only visible top-level widgets that implement SettlesWithoutAsking are collected.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* settles = dynamic_cast<SettlesWithoutAsking*>(window); settles && window->isVisible())
            windows.append({window, settles});
    }
    // Every window is asked before any goes, whatever order the windows are listed in: one kept open
    // ends the quit with every window as it was, the manual-time offer among them with its stretch
    // still to book. A question's event loop may see a window go meanwhile.
    for (const Settling& window : windows) {
        // A window hidden or deleted since it was collected is not asked.
        if (window.shown() && !window.settles->agreeToQuit()) {
            Log::info(QStringLiteral("Not quitting: %1 stays open")
                          .arg(QString::fromLatin1(window.window->metaObject()->className())));
            return false;
        }
    }
    // Each goes without asking again, once what it drops unasked is named; the rest close as the event
    // loop ends.
    for (const Settling& window : windows) {
        if (!window.shown())
            continue;
        // Each window still shown settles before it is hidden; the terminate service is called
        // only after every one has.
        window.settles->settleForQuit();
        window.window->hide();
    }
    m_services.terminate();
    return true;
}
