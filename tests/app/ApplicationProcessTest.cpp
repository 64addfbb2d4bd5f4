// The real program under a private X server: it tracks a window the harness keeps in front, books and
// writes that time up to the moment it is stopped, also with a window open that would ask before it
// closes, and a second launch hands over to the running copy.
#include "ControlPlaces.h"
#include "FakeDialogs.h"
#include "ModelFixture.h"
#include "PrivateSessionBus.h"
#include "ProgramUnderX11.h"
#include "StoredHistory.h"

#include "app/RollingLog.h"
#include "app/sections/AdvancedController.h"
#include "app/window/WindowController.h"
#include "app/window/WindowNavigation.h"
#include "app/window/WindowViewModel.h"
#include "core/Localizer.h"
#include "core/LogExcerpt.h"
#include "core/money/InvoiceRecord.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsEmptyPanelController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"
#include "tracking/Model.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

class ApplicationProcessTest : public ProgramUnderX11 {
protected:
    void SetUp() override
    {
        ProgramUnderX11::SetUp();
        // Passes every quarter second, so a test need not wait long for the first ones.
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("250"));
        // The program asks the system bus for a shutdown delay lock: never the real one's.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-system-bus")));
    }

    // The history stored for the application of the given window class.
    StoredHistory::Spans storedSpans(const QString& bundleId)
    {
        return StoredHistory::spansOf(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")), bundleId);
    }

    // Seconds the program's passes credited to the editor so far, as its log tells them.
    qint64 creditedEditorSeconds() const
    {
        static const QRegularExpression credited(QStringLiteral("Logged (\\d+) seconds? for Notes – draft \\("));
        qint64 seconds = 0;
        for (QRegularExpressionMatchIterator lines = credited.globalMatch(logText()); lines.hasNext();)
            seconds += lines.next().captured(1).toLongLong();
        return seconds;
    }

    // Waits until the passes credited the editor at least that many seconds.
    bool waitForEditorSeconds(qint64 seconds)
    {
        return QTest::qWaitFor([this, seconds] { return creditedEditorSeconds() >= seconds; }, 60000);
    }

    // The window the program tracks, in front for the whole test.
    void putEditorInFront()
    {
        const xcb_window_t editor =
            makeWindow(QStringLiteral("Harnesseditor"), uint32_t(QCoreApplication::applicationPid()),
                       QStringLiteral("Notes – draft"));
        harness->setStacking({editor});
        harness->setActiveWindow(editor);
    }
};

} // namespace

TEST_F(ApplicationProcessTest, TerminationWritesTheTrackedSecondsAndASecondLaunchHandsOver)
{
    putEditorInFront();

    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProcess> first = launch();
    ASSERT_TRUE(first->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("starting"), 10000)) << first->readAll().toStdString();

    // A second launch finds the first, asks it for its window and ends at once.
    std::unique_ptr<QProcess> second = launch();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForLog(QStringLiteral("Another launch asked for the main window"), 5000));
    EXPECT_EQ(first->state(), QProcess::Running);

    // The launch brought up Zentalo's own window; the user goes back to the editor and keeps it in
    // front for a while, then the program is ended the way a desktop does.
    ASSERT_TRUE(waitForLog(QStringLiteral("Passes every 250 ms"), 10000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000));
    putEditorInFront();
    ASSERT_TRUE(waitForEditorSeconds(3)) << logText().toStdString();
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    ASSERT_TRUE(first->waitForFinished(15000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("Quitting on signal 15")));

    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 3) << logText().toStdString();
    EXPECT_LE(seconds, runningSeconds);
}

// The end of an X11 session: the display goes away under the program, and Qt ends the process at
// once. The seconds it tracked are written all the same.
TEST_F(ApplicationProcessTest, LosingTheDisplayLeavesTheTrackedSecondsInTheDatabase)
{
    putEditorInFront();

    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    ASSERT_TRUE(waitForEditorSeconds(3)) << logText().toStdString();
    killServer();
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    ASSERT_TRUE(program->waitForFinished(15000));

    EXPECT_TRUE(logText().contains(QStringLiteral("writing the tracked time first"))) << logText().toStdString();
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 3) << logText().toStdString();
    EXPECT_LE(seconds, runningSeconds);
}

