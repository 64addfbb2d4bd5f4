// The alerts pane: its list, sorting and cell texts, and the alert and reminder popovers driven as a
// person would, over a Model with the real alert engine.
#include "AlertEngineFixture.h"

#include "FakeDialogs.h"
#include "core/SavedUIState.h"
#include "settings/AlertEditingPopoverController.h"
#include "settings/AlertsController.h"
#include "settings/AlertsTableModel.h"
#include "settings/EventEditorWindowController.h"
#include "settings/ReminderEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledDatePicker.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

namespace {

// Joins a record's type and rule cell texts with " | ", so a whole row compares as one string such
// as "Alert | Distracting time: more than 1h today", and a wrong column shows up in the failure
// message.
QString typeAndRule(const AlertsViewModel& viewModel, const AlertOrReminder& record)
{
    return viewModel.textForCell(record, AlertsViewModel::typeColumn) + QStringLiteral(" | ") +
           viewModel.textForCell(record, AlertsViewModel::ruleColumn);
}

// model, build(), track(), refreshAt(), notifier, scripts and alertCalls are used here but not
// declared in this class. Each test starts from the engine that SetUp brings up, then builds
// either a bare AlertsViewModel or the full pane.
class AlertsPaneTest : public ::testing::Test, public AlertEngineFixture {
protected:
    void SetUp() override
    {
        // ASSERT_EQ in SetUp ends the test before its body runs, so no test drives a model that
        // reported a startup problem.
        startEngine();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
    }

    // Two alerts and two reminders, stored in an order that no column sorts to.
    void storeMixedRecords()
    {
        // Each ASSERT_TRUE in this void helper returns only from the helper. A failed store is
        // still recorded, but the calling test goes on with fewer records.
        ASSERT_TRUE(build().reminder(1800, QStringLiteral("stretch")));
        ASSERT_TRUE(build().productivityAlert(3600, -1));
        // The mask "1000001" reads as "Sun, Sat" in the days test below. "Drink water" is given
        // "0000000", which gives an empty days cell. Together they give the days column three
        // distinct texts to order.
        ASSERT_TRUE(build().categoryAlert(5400, QStringLiteral("videos"), AlertRecord::periodLastSixtyMinutes,
                                          QStringLiteral("1000001")));
        ASSERT_TRUE(build().reminder(2700, QStringLiteral("Drink water"), QStringLiteral("0000000")));
    }

    // Builds one "type | rule" string per record, in the view model's current order. Comparing the
    // lists therefore checks both the texts and the sorting.
    QStringList rows(const AlertsViewModel& viewModel) const
    {
        QStringList made;
        for (const AlertOrReminder& record : viewModel.alertsAndReminders())
            made.append(typeAndRule(viewModel, record));
        return made;
    }

