#include "app/window/WindowController.h"

#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/ScreenScrollArea.h"
#include "app/window/ToolbarButton.h"
#include "app/window/ToolbarViewController.h"
#include "app/window/WindowViewModel.h"
#include "core/Alert.h"
#include "core/Clock.h"
#include "core/Localizer.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Notifications.h"
#include "core/State.h"
#include "core/Tools.h"
#include "platform/Dialogs.h"
#include "reports/DashboardController.h"
#include "reports/DetailedHistoryController.h"
#include "settings/SettingsViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ReadingOrder.h"
#include "shell/base/WindowFront.h"
#include "shell/base/WindowPlacer.h"
#include "shell/kit/FrameTools.h"
#include "shell/popovers/AccessibilityPopoverController.h"
#include "shell/popovers/TimeJumpPopoverController.h"
#include "timesheet/TimesheetController.h"
#include "tracking/Model.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The least height left for a screen under the toolbar.
constexpr int minimumScreenHeight = 240;

QString text(const char* key)
{
    return Localizer::text(QString::fromLatin1(key));
}

// The message shown when the history in the future was kept because no backup could be made.
Alert backupFailedAlert()
{
    Alert alert;
    alert.message = text("time-jump-popover.backup-failed.message");
    alert.informativeText = text("time-jump-popover.backup-failed.description");
    alert.style = AlertStyle::critical;
    alert.buttonTitles = {text("window.alert.ok")};
    alert.returnButton = 0;
    alert.escapeButton = 0;
    return alert;
}

} // namespace

WindowController::WindowController(std::unique_ptr<WindowViewModel> viewModel, ScreenServices services, QWidget* parent)
    : QWidget(parent), m_viewModel(std::move(viewModel)), m_services(std::move(services)),
      m_toolbar(new ToolbarViewController(this)), m_placer(new WindowPlacer(*this))
{
    setWindowTitle(QStringLiteral("Zentalo"));
    FrameTools::applyThemeBackground(*this);
    if (State* state = m_viewModel->model().state())
        m_placer->keepGeometryIn(state->uiState(), SavedWindow::main);

    m_toolbar->setOnToggledCallback([self = QPointer<WindowController>(this)](ToolbarButton* button) {
        if (self)
            self->onToolbarButtonWasToggled(button);
    });
    buildScreens();
    buildViewMenuActions();

    auto* content = new AccessibilityPopoverController;
    m_accessibilityPopover = std::make_unique<CustomPopover>(content);
    m_accessibilityWatcher = new AccessibilityPermissionWatcher(
        m_services.isAccessibilityTrusted, m_accessibilityPopover.get(),
        [toolbar = QPointer<QWidget>(m_toolbar)] {
            return std::pair<QWidget*, QRect>(toolbar, toolbar ? toolbar->rect() : QRect());
        },
        this);

    refreshCurrentTab();
    refreshAccessibilityStatus();
    observeNotifications();
}

WindowController::~WindowController() = default;

// The one place where the window makes its five screens: a feature that replaces a screen keeps its
// class name and this construction, or changes only its own lines here.
void WindowController::buildScreens()
{
    m_dashboard = new DashboardController(m_services, this);
    m_dashboard->setViewModel(m_viewModel->createDashboardViewModel());

    m_detailedHistory = new DetailedHistoryController(m_services, this);
    m_detailedHistory->setViewModel(m_viewModel->createDetailedHistoryViewModel());

    m_timesheet = new TimesheetController(m_services, this);

    m_advanced = new AdvancedController(m_services, this);

    m_settings = new SettingsController(m_services, this);
    m_settings->setViewModel(m_viewModel->createSettingsViewModel());

    for (const WindowScreen each : {WindowScreen::dashboard, WindowScreen::detailedHistory, WindowScreen::timesheet,
                                    WindowScreen::advanced, WindowScreen::settings}) {
        auto* area = new ScreenScrollArea(*screen(each), this);
        area->hide();
        m_scrollAreas[size_t(each)] = area;
    }
    const QPointer<WindowController> self(this);
    for (SectionController* section : std::initializer_list<SectionController*>{m_timesheet, m_advanced, m_settings}) {
        section->assignRootViewModel(m_viewModel.get());
        section->setOnTabWasChanged([self](int difference) {
            if (self)
                self->updateWindowFrameForCurrentController(difference);
        });
    }
    replaceMenu(m_dashboard);
}

void WindowController::buildViewMenuActions()
{
    const auto addViewAction = [this](const QString& title, int tag, const QKeySequence& shortcut) {
        auto* action = new QAction(title, this);
        action->setProperty("tag", tag);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, tag] { onMenuItems(tag); });
        addAction(action);
        m_viewMenuActions.append(action);
    };
    for (ToolbarButton* button : m_toolbar->buttons()) {
        const int tag = WindowNavigation::menuTag(*WindowNavigation::screenForToolbarIdentifier(button->identifier()));
        addViewAction(button->label(), tag, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tag)));
    }
    addViewAction(text("window.menu.next-section"), WindowNavigation::nextTag,
                  QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    addViewAction(text("window.menu.previous-section"), WindowNavigation::previousTag,
                  QKeySequence(Qt::CTRL | Qt::Key_PageUp));
}