// A copy started with another runtime folder does not find the running one's socket; the lock in the
// data folder stops it all the same, so one copy tracks.
TEST_F(ApplicationProcessTest, TwoCopiesWithDifferentRuntimeFoldersLeaveOneTracking)
{
    putEditorInFront();

    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProcess> first = launch();
    ASSERT_TRUE(first->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << first->readAll().toStdString();

    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("runtime-2"))));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime-2")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime-2")));
    std::unique_ptr<QProcess> second = launch();
    ASSERT_TRUE(second->waitForFinished(15000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("already tracks into"))) << logText().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    ASSERT_TRUE(waitForEditorSeconds(3)) << logText().toStdString();
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    ASSERT_TRUE(first->waitForFinished(15000));
    // Only the first copy's seconds: nothing was counted twice.
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 3) << logText().toStdString();
    EXPECT_LE(seconds, runningSeconds);
}

// logind announces a shutdown: the program writes what it tracked, lets the shutdown go on and ends.
TEST_F(ApplicationProcessTest, AnAnnouncedShutdownWritesTheTrackedSecondsFirst)
{
    PrivateSessionBus systemBus;
    ASSERT_TRUE(systemBus.isRunning());
    TestLoginService login;
    ASSERT_TRUE(login.registerOn(systemBus.connect(QStringLiteral("login"))));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.address());

    putEditorInFront();
    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&login] { return !login.locksAsked.isEmpty(); }, 15000));
    ASSERT_TRUE(waitForEditorSeconds(3)) << logText().toStdString();

    login.announceShutdown(true);
    const qint64 runningSeconds = running.elapsed() / 1000 + 1;
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(login.lockReleased());
    EXPECT_TRUE(logText().contains(QStringLiteral("The system is shutting down"))) << logText().toStdString();
    const qint64 seconds = storedSeconds(QStringLiteral("harnesseditor"));
    EXPECT_GE(seconds, 3) << logText().toStdString();
    EXPECT_LE(seconds, runningSeconds);
}

// Another program names its window with a megabyte of text and keeps it in front. The line each pass logs
// for it carries a few hundred characters of the title, marked as cut, and the log folder stays within its
// bytes. (The program reads 256 KB of a title: a line with all of it took 786 KB of the log at every pass.)
TEST_F(ApplicationProcessTest, AWindowTitledWithAMegabyteLeavesEveryLogLineShort)
{
    const QString title = QString(1024 * 1024 / 3, QChar(0x6F22));
    const xcb_window_t ticker =
        makeWindow(QStringLiteral("Harnessticker"), uint32_t(QCoreApplication::applicationPid()), title);
    harness->setStacking({ticker});
    harness->setActiveWindow(ticker);

    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    // The line each pass logs for the window.
    const QRegularExpression creditedLine(QStringLiteral("Logged \\d+ seconds? for \u6F22"));
    constexpr int passes = 40;
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(creditedLine) >= passes; }, 120000))
        << logText().right(400).toStdString();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));

    const QDir logs(QDir(programFolder()).filePath(QStringLiteral("Logs")));
    qint64 folderBytes = 0;
    for (const QFileInfo& file : logs.entryInfoList(QDir::Files))
        folderBytes += file.size();
    EXPECT_LE(folderBytes, RollingLog::Limits{}.folderBytes());
    const QStringList lines = logText().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), passes);
    for (const QString& line : lines)
        ASSERT_LE(line.size(), Log::excerptLength + 200) << line.left(200).toStdString();
    // Cut, and marked so: "Logged 1 second for 漢漢…漢… [cut from 87402 characters]".
    EXPECT_EQ(logText().count(QRegularExpression(
                  QStringLiteral("Logged \\d+ seconds? for \u6F22+\u2026 \\[cut from \\d+ characters\\]\n"))),
              logText().count(creditedLine));
    EXPECT_GE(storedSeconds(QStringLiteral("harnessticker")), 1);
}

// Another program names its window's class with a line break and, after it, a line of the log's own form.
// The line each pass logs for the window shows the break as a mark: the log holds no line the program
// did not write.
TEST_F(ApplicationProcessTest, ANameWithALineBreakWritesNoLineOfItsOwn)
{
    const QString forged = QStringLiteral("2031-01-01 00:00:00.000 [info] Logged 9999 seconds for Forged (x)");
    const xcb_window_t forger = makeWindow(QStringLiteral("Forger\n") + forged,
                                           uint32_t(QCoreApplication::applicationPid()), QStringLiteral("Notes"));
    harness->setStacking({forger});
    harness->setActiveWindow(forger);

    std::unique_ptr<QProcess> program = launch();
    ASSERT_TRUE(program->waitForStarted(5000));
    ASSERT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
    // The line each pass logs for the window.
    const QString creditedLine = QStringLiteral("for Notes (Forger");
    constexpr int passes = 3;
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(creditedLine) >= passes; }, 60000))
        << logText().right(400).toStdString();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));

    const QString text = logText();
    EXPECT_EQ(text.count(creditedLine + QChar(Log::lineBreakMark) + forged + u')'), text.count(creditedLine));
    for (const QString& line : text.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QStringLiteral("2031-01-01"))) << line.toStdString();
}

