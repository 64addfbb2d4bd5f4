// History cleanup over a real database: old monthly tables go after a backup, with the activities and
// applications nothing remaining refers to; every failure leaves the program usable.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"

#include "core/Alert.h"
#include "core/Localizer.h"
#include "core/State.h"
#include "settings/CleanupWindowController.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Seconds since the epoch at local noon of the given date, so each stored ten-minute span falls
// well inside its day and so inside the month table named after that date.
qint64 at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toSecsSinceEpoch();
}

// Each test starts a fresh model through ModelFixture and fails at once unless it started without
// a problem. The dialogs member answers the window's questions from a queue and records every
// alert shown.
class CleanupTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        // Must come before any use of model; the assertion in SetUp ends the test before its body
        // when the start reported a problem.
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
    }

    // An activity of its own application with ten minutes of history from that time on, last used at
    // their end.
    void oldActivity(const QString& name, qint64 when)
    {
        ModelBuilder build(*model);
        // The bundle org.example.<name> and the title "<name> window" are what the later queries
        // and the activities() helper look rows up by.
        const std::optional<ActivityRecord> activity =
            build.activity(QStringLiteral("org.example.") + name, name + QStringLiteral(" window"));
        ASSERT_TRUE(activity);
        // 600 seconds of history from when, stored in the monthly table of that moment.
        ASSERT_TRUE(build.historySpan(*activity, when, 600));
        // Both the activity and its application are marked last used at the span's end (when +
        // 600), since the cleanup decides by last use; %3 rebuilds the same bundle as above.
        ASSERT_TRUE(runOnUserDatabase(QStringLiteral("UPDATE Activities SET latest_use=%1 WHERE _id=%2;"
                                                     "UPDATE Apps SET latest_use=%1 WHERE bundle='org.example.%3';")
                                          .arg(when + 600)
                                          .arg(activity->databaseId())
                                          .arg(name)));
    }
    // History in May and June 2024 (old) and today's.
    void storeHistory()
    {
        oldActivity(QStringLiteral("may"), at(2024, 5, 14));
        oldActivity(QStringLiteral("june"), at(2024, 6, 3));
        // One hour before the fixture's start time, so this history sits in the current month, the
        // one every cleanup keeps.
        oldActivity(QStringLiteral("today"), startTime - 3600);
    }
    // 1 if a table of that name exists, else 0; const_cast only because countRows is not const.
    qint64 tables(const QString& name) const
    {
        return const_cast<CleanupTest*>(this)->countRows(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='%1';").arg(name));
    }
    qint64 activities(const QString& title)
    {
        return countRows(QStringLiteral("SELECT count(*) FROM Activities WHERE title='%1';").arg(title));
    }
    // Backup file names in the program folder; empty until a confirmed cleanup has made its
    // backup.
    QStringList backups() const
    {
        return QDir(programFolder()).entryList({QStringLiteral("Backup_*.sqlite")}, QDir::Files);
    }

    // The controller gets the fake dialogs for its question and alerts; showing it lets clicks and
    // close() act as they would on screen.
    std::unique_ptr<CleanupWindowController> makeWindow()
    {
        auto window = std::make_unique<CleanupWindowController>(dialogs);
        window->setViewModel(std::make_unique<CleanupWindowViewModel>(*model));
        window->show();
        return window;
    }
    QStringList logLines(const CleanupWindowController& window) const
    {
        // The text view's lines after its first two; the tests compare only these cleanup log
        // lines.
        return window.textView()->toPlainText().split(QLatin1Char('\n')).mid(2);
    }
    // Polls up to ten seconds for the view model to stop cleaning and fails the test if it never
    // does.
    static void waitUntilDone(const CleanupWindowController& window)
    {
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.viewModel()->isCleaning(); }, 10000));
    }
    // Remove and yes to the question: the cleanup starts.
    void confirm(CleanupWindowController& window)
    {
        // Queued before the click so the question the click raises is answered at once with its
        // first button.
        dialogs.queueAlertAnswer(AlertAnswer::firstButton);
        window.removeBtn()->click();
    }
    // The same, and the cleanup run to its end.
    void confirmAndWait(CleanupWindowController& window)
    {
        confirm(window);
        waitUntilDone(window);
    }

    // Declared in the fixture so every window made in a test shares the same queue and alert
    // record.
    FakeDialogs dialogs;
};

