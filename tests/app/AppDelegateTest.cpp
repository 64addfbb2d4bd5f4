#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "PrivateSessionBus.h"
#include "TestNames.h"

#include "BrokenFolder.h"
#include "FakeDialogs.h"
#include "ModelBuilder.h"
#include "app/AboutWindowController.h"
#include "app/AppDelegate.h"
#include "app/ConsoleWindowController.h"
#include "app/ManualTimeOffer.h"
#include "app/sections/AdvancedController.h"
#include "app/sections/SettingsController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "core/Localizer.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "core/records/NoteRecord.h"
#include "platform/FreedesktopNotifier.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/ProjectsController.h"
#include "settings/AlertManager.h"
#include "settings/CleanupWindowController.h"
#include "settings/ExportManager.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/PopoverContent.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"
#include "shell/tray/CustomDockIconController.h"
#include "shell/tray/StatusBarMenu.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimeWindowController.h"
#include "timesheet/NoteEditingPopoverController.h"
#include "timesheet/SettingsManualTimeController.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A delegate over a model on private folders and a played desktop, with fake alerts, uptime and
// tray host.
class AppDelegateFixture : public ::testing::Test {
protected:
    std::unique_ptr<AppDelegate> launch(int iconMode, double uptime, bool trayAvailable)
    {
        fixture.settingsFile.settings().setValue(QStringLiteral("iconMode"), iconMode);
        return launchWith(fixture.services(), uptime, trayAvailable);
    }

    std::unique_ptr<AppDelegate> launchWith(ModelServices modelServices, double uptime, bool trayAvailable,
                                            std::optional<QDBusConnection> notificationBus = std::nullopt)
    {
        AppDelegateServices services;
        services.modelServices = std::move(modelServices);
        services.notificationBus = std::move(notificationBus);
        services.dialogs = &dialogs;
        services.clock = &fixture.clock;
        services.notificationCenter = &fixture.center;
        services.uptime = [uptime] { return std::optional<double>(uptime); };
        services.trayAvailable = [trayAvailable] { return trayAvailable; };
        services.terminate = [this] { ++terminations; };
        services.terminateWithoutAsking = [this] { ++terminationsWithoutAsking; };
        services.openUrl = [this](const QUrl& url) {
            openedUrls.append(url);
            return true;
        };
        services.logFolder = fixture.home.filePath(QStringLiteral("Logs"));
        auto delegate = std::make_unique<AppDelegate>(fixture.settingsFile.settings(), std::move(services));
        delegate->applicationDidFinishLaunching();
        return delegate;
    }

    // A delegate that makes the desktop notifier itself, over the bus given.
    std::unique_ptr<AppDelegate> launchWithNotificationsOn(QDBusConnection bus, int iconMode)
    {
        fixture.settingsFile.settings().setValue(QStringLiteral("iconMode"), iconMode);
        ModelServices services = fixture.services();
        services.userNotifier = nullptr;
        return launchWith(std::move(services), 30, true, bus);
    }
    // A delegate that tells a notification service, made on the bus, through the desktop notifier it
    // makes itself; adjust leaves further services to the delegate.
    std::unique_ptr<AppDelegate> launchWithServiceOn(PrivateSessionBus& bus, TestNotificationService& service,
                                                     const std::function<void(ModelServices&)>& adjust)
    {
        EXPECT_TRUE(service.registerOn(bus.connect(QStringLiteral("notification-service"))));
        ModelServices services = fixture.services();
        services.userNotifier = nullptr;
        adjust(services);
        return launchWith(std::move(services), 30, true, bus.connect(QStringLiteral("zentalo")));
    }
    // Twenty minutes without input in front of Firefox, then the user is back: the manual-time
    // window is offered.
    void comeBackAfterTwentyIdleMinutes(AppDelegate& delegate)
    {
        State& state = *delegate.model()->state();
        state.setShowManualTimeWindowAfterNight(true);
        fixture.desktop.activate(QStringLiteral("Firefox"), 42, QStringLiteral("Example"));
        QCoreApplication::processEvents();
        fixture.desktop.input->setSecondsSinceLastInput(20 * 60);
        fixture.clock.advance(20 * 60);
        state.idleDuration();
        fixture.desktop.input->setSecondsSinceLastInput(0);
        fixture.desktop.input->releaseKey();
        fixture.desktop.input->setPointerLocation(QPoint(300, 200));
        ASSERT_FALSE(state.idle());
        ASSERT_EQ(state.lastIdleDuration(), 20 * 60);
        fixture.center.post(Notifications::idleStateChanged);
    }
    // The invoice window over a new invoice of the project "Website" (made at the first launch), its first
    // tax a percentage that reads "7.5x": closing it asks, and Finalize refuses the tax.
    InvoiceWindowController* openInvoiceWithARedTax(AppDelegate& delegate)
    {
        Model& model = *delegate.model();
        const QList<ProjectRecord> projects = model.findActiveProjects(true);
        const std::optional<ProjectRecord> project =
            projects.isEmpty() ? ModelBuilder(model).project(QStringLiteral("Website")) : projects.first();
        if (!project)
            return nullptr;
        InvoiceRecord start = InvoiceRecord::createEmptyTemplateForProjectId(project->databaseId(), fixture.clock);
        start.seal();
        ProjectsController& projectsScreen = *delegate.windowController()->advanced()->projectsController();
        projectsScreen.showInvoiceWindowWithRecord(start);
        InvoiceWindowController* invoice = projectsScreen.invoiceWindow();
        if (!invoice || !invoice->isVisible())
            return nullptr;
        invoice->settingsController()->firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
        invoice->settingsController()->firstTaxField()->setText(QStringLiteral("7.5x"));
        return invoice;
    }
    // Quitting goes through the program's windows as QApplication lists them, which is no fixed order: it
    // follows where in memory each window was made. Launches the program with its main window shown and
    // opens two windows with `open` until the first it gives is listed before the second: each launch
    // makes them elsewhere in memory. None when that never came about.
    std::unique_ptr<AppDelegate>
    launchWithWindowsListed(const std::function<std::pair<QWidget*, QWidget*>(AppDelegate&)>& open)
    {
        // Memory taken between the launches, so that the next one makes no window where one was before.
        std::vector<std::unique_ptr<char[]>> taken;
        for (int launches = 0; launches < 40; ++launches) {
            std::unique_ptr<AppDelegate> delegate = launch(2, 61, true);
            const auto [first, second] = open(*delegate);
            if (HasFatalFailure() || !first || !second)
                return nullptr;
            const QWidgetList windows = QApplication::topLevelWidgets();
            if (windows.indexOf(first) < windows.indexOf(second))
                return delegate;
            delegate.reset();
            for (size_t bytes = 16; bytes <= 1024; bytes += 16) {
                for (int block = 0; block < 8; ++block)
                    taken.push_back(std::make_unique<char[]>(bytes));
            }
        }
        ADD_FAILURE() << "the two windows were never listed in that order";
        return nullptr;
    }
    // The spans stored in the range, tracked or booked, in their order; the buffered history is written
    // first.
    static QList<SingleTimeRecord> storedSpans(Model& model, const TimeRange& range)
    {
        EXPECT_TRUE(model.saveCache());
        QList<SingleTimeRecord> spans;
        for (const SingleHistoryRecord& span : model.calcIndividualTotalsSnapshot(range, 3600).history()) {
            if (span.time())
                spans.append(*span.time());
        }
        std::sort(spans.begin(), spans.end(),
                  [](const SingleTimeRecord& a, const SingleTimeRecord& b) { return a.start() < b.start(); });
        return spans;
    }
    // The seconds of manual time stored this month; none before the month's table is made.
    qint64 manualSeconds()
    {
        return std::max<qint64>(0,
                                fixture.countRows(QStringLiteral(
                                    "SELECT COALESCE(SUM(h.duration), 0) FROM z_HistoryLog_2026_3 h JOIN Activities a "
                                    "ON a._id=h.activity_id WHERE a.source=999;")));
    }
    // A tracking pass with the editor in front, as each new window of it comes to the front.
    void pass()
    {
        fixture.desktop.activate(QStringLiteral("Editor"), ++fixture.editorPid, QStringLiteral("notes.txt"));
    }
    // A pause that ends at the next tick of the settings store, which tells the user.
    void endAPause(AppDelegate& delegate)
    {
        State& state = *delegate.model()->state();
        state.enterPrivateModeFor(1);
        fixture.clock.advance(61);
        state.checkPrivateModeAndIdle();
    }