void WindowController::observeNotifications()
{
    NotificationCenter& center = m_viewModel->model().notificationCenter();
    center.observe(Notifications::timeJumpNotification, this,
                   [this](const Notification& notification) { onTimeJumpNotification(notification); });
    center.observe(Notifications::showTimesheet, this,
                   [this](const Notification& notification) { showTimesheet(notification); });
    // Every window of the program counts, the popovers' and the console's too.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window)
            onWindowDidBecomeKey();
    });
}

QWidget* WindowController::screen(WindowScreen screen) const
{
    switch (screen) {
    case WindowScreen::dashboard:
        return m_dashboard;
    case WindowScreen::detailedHistory:
        return m_detailedHistory;
    case WindowScreen::timesheet:
        return m_timesheet;
    case WindowScreen::advanced:
        return m_advanced;
    case WindowScreen::settings:
        return m_settings;
    }
    return nullptr;
}

ScreenScrollArea* WindowController::scrollArea(WindowScreen screen) const
{
    return m_scrollAreas[size_t(screen)];
}

ScreenScrollArea* WindowController::scrollAreaOf(const QWidget* screen) const
{
    for (ScreenScrollArea* area : m_scrollAreas) {
        if (area && &area->screen() == screen)
            return area;
    }
    return nullptr;
}

std::optional<WindowScreen> WindowController::currentScreen() const
{
    for (const WindowScreen each : {WindowScreen::dashboard, WindowScreen::detailedHistory, WindowScreen::timesheet,
                                    WindowScreen::advanced, WindowScreen::settings}) {
        if (m_currentViewController && screen(each) == m_currentViewController)
            return each;
    }
    return std::nullopt;
}

void WindowController::showWindow()
{
    // A hidden window is placed as it is shown; a minimized one comes back where the window manager
    // keeps it.
    if (isVisible() && !isMinimized())
        m_placer->place(geometry());
    if (!isVisible())
        WindowFront::leaveNoControlFocused(*this);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool WindowController::focusNextPrevChild(bool next)
{
    QWidget* target = ReadingOrder::next(*this, focusWidget(), next);
    if (!target)
        return false;
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (ScreenScrollArea* area = scrollAreaOf(m_currentViewController); area && area->isAncestorOf(target))
        area->ensureWidgetVisible(target);
    return true;
}

void WindowController::replaceMenu(QWidget* controller)
{
    if (!controller || controller == m_currentViewController)
        return;
    if (m_currentViewController) {
        // The keys go back to the window: the next Tab starts at the new screen's first control.
        if (m_currentViewController->isAncestorOf(focusWidget()))
            WindowFront::leaveNoControlFocused(*this);
        scrollAreaOf(m_currentViewController)->hide();
    }
    // The new screen keeps the size it had when it was last shown.
    const QSize screenSize = controller->size();
    m_currentViewController = controller;
    // The window never cuts a screen off, also where it comes back at a size kept from another one.
    setMinimumSize(minimumSizeFor(*controller));
    const QRect wanted = WindowNavigation::frameForScreen(geometry(), screenSize, m_toolbar->height());
    // A hidden window only takes the size; where it goes is decided when it is shown.
    if (isVisible())
        m_placer->place(wanted);
    else
        resize(wanted.size());
    layoutCurrentScreen();
    scrollAreaOf(controller)->show();
}

QSize WindowController::minimumSizeFor(const QWidget& screen) const
{
    // Every toolbar button, and the whole screen, or at least its top part, under the toolbar.
    const QSize needed = screen.minimumSize().expandedTo(screen.minimumSizeHint());
    const QSize least(qMax(m_toolbar->buttonsExtent(), needed.width()),
                      m_toolbar->height() + qMax(minimumScreenHeight, needed.height()));
    // The screen scrolls: on a desktop with less room the window asks for no more than there is.
    return least.boundedTo(roomOnDesktop());
}

QSize WindowController::roomOnDesktop() const
{
    const QScreen* desktop = QWidget::screen();
    if (!desktop)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return desktop->availableGeometry().marginsRemoved(m_placer->frameMargins()).size();
}

void WindowController::onToolbarButtonWasToggled(ToolbarButton* button)
{
    const auto target = button ? WindowNavigation::screenForToolbarIdentifier(button->identifier()) : std::nullopt;
    if (target)
        replaceMenu(screen(*target));
}

void WindowController::onMenuItems(int tag)
{
    const auto target = WindowNavigation::screenForMenuTag(tag, currentScreen().value_or(WindowScreen::dashboard));
    if (!target)
        return;
    switch (*target) {
    case WindowScreen::dashboard:
        m_toolbar->gotoToDashboard();
        break;
    case WindowScreen::detailedHistory:
        m_toolbar->gotoDetails();
        break;
    case WindowScreen::timesheet:
        m_toolbar->gotoTimesheet();
        break;
    case WindowScreen::advanced:
        m_toolbar->gotoAdvanced();
        break;
    case WindowScreen::settings:
        m_toolbar->gotoSettings();
        break;
    }
}

void WindowController::refreshCurrentTab()
{
    switch (currentScreen().value_or(WindowScreen::settings)) {
    case WindowScreen::dashboard:
        m_dashboard->refresh();
        break;
    case WindowScreen::detailedHistory:
        m_detailedHistory->refresh();
        break;
    case WindowScreen::timesheet:
        m_timesheet->refresh();
        break;
    case WindowScreen::advanced:
        m_advanced->refresh();
        break;
    case WindowScreen::settings:
        break;
    }
}

void WindowController::onWindowDidBecomeKey()
{
    // Activations come in bursts (a popover closing hands the focus back to the window, the window
    // manager re-activates it); the screen is refreshed once for all that arrive together.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refreshCurrentTab();
    });
}