    void makePane()
    {
        // Builds the controller around the fake dialogs, with a URL opener that reports success
        // for any link.
        pane = std::make_unique<AlertsController>(ScreenServices{dialogs, [](const QUrl&) { return true; }, {}});
        pane->setViewModel(std::make_unique<AlertsViewModel>(*model));
        // The tester is attached after the view model is set. In Fatal mode, any inconsistent row
        // insert, remove or reset signal from the table model aborts the test at once.
        tester = std::make_unique<QAbstractItemModelTester>(pane->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        pane->resize(900, 420);
        pane->show();
        // Waiting until the window is exposed lets the later focus, geometry and header-click
        // checks run against a laid-out, visible pane.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    void clickRow(int row)
    {
        // Selects the whole row through the selection model, as one click would, clearing any
        // earlier selection. The tests then wait for a popover to show, so the selection change
        // alone opens it.
        pane->tableView()->selectionModel()->select(pane->tableModel()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    int rowOfAlert() const
    {
        // Scans rows in display order and returns the first one whose variant holds an
        // AlertRecord, or -1 if there is none. recordForRow is dereferenced unchecked; the loop
        // bound keeps the row in range.
        for (int row = 0; row < pane->viewModel()->recordsCount(); ++row) {
            if (std::holds_alternative<AlertRecord>(*pane->viewModel()->recordForRow(row)))
                return row;
        }
        return -1;
    }
    int rowOfReminder() const
    {
        for (int row = 0; row < pane->viewModel()->recordsCount(); ++row) {
            // Same scan as rowOfAlert, but for the first ReminderRecord.
            if (std::holds_alternative<ReminderRecord>(*pane->viewModel()->recordForRow(row)))
                return row;
        }
        return -1;
    }

    // Both accessors dereference the controller's pointer unchecked. They are only used after a
    // popover has been opened through the pane.
    AlertEditingPopoverController& alertPopover() { return *pane->alertEditingPopoverController(); }
    ReminderEditingPopoverController& reminderPopover() { return *pane->reminderEditingPopoverController(); }
    // A click outside: the popover closes and, on the next turn, reports.
    void clickOutside(CustomPopover& popover, const DelayedPopoverController& content)
    {
        // Closing the popover stands for the outside click. The content controller saves on a
        // later event-loop turn, so the wait on active() must finish before a test reads the
        // store.
        popover.close();
        ASSERT_TRUE(QTest::qWaitFor([&content] { return !content.active(); }));
    }
    void openAlertRow()
    {
        clickRow(rowOfAlert());
        // Opening is asynchronous after the selection change, so the wait must pass before
        // alertPopover() is touched.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->alertEditingPopover()->isShown(); }));
    }
    // QList::value(0) returns a default-constructed AlertRecord when no alert is stored, so an
    // empty store fails the comparisons instead of crashing.
    AlertRecord onlyAlert() { return model->findAlertsAndReminders().alerts.value(0); }

    // Members are destroyed in reverse order. The tester goes before the pane whose table model it
    // watches, and dialogs, handed to the pane, outlives it.
    FakeDialogs dialogs;
    std::unique_ptr<AlertsController> pane;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// With no sort chosen, the two alerts come first and the two reminders after, each group keeping
// the order in which storeMixedRecords stored it.
TEST_F(AlertsPaneTest, AFreshListShowsAlertsBeforeRemindersInStoredOrder)
{
    storeMixedRecords();
    AlertsViewModel viewModel(*model);
    EXPECT_EQ(rows(viewModel), (QStringList{QStringLiteral("Alert | Distracting time: more than 1h today"),
                                            QStringLiteral("Alert | Videos: more than 1h 30m in the last 60 minutes"),
                                            QStringLiteral("Reminder | \u201cstretch\u201d every 30m"),
                                            QStringLiteral("Reminder | \u201cDrink water\u201d every 45m")}));
}

TEST_F(AlertsPaneTest, TheRuleColumnSortsAlertsByFallingThresholdThenRemindersByName)
{
    storeMixedRecords();
    AlertsViewModel viewModel(*model);
    // Sorting by type ascending puts alerts before reminders. The alerts run by falling threshold
    // (5400 s before 3600 s) and the reminders by name ("Drink water" before "stretch").
    ASSERT_TRUE(viewModel.sortRecords(AlertsViewModel::Sorting{AlertsViewModel::typeColumn, Qt::AscendingOrder}));
    EXPECT_EQ(rows(viewModel), (QStringList{QStringLiteral("Alert | Videos: more than 1h 30m in the last 60 minutes"),
                                            QStringLiteral("Alert | Distracting time: more than 1h today"),
                                            QStringLiteral("Reminder | \u201cDrink water\u201d every 45m"),
                                            QStringLiteral("Reminder | \u201cstretch\u201d every 30m")}));

    // Sorting by rule descending reverses that list end to end: "stretch" comes first and the 5400
    // s videos alert comes last.
    ASSERT_TRUE(viewModel.sortRecords(AlertsViewModel::Sorting{AlertsViewModel::ruleColumn, Qt::DescendingOrder}));
    EXPECT_EQ(rows(viewModel).first(), QStringLiteral("Reminder | \u201cstretch\u201d every 30m"));
    EXPECT_EQ(rows(viewModel).last(), QStringLiteral("Alert | Videos: more than 1h 30m in the last 60 minutes"));
    // A new record lands in its sorted place.
    ASSERT_TRUE(build().reminder(600, QStringLiteral("Zzz")));
    // reloadData keeps the active descending rule sort. The new 600 s "Zzz" reminder therefore
    // lands at the top rather than being appended.
    viewModel.reloadData();
    EXPECT_EQ(rows(viewModel).first(), QStringLiteral("Reminder | \u201cZzz\u201d every 10m"));

    // The events column does not sort.
    EXPECT_FALSE(viewModel.sortRecords(AlertsViewModel::Sorting{AlertsViewModel::eventsColumn, Qt::AscendingOrder}));
}

TEST_F(AlertsPaneTest, TheDaysColumnPutsMoreDaysFirst)
{
    storeMixedRecords();
    AlertsViewModel viewModel(*model);
    // Ascending on days puts the two every-day records first, then the two-day mask, and the
    // all-zero mask, whose text is empty, last. The two "Every day" rows are not told apart.
    ASSERT_TRUE(viewModel.sortRecords(AlertsViewModel::Sorting{AlertsViewModel::daysColumn, Qt::AscendingOrder}));
    QStringList days;
    for (const AlertOrReminder& record : viewModel.alertsAndReminders())
        days.append(viewModel.textForCell(record, AlertsViewModel::daysColumn));
    EXPECT_EQ(days, (QStringList{QStringLiteral("Every day"), QStringLiteral("Every day"), QStringLiteral("Sun, Sat"),
                                 QString()}));
}

TEST_F(AlertsPaneTest, DayTextsFollowTheLocalesWeek)
{
    {
        // Each ScopedLocale lasts until its enclosing scope ends. The en_US block is therefore
        // undone before en_GB is set.
        const ScopedLocale us("en_US");
        EXPECT_EQ(AlertsViewModel::daysStringForMask(QStringLiteral("1111111")), QStringLiteral("Every day"));
        EXPECT_EQ(AlertsViewModel::daysStringForMask(QStringLiteral("0000000")), QString());
        // Under en_US the first mask character is Sunday: "1100001" gives Sun, Mon and the last
        // day, Sat. An all-ones mask collapses to "Every day" and an all-zero mask gives an empty
        // QString.
        EXPECT_EQ(AlertsViewModel::daysStringForMask(QStringLiteral("1100001")), QStringLiteral("Sun, Mon, Sat"));
    }
    const ScopedLocale gb("en_GB");
    // The same mask under en_GB starts the week on Monday, so "1100001" reads Mon, Tue, Sun. Mask
    // positions follow the locale's first day.
    EXPECT_EQ(AlertsViewModel::daysStringForMask(QStringLiteral("1100001")), QStringLiteral("Mon, Tue, Sun"));
}

TEST_F(AlertsPaneTest, TheEventsColumnSaysWhetherAnAlertHasEvents)
{
    storeMixedRecords();
    // onlyAlert() takes the first stored alert, the productivity one, which also leads the
    // unsorted list. That is why "Yes" is expected in the first row.
    const AlertRecord alert = onlyAlert();
    model->updateEventsForAlert(alert, std::nullopt, AlertScript(-1, 1, QStringLiteral("true")));
    AlertsViewModel viewModel(*model);
    QStringList events;
    for (const AlertOrReminder& record : viewModel.alertsAndReminders())
        events.append(viewModel.textForCell(record, AlertsViewModel::eventsColumn));
    // An alert with events shows "Yes" and one without shows "No". Reminders show an en dash,
    // since the events column does not apply to them.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("\u2013"),
                                   QStringLiteral("\u2013")}));
}

TEST_F(AlertsPaneTest, ClickingAHeaderSortsTheTableAndTheEventsHeaderDoesNothing)
{
    storeMixedRecords();
    makePane();
    auto* header = pane->tableView()->horizontalHeader();
    // Column 1 carries the rule text. Row 0 starts as the 3600 s productivity alert because no
    // sort has been applied yet.
    EXPECT_EQ(pane->tableModel()->data(pane->tableModel()->index(0, 1)).toString(),
              QStringLiteral("Distracting time: more than 1h today"));
    // The click lands 10 px inside section 0, halfway down the header. It sorts by type, which
    // moves the 5400 s videos alert to row 0.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    EXPECT_EQ(pane->tableModel()->data(pane->tableModel()->index(0, 1)).toString(),
              QStringLiteral("Videos: more than 1h 30m in the last 60 minutes"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
    // Clicking section 3 leaves the sort indicator on section 0 and row 0 unchanged, so that
    // header's click is ignored rather than clearing the sort.
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(pane->tableModel()->data(pane->tableModel()->index(0, 1)).toString(),
              QStringLiteral("Videos: more than 1h 30m in the last 60 minutes"));
}

TEST_F(AlertsPaneTest, ANewAlertLeftAsItOpensWatchesTheLastUsedProductivity)
{
    // With the last used productivity set to -1, a new alert's category popup starts on
    // "Distracting time".
    model->state()->uiState().setLastUsedProductivity(-1);
    makePane();
    pane->addAlertBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->alertEditingPopover()->isShown(); }));
    EXPECT_EQ(alertPopover().categoryController()->categoryPopup()->currentText(), QStringLiteral("Distracting time"));
    // A new alert's button is titled "Add" and the event button is hidden, since events need a
    // stored alert.
    EXPECT_EQ(alertPopover().saveDeleteAlertBtn()->title(), QStringLiteral("Add"));
    EXPECT_FALSE(alertPopover().addEditEventBtn()->isVisible());