    ModelFixture fixture;
    FakeDialogs dialogs;
    int terminations = 0;
    int terminationsWithoutAsking = 0;
    QList<QUrl> openedUrls;
};

} // namespace

TEST_F(AppDelegateFixture, RightAfterLoginTheWindowStaysClosedUntilAsked)
{
    auto delegate = launch(2, 30, true);
    ASSERT_NE(delegate->model(), nullptr);
    EXPECT_TRUE(delegate->model()->isTracking());
    ASSERT_NE(delegate->model()->invoiceGenerator(), nullptr);
    EXPECT_EQ(delegate->model()->invoiceGenerator()->maxLines(), 5);
    ASSERT_NE(delegate->windowController(), nullptr);
    EXPECT_FALSE(delegate->windowController()->isVisible());
    EXPECT_NE(delegate->barMenu(), nullptr);
    EXPECT_NE(delegate->dockIconController(), nullptr);

    fixture.center.post(Notifications::showMainWindow);
    EXPECT_TRUE(delegate->windowController()->isVisible());
}

TEST_F(AppDelegateFixture, AfterAMinuteOfUptimeTheWindowOpens)
{
    auto delegate = launch(2, 61, true);
    EXPECT_TRUE(delegate->windowController()->isVisible());
    EXPECT_TRUE(delegate->startupPresence().reason.isEmpty());
}

TEST_F(AppDelegateFixture, ControllersFollowTheIconMode)
{
    {
        auto delegate = launch(1, 30, true);
        EXPECT_NE(delegate->barMenu(), nullptr);
        EXPECT_EQ(delegate->dockIconController(), nullptr);
        EXPECT_FALSE(delegate->windowController()->isVisible());
    }
    {
        // Only the window icon: the window is the one visible presence.
        auto delegate = launch(0, 30, true);
        EXPECT_EQ(delegate->barMenu(), nullptr);
        EXPECT_NE(delegate->dockIconController(), nullptr);
        EXPECT_TRUE(delegate->windowController()->isVisible());
    }
    {
        // A mode the program does not know is read as the default: both.
        auto delegate = launch(9, 30, true);
        EXPECT_NE(delegate->barMenu(), nullptr);
        EXPECT_NE(delegate->dockIconController(), nullptr);
        EXPECT_FALSE(delegate->windowController()->isVisible());
    }
}

TEST_F(AppDelegateFixture, WithoutATrayHostTheWindowOpens)
{
    auto delegate = launch(1, 30, false);
    EXPECT_NE(delegate->barMenu(), nullptr);
    EXPECT_TRUE(delegate->windowController()->isVisible());
    EXPECT_FALSE(delegate->startupPresence().reason.isEmpty());
}

TEST_F(AppDelegateFixture, QuitAsksAndCancelKeepsRunning)
{
    auto delegate = launch(2, 30, true);
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 0);
    // Escape: nothing queued.
    EXPECT_FALSE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 0);
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(dialogs.shownAlerts().size(), 3);
    EXPECT_EQ(dialogs.shownAlerts().first().escapeButton, 1);
}

// Quit chosen while a project invoice is open whose tax holds "7.5x", and Finalize chosen in its
// close question: the quit stops at the refusal, shown over the invoice, before anything closes;
// the invoice keeps the tax field focused, the main window stays, nothing is stored. Once the tax
// is mended, the same answers finalize the invoice and quit.
TEST_F(AppDelegateFixture, AnInvoiceKeptOpenStopsTheQuitBeforeAnyWindowCloses)
{
    auto delegate = launch(2, 61, true);
    WindowController& mainWindow = *delegate->windowController();
    ASSERT_TRUE(mainWindow.isVisible());
    const std::optional<ProjectRecord> project = ModelBuilder(*delegate->model()).project(QStringLiteral("Website"));
    ASSERT_TRUE(project);
    InvoiceRecord start = InvoiceRecord::createEmptyTemplateForProjectId(project->databaseId(), fixture.clock);
    start.seal();
    ProjectsController& projects = *mainWindow.advanced()->projectsController();
    projects.showInvoiceWindowWithRecord(start);
    InvoiceWindowController* invoice = projects.invoiceWindow();
    ASSERT_TRUE(invoice && invoice->isVisible());
    invoice->settingsController()->firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    NumberTextField& tax = *invoice->settingsController()->firstTaxField();
    tax.setText(QStringLiteral("7.5x"));

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_FALSE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 0);
    ASSERT_EQ(dialogs.shownAlerts().size(), 3);
    EXPECT_EQ(dialogs.shownAlerts()[1].buttonTitles.first(), QStringLiteral("Finalize"));
    EXPECT_EQ(dialogs.shownAlerts()[2].message, QStringLiteral("The invoice was not saved"));
    EXPECT_EQ(dialogs.alertOwners(), (QList<const QWidget*>{nullptr, invoice, invoice}));
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(invoice->focusWidget(), &tax);
    EXPECT_TRUE(delegate->model()->invoicesForProject(project->databaseId()).isEmpty());

    tax.setText(QStringLiteral("7.5"));
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(invoice->isVisible());
    const QList<InvoiceRecord> stored = delegate->model()->invoicesForProject(project->databaseId());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().firstTax(), *Decimal::fromString(QStringLiteral("7.5")));
}

// Which of two windows quitting comes upon first.
struct ListingCase {
    const char* name;
    bool offerFirst;
    friend void PrintTo(const ListingCase& listing, std::ostream* out) { *out << listing.name; }
};

class QuitBesideTheOffer : public AppDelegateFixture, public ::testing::WithParamInterface<ListingCase> {};

// Quit while an invoice of a project whose tax holds "7.5x" is open beside the manual-time offer, and Cancel
// in the invoice's close question: every window stays as it was, whichever the quit comes upon first, and
// the offer goes on to book its stretch.
TEST_P(QuitBesideTheOffer, ACancelledQuitLeavesTheOfferToBook)
{
    InvoiceWindowController* invoice = nullptr;
    ManualTimeWindowController* offer = nullptr;
    auto delegate = launchWithWindowsListed([&](AppDelegate& launched) {
        invoice = openInvoiceWithARedTax(launched);
        comeBackAfterTwentyIdleMinutes(launched);
        offer = launched.manualTimeWindowController();
        return GetParam().offerFirst ? std::pair<QWidget*, QWidget*>{offer, invoice}
                                     : std::pair<QWidget*, QWidget*>{invoice, offer};
    });
    ASSERT_TRUE(delegate);
    ASSERT_TRUE(offer->isVisible() && invoice->isVisible());
    const qsizetype asked = dialogs.shownAlerts().size();
    LogCapture log;

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    EXPECT_FALSE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 0);
    ASSERT_EQ(dialogs.shownAlerts().size(), asked + 2);
    EXPECT_EQ(dialogs.shownAlerts().last().buttonTitles.first(), QStringLiteral("Finalize"));
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_TRUE(delegate->windowController()->isVisible());
    ASSERT_TRUE(offer->isVisible());
    EXPECT_FALSE(log.contains("not booked")) << log.text();

    ManualTimeController& entry = *offer->manualTimeController();
    const qint64 stretch = entry.selectedDuration();
    const qint64 before = manualSeconds();
    entry.tableView()->selectRow(0);
    entry.onAddBtn();
    EXPECT_FALSE(offer->isVisible());
    EXPECT_EQ(manualSeconds() - before, stretch);
}

INSTANTIATE_TEST_SUITE_P(Listed, QuitBesideTheOffer,
                         ::testing::Values(ListingCase{"OfferFirst", true}, ListingCase{"InvoiceFirst", false}),
                         TestNames::ByName());

// A quit that goes ahead with the manual-time offer up names in the log the stretch it leaves unbooked.
TEST_F(AppDelegateFixture, AQuitThatGoesAheadNamesTheOffersUnbookedStretch)
{
    auto delegate = launch(2, 61, true);
    ASSERT_NO_FATAL_FAILURE(comeBackAfterTwentyIdleMinutes(*delegate));
    ManualTimeWindowController* offer = delegate->manualTimeWindowController();
    ASSERT_TRUE(offer && offer->isVisible());
    LogCapture log;
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    EXPECT_TRUE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(offer->isVisible());
    EXPECT_TRUE(log.contains("not booked: ")) << log.text();
    EXPECT_TRUE(log.contains(" of manual time from ")) << log.text();
}