TEST_F(CleanupTest, OldMonthsAreListedNewestFirstByTheMonthAfterThem)
{
    storeHistory();
    const auto window = makeWindow();
    // Table names come newest first, and each menu label is the month after its table: "Jul 2024"
    // at index 0 means removing everything before July, which takes June and May.
    EXPECT_EQ(window->viewModel()->tableNames(),
              (QStringList{QStringLiteral("z_HistoryLog_2024_6"), QStringLiteral("z_HistoryLog_2024_5")}));
    EXPECT_EQ(window->monthPopup()->itemText(0), QStringLiteral("Jul 2024"));
    EXPECT_EQ(window->monthPopup()->itemText(1), QStringLiteral("Jun 2024"));
    EXPECT_TRUE(window->removeBtn()->isEnabled());
    EXPECT_TRUE(window->nothingToRemoveLabel()->isHidden());
}

TEST_F(CleanupTest, WithoutOldMonthsRemoveStaysDisabledAndTheWindowSaysWhy)
{
    // Only current-month history, so no table qualifies as old.
    oldActivity(QStringLiteral("today"), startTime - 3600);
    const auto window = makeWindow();
    EXPECT_EQ(window->monthPopup()->count(), 0);
    EXPECT_FALSE(window->removeBtn()->isEnabled());
    EXPECT_FALSE(window->nothingToRemoveLabel()->isHidden());
    EXPECT_EQ(window->nothingToRemoveLabel()->text(), Localizer::text(QStringLiteral("cleanup.nothing-old")));
}

TEST_F(CleanupTest, CancellingTheQuestionLeavesEverything)
{
    storeHistory();
    const auto window = makeWindow();
    // The second button declines the question, so the cleanup must not start at all.
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    window->removeBtn()->click();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    // The question names the month at the popup's current index, here index 0.
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Remove all history before Jul 2024?"));
    EXPECT_FALSE(window->viewModel()->isCleaning());
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 1);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(CleanupTest, RemovingEveryOldMonthBacksUpThenDropsTablesActivitiesAndApps)
{
    storeHistory();
    const auto window = makeWindow();
    confirm(*window);
    // Tracking is paused as soon as the cleanup starts, and the Remove button is disabled while it
    // runs.
    EXPECT_TRUE(model->state()->isInPrivateMode());
    EXPECT_FALSE(window->removeBtn()->isEnabled());
    waitUntilDone(*window);

    // Exactly one backup is written before anything is removed.
    EXPECT_EQ(backups().size(), 1);
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 0);
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_6")), 0);
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2026_3")), 1);
    EXPECT_EQ(activities(QStringLiteral("may window")), 0);
    EXPECT_EQ(activities(QStringLiteral("june window")), 0);
    EXPECT_EQ(activities(QStringLiteral("today window")), 1);
    // Of the three org.example applications only the one whose activity is still referred to by
    // kept history remains.
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM Apps WHERE bundle LIKE 'org.example.%';")), 1);
    EXPECT_FALSE(model->state()->isInPrivateMode());
    // The log runs in fixed order: backup, monthly tables, activities, then applications, each
    // with its own start and end line.
    EXPECT_EQ(logLines(*window),
              (QStringList{
                  QStringLiteral("Creating a backup at %1").arg(programFolder()), QStringLiteral("Backup created!"),
                  QStringLiteral("Removing old history records..."), QStringLiteral("Old history records removed!"),
                  QStringLiteral("Removing old activities, this will take a while..."), QStringLiteral("Removed: 100%"),
                  QStringLiteral("Old activities removed!"), QStringLiteral("Removing old apps..."),
                  QStringLiteral("Removed: 100%"), QStringLiteral("Old apps removed!"),
                  QStringLiteral("Cleanup completed, you can use Zentalo now.")}));
    // The list is read again: nothing old is left.
    EXPECT_EQ(window->monthPopup()->count(), 0);
    EXPECT_FALSE(window->nothingToRemoveLabel()->isHidden());
}

TEST_F(CleanupTest, ChoosingTheOldestMonthRemovesOnlyIt)
{
    storeHistory();
    const auto window = makeWindow();
    // Index 1 is "Jun 2024": removing everything before June takes only the May table and the
    // activity used only then.
    window->monthPopup()->setCurrentIndex(1);
    confirmAndWait(*window);
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 0);
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_6")), 1);
    EXPECT_EQ(activities(QStringLiteral("may window")), 0);
    EXPECT_EQ(activities(QStringLiteral("june window")), 1);
}