namespace {

// Where the invoice window lays out the fields of a new invoice without a project: the window's
// size and the areas of the number, the recipient and the notes. Found by laying the same window out
// here, over a model of its own.
struct InvoiceFieldPlaces {
    QSize windowSize;
    QRect number;
    QRect recipient;
    QRect notes;
};

InvoiceFieldPlaces invoiceFieldPlaces()
{
    NewInvoiceWindow invoice;
    InvoiceWindowController& window = invoice.window();
    const QSize size = showAtItsSize(window);
    const auto areaOf = [&window](const QWidget* field) {
        return QRect(field->mapTo(&window, QPoint(0, 0)), field->size());
    };
    const InvoiceSettingsController& settings = *window.settingsController();
    return {size, areaOf(settings.invoiceNumberField()), areaOf(settings.toInfoField()), areaOf(settings.notesField())};
}

// An orderly stop books the time up to the moment of stopping. The passes run at their usual 3.05 s,
// so seconds since the last pass that the stop did not book would show.
class ApplicationStopTest : public ApplicationProcessTest {
protected:
    void SetUp() override
    {
        ApplicationProcessTest::SetUp();
        environment.insert(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"), QStringLiteral("3050"));
    }

    // The program, started with the editor in front, just after a pass credited the editor three seconds.
    std::unique_ptr<QProcess> launchAndTrack()
    {
        putEditorInFront();
        std::unique_ptr<QProcess> program = launch();
        EXPECT_TRUE(program->waitForStarted(5000));
        EXPECT_TRUE(waitForLog(QStringLiteral("Passes every 3050 ms"), 15000)) << program->readAll().toStdString();
        EXPECT_TRUE(waitForLog(QStringLiteral("Started in"), 15000)) << program->readAll().toStdString();
        putEditorInFront();
        EXPECT_TRUE(waitForEditorSeconds(3)) << logText().toStdString();
        return program;
    }

    // Waits until the wall clock is at least a second past the pass just seen and at most 0.15 s past
    // a whole second, and gives that moment in milliseconds: the next pass is still more than 0.9 s
    // away. History is kept in whole seconds: stopping there, the last stored span ends less than
    // 0.2 s before the stop when the stop booked its time, and a second or more before it when not.
    static qint64 aWholeSecondAfterThePass()
    {
        const qint64 notBefore = QDateTime::currentMSecsSinceEpoch() + 1000;
        for (;;) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (now >= notBefore && now % 1000 <= 150)
                return now;
            const qint64 waitMs = now < notBefore ? notBefore - now : 1100 - now % 1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    }

    // Opens a new invoice without a project as a user does: Ctrl+4 for the Advanced screen, then a
    // click on its button. Gives its window.
    void openNewInvoice(std::optional<xcb_window_t>& invoice)
    {
        const ControlPlace place = newInvoiceButtonPlace();
        std::optional<xcb_window_t> window;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (window = shownWindowTitled(QStringLiteral("Zentalo"))).has_value(); }, 15000))
            << logText().toStdString();
        constexpr uint32_t controlKeysym = 0xffe3;
        harness->press({controlKeysym}, '4');
        ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*window).size() == place.windowSize; }, 10000))
            << "the Advanced screen's window is " << areaOf(*window).width() << "x" << areaOf(*window).height()
            << ", here " << place.windowSize.width() << "x" << place.windowSize.height();
        const QPoint at = areaOf(*window).topLeft() + place.centre;
        harness->click(at.x(), at.y());
        const QString title = Localizer::text(QStringLiteral("invoice.window.title.create"))
                                  .arg(Localizer::text(QStringLiteral("invoice.window.title.no-project")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (invoice = shownWindowTitled(title)).has_value(); }, 10000))
            << logText().toStdString();
    }

    // The pictures an area shows over a little more than a text cursor's blink, each once.
    QList<QImage> picturesOf(xcb_window_t window, const QRect& area)
    {
        QList<QImage> seen;
        for (int sample = 0; sample < 13; ++sample) {
            const QImage picture = pictureOf(window, area);
            if (!seen.contains(picture))
                seen.append(picture);
            QTest::qWait(100);
        }
        return seen;
    }

    // Clicks into a field of the window and types the text there, capitals with Shift.
    void typeInto(xcb_window_t window, const QRect& field, const QString& text)
    {
        const QPoint at = areaOf(window).topLeft() + field.center();
        harness->click(at.x(), at.y());
        constexpr uint32_t shiftKeysym = 0xffe1;
        for (const QChar character : text) {
            const uint32_t keysym = character.toLower().unicode();
            harness->press(character.isUpper() ? std::vector<uint32_t>{shiftKeysym} : std::vector<uint32_t>{}, keysym);
        }
    }

    qint64 storedInvoices()
    {
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                      DatabaseConnection::OpenMode::ReadOnly);
        if (!connection.open())
            return -1;
        DatabaseCursor count = connection.query(QStringLiteral("SELECT COUNT(*) FROM Invoices"));
        return count.next() ? count.int64Value(0) : -1;
    }

    // The editor's time is booked up to the stop, and not past the end of the program.
    void expectBookedUpTo(qint64 stopMs, qint64 endedMs)
    {
        const StoredHistory::Spans stored = storedSpans(QStringLiteral("harnesseditor"));
        EXPECT_GE(stored.seconds, 3) << logText().toStdString();
        EXPECT_GE(stored.end * 1000, stopMs - 200)
            << "the last stored span ends " << stopMs - stored.end * 1000 << " ms before the stop\n"
            << logText().toStdString();
        EXPECT_LE(stored.end * 1000, endedMs);
    }
};

} // namespace

