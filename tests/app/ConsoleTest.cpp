/*
 * Tests the console's line buffer, its message filter and its window controller without a real
 * tracker or real dialogs. ConsoleLines stamps each message with its arrival time and keeps a
 * bounded number of messages, and the controller passes tracker messages through
 * ConsoleMessageFilter into those lines and mirrors them in its text view. The fixture builds the
 * controller with fake dialogs and a clock fixed at the arrival instant. It then gives the
 * controller a view model whose setter stores the callback in a TrackerCallbackSlot, so a test
 * plays the tracker by calling slot.callback. Export tests drive the save-path chooser and read
 * the alerts that the fake dialogs recorded.
 */
#include "FakeClock.h"
#include "FakeDialogs.h"
#include "app/ConsoleLines.h"
#include "app/ConsoleWindowController.h"
#include "app/ConsoleWindowViewModel.h"
#include "core/Clock.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 2026-03-02 14:05:09 in Berlin (the tests' zone).
constexpr qint64 arrivalMs = 1772456709000;

QDateTime arrival()
{
    return QDateTime::fromMSecsSinceEpoch(arrivalMs);
}

// Stands in for the model: it keeps the one callback the tracker would call.
struct TrackerCallbackSlot {
    // Empty until the view model installs a callback; tests test it for emptiness to see whether a
    // callback is live.
    ConsoleLogCallback callback;
    // Counts every install, including the one that clears the callback, so creating a window and
    // then destroying it gives 2.
    int installs = 0;
    std::function<void(ConsoleLogCallback)> setter()
    {
        // Captures this, so the slot must outlive the view model that holds the setter; in the
        // fixture, windows are test locals and are destroyed before the slot.
        return [this](ConsoleLogCallback next) {
            callback = std::move(next);
            ++installs;
        };
    }
};

} // namespace

TEST(ConsoleLines, LineCarriesTheArrivalTimeInBrackets)
{
    // The bool picks a 24-hour (true) or 12-hour (false) stamp; the same instant reads 14:05:09 or
    // 2:05:09 PM, with no leading zero on the hour.
    ConsoleLines lines24(true);
    EXPECT_EQ(lines24.append(QStringLiteral("Logged 3 seconds for Terminal (Terminal)"), arrival()).line,
              QStringLiteral("[14:05:09] Logged 3 seconds for Terminal (Terminal)\n"));
    ConsoleLines lines12(false);
    EXPECT_EQ(lines12.append(QStringLiteral("x"), arrival()).line, QStringLiteral("[2:05:09 PM] x\n"));
}

TEST(ConsoleLines, The151stLineDropsTheFirst)
{
    ConsoleLines lines(true);
    // Fills the buffer exactly to its 150-line limit, so none of these appends may report a drop.
    for (int i = 1; i <= 150; ++i)
        EXPECT_FALSE(lines.append(QStringLiteral("line %1").arg(i), arrival()).droppedFirstLine);
    EXPECT_EQ(lines.lineCount(), 150);
    EXPECT_TRUE(lines.text().startsWith(QStringLiteral("[14:05:09] line 1\n")));

    // One append over the limit removes the oldest line and sets the flag, while the count stays
    // at 150.
    EXPECT_TRUE(lines.append(QStringLiteral("line 151"), arrival()).droppedFirstLine);
    EXPECT_EQ(lines.lineCount(), 150);
    EXPECT_TRUE(lines.text().startsWith(QStringLiteral("[14:05:09] line 2\n")));
    EXPECT_TRUE(lines.text().endsWith(QStringLiteral("[14:05:09] line 151\n")));
}

TEST(ConsoleLines, After1000LinesTheNewest150Remain)
{
    ConsoleLines lines(true);
    for (int i = 1; i <= 1000; ++i)
        lines.append(QString::number(i), arrival());
    // SkipEmptyParts drops the empty piece after the final newline; of 1000 appends, 1000 - 150 +
    // 1 = 851 is the oldest one kept.
    const QStringList kept = lines.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(kept.size(), 150);
    EXPECT_EQ(kept.first(), QStringLiteral("[14:05:09] 851"));
    EXPECT_EQ(kept.last(), QStringLiteral("[14:05:09] 1000"));
}