// Two windows that ask: the invoice (Don't Save chosen in its question) and the cleanup window while it
// removes old history, which refuses. The invoice is asked first and stays open as it was, so the quit
// that follows the cleanup asks about it again.
TEST_F(AppDelegateFixture, AQuitOneWindowRefusesClosesNoWindowThatAgreedBefore)
{
    InvoiceWindowController* invoice = nullptr;
    CleanupWindowController* cleanup = nullptr;
    auto delegate = launchWithWindowsListed([&](AppDelegate& launched) {
        if (launched.model()->findOldTables().isEmpty()) {
            ModelBuilder build(*launched.model());
            const std::optional<ActivityRecord> old =
                build.activity(QStringLiteral("org.example.old"), QStringLiteral("Old window"));
            EXPECT_TRUE(old &&
                        build.historySpan(*old, QDateTime(QDate(2024, 5, 14), QTime(12, 0)).toSecsSinceEpoch(), 600));
        }
        invoice = openInvoiceWithARedTax(launched);
        launched.onCleanupMenu();
        cleanup = launched.cleanupWindowController();
        return std::pair<QWidget*, QWidget*>{invoice, cleanup};
    });
    ASSERT_TRUE(delegate);
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    cleanup->removeBtn()->click();
    ASSERT_TRUE(cleanup->viewModel()->isCleaning());
    const qsizetype asked = dialogs.shownAlerts().size();

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    dialogs.queueAlertAnswer(AlertAnswer::thirdButton);
    EXPECT_FALSE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(dialogs.shownAlerts().size(), asked + 2);
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_TRUE(cleanup->isVisible());
    EXPECT_TRUE(delegate->windowController()->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([cleanup] { return !cleanup->viewModel()->isCleaning(); }, 10000));
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    dialogs.queueAlertAnswer(AlertAnswer::thirdButton);
    EXPECT_TRUE(delegate->onQuitMenu());
    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(dialogs.shownAlerts().size(), asked + 4);
    EXPECT_EQ(dialogs.shownAlerts().last().buttonTitles.first(), QStringLiteral("Finalize"));
    EXPECT_FALSE(invoice->isVisible());
    EXPECT_FALSE(cleanup->isVisible());
}

// A signal, the end of the session or a shutdown while a new invoice and popovers are open: the
// time is booked, the invoice never exported is dropped as discarding it would be (named in the
// log; the next new invoice starts without its recipient and with the same number), the note typed
// into its popover is stored, another open popover is named in the log, and the event loop ends at
// once; nothing is asked.
TEST_F(AppDelegateFixture, EndingWithoutAskingWaitsForNoQuestionWithAnInvoiceOpen)
{
    auto delegate = launch(2, 61, true);
    ProjectsController& projects = *delegate->windowController()->advanced()->projectsController();
    projects.showInvoiceWindowWithTemplate();
    InvoiceWindowController* invoice = projects.invoiceWindow();
    ASSERT_TRUE(invoice && invoice->isVisible());
    const QString number = invoice->settingsController()->invoiceNumberField()->text();
    invoice->settingsController()->toInfoField()->setPlainText(QStringLiteral("Client Ltd"));
    auto* note = new NoteEditingPopoverController;
    std::optional<NoteRecord> storedNote;
    note->setOnNoteChanged([&storedNote](const std::optional<NoteRecord>&, const std::optional<NoteRecord>& newNote) {
        storedNote = newNote;
        return true;
    });
    note->setupWithNote(std::nullopt, 3600);
    CustomPopover notePopover(note);
    ASSERT_TRUE(notePopover.showRelativeToRect(QRect(10, 10, 20, 20), delegate->windowController()));
    note->noteField()->setPlainText(QStringLiteral("Proofs sent"));
    CustomPopover otherPopover(new PopoverContent);
    ASSERT_TRUE(otherPopover.showRelativeToRect(QRect(40, 10, 20, 20), delegate->windowController()));
    // The editor is in front for 7.6 s after the last pass.
    fixture.desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
    ASSERT_TRUE(delegate->model()->state()->currentRecord());
    fixture.clock.advanceMs(7600);

    LogCapture log;
    delegate->terminateWithoutAsking();
    EXPECT_EQ(terminationsWithoutAsking, 1);
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_FALSE(delegate->model()->state()->currentRecord());
    EXPECT_EQ(fixture.countRows(QStringLiteral("SELECT SUM(duration) FROM z_HistoryLog_2026_3;")), 7);
    EXPECT_TRUE(log.contains(
        QStringLiteral("not saved: the new invoice \"%1\" without a project (0 items, ").arg(number).toStdString()))
        << log.text();
    EXPECT_TRUE(log.contains("; changed: recipient")) << log.text();
    EXPECT_FALSE(delegate->model()->templateForProject(-1));
    EXPECT_EQ(storedNote, NoteRecord(-1, 3600, QStringLiteral("Proofs sent")));
    EXPECT_TRUE(log.contains("with a popover open (PopoverContent)")) << log.text();
    EXPECT_FALSE(log.contains("NoteEditingPopoverController")) << log.text();

    // The next new invoice, as after a new start.
    invoice->hide();
    projects.showInvoiceWindowWithTemplate();
    ASSERT_TRUE(invoice->isVisible());
    EXPECT_EQ(invoice->settingsController()->toInfoField()->toPlainText(), QString());
    EXPECT_EQ(invoice->settingsController()->invoiceNumberField()->text(), number);
}

// Ending without asking while the manual-time window is offered and a setting is being typed in the
// main window: the setting is taken, as leaving its field (or closing the window) would take it, and
// the stretch offered is named in the log as not booked.
TEST_F(AppDelegateFixture, EndingWithoutAskingTakesTheFieldBeingTypedAndNamesTheUnbookedStretch)
{
    auto delegate = launch(2, 61, true);
    ASSERT_NO_FATAL_FAILURE(comeBackAfterTwentyIdleMinutes(*delegate));
    ASSERT_TRUE(delegate->manualTimeWindowController() && delegate->manualTimeWindowController()->isVisible());

    WindowController& window = *delegate->windowController();
    window.onMenuItems(WindowNavigation::menuTag(WindowScreen::settings));
    window.settings()->tabSelection()->setSelectedSegment(SettingsController::manualTimeSegment);
    window.settings()->updateTabs();
    StyledTextField& idleMinutes = *window.settings()->manualTimeController()->idleMinutesField();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    idleMinutes.setFocus();
    idleMinutes.selectAll();
    QTest::keyClicks(&idleMinutes, QStringLiteral("25"));
    State& state = *delegate->model()->state();
    ASSERT_EQ(state.idleMinutesBeforeManualTimeWindow(), 15);

    LogCapture log;
    delegate->terminateWithoutAsking();
    EXPECT_EQ(terminationsWithoutAsking, 1);
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(state.idleMinutesBeforeManualTimeWindow(), 25);
    EXPECT_TRUE(log.contains("Ending without asking, not booked: ")) << log.text();
    EXPECT_TRUE(log.contains(" of manual time from ")) << log.text();
    EXPECT_TRUE(log.contains("(no activity chosen, no project)")) << log.text();
}

TEST_F(AppDelegateFixture, ConsoleIsMadeOnceAndKept)
{
    auto delegate = launch(2, 30, true);
    EXPECT_EQ(delegate->consoleWindowController(), nullptr);
    fixture.center.post(Notifications::showConsoleWindow);
    ConsoleWindowController* console = delegate->consoleWindowController();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    console->close();
    fixture.center.post(Notifications::showConsoleWindow);
    EXPECT_EQ(delegate->consoleWindowController(), console);
    EXPECT_TRUE(console->isVisible());
}

