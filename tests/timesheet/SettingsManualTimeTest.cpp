// The manual activities pane on a real Model: the list and its categories, adding, renaming and
// deleting through the popover, the refusals, reordering by drag and drop and the settings of the
// window offered after idle time.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ScopedLocale.h"
#include "TimesheetFixture.h"

#include "core/Alert.h"
#include "core/State.h"
#include "reports/ManualActivityEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledTextField.h"
#include "timesheet/SettingsManualTimeController.h"
#include "timesheet/SettingsManualTimeTableModel.h"
#include "timesheet/SettingsManualTimeViewModel.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QTest>

namespace {

// Dereferences the result of Title::titleWithText without checking it, so every text passed here
// must produce a title; 999 is passed through as it stands.
Title manualTitle(const QString& text)
{
    return *Title::titleWithText(text, 999);
}

// Each test works on a real Model from TimesheetFixture. The tests expect it to start with four
// manual activities in stored order: Working, Thinking, Conversations, Distractions.
class SettingsManualTimeTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because the view model built on the next line
        // dereferences model.
        TimesheetFixture::SetUp();
        pane.setViewModel(std::make_unique<SettingsManualTimeViewModel>(*model));
        // The tester is created only after setViewModel, so it attaches to the table model that
        // exists at that point. In Fatal mode, any breach of the QAbstractItemModel contract
        // during a test stops that test at once.
        tester = std::make_unique<QAbstractItemModelTester>(pane.tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The pane is sized and shown before any test runs, so visualRect gives real positions for
        // clickRow and the popover has a visible window to open from.
        pane.resize(760, 460);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }

    SettingsManualTimeViewModel& viewModel() const { return *pane.viewModel(); }
    // Reads the store rather than the table, so tests can compare what was stored with what the
    // table shows.
    QStringList names() const
    {
        QStringList listed;
        for (const ActivityRecord& activity : model->findManualActivities())
            listed << activity.title().text();
        return listed;
    }
    // Does an exact, case-sensitive search by title. On a miss it records a non-fatal failure
    // naming the text and returns the first activity, so the test can go on; it relies on the
    // store holding at least one manual activity.
    ActivityRecord named(const QString& name) const
    {
        for (const ActivityRecord& activity : model->findManualActivities()) {
            if (activity.title().text() == name)
                return activity;
        }
        ADD_FAILURE() << name.toStdString();
        return model->findManualActivities().first();
    }
    // Copies the record's id, app and ignored flag and swaps in the new title. A negative
    // categoryId keeps the old category, so 0 or an unknown id can be forced: renamed(working,
    // "Working", 0) changes only the category, to 0.
    ActivityRecord renamed(const ActivityRecord& activity, const QString& name, int categoryId = -1) const
    {
        return ActivityRecord(activity.databaseId(), manualTitle(name), activity.app(),
                              categoryId < 0 ? activity.categoryId() : categoryId, activity.isIgnored());
    }
    // Builds a record that is not yet stored (id -1), as the add cases pass it with no old record.
    // The app comes from findOrAddManualActivityWrapper, and the category is looked up by name
    // through build.
    ActivityRecord fresh(const QString& name, const QString& category)
    {
        return ActivityRecord(-1, manualTitle(name), model->findOrAddManualActivityWrapper(),
                              build.categoryId(category), false);
    }