TEST(ConsoleLines, AMessageOfSeveralLinesCountsOnceButLeavesOneLineAtATime)
{
    ConsoleLines lines(true);
    // Only the first of the three lines gets a time stamp, and the others follow bare. The whole
    // message counts once, so with 149 fillers the count reaches 150 while the text holds 152
    // lines.
    lines.append(QStringLiteral("first\nsecond\nthird"), arrival());
    for (int i = 0; i < 149; ++i)
        lines.append(QStringLiteral("filler"), arrival());
    EXPECT_EQ(lines.lineCount(), 150);

    // Each append over the limit removes a single text line from the front, so the three-line
    // message leaves piece by piece; after the third append the first filler leads.
    lines.append(QStringLiteral("new 1"), arrival());
    EXPECT_TRUE(lines.text().startsWith(QStringLiteral("second\nthird\n")));
    lines.append(QStringLiteral("new 2"), arrival());
    EXPECT_TRUE(lines.text().startsWith(QStringLiteral("third\n")));
    lines.append(QStringLiteral("new 3"), arrival());
    EXPECT_TRUE(lines.text().startsWith(QStringLiteral("[14:05:09] filler\n")));
    EXPECT_EQ(lines.lineCount(), 150);
}

TEST(ConsoleMessageFilter, CapturedTextsOnlyOnRequest)
{
    struct Case {
        int type;
        bool details;
        bool shown;
    };
    // Types 1 to 3 show whatever the switch says; type 4 shows only when details is true.
    const Case cases[] = {{1, false, true}, {2, false, true}, {3, false, true}, {4, false, false},
                          {1, true, true},  {2, true, true},  {3, true, true},  {4, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleMessageFilter::shows(c.type, c.details), c.shown) << c.type << " " << c.details;
}

class ConsoleWindowTest : public ::testing::Test {
protected:
    // Tests that export pass their own chooser, which receives the proposed path and returns the
    // chosen path, or nothing to cancel.
    std::unique_ptr<ConsoleWindowController> makeWindow(const QString& logFolder, SavePathChooser chooser = {})
    {
        auto window = std::make_unique<ConsoleWindowController>(dialogs, clock, logFolder, true, std::move(chooser));
        // Setting the view model installs its callback through slot.setter(), which the
        // live-message tests rely on.
        window->setViewModel(std::make_unique<ConsoleWindowViewModel>(slot.setter()));
        return window;
    }

    FakeDialogs dialogs;
    // Fixed at the arrival instant, so every stamp in these tests reads 14:05:09.
    FakeClock clock{arrivalMs};
    TrackerCallbackSlot slot;
};

TEST_F(ConsoleWindowTest, TrackerMessagesAppearLiveAndCapturedTextsFollowTheSwitch)
{
    auto window = makeWindow({});
    ASSERT_TRUE(slot.callback);
    EXPECT_FALSE(window->viewModel()->showActivityDetails());
    EXPECT_TRUE(window->viewModel()->scrollAutomatically());

    slot.callback(QStringLiteral("Logged 3 seconds for Firefox (Firefox)"), 1);
    // Type 4 is filtered out while details are off, so it is neither shown nor counted.
    slot.callback(QStringLiteral("[Activity] URL: https://example.org"), 4);
    slot.callback(QStringLiteral("Not tracking – idle for 00:05"), 2);
    EXPECT_EQ(window->textView()->toPlainText(), QStringLiteral("[14:05:09] Logged 3 seconds for Firefox (Firefox)\n"
                                                                "[14:05:09] Not tracking – idle for 00:05\n"));

    window->detailsCheckbox()->setChecked(true);
    EXPECT_TRUE(window->viewModel()->showActivityDetails());
    slot.callback(QStringLiteral("[Activity] URL: https://example.org"), 4);
    // A line count of 3 confirms that the first type-4 message was never stored.
    EXPECT_TRUE(window->textView()->toPlainText().endsWith(QStringLiteral("[Activity] URL: https://example.org\n")));
    EXPECT_EQ(window->lines().lineCount(), 3);
}

TEST_F(ConsoleWindowTest, TextViewMirrorsTheKeptLines)
{
    auto window = makeWindow({});
    // The view must still match the kept lines after drops, including while the two-line message
    // leaves one line at a time.
    window->appendText(QStringLiteral("two\nlines"));
    for (int i = 0; i < 300; ++i)
        window->appendText(QString::number(i));
    EXPECT_EQ(window->textView()->toPlainText(), window->lines().text());
    EXPECT_EQ(window->lines().lineCount(), 150);
}

TEST_F(ConsoleWindowTest, DestroyingTheWindowRemovesTheCallback)
{
    auto window = makeWindow({});
    ASSERT_TRUE(slot.callback);
    window.reset();
    EXPECT_FALSE(slot.callback);
    // One install on creation, and one on destruction that clears the callback.
    EXPECT_EQ(slot.installs, 2);
}

TEST_F(ConsoleWindowTest, AlwaysOnTopAtFirstAndSwitchable)
{
    auto window = makeWindow({});
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(window->alwaysOnTopButton()->isChecked());
    // Unchecking the button alone turns on-top off; calling the slot directly also checks the
    // button again.
    window->alwaysOnTopButton()->setChecked(false);
    EXPECT_FALSE(window->isAlwaysOnTop());
    window->onAlwaysOnTopBtn(true);
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_TRUE(window->alwaysOnTopButton()->isChecked());
}

TEST_F(ConsoleWindowTest, EmptyOrMissingLogFolderShowsTheNoLogsAlertAndNoSaveDialog)
{
    QTemporaryDir home;
    const QString empty = home.filePath(QStringLiteral("Logs"));
    ASSERT_TRUE(QDir().mkpath(empty));
    int choosers = 0;
    const SavePathChooser chooser = [&](const QString&) {
        ++choosers;
        return std::optional<QString>(home.filePath(QStringLiteral("out.zip")));
    };
    // An existing empty folder, a missing folder and an empty path each give the same alert, and
    // the chooser is never called.
    for (const QString& folder : {empty, home.filePath(QStringLiteral("missing")), QString()}) {
        auto window = makeWindow(folder, chooser);
        EXPECT_FALSE(window->onExportLogsBtn());
    }
    EXPECT_EQ(choosers, 0);
    ASSERT_EQ(dialogs.shownAlerts().size(), 3);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("There are no log files to export yet."));
    EXPECT_EQ(dialogs.shownAlerts().first().buttonTitles, QStringList{QStringLiteral("OK")});
}