TEST_F(AppDelegateFixture, AboutIsFreshOnEveryCommand)
{
    auto delegate = launch(2, 30, true);
    delegate->onAboutMenu();
    ASSERT_NE(delegate->aboutWindowController(), nullptr);
    EXPECT_TRUE(delegate->aboutWindowController()->isVisible());
    delegate->onAboutMenu();
    EXPECT_TRUE(delegate->aboutWindowController()->isVisible());
    int aboutWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        aboutWindows += qobject_cast<AboutWindowController*>(widget) ? 1 : 0;
    EXPECT_EQ(aboutWindows, 1);
}

// A window the user opens while the console is kept above all others comes up above it as an ordinary
// window: the console gives way while the window is active, and is above all again once it is active
// itself. Once the console is closed, none of the program's windows stays above other programs.
TEST_F(AppDelegateFixture, WindowsOpenedWhileTheConsoleIsKeptOnTopComeUpAboveItAsOrdinaryWindows)
{
    const auto keptOnTop = [](const QWidget* window) {
        return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    const auto active = [](QWidget* window) {
        return window && QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000);
    };
    auto delegate = launch(2, 30, true);
    delegate->showConsoleWindow();
    ConsoleWindowController* console = delegate->consoleWindowController();
    ASSERT_TRUE(active(console));
    ASSERT_TRUE(console->isOnTopNow());

    delegate->onAboutMenu();
    ASSERT_TRUE(active(delegate->aboutWindowController()));
    EXPECT_FALSE(keptOnTop(delegate->aboutWindowController()));
    EXPECT_FALSE(console->isOnTopNow());
    delegate->aboutWindowController()->onLicensesBtn();
    ASSERT_TRUE(active(delegate->aboutWindowController()->licensesController()));
    EXPECT_FALSE(keptOnTop(delegate->aboutWindowController()->licensesController()));
    delegate->onCleanupMenu();
    ASSERT_TRUE(active(delegate->cleanupWindowController()));
    EXPECT_FALSE(keptOnTop(delegate->cleanupWindowController()));
    EXPECT_FALSE(console->isOnTopNow());
    EXPECT_TRUE(console->isAlwaysOnTop());

    console->activateWindow();
    ASSERT_TRUE(active(console));
    EXPECT_TRUE(console->isOnTopNow());

    console->close();
    for (const QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && keptOnTop(window)) << window->metaObject()->className();
}

// A window of the program the test opens; none for no window at all.
struct WindowCase {
    const char* name;
    std::function<QWidget*(AppDelegate&)> open;
    friend void PrintTo(const WindowCase& opened, std::ostream* out) { *out << opened.name; }
};

// Which of the program's windows is in front when manual time is offered.
using OfferCase = WindowCase;

class ManualTimeOfferLevel : public AppDelegateFixture, public ::testing::WithParamInterface<OfferCase> {};

// The manual-time offer stays above other windows, with the console kept on top or not, and asks the
// window manager to leave the keyboard where it is, with the program's own window in front too (what
// the window manager makes of it is seen under openbox, ManualTimeOfferUnderOpenboxTest).
TEST_P(ManualTimeOfferLevel, TheOfferStaysAboveOtherWindows)
{
    auto delegate = launch(2, 30, true);
    QWidget* inFront = GetParam().open(*delegate);
    if (inFront) {
        ASSERT_TRUE(QTest::qWaitFor([inFront] { return inFront->isActiveWindow(); }, 5000));
    }
    ASSERT_NO_FATAL_FAILURE(comeBackAfterTwentyIdleMinutes(*delegate));
    ManualTimeWindowController* offer = delegate->manualTimeWindowController();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->isVisible());
    EXPECT_TRUE(offer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(offer->testAttribute(Qt::WA_ShowWithoutActivating));
}

INSTANTIATE_TEST_SUITE_P(Windows, ManualTimeOfferLevel,
                         ::testing::Values(OfferCase{"NoWindowOpen", [](AppDelegate&) -> QWidget* { return nullptr; }},
                                           OfferCase{"MainWindowInFront",
                                                     [](AppDelegate& delegate) -> QWidget* {
                                                         delegate.showMainWindow();
                                                         return delegate.windowController();
                                                     }},
                                           OfferCase{"ConsoleKeptOnTopInFront",
                                                     [](AppDelegate& delegate) -> QWidget* {
                                                         delegate.showConsoleWindow();
                                                         return delegate.consoleWindowController();
                                                     }}),
                         TestNames::ByName());

// A menu or a question of the program is open when manual time is offered: a window coming up would
// close the menu, or hide the question the user is answering, so the offer waits until it has closed.
struct InTheWayCase {
    const char* name;
    std::function<QWidget*(AppDelegate&)> open;
    friend void PrintTo(const InTheWayCase& opened, std::ostream* out) { *out << opened.name; }
};

class ManualTimeOfferWaits : public AppDelegateFixture, public ::testing::WithParamInterface<InTheWayCase> {};