TEST_F(CleanupTest, AFailedBackupRemovesNothingAndLeavesTheProgramUsable)
{
    storeHistory();
    // Makes the backup step fail, which must stop the cleanup before its first removal.
    ASSERT_TRUE(blockSafetyBackup());
    const auto window = makeWindow();
    confirmAndWait(*window);

    EXPECT_EQ(logLines(*window).last(), QStringLiteral("Failed to create a backup."));
    EXPECT_TRUE(window->viewModel()->lastCleanupFailed());
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 1);
    EXPECT_EQ(activities(QStringLiteral("may window")), 1);
    // Tracking resumes and the window can be used (and closed) again.
    EXPECT_FALSE(model->state()->isInPrivateMode());
    EXPECT_TRUE(window->removeBtn()->isEnabled());
    EXPECT_TRUE(window->monthPopup()->isEnabled());
    EXPECT_TRUE(window->close());
}

TEST_F(CleanupTest, ActivitiesThatCannotGoAreLoggedAndTheCleanupFinishes)
{
    storeHistory();
    // Deleting activity rows is refused by the database, while dropping tables is still allowed.
    ASSERT_TRUE(refuse(QStringLiteral("DELETE"), QStringLiteral("Activities")));
    const auto window = makeWindow();
    LogCapture log;
    confirmAndWait(*window);
    // A refused activity deletion is logged but does not count as a failed cleanup.
    EXPECT_FALSE(window->viewModel()->lastCleanupFailed());
    EXPECT_EQ(logLines(*window).last(), QStringLiteral("Cleanup completed, you can use Zentalo now."));
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 0);
    // Kept, and so are their applications.
    EXPECT_EQ(activities(QStringLiteral("may window")), 1);
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM Apps WHERE bundle='org.example.may';")), 1);
    // The count matches the two old activities, May's and June's, each kept and logged; the full
    // log is printed if it differs.
    EXPECT_EQ(log.lines().filter(QStringLiteral("~x~> Can't cleanup activity record")).size(), 2) << log.text();
    EXPECT_FALSE(model->state()->isInPrivateMode());
}

TEST_F(CleanupTest, AFailedCommitEndsTheCleanupAndLeavesTheProgramUsable)
{
    storeHistory();
    // A deferred foreign-key violation is only found by the commit.
    ASSERT_TRUE(runOnUserDatabase(
        QStringLiteral("CREATE TABLE CommitBlocker(ref INTEGER REFERENCES Categories(_id) DEFERRABLE INITIALLY "
                       "DEFERRED);"
                       "CREATE TRIGGER block_commit AFTER DELETE ON Activities BEGIN INSERT INTO CommitBlocker(ref) "
                       "VALUES(-99); END;")));
    const auto window = makeWindow();
    confirmAndWait(*window);
    EXPECT_TRUE(window->viewModel()->lastCleanupFailed());
    EXPECT_EQ(logLines(*window).last(), QStringLiteral("Failed to remove old activities."));
    // The tables were dropped in an earlier step and stay dropped; only the activities' deletion
    // is not kept.
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 0);
    EXPECT_EQ(activities(QStringLiteral("may window")), 1);
    EXPECT_FALSE(model->state()->isInPrivateMode());
    EXPECT_TRUE(window->close());
}

TEST_F(CleanupTest, TheWindowCannotBeClosedWhileCleaning)
{
    storeHistory();
    const auto window = makeWindow();
    confirm(*window);
    ASSERT_TRUE(window->viewModel()->isCleaning());
    // close() returns false during a cleanup and the window stays open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    waitUntilDone(*window);
    EXPECT_TRUE(window->close());
}

// The program has to end at once in the middle of a cleanup: the window no longer holds it, the
// cleanup takes no further step and its pause is lifted, so the next start tracks.
TEST_F(CleanupTest, EndingWithoutAskingStopsTheCleanupAndLiftsItsPause)
{
    storeHistory();
    const auto window = makeWindow();
    confirm(*window);
    ASSERT_TRUE(window->viewModel()->isCleaning());
    ASSERT_TRUE(model->state()->isInPrivateMode());

    // Returns with the cleanup stopped and the pause lifted, without waiting for the cleanup's
    // steps.
    window->settleWithoutAsking();
    EXPECT_FALSE(window->viewModel()->isCleaning());
    EXPECT_FALSE(model->state()->isInPrivateMode());
    // Gives queued events time to run, so a step that still ran after the stop would show in the
    // log and the tables.
    QTest::qWait(100);
    EXPECT_EQ(logLines(*window).last(), QStringLiteral("Cleanup stopped: Zentalo is ending."));
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 1) << "no step ran after the stop";
    EXPECT_TRUE(window->close());
}