    alertPopover().saveDeleteAlertBtn()->click();
    // Saving with the untouched form stores the defaults: any category with productivity -1, 3600
    // s, today, all seven days.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->tableModel()->rowCount() == 1; }));
    const AlertRecord stored = onlyAlert();
    EXPECT_FALSE(stored.isSpecificCategory());
    EXPECT_EQ(stored.productivity(), -1);
    EXPECT_EQ(stored.thresholdSec(), 3600);
    EXPECT_EQ(stored.periodType(), AlertRecord::periodToday);
    EXPECT_EQ(stored.daysMask(), QStringLiteral("1111111"));
}

TEST_F(AlertsPaneTest, TheLastSixtyMinutesPeriodCapsTheThresholdAt59Minutes)
{
    ASSERT_TRUE(build().productivityAlert(7200, 1));
    makePane();
    openAlertRow();
    // Setting the segment and then emitting segmentClicked(1) reproduces both halves of a real
    // click on the second period segment.
    alertPopover().periodTypes()->setSelectedSegment(1);
    emit alertPopover().periodTypes()->segmentClicked(1);
    // Switching to the last-sixty-minutes period caps the 2 h threshold at 0:59. The close then
    // stores 59 × 60 = 3540 s along with the new period.
    EXPECT_EQ(alertPopover().alertTreshold()->time(), QTime(0, 59));

    clickOutside(*pane->alertEditingPopover(), alertPopover());
    EXPECT_EQ(onlyAlert().thresholdSec(), 3540);
    EXPECT_EQ(onlyAlert().periodType(), AlertRecord::periodLastSixtyMinutes);
}

TEST_F(AlertsPaneTest, ANewAlertOpensBesideItsButtonWithTheThresholdReadyForTyping)
{
    makePane();
    pane->addAlertBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->alertEditingPopover()->isShown(); }));
    const QRect button(pane->addAlertBtn()->mapToGlobal(QPoint(0, 0)), pane->addAlertBtn()->size());
    const QRect popover = pane->alertEditingPopover()->geometry();
    const QRect screen = pane->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popover));
    // QRect::right() is the last pixel inside the button, hence the +1. The popover sits one gap
    // to the right of the button, or mirrored to its left when there is no room.
    EXPECT_TRUE(popover.left() == button.right() + 1 + CustomPopover::gap ||
                popover.right() == button.left() - 1 - CustomPopover::gap);
    // Level with the button, not up over what stands above it, unless the screen's bottom pushes it.
    EXPECT_EQ(popover.top(), qMin(button.top(), screen.bottom() + 1 - popover.height()));

    // A new alert's popover gives focus to the threshold picker, so keys typed right away edit it:
    // "00:05" becomes 0:05, saved as 300 s.
    ASSERT_EQ(QApplication::focusWidget(), alertPopover().alertTreshold());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00:05"));
    EXPECT_EQ(alertPopover().alertTreshold()->time(), QTime(0, 5));
    alertPopover().saveDeleteAlertBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->tableModel()->rowCount() == 1; }));
    EXPECT_EQ(onlyAlert().thresholdSec(), 300);
}