TEST_P(ManualTimeOfferWaits, UntilWhatIsOpenHasClosed)
{
    auto delegate = launch(2, 30, true);
    delegate->showMainWindow();
    QWidget* inTheWay = GetParam().open(*delegate);
    ASSERT_NE(inTheWay, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([inTheWay] { return inTheWay->isVisible(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(comeBackAfterTwentyIdleMinutes(*delegate));
    EXPECT_EQ(delegate->lastManualTimeDecision().value_or(-1), static_cast<int>(ManualTimeOffer::Decision::offer));
    ManualTimeWindowController* offer = delegate->manualTimeWindowController();
    ASSERT_NE(offer, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inTheWay->isVisible());
    EXPECT_FALSE(offer->isVisible());

    inTheWay->close();
    EXPECT_TRUE(QTest::qWaitFor([offer] { return offer->isVisible(); }, 5000));
    EXPECT_TRUE(offer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

INSTANTIATE_TEST_SUITE_P(
    Open, ManualTimeOfferWaits,
    ::testing::Values(InTheWayCase{"TheAppMenu",
                                   [](AppDelegate& delegate) -> QWidget* {
                                       QMenu* menu = delegate.mainMenu();
                                       menu->popup(delegate.windowController()->geometry().center());
                                       return menu;
                                   }},
                      InTheWayCase{"AQuestion",
                                   [](AppDelegate& delegate) -> QWidget* {
                                       auto* question = new QMessageBox(
                                           QMessageBox::Question, QStringLiteral("Zentalo"), QStringLiteral("Go on?"),
                                           QMessageBox::Yes | QMessageBox::No, delegate.windowController());
                                       question->setAttribute(Qt::WA_DeleteOnClose);
                                       question->setWindowModality(Qt::ApplicationModal);
                                       question->show();
                                       return question;
                                   }}),
    TestNames::ByName());

// When the console, the cleanup window or the main window first shows, no control holds the keyboard,
// also once the window is active; Tab gives the first control the focus.
using FirstShowCase = WindowCase;

class FirstShowFocus : public AppDelegateFixture, public ::testing::WithParamInterface<FirstShowCase> {};

TEST_P(FirstShowFocus, NoControlIsFocusedAndTabGivesTheFirstOne)
{
    // Right after login: the main window stays closed until asked for.
    auto delegate = launch(2, 30, true);
    QWidget* window = GetParam().open(*delegate);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000));
    QCoreApplication::processEvents();
    const QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, window) << "focused: " << (focused ? focused->metaObject()->className() : "nothing");

    QTest::keyClick(window, Qt::Key_Tab);
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, window);
    EXPECT_TRUE(window->isAncestorOf(focused));
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstShowFocus,
                         ::testing::Values(FirstShowCase{"Console",
                                                         [](AppDelegate& delegate) -> QWidget* {
                                                             delegate.showConsoleWindow();
                                                             return delegate.consoleWindowController();
                                                         }},
                                           FirstShowCase{"Cleanup",
                                                         [](AppDelegate& delegate) -> QWidget* {
                                                             delegate.onCleanupMenu();
                                                             return delegate.cleanupWindowController();
                                                         }},
                                           FirstShowCase{"MainWindow",
                                                         [](AppDelegate& delegate) -> QWidget* {
                                                             delegate.showMainWindow();
                                                             return delegate.windowController();
                                                         }}),
                         TestNames::ByName());

TEST_F(AppDelegateFixture, MainMenuCarriesTheCommandsAndTheViewMenu)
{
    auto delegate = launch(2, 30, true);
    ASSERT_NE(delegate->mainMenu(), nullptr);
    QStringList titles;
    QMenu* view = nullptr;
    for (QAction* action : delegate->mainMenu()->actions()) {
        titles.append(action->text());
        if (action->menu())
            view = action->menu();
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("About Zentalo")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Console")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Quit Zentalo")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->actions().size(), delegate->windowController()->viewMenuActions().size());

    // Help opens a web page made from the README installed with the program: its part for users.
    delegate->onHelpMenu();
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(openedUrls[0].isLocalFile());
    EXPECT_EQ(openedUrls[0].fileName(), QStringLiteral("Help.html"));
    QFile page(openedUrls[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << openedUrls[0].toString().toStdString();
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("What works today")));
}

TEST(AppDelegateHelp, WithoutAnInstalledReadmeThereIsNoHelpPage)
{
    const QTemporaryDir empty;
    EXPECT_TRUE(AppDelegate::helpPage(empty.path(), empty.filePath(QStringLiteral("cache"))).isEmpty());
}

TEST(AppDelegateHelp, WhereThePageCannotBeWrittenTheReadmeOpensAtItsSectionForUsers)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LogCapture log;
    const QUrl page =
        AppDelegate::helpPage(QCoreApplication::applicationDirPath(), folder.filePath(QStringLiteral("file/cache")));
    EXPECT_TRUE(page.isLocalFile());
    EXPECT_EQ(page.fileName(), QStringLiteral("README.md"));
    EXPECT_EQ(page.fragment(), QStringLiteral("using-zentalo"));
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST_F(AppDelegateFixture, ALaunchWhileTheConsoleIsOpenShowsTheMainWindow)
{
    auto delegate = launch(2, 30, true);
    delegate->windowController()->hide();
    delegate->showConsoleWindow();
    ASSERT_TRUE(delegate->consoleWindowController()->isVisible());
    ASSERT_FALSE(delegate->windowController()->isVisible());

    delegate->onLaunchedAgain();
    EXPECT_TRUE(delegate->windowController()->isVisible());
}

TEST_F(AppDelegateFixture, IdleReturnIsDecidedAndNoWindowOpens)
{
    auto delegate = launch(2, 30, true);
    // Without a current record the user counts as idle.
    fixture.center.post(Notifications::idleStateChanged);
    ASSERT_TRUE(delegate->lastManualTimeDecision().has_value());
    EXPECT_EQ(*delegate->lastManualTimeDecision(), static_cast<int>(ManualTimeOffer::Decision::stillIdle));

    fixture.desktop.activate(QStringLiteral("Firefox"), 42, QStringLiteral("Example"));
    QCoreApplication::processEvents();
    ASSERT_FALSE(delegate->model()->state()->idle());
    // A fresh database has nothing tracked today and the offer after the night is off by default.
    fixture.center.post(Notifications::idleStateChanged);
    EXPECT_EQ(*delegate->lastManualTimeDecision(), static_cast<int>(ManualTimeOffer::Decision::nothingTrackedToday));

    delegate->model()->state()->setShowManualTimeWindowAfterNight(true);
    fixture.center.post(Notifications::idleStateChanged);
    EXPECT_EQ(*delegate->lastManualTimeDecision(), static_cast<int>(ManualTimeOffer::Decision::idleTooShort));
    EXPECT_EQ(delegate->model()->state()->uiState().lastManualTimeWindowDisplay(), 0);
}

TEST_F(AppDelegateFixture, AfterALongIdleTimeTheManualTimeWindowOpensAtMostOnceAMinute)
{
    auto delegate = launch(2, 30, true);
    State& state = *delegate->model()->state();
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(comeBackAfterTwentyIdleMinutes(*delegate));
    EXPECT_EQ(*delegate->lastManualTimeDecision(), static_cast<int>(ManualTimeOffer::Decision::offer));
    ManualTimeWindowController* window = delegate->manualTimeWindowController();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(state.uiState().lastManualTimeWindowDisplay(), fixture.clock.now());
    // No pass ran while the user was away: the tracker credits nothing begun before its next pass, and
    // the stretch runs up to now.
    const TimeRange offered = window->manualTimeController()->viewModel()->timeRange();
    EXPECT_EQ(offered.end, fixture.clock.now());
    EXPECT_LT(offered.start, offered.end);
    // The log names the stretch the window offers, as the window shows it, not the idle time.
    const QString shown = window->manualTimeController()->titleField()->text();
    EXPECT_EQ(shown, TimeTools::localizedDurationStringFor(offered.end - offered.start, 4));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Offering manual time for ") + shown)) << log.text();

    window->close();
    fixture.clock.advance(30);
    fixture.center.post(Notifications::idleStateChanged);
    EXPECT_EQ(*delegate->lastManualTimeDecision(), static_cast<int>(ManualTimeOffer::Decision::offeredRecently));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(delegate->manualTimeWindowController(), window);
}

// The user is taken as idle after a minute without input and offered manual time after a minute
// away. The tracker counts until a pass finds the user idle and leaves the time out from there until
// the user is back; its first pass back credits the seconds since the pass before it.
struct ReturnCase {
    const char* name;
    // Seconds from the last key to the key that brings the user back.
    int secondsAway;
    // Seconds between the tracker's passes.
    int passInterval;
    // The tracker's first pass back comes before the idle check finds the user back.
    bool passFirst;
    // Whether the tracker left any of the time away out.
    bool leftOut;
    friend void PrintTo(const ReturnCase& back, std::ostream* out) { *out << back.name; }
};

class ManualTimeOfferAfterTheThreshold : public AppDelegateFixture, public ::testing::WithParamInterface<ReturnCase> {
protected:
    // Today's stored spans in their order: each second is counted at most once, and together they hold
    // the seconds from the first to the last.
    static void expectEverySecondCountedOnce(Model& model, qint64 from, qint64 to)
    {
        const QList<SingleTimeRecord> spans = storedSpans(model, TimeRange::withBounds(from - 3600, to + 3600));
        ASSERT_FALSE(spans.isEmpty());
        EXPECT_EQ(spans.first().start(), from);
        EXPECT_EQ(spans.last().end(), to);
        for (qsizetype index = 1; index < spans.size(); ++index)
            EXPECT_EQ(spans[index].start(), spans[index - 1].end()) << "span " << index;
    }
};

TEST_P(ManualTimeOfferAfterTheThreshold, TheDecisionAndTheStretchOfferedAgree)
{
    const ReturnCase& back = GetParam();
    auto delegate = launch(2, 30, true);
    State& state = *delegate->model()->state();
    state.setMinutesUntilIdle(1);
    state.setIdleMinutesBeforeManualTimeWindow(1);
    state.setShowManualTimeWindowAfterNight(true);
    LogCapture log;
    FakeInputSource& input = *fixture.desktop.input;
    const qint64 lastKey = fixture.clock.now();
    pass();
    input.releaseKey();
    // The idle check every second, a pass at every interval.
    for (int second = 1; second < back.secondsAway; ++second) {
        fixture.clock.advance(1);
        input.setSecondsSinceLastInput(second);
        if (second % back.passInterval == 0)
            pass();
        state.checkPrivateModeAndIdle();
    }
    ASSERT_EQ(delegate->lastManualTimeDecision().value_or(-1), static_cast<int>(ManualTimeOffer::Decision::stillIdle));
    // The last pass that found the user there credited up to the minute; the tracker holds the record
    // of the last pass before the return.
    const qint64 countedBefore = lastKey + 60;
    const qint64 heldFrom = lastKey + (back.secondsAway - 1) / back.passInterval * back.passInterval;

    fixture.clock.advance(1);
    input.setSecondsSinceLastInput(0);
    input.releaseKey();
    if (back.passFirst)
        pass();
    state.checkPrivateModeAndIdle();
    if (!back.passFirst)
        pass();
    EXPECT_FALSE(log.contains("Wrong last idle time range")) << log.text();
    ManualTimeWindowController* window = delegate->manualTimeWindowController();
    if (!back.leftOut) {
        EXPECT_EQ(delegate->lastManualTimeDecision().value_or(-1),
                  static_cast<int>(ManualTimeOffer::Decision::nothingLeftOut));
        EXPECT_TRUE(window == nullptr || !window->isVisible());
        EXPECT_TRUE(
            log.lines().contains(QStringLiteral("Manual time not offered: the tracker counted all of the time away")))
            << log.text();
        ASSERT_NO_FATAL_FAILURE(expectEverySecondCountedOnce(*delegate->model(), lastKey, fixture.clock.now()));
        return;
    }
    ASSERT_EQ(delegate->lastManualTimeDecision().value_or(-1), static_cast<int>(ManualTimeOffer::Decision::offer));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ManualTimeController& entry = *window->manualTimeController();
    const TimeRange offered = entry.viewModel()->timeRange();
    EXPECT_EQ(offered.start, countedBefore);
    EXPECT_EQ(offered.end, heldFrom);

    // Booked whole, with the tracker's passes after the return: every second is counted once.
    entry.tableView()->selectRow(0);
    entry.onAddBtn();
    EXPECT_FALSE(window->isVisible());
    for (int more = 0; more < 3; ++more) {
        fixture.clock.advance(1);
        pass();
    }
    ASSERT_NO_FATAL_FAILURE(expectEverySecondCountedOnce(*delegate->model(), lastKey, fixture.clock.now()));
}

INSTANTIATE_TEST_SUITE_P(OfferAfterEqualToIdleAfter, ManualTimeOfferAfterTheThreshold,
                         ::testing::Values(ReturnCase{"TwoSecondsAfter", 62, 1, false, true},
                                           ReturnCase{"TwoSecondsAfterPassFirst", 62, 1, true, true},
                                           ReturnCase{"FiveSecondsAfter", 65, 1, false, true},
                                           ReturnCase{"FiveSecondsAfterPassFirst", 65, 1, true, true},
                                           ReturnCase{"NineSecondsAfter", 69, 1, false, true},
                                           ReturnCase{"NineSecondsAfterPassFirst", 69, 1, true, true},
                                           ReturnCase{"BackBeforeAPassFoundTheUserIdle", 62, 3, false, false},
                                           ReturnCase{"BackBeforeAPassFoundTheUserIdlePassFirst", 62, 3, true, false}),
                         TestNames::ByName());

// The tracker and the idle check run on a real Model, in either idle mode, from 30 November 21:59 in
// Berlin, where a step of four hours ahead crosses the month's start. Manual time is offered after a
// minute away.
class TimeAwayOnARealModel : public AppDelegateFixture {
protected:
    void start(bool mouseKeyboardMode, int minutesUntilIdle)
    {
        fixture.clock.setNow(QDateTime(QDate(2026, 11, 30), QTime(21, 59)).toSecsSinceEpoch());
        delegate = launch(2, 30, true);
        State& state = *delegate->model()->state();
        state.setMouseKeyboardMode(mouseKeyboardMode);
        state.setMinutesUntilIdle(minutesUntilIdle);
        state.setIdleMinutesBeforeManualTimeWindow(1);
        state.setShowManualTimeWindowAfterNight(true);
        pass();
    }

    // Seconds of real time: a pass every third one, the idle check every one, then the key typed in it
    // (if typing). stepAt (counted from 1) sets the wall clock by step before that second.
    void seconds(int count, bool typing, int stepAt = 0, qint64 step = 0)
    {
        FakeInputSource& input = *fixture.desktop.input;
        for (int second = 1; second <= count; ++second) {
            if (second == stepAt)
                fixture.clock.stepWall(step);
            fixture.clock.advance(1);
            secondsSinceKey = typing ? 0 : secondsSinceKey + 1;
            input.setSecondsSinceLastInput(typing ? 0.4 : double(secondsSinceKey));
            if (++secondsRun % 3 == 0)
                pass();
            delegate->model()->state()->checkPrivateModeAndIdle();
            if (typing)
                input.releaseKey();
        }
    }
    // The computer sleeps: the clocks count the time, the desktop's idle time does not, and nothing runs.
    void sleep(qint64 seconds) { fixture.clock.advance(seconds); }
    // A second later the user is back with a key, before the tracker or the idle check runs, and goes
    // on typing.
    void comeBack()
    {
        fixture.clock.advance(1);
        secondsSinceKey = 0;
        fixture.desktop.input->setSecondsSinceLastInput(0);
        fixture.desktop.input->releaseKey();
        seconds(3, true);
    }

    bool offered() const
    {
        return delegate->lastManualTimeDecision() == static_cast<int>(ManualTimeOffer::Decision::offer);
    }
    qint64 offeredSeconds() const
    {
        const TimeRange range =
            delegate->manualTimeWindowController()->manualTimeController()->viewModel()->timeRange();
        return range.end - range.start;
    }

    std::unique_ptr<AppDelegate> delegate;
    int secondsRun = 0;
    qint64 secondsSinceKey = 0;
};

// The wall clock is set four hours ahead across the month's start and back again, as a time service
// or a resumed virtual machine does, while the user types.
struct IdleModeCase {
    const char* name;
    bool mouseKeyboardMode;
    friend void PrintTo(const IdleModeCase& mode, std::ostream* out) { *out << mode.name; }
};

class ManualTimeOfferClockStep : public TimeAwayOnARealModel, public ::testing::WithParamInterface<IdleModeCase> {
protected:
    static constexpr qint64 fourHours = 4 * 3600;

    void SetUp() override { start(GetParam().mouseKeyboardMode, 1); }
};

TEST_P(ManualTimeOfferClockStep, AStepWhileTheUserTypesOffersNothing)
{
    LogCapture log;
    seconds(60, true);
    seconds(60, true, 30, fourHours);
    ASSERT_GE(fixture.clock.now(), QDateTime(QDate(2026, 12, 1), QTime(2, 1)).toSecsSinceEpoch());
    seconds(60, true, 30, -fourHours);
    EXPECT_FALSE(offered());
    EXPECT_EQ(delegate->manualTimeWindowController(), nullptr);
    EXPECT_FALSE(log.contains("Offering manual time")) << log.text();
}

TEST_P(ManualTimeOfferClockStep, AfterAStepBackTheNextTimeAwayIsOfferedAsBefore)
{
    LogCapture log;
    seconds(30, true);
    // Three minutes away; the clock is set ahead after the first.
    seconds(180, false, 60, fourHours);
    seconds(3, true);
    ASSERT_TRUE(offered()) << log.text();
    ManualTimeWindowController* window = delegate->manualTimeWindowController();
    ASSERT_TRUE(window->isVisible());
    window->close();

    // The clock is set right again more than a minute after that offer: the next time away is offered
    // as before.
    seconds(70, true, 10, -fourHours);
    seconds(180, false);
    seconds(3, true);
    ASSERT_TRUE(offered()) << log.text();
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(offeredSeconds(), 0);
    EXPECT_LE(offeredSeconds(), 120);
}

INSTANTIATE_TEST_SUITE_P(IdleModes, ManualTimeOfferClockStep,
                         ::testing::Values(IdleModeCase{"MouseAndKeyboard", true},
                                           IdleModeCase{"SystemIdleTime", false}),
                         TestNames::ByName());

// The user types for half a minute, is away, and comes back with a key. The tracker credits the time
// away until a pass finds the user idle, and again from the pass before the return: the offer is what it
// left out of the time away, however the wall clock was set in between and when the computer slept.
struct TimeAwayCase {
    const char* name;
    bool mouseKeyboardMode;
    int minutesUntilIdle;
    // Seconds of time away, from the last key, before the computer sleeps for an hour (none at 0) or
    // before the key that brings the user back.
    int secondsAway;
    // A step of the wall clock this many seconds into the time away (none at 0).
    int stepAt;
    qint64 step;
    bool sleeps;
    // After waking, the tracker and the idle check run before the user is back.
    bool checkFirst;
    // The seconds offered, and of the time since the first pass those in no span once they are booked
    // (a step ahead leaves its seconds out of the wall clock's day as well).
    qint64 offeredSeconds;
    qint64 secondsInNoSpan;
    friend void PrintTo(const TimeAwayCase& away, std::ostream* out) { *out << away.name; }
};

class ManualTimeOfferAfterTimeAway : public TimeAwayOnARealModel, public ::testing::WithParamInterface<TimeAwayCase> {
protected:
    void SetUp() override { start(GetParam().mouseKeyboardMode, GetParam().minutesUntilIdle); }
};

TEST_P(ManualTimeOfferAfterTimeAway, TheOfferIsWhatTheTrackerLeftOutOfTheTimeAway)
{
    const TimeAwayCase& away = GetParam();
    LogCapture log;
    const qint64 firstPass = fixture.clock.now();
    seconds(30, true);
    if (away.sleeps) {
        seconds(away.secondsAway, false);
        sleep(3600);
        if (away.checkFirst) {
            seconds(5, false);
            ASSERT_EQ(delegate->lastManualTimeDecision().value_or(-1),
                      static_cast<int>(ManualTimeOffer::Decision::stillIdle))
                << "the check after waking finds the user away";
        }
    } else {
        seconds(away.secondsAway - 1, false, away.stepAt, away.step);
    }
    comeBack();
    ASSERT_TRUE(offered()) << log.text();
    ManualTimeWindowController* window = delegate->manualTimeWindowController();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(offeredSeconds(), away.offeredSeconds);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Offering manual time for ") +
                                     TimeTools::localizedDurationStringFor(away.offeredSeconds, 4)))
        << log.text();

    // Booked whole, with the tracker's passes after the return: no second is counted twice.
    ManualTimeController& entry = *window->manualTimeController();
    entry.tableView()->selectRow(0);
    entry.onAddBtn();
    ASSERT_FALSE(window->isVisible());
    seconds(3, true);
    // Time tracked after a step back lies before the latest stored start, and the history holds it back.
    if (away.step < 0)
        return;
    const QList<SingleTimeRecord> spans =
        storedSpans(*delegate->model(), TimeRange::withBounds(firstPass - 3600, firstPass + 86400));
    ASSERT_FALSE(spans.isEmpty());
    EXPECT_EQ(spans.first().start(), firstPass);
    qint64 inNoSpan = 0;
    for (qsizetype index = 1; index < spans.size(); ++index) {
        EXPECT_GE(spans[index].start(), spans[index - 1].end()) << "span " << index << " counts seconds twice";
        inNoSpan += std::max<qint64>(0, spans[index].start() - spans[index - 1].end());
    }
    EXPECT_EQ(inNoSpan, away.secondsInNoSpan);
}