// A profile first launched before the oldest month the cleanup keeps: the wrapper applications, the
// default containers with their rules and the manual activities made at that launch were never used
// since, and still everything old goes while they stay.
class OldProfileCleanupTest : public CleanupTest {
protected:
    void SetUp() override
    {
        // The profile's first launch happens on 2 April 2024, so the records made at start are
        // dated then; the clock is set back afterwards so the stored history uses the normal start
        // time.
        clock.setNow(at(2024, 4, 2));
        CleanupTest::SetUp();
        clock.setNow(startTime);
    }
    qint64 userMadeRows()
    {
        // One total over the containers' and manual activities' rows (sources 888 and 999), manual
        // activities and rules, so any lost row changes it.
        return countRows(QStringLiteral("SELECT (SELECT count(*) FROM Activities WHERE source IN (888, 999)) + "
                                        "(SELECT count(*) FROM ManualActivities) + (SELECT count(*) FROM Rules);"));
    }
    qint64 wrappers()
    {
        // Counts the two wrapper applications still marked last used at the first launch, older
        // than every month the cleanup keeps.
        return countRows(QStringLiteral("SELECT count(*) FROM Apps WHERE bundle IN "
                                        "('com.pelinor.zentalo.containerwrapper', "
                                        "'com.pelinor.zentalo.manualactivitywrapper') AND latest_use=%1;")
                             .arg(at(2024, 4, 2)));
    }
};

TEST_F(OldProfileCleanupTest, FinishesRemovingTheOldAndKeepsTheWrappersAndWhatTheyHold)
{
    storeHistory();
    // Both wrappers exist and have not been used since the first launch.
    ASSERT_EQ(wrappers(), 2);
    const qint64 userMade = userMadeRows();
    ASSERT_GT(userMade, 0);
    const auto window = makeWindow();
    LogCapture log;
    confirmAndWait(*window);

    EXPECT_FALSE(window->viewModel()->lastCleanupFailed());
    EXPECT_EQ(logLines(*window).last(), QStringLiteral("Cleanup completed, you can use Zentalo now."));
    // No log line carries the ~x~> mark that the failing cases log; the whole log is printed if
    // one does.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("~x~> ")).isEmpty()) << log.text();
    EXPECT_EQ(tables(QStringLiteral("z_HistoryLog_2024_5")), 0);
    EXPECT_EQ(activities(QStringLiteral("may window")), 0);
    EXPECT_EQ(activities(QStringLiteral("june window")), 0);
    EXPECT_EQ(activities(QStringLiteral("today window")), 1);
    EXPECT_EQ(countRows(QStringLiteral("SELECT count(*) FROM Apps WHERE bundle LIKE 'org.example.%';")), 1);
    EXPECT_EQ(wrappers(), 2);
    EXPECT_EQ(userMadeRows(), userMade);
}

// chunksFor splits ids into at most 100 chunks: 250 ids give 100 chunks of 2 or 3, which can only
// be 50 of 3 and 50 of 2.
TEST(CleanupChunks, AtMostAHundredStepsOfNearlyEqualSize)
{
    QList<int> ids;
    for (int id = 1; id <= 250; ++id)
        ids.append(id);
    const QList<QList<int>> chunks = CleanupWindowViewModel::chunksFor(ids);
    ASSERT_EQ(chunks.size(), 100);
    qsizetype total = 0;
    for (const QList<int>& chunk : chunks) {
        EXPECT_TRUE(chunk.size() == 2 || chunk.size() == 3) << chunk.size();
        total += chunk.size();
    }
    EXPECT_EQ(total, 250);
    // An empty list still gives one chunk, an empty one.
    EXPECT_EQ(CleanupWindowViewModel::chunksFor({}), (QList<QList<int>>{{}}));
    // Fewer ids than 100 stay in one chunk, sorted ascending.
    EXPECT_EQ(CleanupWindowViewModel::chunksFor({3, 1, 2}), (QList<QList<int>>{{1, 2, 3}}));
}

} // namespace