TEST_F(AlertsPaneTest, TheThresholdTypedOverInPlaceIsSavedOnClickingOutside)
{
    ASSERT_TRUE(build().productivityAlert(3600, 1));
    makePane();
    openAlertRow();
    StyledDatePicker* threshold = alertPopover().alertTreshold();
    EXPECT_EQ(QApplication::focusWidget(), threshold);
    // Home moves the cursor to the start of the picker, and the four digits overwrite "01:00" in
    // place to give 0:05. No separator is needed.
    QTest::keyClick(threshold, Qt::Key_Home);
    QTest::keyClicks(threshold, QStringLiteral("0005"));
    EXPECT_EQ(threshold->time(), QTime(0, 5));
    clickOutside(*pane->alertEditingPopover(), alertPopover());
    EXPECT_EQ(onlyAlert().thresholdSec(), 300);
}

TEST_F(AlertsPaneTest, ThresholdTypedPastTheLastSixtyMinutesIsHeldAt59Minutes)
{
    ASSERT_TRUE(build().productivityAlert(1800, 1, AlertRecord::periodLastSixtyMinutes));
    makePane();
    openAlertRow();
    StyledDatePicker* threshold = alertPopover().alertTreshold();
    // With the period already set to the last sixty minutes, a typed "02:00" is held at 0:59 at
    // once, not only on save, and stored as 3540 s.
    threshold->selectAll();
    QTest::keyClicks(threshold, QStringLiteral("02:00"));
    EXPECT_EQ(threshold->time(), QTime(0, 59));
    clickOutside(*pane->alertEditingPopover(), alertPopover());
    EXPECT_EQ(onlyAlert().thresholdSec(), 3540);
}