// Away 150 s with the idle limit at a minute: the tracker credits the first minute and the seconds since
// the pass before the return, so 87 s are left out, with a step of the clock or without. An hour asleep
// that begins two minutes after the last key (before the five-minute limit) or after the limit is time
// away, from the last credit before it (at 150 s or at 330 s) to the pass before the return. Without a
// check before the returning key, the tracker's first pass after waking credits nothing before it (the
// gap since the pass before is too long): the offer holds what it left out up to the key, and a few
// seconds around the key are in no span.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualTimeOfferAfterTimeAway,
    ::testing::Values(
        TimeAwayCase{"NoStepMouseKeyboard", true, 1, 150, 0, 0, false, false, 87, 0},
        TimeAwayCase{"NoStepSystem", false, 1, 150, 0, 0, false, false, 87, 0},
        TimeAwayCase{"TwoHoursAheadMouseKeyboard", true, 1, 150, 75, 7200, false, false, 87, 7200},
        TimeAwayCase{"TwoHoursAheadSystem", false, 1, 150, 75, 7200, false, false, 87, 7200},
        TimeAwayCase{"HalfAnHourBackMouseKeyboard", true, 1, 150, 75, -1800, false, false, 87, 0},
        TimeAwayCase{"HalfAnHourBackSystem", false, 1, 150, 75, -1800, false, false, 87, 0},
        TimeAwayCase{"AsleepBeforeTheLimitKeyFirstMouseKeyboard", true, 5, 120, 0, 0, true, false, 3601, 3},
        TimeAwayCase{"AsleepBeforeTheLimitKeyFirstSystem", false, 5, 120, 0, 0, true, false, 3601, 3},
        TimeAwayCase{"AsleepBeforeTheLimitCheckFirstMouseKeyboard", true, 5, 120, 0, 0, true, true, 3603, 0},
        TimeAwayCase{"AsleepBeforeTheLimitCheckFirstSystem", false, 5, 120, 0, 0, true, true, 3603, 0},
        TimeAwayCase{"AsleepAfterTheLimitKeyFirstSystem", false, 5, 400, 0, 0, true, false, 3701, 2},
        TimeAwayCase{"AsleepAfterTheLimitCheckFirstMouseKeyboard", true, 5, 400, 0, 0, true, true, 3705, 0}),
    TestNames::ByName());