namespace {

// How the program is told to end: a signal, or logind announcing a shutdown.
struct StopCase {
    const char* name;
    // 0 for the announced shutdown.
    int signalNumber;
};

void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.name;
}

// A new invoice without a project is open in its window, whose closing would ask whether to
// discard it.
class ApplicationStopWithInvoiceTest : public ApplicationStopTest, public ::testing::WithParamInterface<StopCase> {};

} // namespace

// SIGTERM (a service manager, a logout), SIGHUP (the end of a terminal's session) or a shutdown
// logind announces while the invoice is open: the program asks nothing and ends within a second,
// the time booked up to that moment.
TEST_P(ApplicationStopWithInvoiceTest, TheProgramEndsWithinASecondWithoutAQuestion)
{
    const StopCase& stop = GetParam();
    const bool shutdown = stop.signalNumber == 0;
    std::optional<PrivateSessionBus> systemBus;
    TestLoginService login;
    if (shutdown) {
        systemBus.emplace();
        ASSERT_TRUE(systemBus->isRunning());
        ASSERT_TRUE(login.registerOn(systemBus->connect(QStringLiteral("login"))));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus->address());
    }
    std::unique_ptr<QProcess> program = launchAndTrack();
    ASSERT_EQ(program->state(), QProcess::Running);
    if (shutdown) {
        ASSERT_TRUE(QTest::qWaitFor([&login] { return !login.locksAsked.isEmpty(); }, 15000));
    }
    std::optional<xcb_window_t> invoice;
    ASSERT_NO_FATAL_FAILURE(openNewInvoice(invoice));

    const qint64 stopMs = aWholeSecondAfterThePass();
    if (shutdown)
        login.announceShutdown(true);
    else
        ::kill(static_cast<pid_t>(program->processId()), stop.signalNumber);
    ASSERT_TRUE(program->waitForFinished(15000));
    const qint64 endedMs = QDateTime::currentMSecsSinceEpoch();
    EXPECT_LE(endedMs - stopMs, 1000) << logText().toStdString();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(logText().contains(shutdown ? QStringLiteral("The system is shutting down")
                                            : QStringLiteral("Quitting on signal %1").arg(stop.signalNumber)));
    if (shutdown) {
        EXPECT_TRUE(login.lockReleased());
    }
    expectBookedUpTo(stopMs, endedMs);
}