TEST_F(AlertsPaneTest, ChangingOnlyTheDaysAndClickingOutsideSavesAndLetsTheAlertFireAgain)
{
    ASSERT_TRUE(build().productivityAlert(600, -1));
    // 600 s of tracked videos time reaches the 600 s distracting-time threshold. The refresh fires
    // the alert once, which the ASSERT confirms before the pane opens.
    track(QStringLiteral("videos"), tuesday(10), 600);
    refreshAt(tuesday(11));
    ASSERT_EQ(notifier->messages.size(), 1u);

    makePane();
    openAlertRow();
    // Unchecking button 0 clears the first mask character. No other field changes, yet closing
    // still saves.
    alertPopover().alertDaysBtns().at(0)->setChecked(false);
    clickOutside(*pane->alertEditingPopover(), alertPopover());
    EXPECT_EQ(onlyAlert().daysMask(), QStringLiteral("0111111"));
    // Tuesday is still among the days: the reset alert fires once more.
    refreshAt(tuesday(11, 1));
    EXPECT_EQ(notifier->messages.size(), 2u);
}

TEST_F(AlertsPaneTest, ClosingAnUnchangedAlertSavesNothing)
{
    ASSERT_TRUE(build().categoryAlert(5400, QStringLiteral("videos")));
    makePane();
    openAlertRow();
    EXPECT_EQ(alertPopover().categoryController()->recordForSelectedCategory()->name(), QStringLiteral("videos"));
    EXPECT_EQ(alertPopover().actionTitle()->text(), QStringLiteral("Edit Alert"));
    EXPECT_EQ(alertPopover().addEditEventBtn()->title(), QStringLiteral("Add Events"));
    // Opening an existing alert and touching nothing leaves settingsWereChanged() false. The close
    // must leave the stored 5400 s threshold as it was.
    EXPECT_FALSE(alertPopover().settingsWereChanged());
    alertCalls.clear();
    clickOutside(*pane->alertEditingPopover(), alertPopover());
    EXPECT_EQ(onlyAlert().thresholdSec(), 5400);
}

// "Distracting time: more than 2m", typed over with 0004, then the event button pressed: the alert
// is saved as a click outside would save it, and the editor opens on it as it now stands.
TEST_F(AlertsPaneTest, AThresholdTypedBeforeTheEventButtonIsSavedAndTheEditorShowsIt)
{
    ASSERT_TRUE(build().productivityAlert(120, -1));
    makePane();
    openAlertRow();
    StyledDatePicker* threshold = alertPopover().alertTreshold();
    ASSERT_EQ(QApplication::focusWidget(), threshold);
    QTest::keyClick(threshold, Qt::Key_Home);
    QTest::keyClicks(threshold, QStringLiteral("0004"));
    ASSERT_EQ(threshold->time(), QTime(0, 4));
    // A real mouse click on the event button first saves the typed 4 minutes (240 s), then opens
    // the editor. The webhook key and value rows therefore show the saved threshold, not the old 2
    // m.
    QTest::mouseClick(alertPopover().addEditEventBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return pane->eventEditorWindowController() && pane->eventEditorWindowController()->isVisible(); }));

    EXPECT_EQ(onlyAlert().thresholdSec(), 240);
    const EventEditorWindowController& editor = *pane->eventEditorWindowController();
    EXPECT_EQ(editor.webhookKey(1)->text(), QStringLiteral("minutes"));
    EXPECT_EQ(editor.webhookValue(1)->text(), QStringLiteral("4"));
    EXPECT_EQ(pane->viewModel()->textForCell(onlyAlert(), AlertsViewModel::ruleColumn),
              QStringLiteral("Distracting time: more than 4m today"));
}