TEST_F(AppDelegateFixture, StorageFailureIsToldInADialogAndTheTrayMenu)
{
    // A folder where the database file should be: SQLite cannot open it.
    ASSERT_TRUE(QDir().mkpath(fixture.userDatabasePath()));
    auto delegate = launch(2, 30, true);
    ASSERT_NE(delegate->model(), nullptr);
    EXPECT_FALSE(delegate->model()->isTracking());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Zentalo could not open its database"));
    EXPECT_EQ(dialogs.shownAlerts().first().style, AlertStyle::critical);
    ASSERT_NE(delegate->barMenu(), nullptr);
    const QAction* first = delegate->barMenu()->menu().actions().value(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("Not tracking: the database could not be opened"));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(terminations, 0);

    // No list of old months can be read: cleanup says so instead of opening.
    delegate->onCleanupMenu();
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(dialogs.shownAlerts().last().message, QStringLiteral("Cleanup is not available"));
    EXPECT_EQ(dialogs.shownAlerts().last().buttonTitles, QStringList{QStringLiteral("Close")});
}

TEST_F(AppDelegateFixture, WithoutAProgramFolderTheUserIsToldAndTheProgramEnds)
{
    QFile blocker(fixture.home.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModelServices services = fixture.services();
    services.programFolder = fixture.home.filePath(QStringLiteral("file/Zentalo"));
    auto delegate = launchWith(std::move(services), 30, true);
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(delegate->windowController(), nullptr);
}

TEST_F(AppDelegateFixture, TheEndOfAPauseReachesTheDesktopsNotificationService)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationService service;
    ASSERT_TRUE(service.registerOn(bus.connect(QStringLiteral("notification-service"))));
    auto delegate = launchWithNotificationsOn(bus.connect(QStringLiteral("zentalo")), 2);
    ASSERT_NE(delegate->userNotifier(), nullptr);
    QSignalSpy balloons(delegate->barMenu(), &StatusBarMenu::messageShown);

    endAPause(*delegate);
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.calls.empty(); }, 20000));
    EXPECT_EQ(service.calls[0].summary, Localizer::text(QStringLiteral("notifications.pause-ended.title")));
    EXPECT_EQ(service.calls[0].body, Localizer::text(QStringLiteral("notifications.pause-ended.text")));
    EXPECT_FALSE(service.calls[0].summary.isEmpty());
    EXPECT_TRUE(balloons.isEmpty());
}

// The delegate gives the Model the real alert engine, on the Model's clock and the desktop's notifier:
// a first start seeds the default alerts, and one that fires reaches the notification service with
// the installed sound file.
TEST_F(AppDelegateFixture, TheAlertEngineTellsTheDesktopWithItsSound)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationService service;
    auto delegate =
        launchWithServiceOn(bus, service, [](ModelServices& services) { services.alertEngineFactory = nullptr; });
    Model& model = *delegate->model();
    ASSERT_NE(dynamic_cast<AlertManager*>(model.alertManager()), nullptr);
    ASSERT_EQ(model.findAlertsAndReminders().alerts.size(), 2);

    // Two hours of distracting time on a Tuesday morning reach the default alert's threshold.
    ModelBuilder builder(model);
    const std::optional<ActivityRecord> videos =
        builder.activity(QStringLiteral("org.example.player"), QStringLiteral("a film"), 111, QStringLiteral("videos"));
    ASSERT_TRUE(videos);
    ASSERT_TRUE(builder.historySpan(*videos, fixture.clock.now() - 3 * 3600, 7200));
    model.refreshTodayDynamicTotals();

    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.calls.empty(); }, 20000));
    EXPECT_EQ(service.calls[0].summary, QStringLiteral("Distracting time"));
    EXPECT_EQ(service.calls[0].body, QStringLiteral("More than 2h today"));
    const QString sound = service.calls[0].hints.value(QStringLiteral("sound-file")).toString();
    EXPECT_TRUE(sound.endsWith(QStringLiteral("/share/zentalo/sad-alert.ogg"))) << sound.toStdString();
    EXPECT_TRUE(QFileInfo(sound).isFile());
    EXPECT_EQ(fixture.settingsFile.settings().value(QStringLiteral("usedAlertsDayTimestamp")).toLongLong(),
              fixture.clock.now());
}