INSTANTIATE_TEST_SUITE_P(Stops, ApplicationStopWithInvoiceTest,
                         ::testing::Values(StopCase{"Terminate", SIGTERM}, StopCase{"HangUp", SIGHUP},
                                           StopCase{"Shutdown", 0}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// SIGTERM while a new invoice without a project is open, its recipient typed but never exported:
// nothing of it is kept, as discarding it would keep nothing. After a new start the next new invoice
// shows no recipient and proposes the same number. The log names, each time, the number and where
// text was typed, never the text.
TEST_F(ApplicationStopTest, AnInvoiceNeverExportedLeavesNothingForTheNextStart)
{
    const InvoiceFieldPlaces fields = invoiceFieldPlaces();
    // The number proposed carries the day: across midnight it is another one.
    const QDate startDay = QDate::currentDate();
    std::unique_ptr<QProcess> program = launchAndTrack();
    std::optional<xcb_window_t> invoice;
    ASSERT_NO_FATAL_FAILURE(openNewInvoice(invoice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*invoice).size() == fields.windowSize; }, 10000))
        << "the invoice window is " << areaOf(*invoice).width() << "x" << areaOf(*invoice).height();
    // The pointer rests on the window's edge while its fields are pictured, here and after the restart.
    const auto restPointer = [&] {
        const QPoint corner = areaOf(*invoice).topLeft() + QPoint(4, 4);
        harness->movePointerTo(corner.x(), corner.y());
    };
    restPointer();
    // Pictured once the window has drawn itself, not what lay beneath it before.
    settledPicture(*invoice);
    const QList<QImage> proposedNumber = picturesOf(*invoice, fields.number);
    const QList<QImage> emptyRecipient = picturesOf(*invoice, fields.recipient);
    typeInto(*invoice, fields.recipient, QStringLiteral("Client Ltd"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptyRecipient.contains(pictureOf(*invoice, fields.recipient)); }, 5000))
        << "the recipient was not typed";
    // Every key reached the field.
    keepPicture(settledPicture(*invoice), QStringLiteral("invoice-recipient-typed.png"));
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(storedInvoices(), 0);

    program = launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(QStringLiteral("Started in")) == 2; }, 15000))
        << logText().toStdString();
    ASSERT_NO_FATAL_FAILURE(openNewInvoice(invoice));
    ASSERT_TRUE(QTest::qWaitFor([&] { return areaOf(*invoice).size() == fields.windowSize; }, 10000));
    restPointer();
    const bool sameDay = QDate::currentDate() == startDay;
    const QImage restarted = settledPicture(*invoice);
    if (sameDay) {
        EXPECT_TRUE(proposedNumber.contains(restarted.copy(fields.number))) << "another number is proposed";
    }
    EXPECT_TRUE(emptyRecipient.contains(restarted.copy(fields.recipient))) << "the recipient is not empty";
    keepPicture(restarted, QStringLiteral("invoice-after-restart.png"));
    const QList<QImage> emptyNotes = picturesOf(*invoice, fields.notes);
    typeInto(*invoice, fields.notes, QStringLiteral("Thanks"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptyNotes.contains(pictureOf(*invoice, fields.notes)); }, 5000))
        << "the notes were not typed";
    // Every key reached the field.
    settledPicture(*invoice);
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    EXPECT_EQ(storedInvoices(), 0);

    static const QRegularExpression dropped(QStringLiteral(
        "not saved: the new invoice \"([^\"]+)\" without a project \\(0 items, [^)]*\\); changed: (.*)$"));
    QStringList numbers;
    QStringList changed;
    for (const QString& line : logText().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = dropped.match(line);
        if (match.hasMatch()) {
            numbers << match.captured(1);
            changed << match.captured(2);
        }
    }
    EXPECT_EQ(changed, (QStringList{QStringLiteral("recipient"), QStringLiteral("notes")})) << logText().toStdString();
    ASSERT_EQ(numbers.size(), 2);
    if (sameDay) {
        EXPECT_EQ(numbers.at(0), numbers.at(1));
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("Client Ltd")));
}

TEST_F(ApplicationStopTest, TerminationBooksTheSecondsUpToTheSignal)
{
    std::unique_ptr<QProcess> program = launchAndTrack();
    ASSERT_EQ(program->state(), QProcess::Running);

    const qint64 stopMs = aWholeSecondAfterThePass();
    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    ASSERT_TRUE(program->waitForFinished(15000));
    const qint64 endedMs = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("Quitting on signal 15")));
    expectBookedUpTo(stopMs, endedMs);
}

// The X server goes away with the editor still in front (its client still connected): Qt ends the
// process at once, and the seconds up to then are booked all the same.
TEST_F(ApplicationStopTest, LosingTheDisplayBooksTheSecondsUpToTheLoss)
{
    std::unique_ptr<QProcess> program = launchAndTrack();
    ASSERT_EQ(program->state(), QProcess::Running);

    const qint64 stopMs = aWholeSecondAfterThePass();
    server.stop();
    harness.reset();
    ASSERT_TRUE(program->waitForFinished(15000));
    const qint64 endedMs = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(logText().contains(QStringLiteral("writing the tracked time first"))) << logText().toStdString();
    expectBookedUpTo(stopMs, endedMs);
}