// The events the alert already has stay with it when the event button saves a change first.
TEST_F(AlertsPaneTest, AnAlertChangedBeforeEditingItsEventsKeepsThem)
{
    ASSERT_TRUE(build().productivityAlert(600, 1));
    makePane();
    // Events are set up directly through the editor, with no popover open. After the webhook URL
    // is saved, the alert reports hasEvents(), so its button reads "Edit Events".
    pane->showEventEditorWindowWithRecord(onlyAlert());
    pane->eventEditorWindowController()->webhookUrl()->setText(QStringLiteral("http://127.0.0.1:9/hook"));
    pane->eventEditorWindowController()->onSaveBtn();
    pane->eventEditorWindowController()->close();
    ASSERT_TRUE(onlyAlert().hasEvents());

    openAlertRow();
    EXPECT_EQ(alertPopover().addEditEventBtn()->title(), QStringLiteral("Edit Events"));
    alertPopover().alertDaysBtns().at(0)->setChecked(false);
    // The event button saves the days change before the editor opens. The saved record must keep
    // the webhook stored earlier, and the editor shows that URL again.
    alertPopover().addEditEventBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->eventEditorWindowController()->isVisible(); }));
    EXPECT_EQ(onlyAlert().daysMask(), QStringLiteral("0111111"));
    EXPECT_TRUE(onlyAlert().hasEvents());
    EXPECT_EQ(pane->eventEditorWindowController()->webhookUrl()->text(), QStringLiteral("http://127.0.0.1:9/hook"));
}

TEST_F(AlertsPaneTest, EventsSavedInTheEditorAreStoredAndDoNotLetAFiredAlertFireAgain)
{
    ASSERT_TRUE(build().productivityAlert(600, -1));
    track(QStringLiteral("videos"), tuesday(10), 600);
    refreshAt(tuesday(11));
    ASSERT_EQ(notifier->messages.size(), 1u);

    makePane();
    pane->showEventEditorWindowWithRecord(onlyAlert());
    EventEditorWindowController& editor = *pane->eventEditorWindowController();
    editor.tabSelection()->setSelectedSegment(EventEditorWindowController::scriptTab);
    // updateTabs() is called after the segment is set from code, so the script tab is shown before
    // its text view is filled.
    editor.updateTabs();
    editor.scriptTextView()->setPlainText(QStringLiteral("echo hi"));
    editor.onSaveBtn();
    // Saving in the editor refreshes the table at once: the only row's events cell reads "Yes"
    // without a reload.
    EXPECT_EQ(pane->tableModel()->data(pane->tableModel()->index(0, AlertsViewModel::eventsColumn)).toString(),
              QStringLiteral("Yes"));
    ASSERT_TRUE(onlyAlert().script());
    EXPECT_EQ(onlyAlert().script()->text(), QStringLiteral("echo hi"));

    refreshAt(tuesday(11, 1));
    // Unlike the days change above, saving events does not reset the fired state. A later refresh
    // sends no second message.
    EXPECT_EQ(notifier->messages.size(), 1u);

    // Test runs the script at once and stores nothing new.
    editor.scriptTextView()->setPlainText(QStringLiteral("echo test"));
    // Test hands the current text to the script runner at once: the runner's last script is "echo
    // test", while the stored script remains "echo hi".
    editor.onTestBtn();
    ASSERT_FALSE(scripts.scripts.isEmpty());
    EXPECT_EQ(scripts.scripts.last(), QStringLiteral("echo test"));
    EXPECT_EQ(onlyAlert().script()->text(), QStringLiteral("echo hi"));
}

TEST_F(AlertsPaneTest, TheEventEditorNeedsAnAlert)
{
    makePane();
    LogCapture log;
    // With no record, the pane logs the message and creates no editor, so
    // eventEditorWindowController() stays null.
    pane->showEventEditorWindowWithRecord(std::nullopt);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Alert Record is nil, can't show event editor window!")));
    EXPECT_EQ(pane->eventEditorWindowController(), nullptr);
}