TEST_F(AppDelegateFixture, WithoutANotificationServiceTheTrayItemShowsTheMessage)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto delegate = launchWithNotificationsOn(bus.connect(QStringLiteral("zentalo")), 2);
    ASSERT_NE(delegate->barMenu(), nullptr);
    QSignalSpy balloons(delegate->barMenu(), &StatusBarMenu::messageShown);

    endAPause(*delegate);
    ASSERT_TRUE(balloons.wait(20000));
    EXPECT_EQ(balloons.at(0).at(0).toString(), Localizer::text(QStringLiteral("notifications.pause-ended.title")));
    EXPECT_EQ(balloons.at(0).at(1).toString(), Localizer::text(QStringLiteral("notifications.pause-ended.text")));
}

TEST_F(AppDelegateFixture, WithoutServiceOrTrayItemTheMessageIsLogged)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    // Icon mode 0: the window icon only, no tray item.
    auto delegate = launchWithNotificationsOn(bus.connect(QStringLiteral("zentalo")), 0);
    ASSERT_EQ(delegate->barMenu(), nullptr);
    LogCapture log;
    QSignalSpy handled(delegate->userNotifier(), &FreedesktopNotifier::handled);
    endAPause(*delegate);
    ASSERT_TRUE(handled.wait(20000));
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("not shown")));
}

// A damaged database found right after start: the user is asked, the choice is carried out, and
// while nothing is chosen tracking stays paused with a way to ask again in the menus.
TEST_F(AppDelegateFixture, ADamagedDatabaseIsOfferedBackFromItsBackupRightAfterStart)
{
    {
        fixture.start();
        ModelBuilder builder(*fixture.model);
        const std::optional<ActivityRecord> notes =
            builder.activity(QStringLiteral("org.example.editor"), QStringLiteral("notes.txt"));
        ASSERT_TRUE(notes);
        ASSERT_TRUE(builder.historySpan(*notes, fixture.clock.now() - 3600, 600));
        ASSERT_TRUE(fixture.model->createCleanupBackup());
        fixture.stop();
    }
    QFile file(fixture.userDatabasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a database any more");
    file.close();

    // Escape first: nothing changes, tracking stays paused, the menus offer the question again.
    auto delegate = launch(2, 30, true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.shownAlerts().isEmpty(); }, 5000));
    const Alert asked = dialogs.shownAlerts().first();
    EXPECT_EQ(asked.message, Localizer::text(QStringLiteral("storage.damaged.message")));
    ASSERT_EQ(asked.buttonTitles.size(), 3);
    EXPECT_EQ(asked.answerForKey(Qt::Key_Escape), AlertAnswer::thirdButton);
    EXPECT_EQ(asked.answerForKey(Qt::Key_Return), AlertAnswer::thirdButton);
    ASSERT_TRUE(delegate->model()->storageIssue());
    EXPECT_FALSE(delegate->model()->isTracking());
    const QString askAgain = Localizer::text(QStringLiteral("storage.paused.status"));
    QAction* trayEntry = nullptr;
    for (QAction* action : delegate->barMenu()->menu().actions())
        trayEntry = action->text() == askAgain ? action : trayEntry;
    ASSERT_NE(trayEntry, nullptr);

    // Asked again from the tray item: the backup is restored and tracking goes on.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    trayEntry->trigger();
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_FALSE(delegate->model()->storageIssue());
    EXPECT_TRUE(delegate->model()->isTracking());
    EXPECT_EQ(fixture.countRows(QStringLiteral("SELECT SUM(duration) FROM z_HistoryLog_2026_3;")), 600);
    for (QAction* action : delegate->barMenu()->menu().actions())
        EXPECT_NE(action->text(), askAgain);
}

TEST_F(AppDelegateFixture, TheModelRunsTheRealExportEngineOnTheInjectedClock)
{
    ModelServices services = fixture.services();
    services.exportEngineFactory = nullptr;
    auto delegate = launchWith(std::move(services), 30, true);
    auto* engine = dynamic_cast<ExportManager*>(delegate->model()->exportManager());
    ASSERT_NE(engine, nullptr);

    QTemporaryDir folder;
    const qint64 started = fixture.clock.now();
    ASSERT_TRUE(engine
                    ->exportConfig(*ExportConfiguration::create(folder.path(), ExportConfiguration::jsonFormat, false,
                                                                QString(), ExportConfiguration::totalsMode,
                                                                TimeRange{0, 0, 11, 0, 86399}, 600, -1))
                    .done);
    fixture.clock.advance(600);
    delegate->model()->refreshTodayDynamicTotals();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("%1_%2.json").arg(started).arg(ExportConfiguration::machineIdHash())});
}

// The delegate's export engine tells the desktop's notification service, once, that the scheduled
// files can no longer be written, and once when they are written again; the file written before the
// failure stays as it was.
struct ExportFolderCase {
    const char* name;
    Breakage how;
};

class AppDelegateExportFailure : public AppDelegateFixture, public ::testing::WithParamInterface<ExportFolderCase> {};

TEST_P(AppDelegateExportFailure, IsToldOnceAndItsRecoveryOnce)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    TestNotificationService service;
    auto delegate =
        launchWithServiceOn(bus, service, [](ModelServices& services) { services.exportEngineFactory = nullptr; });
    Model& model = *delegate->model();
    ASSERT_NE(dynamic_cast<ExportManager*>(model.exportManager()), nullptr);

    QTemporaryDir home;
    const QString drive = home.filePath(QStringLiteral("drive"));
    const QString folder = home.filePath(QStringLiteral("drive/exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(model.exportManager()
                    ->exportConfig(*ExportConfiguration::create(folder, ExportConfiguration::csvFormat, false,
                                                                QString(), ExportConfiguration::totalsMode,
                                                                TimeRange{0, 0, 11, 0, 86399}, 600, -1))
                    .done);
    fixture.clock.advance(600);
    model.refreshTodayDynamicTotals();
    const QStringList earlier = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(earlier.size(), 1);
    QFile earlierFile(QDir(folder).filePath(earlier.front()));
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlierBytes = earlierFile.readAll();
    earlierFile.close();
    ASSERT_FALSE(earlierBytes.isEmpty());

    BrokenFolder broken(GetParam().how, drive, folder);
    const bool applied = broken.apply();
    if (!applied && GetParam().how == Breakage::readOnly)
        GTEST_SKIP() << "the folder cannot be made read-only on this file system";
    ASSERT_TRUE(applied);
    for (int check = 0; check < 4; ++check) {
        fixture.clock.advance(check == 0 ? 600 : 60);
        model.refreshTodayDynamicTotals();
    }
    ASSERT_TRUE(QTest::qWaitFor([&service] { return !service.calls.empty(); }, 20000));

    ASSERT_TRUE(broken.mend());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), earlier);
    ASSERT_TRUE(earlierFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlierFile.readAll(), earlierBytes);
    earlierFile.close();
    fixture.clock.advance(60);
    model.refreshTodayDynamicTotals();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    // Messages on one connection arrive in order: a second failure notice would come before this one.
    ASSERT_TRUE(QTest::qWaitFor([&service] { return service.calls.size() >= 2; }, 20000));
    ASSERT_EQ(service.calls.size(), 2u);
    EXPECT_EQ(service.calls[0].summary, Localizer::text(QStringLiteral("notifications.export-failed.title")));
    EXPECT_EQ(service.calls[0].body, Localizer::text(QStringLiteral("notifications.export-failed.text")).arg(folder));
    EXPECT_EQ(service.calls[1].summary, Localizer::text(QStringLiteral("notifications.export-works-again.title")));
    EXPECT_EQ(service.calls[1].body,
              Localizer::text(QStringLiteral("notifications.export-works-again.text")).arg(folder));
}

INSTANTIATE_TEST_SUITE_P(Folders, AppDelegateExportFailure,
                         ::testing::Values(ExportFolderCase{"DriveGone", Breakage::driveGone},
                                           ExportFolderCase{"ReadOnly", Breakage::readOnly}),
                         TestNames::ByName());