TEST_F(ConsoleWindowTest, ExportProposesTheArchiveNameOnTheDesktopAndWritesIt)
{
    QTemporaryDir home;
    const QString logs = home.filePath(QStringLiteral("Logs"));
    ASSERT_TRUE(QDir().mkpath(logs));
    QFile log(QDir(logs).filePath(QStringLiteral("Zentalo_2026-03-02.log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("a line\n");
    log.close();

    QString proposed;
    const QString target = home.filePath(QStringLiteral("chosen.zip"));
    auto window = makeWindow(logs, [&](const QString& path) {
        proposed = path;
        return std::optional<QString>(target);
    });
    EXPECT_TRUE(window->onExportLogsBtn());
    // The proposal ends in a Desktop folder, but the archive is written where the chooser's answer
    // points.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Desktop/Zentalo-logs.zip"))) << proposed.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(ConsoleWindowTest, CancellingTheSaveDialogWritesNothing)
{
    QTemporaryDir home;
    QFile log(home.filePath(QStringLiteral("Zentalo_2026-03-02.log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    // An empty optional from the chooser counts as a cancel: nothing is written, no alert is
    // shown, and the result is false.
    auto window = makeWindow(home.path(), [](const QString&) { return std::optional<QString>(); });
    EXPECT_FALSE(window->onExportLogsBtn());
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(ConsoleWindowTest, FailedExportIsReported)
{
    QTemporaryDir home;
    QFile log(home.filePath(QStringLiteral("Zentalo_2026-03-02.log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    auto window = makeWindow(home.path(), [&](const QString&) {
        // The target's parent folders do not exist, so writing fails and one alert with
        // informative text is shown.
        return std::optional<QString>(home.filePath(QStringLiteral("no/such/folder/out.zip")));
    });
    EXPECT_FALSE(window->onExportLogsBtn());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("The logs could not be exported."));
    EXPECT_FALSE(dialogs.shownAlerts().first().informativeText.isEmpty());
}