TEST_F(AlertsPaneTest, DeletingAnAlertWithItsButtonRemovesIt)
{
    ASSERT_TRUE(build().productivityAlert(3600, 1));
    makePane();
    openAlertRow();
    // For a stored alert the same button reads "Delete" instead of "Add". Clicking it removes the
    // row and the stored alert.
    EXPECT_EQ(alertPopover().saveDeleteAlertBtn()->title(), QStringLiteral("Delete"));
    alertPopover().saveDeleteAlertBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->tableModel()->rowCount() == 0; }));
    EXPECT_TRUE(model->findAlertsAndReminders().alerts.isEmpty());
}

TEST_F(AlertsPaneTest, ARowClickedWhileAPopoverIsOpenOpensOnlyAfterItHasGone)
{
    ASSERT_TRUE(build().productivityAlert(3600, 1));
    ASSERT_TRUE(build().reminder(1800, QStringLiteral("stretch")));
    makePane();
    openAlertRow();
    clickRow(rowOfReminder());
    // While the alert popover is open, the reminder row's selection is held back. After 50 ms the
    // reminder popover is still not shown; it opens only once the alert popover has closed.
    QTest::qWait(50);
    EXPECT_FALSE(pane->reminderEditingPopover()->isShown());
    clickOutside(*pane->alertEditingPopover(), alertPopover());
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->reminderEditingPopover()->isShown(); }));
    EXPECT_EQ(reminderPopover().reminderName()->text(), QStringLiteral("stretch"));
}

TEST_F(AlertsPaneTest, AReminderWithoutANameIsNotAdded)
{
    makePane();
    pane->addReminderBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->reminderEditingPopover()->isShown(); }));
    // A new reminder starts at 3 h (10800 s). Saving it with an empty name closes the popover but
    // stores nothing.
    EXPECT_EQ(reminderPopover().reminderInterval()->time(), QTime(3, 0));
    reminderPopover().saveDeleteReminderBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reminderPopover().active(); }));
    EXPECT_TRUE(model->findAlertsAndReminders().reminders.isEmpty());

    pane->addReminderBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->reminderEditingPopover()->isShown(); }));
    reminderPopover().reminderName()->setText(QStringLiteral("Stand up"));
    // Unchecking button 0 gives mask "0111111" for reminders as well, stored alongside the name
    // and the default 10800 s interval.
    reminderPopover().reminderDaysBtns().at(0)->setChecked(false);
    reminderPopover().saveDeleteReminderBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->tableModel()->rowCount() == 1; }));
    const ReminderRecord stored = model->findAlertsAndReminders().reminders.value(0);
    EXPECT_EQ(stored.name(), QStringLiteral("Stand up"));
    EXPECT_EQ(stored.intervalSec(), 10800);
    EXPECT_EQ(stored.daysMask(), QStringLiteral("0111111"));
}

TEST_F(AlertsPaneTest, ARenamedReminderIsSavedUnlessItsIntervalReadsZero)
{
    ASSERT_TRUE(build().reminder(1800, QStringLiteral("stretch")));
    makePane();
    clickRow(rowOfReminder());
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->reminderEditingPopover()->isShown(); }));
    reminderPopover().reminderName()->setText(QStringLiteral("walk"));
    // A zero interval blocks the save on close, so the rename to "walk" is dropped as well and the
    // name stays "stretch".
    reminderPopover().reminderInterval()->setTime(QTime(0, 0));
    clickOutside(*pane->reminderEditingPopover(), reminderPopover());
    EXPECT_EQ(model->findAlertsAndReminders().reminders.value(0).name(), QStringLiteral("stretch"));

    clickRow(rowOfReminder());
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->reminderEditingPopover()->isShown(); }));
    // Reopening shows the stored 1800 s as 0:30. Renaming alone now saves "walk" and keeps 1800 s.
    EXPECT_EQ(reminderPopover().reminderInterval()->time(), QTime(0, 30));
    reminderPopover().reminderName()->setText(QStringLiteral("walk"));
    clickOutside(*pane->reminderEditingPopover(), reminderPopover());
    EXPECT_EQ(model->findAlertsAndReminders().reminders.value(0).name(), QStringLiteral("walk"));
    EXPECT_EQ(model->findAlertsAndReminders().reminders.value(0).intervalSec(), 1800);
}

} // namespace