void WindowController::showTimesheet(const Notification& notification)
{
    bool isNumber = false;
    const qint64 timestamp = notification.userInfo.value(Notifications::timestampKey).toLongLong(&isNumber);
    if (isNumber)
        m_timesheet->switchToTimestamp(timestamp);
    else
        Log::error(QStringLiteral("Timesheet requested without a day - showing it as it is"));
    m_toolbar->gotoTimesheet();
}

void WindowController::updateWindowFrameForCurrentController(int /*heightDifference*/)
{
    // Showing the section again places its newly chosen tab.
    if (!m_currentViewController)
        return;
    ScreenScrollArea* area = scrollAreaOf(m_currentViewController);
    area->hide();
    layoutCurrentScreen();
    area->show();
}

void WindowController::refreshAccessibilityStatus()
{
    m_accessibilityWatcher->check();
}

void WindowController::onTimeJumpNotification(const Notification& notification)
{
    bool isNumber = false;
    const qint64 lastRecordTime = notification.userInfo.value(Notifications::timestampKey).toLongLong(&isNumber);
    if (!isNumber) {
        Log::error(QStringLiteral("Time jump reported without the latest stored time"));
        return;
    }
    if (!m_timeJumpPopover) {
        m_timeJumpPopoverController = new TimeJumpPopoverController(m_viewModel->clock());
        // A notice inside the window: it comes up on its own, while the user may be typing elsewhere.
        m_timeJumpPopover = std::make_unique<CustomPopover>(m_timeJumpPopoverController, this,
                                                            CustomPopover::Presentation::insideWindow);
        m_timeJumpPopoverController->setOnRemoveHistoryCallback([self = QPointer<WindowController>(this)] {
            if (self)
                self->onRemoveHistoryFromFuture();
        });
    }
    m_timeJumpPopoverController->setLastRecordTimeStamp(lastRecordTime);
    // The history store tells each jump once, so a warning that cannot show now waits for the window.
    m_timeJumpWarningPending = !showTimeJumpWarning();
    if (m_timeJumpWarningPending) {
        Log::info(QStringLiteral("The clock warning waits until the main window is on screen"));
        // The window may stay closed for days (the program lives in the tray) while nothing is recorded.
        m_viewModel->tellClockWentBack(lastRecordTime);
    }
}

bool WindowController::showTimeJumpWarning()
{
    if (!m_timeJumpPopover->showRelativeToRect(m_toolbar->rect(), m_toolbar, CustomPopover::Edge::below))
        return false;
    Log::info(QStringLiteral("The clock warning is shown in the main window"));
    return true;
}

void WindowController::showPendingTimeJumpWarning()
{
    if (!m_timeJumpWarningPending || !m_timeJumpPopoverController)
        return;
    // Once the clock has caught up, no history lies after now: nothing to warn about.
    if (m_viewModel->clock().now() >= m_timeJumpPopoverController->lastRecordTimeStamp()) {
        m_timeJumpWarningPending = false;
        return;
    }
    m_timeJumpWarningPending = !showTimeJumpWarning();
}

void WindowController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showPendingTimeJumpWarningSoon();
}

void WindowController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A minimized window stays "visible" to Qt: the warning waits until it is restored.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        showPendingTimeJumpWarningSoon();
}

void WindowController::showPendingTimeJumpWarningSoon()
{
    // Once the window has finished coming up.
    if (m_timeJumpWarningPending)
        QTimer::singleShot(0, this, [this] { showPendingTimeJumpWarning(); });
}

void WindowController::onRemoveHistoryFromFuture()
{
    if (!m_services.dialogs.confirmDeletion(text("time-jump-popover.alert.message"),
                                            text("time-jump-popover.alert.description")))
        return;
    if (m_viewModel->removeHistoryFromFuture())
        return;
    Log::error(QStringLiteral("History in the future was kept - the safety backup failed"));
    m_services.dialogs.runAlert(backupFailedAlert());
}

void WindowController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCurrentScreen();
}

void WindowController::layoutCurrentScreen()
{
    const int toolbarHeight = m_toolbar->height();
    m_toolbar->setGeometry(0, 0, width(), toolbarHeight);
    if (m_currentViewController)
        scrollAreaOf(m_currentViewController)->setGeometry(0, toolbarHeight, width(), height() - toolbarHeight);
}