    // Clicks the centre of the row's first cell inside the viewport. The click therefore goes
    // through the table's own mouse handling, unlike emitting clicked directly.
    void clickRow(int row)
    {
        QTableView* table = pane.tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(pane.tableModel()->index(row, 0)).center());
    }
    // Returns true only when the popover is shown and is editing the named record. The add popover
    // holds no record, so this returns false for it.
    bool popoverOpenFor(const QString& name) const
    {
        const ManualActivityEditingPopoverController* popover = pane.manualActivityEditingPopoverController();
        return pane.manualActivityEditingPopover()->isShown() && popover->manualActivityRecord() &&
               popover->manualActivityRecord()->title().text() == name;
    }
    // Waits for the controller to become inactive because closing is what stores an edit, as the
    // hidden-category test shows. Checking the store straight after close() could miss that write.
    void closePopover()
    {
        pane.manualActivityEditingPopover()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !pane.manualActivityEditingPopoverController()->active(); }));
    }
    // The drag of a row as the table writes it.
    std::unique_ptr<QMimeData> dragOf(int row) const
    {
        // mimeData hands back a new object, which the unique_ptr takes ownership of.
        return std::unique_ptr<QMimeData>(pane.tableModel()->mimeData({pane.tableModel()->index(row, 0)}));
    }

    // Members are constructed in declaration order, so dialogs must come before services, and
    // services before pane, which is built from it.
    FakeDialogs dialogs;
    ScreenServices services{dialogs, {}, {}};
    SettingsManualTimeController pane{services};
    // Declared after pane, so it is destroyed before pane, since members are destroyed in reverse
    // order.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(SettingsManualTimeTest, ListsTheActivitiesInStoredOrderWithCategoriesFromTheStore)
{
    // No report has been built: the category names still come from the categories.
    ASSERT_FALSE(model->historyTotals());
    // The object name used to find the pane's root view is set as a dynamic property.
    EXPECT_EQ(pane.property("identifier").toString(), QStringLiteral("settings-manual-time-root-view"));
    const SettingsManualTimeTableModel& table = *pane.tableModel();
    ASSERT_EQ(table.rowCount(), 4);
    QStringList shown;
    for (int row = 0; row < table.rowCount(); ++row)
        shown << table.data(table.index(row, SettingsManualTimeTableModel::nameColumn)).toString();
    // Table rows follow the stored order one for one.
    EXPECT_EQ(shown, names());
    const ActivityRecord first = viewModel().recordForRow(0).value();
    // The category cell shows the category's display name, or an empty string when there is none.
    EXPECT_EQ(table.data(table.index(0, SettingsManualTimeTableModel::categoryColumn)).toString(),
              model->findAllCategories().value(first.categoryId()).displayName().value_or(QString()));
    EXPECT_FALSE(table.data(table.index(0, SettingsManualTimeTableModel::nameColumn), Qt::DecorationRole)
                     .value<QPixmap>()
                     .isNull());
    // Section 1 is the category column.
    EXPECT_EQ(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Category"));
}

TEST_F(SettingsManualTimeTest, AnUnknownCategoryShowsNoNameAndTheNeutralIcon)
{
    // No category has id 98765. The lookup yields no name and the same icon as a call with no
    // record at all.
    EXPECT_FALSE(viewModel().categoryNameForId(98765));
    EXPECT_EQ(viewModel().categoryIconForId(98765), viewModel().categoryIconForRecord(std::nullopt));
}

TEST_F(SettingsManualTimeTest, TheAddButtonOpensThePopoverAndTheTypedActivityIsStored)
{
    QTest::mouseClick(pane.addManualActivityBtn(), Qt::LeftButton);
    ManualActivityEditingPopoverController& popover = *pane.manualActivityEditingPopoverController();
    ASSERT_TRUE(pane.manualActivityEditingPopover()->isShown());
    // No record means the popover opened in add mode.
    EXPECT_FALSE(popover.manualActivityRecord());
    auto picker = popover.categoryController()->viewModel();
    // The category is selected on the picker's view model, then the controller is set up again
    // with it, so the popover's picker shows the choice.
    picker->selectCategory(build.categoryId(QStringLiteral("development")));
    popover.categoryController()->setupWithViewModel(picker);
    popover.manualActivityNameField()->setText(QStringLiteral("Phone call"));
    // In add mode this button stores the typed activity. The wait lets the popover finish before
    // the store is read.
    QTest::mouseClick(popover.addDeleteBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&popover] { return !popover.active(); }));

    // A new activity is appended after the existing ones.
    EXPECT_EQ(names().last(), QStringLiteral("Phone call"));
    EXPECT_EQ(named(QStringLiteral("Phone call")).categoryId(), build.categoryId(QStringLiteral("development")));
    EXPECT_EQ(pane.tableModel()->rowCount(), 5);
    // The picker's choice is where the next picker starts.
    EXPECT_EQ(viewModel().categorySelectionViewModel()->selectedProductivity(), 1);
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(SettingsManualTimeTest, ADuplicateNameIsRefusedWithAnAlertAndNothingIsStored)
{
    // Adding: letter case does not count.
    pane.onManualActivitySettingsChanged(std::nullopt, fresh(QStringLiteral("working"), QStringLiteral("general")));
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts()[0].message, QStringLiteral("A manual activity with this name already exists"));
    EXPECT_EQ(names().size(), 4);

    // Renaming onto another's name is refused as well, where the store would drop it unsaid.
    const ActivityRecord thinking = named(QStringLiteral("Thinking"));
    // Lower-case "working" still collides with the stored "Working", so renames also ignore letter
    // case.
    pane.onManualActivitySettingsChanged(thinking, renamed(thinking, QStringLiteral("working")));
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(names(), (QStringList{"Working", "Thinking", "Conversations", "Distractions"}));

    // Its own name in other letters is a rename like any other.
    pane.onManualActivitySettingsChanged(thinking, renamed(thinking, QStringLiteral("THINKING")));
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(names(), (QStringList{"Working", "THINKING", "Conversations", "Distractions"}));
}

TEST_F(SettingsManualTimeTest, BlankNamesAndMissingCategoriesAreRefused)
{
    const ActivityRecord working = named(QStringLiteral("Working"));
    struct Case {
        const char* what;
        std::optional<ActivityRecord> oldRecord;
        ActivityRecord newRecord;
        const char* message;
    };
    // Each case must be refused with its own message and leave the store untouched, so the cases
    // do not affect one another.
    const Case cases[] = {
        {"blank rename", working, renamed(working, QStringLiteral("  ")), "A manual activity needs a name"},
        {"category 0", working, renamed(working, QStringLiteral("Working"), 0), "A manual activity needs a category"},
        {"unknown category", std::nullopt,
         renamed(fresh(QStringLiteral("Call"), QStringLiteral("general")), QStringLiteral("Call"), 98765),
         "A manual activity needs a category"},
        {"add without category", std::nullopt,
         renamed(fresh(QStringLiteral("Call"), QStringLiteral("general")), QStringLiteral("Call"), 0),
         "A manual activity needs a category"},
    };
    for (const Case& c : cases) {
        // The alert count is taken before each call, so each case checks for exactly one new
        // alert.
        const qsizetype alerts = dialogs.shownAlerts().size();
        pane.onManualActivitySettingsChanged(c.oldRecord, c.newRecord);
        ASSERT_EQ(dialogs.shownAlerts().size(), alerts + 1) << c.what;
        EXPECT_EQ(dialogs.shownAlerts().last().message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(names(), (QStringList{"Working", "Thinking", "Conversations", "Distractions"})) << c.what;
        EXPECT_EQ(named(QStringLiteral("Working")).categoryId(), working.categoryId()) << c.what;
    }
}

TEST_F(SettingsManualTimeTest, AnActivityInAHiddenCategoryIsRenamedAndKeepsItsCategory)
{
    const CategoryRecord general = model->findAllCategories().value(build.categoryId(QStringLiteral("general")));
    // Rewrites general with every field kept except the final flag, which is set to true; the
    // test's name calls this hidden.
    ASSERT_TRUE(model->overwriteCategoryRecord(
        general, CategoryRecord(general.databaseId(), general.name(), general.displayName(), general.productivity(),
                                general.canBeIdle(), general.isDefault(), true)));
    ASSERT_EQ(named(QStringLiteral("Working")).categoryId(), general.databaseId());
    LogCapture log;
    // The picker cannot show the hidden category; closing untouched writes nothing (the database
    // would refuse any change of the activity) and asks nothing.
    ASSERT_TRUE(refuse(QStringLiteral("UPDATE"), QStringLiteral("Activities")));
    clickRow(0);
    ASSERT_TRUE(popoverOpenFor(QStringLiteral("Working")));
    ManualActivityEditingPopoverController& popover = *pane.manualActivityEditingPopoverController();
    // The picker has nothing selected, because it cannot offer the hidden category.
    EXPECT_FALSE(popover.categoryController()->recordForSelectedCategory());
    closePopover();
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_FALSE(log.contains("~x~>")) << log.text();
    // UPDATE is allowed again so the rename below can be stored.
    ASSERT_TRUE(allow(QStringLiteral("UPDATE"), QStringLiteral("Activities")));

    clickRow(0);
    ASSERT_TRUE(popoverOpenFor(QStringLiteral("Working")));
    popover.manualActivityNameField()->setText(QStringLiteral("Deep work"));
    // Closing stores the rename even though the picker showed no category.
    closePopover();
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(names(), (QStringList{"Deep work", "Thinking", "Conversations", "Distractions"}));
    // The hidden category survives the rename rather than being cleared.
    EXPECT_EQ(named(QStringLiteral("Deep work")).categoryId(), general.databaseId());
}

TEST_F(SettingsManualTimeTest, AnEditTheDatabaseRefusesIsToldAndNothingChanges)
{
    const ActivityRecord working = named(QStringLiteral("Working"));
    struct Case {
        const char* what;
        const char* refused;
        std::optional<ActivityRecord> oldRecord;
        std::optional<ActivityRecord> newRecord;
    };
    const Case cases[] = {
        {"add", "INSERT", std::nullopt, fresh(QStringLiteral("Call"), QStringLiteral("general"))},
        {"rename", "UPDATE", working, renamed(working, QStringLiteral("Deep work"))},
        {"refile", "UPDATE", working,
         renamed(working, QStringLiteral("Working"), build.categoryId(QStringLiteral("email")))},
        {"delete", "DELETE", working, std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(refuse(QString::fromLatin1(c.refused), QStringLiteral("Activities"))) << c.what;
        // Deleting asks first. Queuing the first button confirms, so the delete actually reaches
        // the database and is refused there.
        if (!c.newRecord)
            dialogs.queueAlertAnswer(AlertAnswer::firstButton);
        const qsizetype before = dialogs.shownAlerts().size();
        pane.onManualActivitySettingsChanged(c.oldRecord, c.newRecord);
        // A delete shows two alerts, the question and then the failure; the other cases show only
        // the failure.
        ASSERT_EQ(dialogs.shownAlerts().size(), before + (c.newRecord ? 1 : 2)) << c.what;
        const Alert& told = dialogs.shownAlerts().last();
        EXPECT_EQ(told.message, QStringLiteral("The change was not stored")) << c.what;
        EXPECT_EQ(told.style, AlertStyle::critical) << c.what;
        EXPECT_EQ(names(), (QStringList{"Working", "Thinking", "Conversations", "Distractions"})) << c.what;
        EXPECT_EQ(named(QStringLiteral("Working")).categoryId(), working.categoryId()) << c.what;
        EXPECT_EQ(pane.tableModel()->rowCount(), 4) << c.what;
        // Allowing the statement again means the next case starts with nothing refused.
        ASSERT_TRUE(allow(QString::fromLatin1(c.refused), QStringLiteral("Activities"))) << c.what;
    }
}

TEST_F(SettingsManualTimeTest, DeletingAsksFirstAndTakesTheBookedTimeWithIt)
{
    // Books 600 seconds of Thinking, so the delete below can be seen to remove time as well.
    ASSERT_TRUE(build.manualTime(QStringLiteral("Thinking"), at(3, 10, 9), 600));
    const ActivityRecord thinking = named(QStringLiteral("Thinking"));

    // The second button declines, so nothing is deleted.
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    pane.onManualActivitySettingsChanged(thinking, std::nullopt);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& asked = dialogs.shownAlerts()[0];
    EXPECT_EQ(asked.message, QStringLiteral("Delete the manual activity “Thinking”?"));
    EXPECT_EQ(asked.style, AlertStyle::critical);
    // Both escape and return are bound to a button, so the dialog can be answered from the
    // keyboard.
    EXPECT_NE(asked.escapeButton, 0);
    EXPECT_NE(asked.returnButton, 0);
    EXPECT_TRUE(names().contains(QStringLiteral("Thinking")));

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    pane.onManualActivitySettingsChanged(thinking, std::nullopt);
    EXPECT_FALSE(names().contains(QStringLiteral("Thinking")));
    EXPECT_EQ(pane.tableModel()->rowCount(), 3);
    // The day's totals sum to zero, so the 600 booked seconds were removed together with the
    // activity.
    EXPECT_EQ(model->calcIndividualTotalsSnapshot(dayFrom(todayStart()), 3600).allDurationsSum(), 0);
}

TEST_F(SettingsManualTimeTest, ARowDraggedToALineAboveAnotherRowTakesItsPlace)
{
    SettingsManualTimeTableModel& table = *pane.tableModel();
    EXPECT_EQ(table.mimeTypes(), QStringList{QStringLiteral("com.pelinor.zentalo.manual-activities")});
    // The drag payload is the dragged row number as text.
    EXPECT_EQ(dragOf(2)->data(QStringLiteral("com.pelinor.zentalo.manual-activities")), QByteArray("2"));

    // Dropping on a row, below the last row or something else is refused.
    EXPECT_FALSE(table.canDropMimeData(dragOf(0).get(), Qt::MoveAction, -1, -1, table.index(2, 0)));
    EXPECT_FALSE(table.canDropMimeData(dragOf(0).get(), Qt::MoveAction, 4, 0, {}));
    EXPECT_FALSE(table.canDropMimeData(dragOf(0).get(), Qt::MoveAction, -1, -1, {}));
    QMimeData foreign;
    foreign.setText(QStringLiteral("0"));
    // Data without the table's own MIME type is refused, even when its text looks like a row
    // number.
    EXPECT_FALSE(table.canDropMimeData(&foreign, Qt::MoveAction, 1, 0, {}));
    // dropMimeData refuses on its own, not only through canDropMimeData.
    EXPECT_FALSE(table.dropMimeData(dragOf(0).get(), Qt::MoveAction, 4, 0, {}));
    EXPECT_EQ(names(), (QStringList{"Working", "Thinking", "Conversations", "Distractions"}));

    // The first row dropped on the line above the third lands below it (no correction downwards).
    EXPECT_TRUE(table.canDropMimeData(dragOf(0).get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_TRUE(table.dropMimeData(dragOf(0).get(), Qt::MoveAction, 2, 0, {}));
    EXPECT_EQ(names(), (QStringList{"Thinking", "Conversations", "Working", "Distractions"}));
    // The last row dropped on the line above the first becomes the first.
    EXPECT_TRUE(table.dropMimeData(dragOf(3).get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(names(), (QStringList{"Distractions", "Thinking", "Conversations", "Working"}));
    // The table's first cell reflects the reorder immediately.
    EXPECT_EQ(table.data(table.index(0, 0)).toString(), QStringLiteral("Distractions"));
}

TEST_F(SettingsManualTimeTest, ClickingAnotherRowFirstClosesTheOpenPopover)
{
    clickRow(0);
    ASSERT_TRUE(popoverOpenFor(QStringLiteral("Working")));
    // The name field is filled from the clicked record.
    EXPECT_EQ(pane.manualActivityEditingPopoverController()->manualActivityNameField()->text(),
              QStringLiteral("Working"));
    // A click reaching the table while the popover is open waits until the popover has gone.
    emit pane.tableView()->clicked(pane.tableModel()->index(2, 0));
    EXPECT_TRUE(popoverOpenFor(QStringLiteral("Working")));
    // The click on row 2 is kept as a pending call rather than dropped.
    EXPECT_TRUE(pane.hasDelayedPopoverCall());
    pane.manualActivityEditingPopover()->close();
    // Once the popover has gone, the pending click opens it for row 2.
    ASSERT_TRUE(QTest::qWaitFor([this] { return popoverOpenFor(QStringLiteral("Conversations")); }));
    closePopover();
    // Nothing was changed, so nothing was stored or asked.
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(names(), (QStringList{"Working", "Thinking", "Conversations", "Distractions"}));
}

TEST_F(SettingsManualTimeTest, TheOfferSettingsAreWrittenAsTheyChange)
{
    EXPECT_TRUE(pane.showAfterIdleCheckbox()->isChecked());
    // The default wait is 15, shown with the plural unit.
    EXPECT_EQ(pane.idleMinutesField()->text(), QStringLiteral("15"));
    EXPECT_EQ(pane.idleMinutesUnit()->text(), QStringLiteral("minutes"));
    EXPECT_FALSE(pane.showAfterNightCheckbox()->isChecked());

    // The unit follows the number as it is typed.
    pane.idleMinutesField()->setText(QStringLiteral("1"));
    // The unit switches to singular at exactly 1.
    EXPECT_EQ(pane.idleMinutesUnit()->text(), QStringLiteral("minute"));
    // The value reaches the state only when editing finishes.
    emit pane.idleMinutesField()->editingFinished();
    EXPECT_EQ(state().idleMinutesBeforeManualTimeWindow(), 1);

    pane.showAfterNightCheckbox()->click();
    EXPECT_TRUE(state().showManualTimeWindowAfterNight());
    pane.idleMinutesField()->setText(QStringLiteral("30"));
    EXPECT_EQ(pane.idleMinutesUnit()->text(), QStringLiteral("minutes"));
    emit pane.idleMinutesField()->editingFinished();
    EXPECT_EQ(state().idleMinutesBeforeManualTimeWindow(), 30);
    // The value is also written through to the settings file.
    EXPECT_EQ(settingsFile.settings().value(QStringLiteral("idleMinutesBeforeManualTimeWindow")).toInt(), 30);
    pane.idleMinutesField()->setText(QStringLiteral("0"));
    emit pane.idleMinutesField()->editingFinished();
    // Zero is refused: the state keeps 30 and the field is restored to show 30.
    EXPECT_EQ(state().idleMinutesBeforeManualTimeWindow(), 30);
    EXPECT_EQ(pane.idleMinutesField()->text(), QStringLiteral("30"));

    pane.showAfterIdleCheckbox()->click();
    EXPECT_FALSE(state().showManualTimeWindowAfterIdle());
    // Unticking the idle offer disables the minutes field that belongs to it.
    EXPECT_FALSE(pane.idleMinutesField()->isEnabled());
}

TEST_F(SettingsManualTimeTest, TheIdleMinutesAreReadAndShownInTheLocaleDigits)
{
    const ScopedLocale egypt("ar_EG");
    // A new controller is built after the locale is set, so it formats its number with that locale
    // rather than with the fixture pane's.
    SettingsManualTimeController egyptian{services};
    egyptian.setViewModel(std::make_unique<SettingsManualTimeViewModel>(*model));
    // The default of 15 is shown in the locale's own digits.
    EXPECT_EQ(egyptian.idleMinutesField()->text(), QString::fromUtf8("١٥"));

    egyptian.idleMinutesField()->setText(QString::fromUtf8("٤٥"));
    EXPECT_EQ(egyptian.idleMinutesUnit()->text(), QStringLiteral("minutes"));
    emit egyptian.idleMinutesField()->editingFinished();
    // Digits typed in the locale's script are parsed back to the value 45.
    EXPECT_EQ(state().idleMinutesBeforeManualTimeWindow(), 45);
    // After storing, the field keeps showing the locale's digits.
    EXPECT_EQ(egyptian.idleMinutesField()->text(), QString::fromUtf8("٤٥"));
    // Keyboards type ASCII digits as well.
    egyptian.idleMinutesField()->setText(QStringLiteral("1"));
    EXPECT_EQ(egyptian.idleMinutesUnit()->text(), QStringLiteral("minute"));
    emit egyptian.idleMinutesField()->editingFinished();
    // ASCII input is accepted and stored as the same number.
    EXPECT_EQ(state().idleMinutesBeforeManualTimeWindow(), 1);
}
