/*
 * Drives the detailed history screen the way a user would and checks what ends up in the database,
 * the fake dialogs and the statistics service. Each test starts from the fixture's history, a
 * controller wired to fake dialogs, and a model tester that aborts on any inconsistent table
 * change. Helpers select a row and call the click handler, read single stored values back with
 * SQL, and build records filed under another category. Popover edits are written only when the
 * popover has closed, so tests pick a value, close through EditingPopoverStage and only then query
 * the store. Deletions go through an alert whose reply is queued on the fake dialogs before the
 * call that shows it.
 */
#include "EditingPopoverStage.h"
#include "FakeDialogs.h"
#include "HistoryFixture.h"

#include "core/Localizer.h"
#include "reports/ActivityEditingPopoverController.h"
#include "reports/CategoryEditingPopoverController.h"
#include "reports/DetailedHistoryController.h"
#include "reports/DetailedHistoryTableModel.h"
#include "reports/MultipleActivitiesEditingPopoverController.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableView>

namespace {

class DetailedHistoryEditingTest : public ::testing::Test, public HistoryFixture {
protected:
    // Builds the history before the controller so the view model created on the model sees the
    // fixture's rows from the start. The two callbacks handed to ScreenServices answer true
    // unconditionally.
    void SetUp() override
    {
        buildHistory();
        screen = std::make_unique<DetailedHistoryController>(
            ScreenServices{dialogs, [](const QUrl&) { return true; }, [] { return true; }});
        screen->setViewModel(std::make_unique<DetailedHistoryViewModel>(*model));
        // The Fatal mode makes any inconsistency the tester finds in the table model's signals or
        // data end the test at once, so every edit below is also a check of the model's change
        // notifications.
        tester = std::make_unique<QAbstractItemModelTester>(screen->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        screen->show();
        // Lets pending show and layout events run so the table view is populated before a test
        // selects rows in it.
        QApplication::processEvents();
    }

    // Modes are numbered from 1 and segments from 0, so activities mode 1 is segment 0. The
    // handler is called directly because setting the segment by code is not relied on to report
    // the change.
    void chooseMode(qint64 mode)
    {
        screen->typeSelection()->setSelectedSegment(static_cast<int>(mode - 1));
        screen->onTypeSelectionChanged(static_cast<int>(mode - 1));
    }
    // Searches the view's own model, which is what selectRow indexes, by the text of the activity
    // column. A missing title records a failure and returns -1 instead of aborting, so the
    // caller's next check reports the real symptom.
    int rowOf(const QString& title) const
    {
        const QAbstractItemModel* rows = screen->tableView()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, DetailedHistoryViewModel::activityColumn).data().toString() == title)
                return row;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return -1;
    }
    // The user clicks the row.
    void clickRow(const QString& title)
    {
        // Selecting first and then calling the click handler mirrors the order of a real click:
        // the handler reads the selection that is already in place.
        screen->tableView()->selectRow(rowOf(title));
        screen->onTableClick(Qt::NoModifier);
    }
    // Returns the selected row when exactly one is selected, and otherwise -1 minus the count: no
    // selection gives -1 and two selected rows give -3, so a multiple selection never passes for a
    // single one.
    int selectedRow() const
    {
        const QModelIndexList rows = screen->tableView()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1 - static_cast<int>(rows.size());
    }
    // The category the database now files the activity (or its application) under; -1 when the
    // row is gone.
    qint64 storedCategory(const ActivityRecord& activity)
    {
        return countRows(QStringLiteral("SELECT category_id FROM Activities WHERE _id=%1").arg(activity.databaseId()));
    }
    // The column name is spliced into the SQL text, so it must be a real column of Apps such as
    // category_id or show_windows_as_activities.
    qint64 storedAppField(const AppRecord& app, const char* column)
    {
        return countRows(
            QStringLiteral("SELECT %1 FROM Apps WHERE _id=%2").arg(QString::fromLatin1(column)).arg(app.databaseId()));
    }
    bool isStored(const ActivityRecord& activity) { return storedCategory(activity) != -1; }
    // Looks the category up by the fixture builder's id for the name; an unknown name yields a
    // default-constructed record from QMap::value.
    CategoryRecord category(const QString& name) { return model->findAllCategories().value(builder.categoryId(name)); }
    // Copies the activity's id, title, application and ignored flag and changes only the category
    // id, giving the record a popover would hand back after a pick.
    ActivityRecord filed(const ActivityRecord& activity, const QString& categoryName)
    {
        return ActivityRecord(activity.databaseId(), activity.title(), activity.app(), builder.categoryId(categoryName),
                              activity.isIgnored());
    }
    ActivityEditingPopoverController& activityPopover() const { return *screen->activityEditingPopoverController(); }
    // True when the popover was closed through the stage helper, which the tests assert before
    // looking at the store.
    bool closeActivityPopover() const { return EditingPopoverStage::close(*screen->activityEditingPopover()); }
    // Both the user's consent and a service address are needed before anything is sent; the last
    // test clears the address to show the second condition alone stops sending.
    void allowSubmissionsTo(const QString& address)
    {
        model->state()->setAllowSubmissions(true);
        model->state()->setStatisticsServiceAddress(address);
    }
    // The requests sent to the statistics service, as "path body".
    QStringList sentSuggestions() const
    {
        QStringList sent;
        // Only requests to the two suggestion endpoints are kept, so any other traffic through the
        // fake client is left out of the count.
        for (const FakeHttpClient::Pending& pending : http.sent) {
            if (pending.request.url.path().endsWith(QLatin1String("domains.json")) ||
                pending.request.url.path().endsWith(QLatin1String("apps.json")))
                sent << pending.request.url.path() + QLatin1Char(' ') + QString::fromUtf8(pending.request.body);
        }
        return sent;
    }

    FakeDialogs dialogs;
    std::unique_ptr<DetailedHistoryController> screen;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DetailedHistoryEditingTest, ClickingARowOpensItsPopoverAndAPickIsStoredOnceItHasGone)
{
    clickRow(QStringLiteral("#release"));
    ASSERT_TRUE(screen->activityEditingPopover()->isShown());
    ASSERT_TRUE(activityPopover().activityRecord().has_value());
    EXPECT_EQ(activityPopover().activityRecord()->databaseId(), release->databaseId());
    ASSERT_TRUE(pickCategory(*activityPopover().categoryController(), category(QStringLiteral("news"))));
    // The pick is already made in the popover, yet the database still holds the original email
    // category; writing waits for the popover to close.
    EXPECT_EQ(storedCategory(*release), builder.categoryId(QStringLiteral("email"))) << "nothing while open";

    // Closing is what triggers the write; after it, both the database and the table cell show
    // news.
    ASSERT_TRUE(closeActivityPopover());
    EXPECT_EQ(storedCategory(*release), builder.categoryId(QStringLiteral("news")));
    EXPECT_EQ(screen->tableView()
                  ->model()
                  ->index(rowOf(QStringLiteral("#release")), DetailedHistoryViewModel::categoryColumn)
                  .data()
                  .toString(),
              *category(QStringLiteral("news")).displayName());
    // The picker starts from this pick next time.
    EXPECT_EQ(model->state()->uiState().lastUsedProductivity(), -1);
    // The ui state keeps -1 as the last productivity and, under that key, the category just
    // picked.
    EXPECT_EQ(model->state()->uiState().lastUsedCategoryIds().value(-1), builder.categoryId(QStringLiteral("news")));
    // Nothing else is waiting: the rows are deselected.
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(DetailedHistoryEditingTest, AnApplicationsRowChangesTheApplication)
{
    // Viewer is an application row, so its popover shows the application subview instead of only
    // the activity fields.
    clickRow(QStringLiteral("Viewer"));
    ASSERT_TRUE(activityPopover().appSubview()->isVisibleTo(&activityPopover()));
    activityPopover().showWindowsAsActivitiesBtn()->setChecked(true);
    ASSERT_TRUE(pickCategory(*activityPopover().categoryController(), category(QStringLiteral("reference"))));
    ASSERT_TRUE(closeActivityPopover());
    // The pick and the checkbox land on the Apps table, not on the activity row.
    EXPECT_EQ(storedAppField(*viewer->app(), "category_id"), builder.categoryId(QStringLiteral("reference")));
    EXPECT_EQ(storedAppField(*viewer->app(), "show_windows_as_activities"), 1);
}

TEST_F(DetailedHistoryEditingTest, DeletingAnActivityAsksFirstAndADeclineWritesNothing)
{
    // A missing new record with false as the last argument is how a deletion request arrives; no
    // answer has been queued, so the alert is shown and the record stays.
    screen->onActivitySettingsChanged(*release, std::nullopt, false);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    const Alert& alert = dialogs.shownAlerts().first();
    EXPECT_EQ(
        alert.message,
        Localizer::text(QStringLiteral("detailed-history.table.activities.delete.alert.message")).arg("#release"));
    EXPECT_EQ(alert.informativeText,
              Localizer::text(QStringLiteral("detailed-history.table.activities.delete.alert.description")));
    // Neither default key maps to the first button, which is the button that deletes.
    EXPECT_FALSE(alert.answerForKey(Qt::Key_Return) == AlertAnswer::firstButton) << "Return never deletes";
    EXPECT_FALSE(alert.answerForKey(Qt::Key_Escape) == AlertAnswer::firstButton) << "Escape never deletes";
    EXPECT_TRUE(isStored(*release));
    EXPECT_EQ(rowOf(QStringLiteral("#release")) >= 0, true);

    // With the first button queued, the same call now removes the activity row.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    screen->onActivitySettingsChanged(*release, std::nullopt, false);
    EXPECT_FALSE(isStored(*release));
}

TEST_F(DetailedHistoryEditingTest, TheDeleteButtonAsksOnlyAfterThePopoverHasGone)
{
    clickRow(QStringLiteral("#release"));
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    // The delete button is clicked inside the waited block; the alert only appears once the
    // popover has disappeared, and the queued first-button answer then deletes the activity.
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*screen->activityEditingPopover(), [this] {
        activityPopover().deleteBtn()->click();
        EXPECT_TRUE(dialogs.shownAlerts().isEmpty()) << "no alert while the pop-up is open";
    }));
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_FALSE(isStored(*release));
}

TEST_F(DetailedHistoryEditingTest, DeletingACategoryAsksFirstAndSaysWhereItsContentsGo)
{
    // The id -1 asks for a new row; the stored id is unknown beforehand, so the loop below finds
    // the category again by its display name.
    model->overwriteCategoryRecord(
        std::nullopt, CategoryRecord(-1, QString(), QStringLiteral("Side project"), 1, true, false, false));
    std::optional<CategoryRecord> made;
    for (const CategoryRecord& category : model->findAllCategories()) {
        if (category.displayName() == QStringLiteral("Side project"))
            made = category;
    }
    ASSERT_TRUE(made.has_value());
    screen->onCategorySettingsChanged(made, std::nullopt);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message,
              Localizer::text(QStringLiteral("detailed-history.table.categories.delete.alert.message"))
                  .arg(QStringLiteral("Side project")));
    EXPECT_EQ(dialogs.shownAlerts().first().informativeText,
              Localizer::text(QStringLiteral("detailed-history.table.categories.delete.alert.description"))
                  .arg(screen->findUncategorizedName()));
    EXPECT_TRUE(model->findAllCategories().contains(made->databaseId()));

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    screen->onCategorySettingsChanged(made, std::nullopt);
    EXPECT_FALSE(model->findAllCategories().contains(made->databaseId()));
}

TEST_F(DetailedHistoryEditingTest, ANewCategoryAndAChangedOneAreStoredAtOnce)
{
    chooseMode(DetailedHistoryViewModel::categoriesMode);
    const qsizetype before = model->findAllCategories().size();
    // A new category (no old record) is stored straight away with no alert.
    screen->onCategorySettingsChanged(std::nullopt,
                                      CategoryRecord(-1, QString(), QStringLiteral("Reading"), 1, false, false, false));
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(model->findAllCategories().size(), before + 1);

    const CategoryRecord email = category(QStringLiteral("email"));
    // Passing both the old and the new record updates in place; the productivity becomes -1 at
    // once.
    screen->onCategorySettingsChanged(email, CategoryRecord(email.databaseId(), email.name(), email.displayName(), -1,
                                                            email.canBeIdle(), true, false));
    EXPECT_EQ(category(QStringLiteral("email")).productivity(), -1);
}

TEST_F(DetailedHistoryEditingTest, ANewCategoryTheUserHidAtOnceIsStoredHidden)
{
    // The last argument marks the category hidden, and it is stored hidden with productivity 0 on
    // creation, not by a later edit.
    screen->onCategorySettingsChanged(std::nullopt,
                                      CategoryRecord(-1, QString(), QStringLiteral("Archive"), 0, true, false, true));
    std::optional<CategoryRecord> made;
    for (const CategoryRecord& category : model->findAllCategories()) {
        if (category.displayName() == QStringLiteral("Archive"))
            made = category;
    }
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(made->isHidden());
    EXPECT_EQ(made->productivity(), 0);
}

TEST_F(DetailedHistoryEditingTest, DeletingSeveralRowsAsksFirstAndKeepsTheApplications)
{
    const QList<ActivityRecord> rows = {*viewer, *cafe};
    // A list of rows with no replacements is a deletion of several rows; the alert message carries
    // the count 2.
    screen->onMultipleActivitiesAndAppsSettingsChanged(rows, std::nullopt);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(
        dialogs.shownAlerts().first().message,
        Localizer::text(QStringLiteral("detailed-history.table.activities.delete-multiple.alert.message")).arg(2));
    EXPECT_TRUE(isStored(*cafe));

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    screen->onMultipleActivitiesAndAppsSettingsChanged(rows, std::nullopt);
    EXPECT_FALSE(isStored(*cafe));
    // Viewer is an application row, so only the activity row for café is deleted.
    EXPECT_TRUE(isStored(*viewer)) << "an application is never removed from here";
}

TEST_F(DetailedHistoryEditingTest, SeveralRowsAreFiledOneByOne)
{
    const int reference = builder.categoryId(QStringLiteral("reference"));
    const AppRecord& app = *viewer->app();
    // The application record is copied with only its category id changed to reference.
    const AppRecord filedApp(app.databaseId(), app.bundleId(), app.localizedName(), reference, app.trackWindows(),
                             app.showWindowsAsActivities(), app.isIgnored());
    // One call with one application record and one activity record: each replacement is applied to
    // its own table with no alert.
    screen->onMultipleActivitiesAndAppsSettingsChanged(
        {*viewer, *cafe}, QList<ActivityOrAppRecord>{filedApp, filed(*cafe, QStringLiteral("reference"))});
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(storedCategory(*cafe), reference);
    EXPECT_EQ(storedAppField(*viewer->app(), "category_id"), reference);
}

TEST_F(DetailedHistoryEditingTest, ReleasingCtrlOverSeveralUncategorizedRowsOpensTheirPopover)
{
    chooseMode(DetailedHistoryViewModel::uncategorizedMode);
    QItemSelectionModel* selection = screen->tableView()->selectionModel();
    // Two rows are selected by code in the uncategorized table, which here holds café and Viewer.
    selection->select(screen->tableModel()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(screen->tableModel()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Reacting to the modifier change with more than one row selected opens the popover for
    // several rows.
    screen->onModifierKeysChanged();
    ASSERT_TRUE(screen->multipleActivitiesEditingPopover()->isShown());
    const MultipleActivitiesEditingPopoverController& multiple = *screen->multipleActivitiesEditingPopoverController();
    ASSERT_EQ(multiple.activities().size(), 2);
    // The popover keeps the table order, café (600 s) before Viewer (300 s), largest first.
    EXPECT_EQ(multiple.activities().at(0).databaseId(), cafe->databaseId());
    EXPECT_EQ(multiple.activities().at(1).databaseId(), viewer->databaseId());
    // 600 + 300 = 900 s, under an hour, so the total uses the precision 4 that PrecisionTest gives
    // for short durations.
    EXPECT_EQ(multiple.activitiesTotalTime()->text(),
              QStringLiteral("%1 in total").arg(TimeTools::localizedDurationStringFor(900, 4)));

    ASSERT_TRUE(pickCategory(*multiple.categoryController(), category(QStringLiteral("reference"))));
    ASSERT_TRUE(EditingPopoverStage::close(*screen->multipleActivitiesEditingPopover()));
    EXPECT_EQ(storedCategory(*cafe), builder.categoryId(QStringLiteral("reference")));
    EXPECT_EQ(storedAppField(*viewer->app(), "category_id"), builder.categoryId(QStringLiteral("reference")));
    // Both rows now have a category, so the uncategorized table is left empty.
    EXPECT_EQ(screen->tableView()->model()->rowCount(), 0);
}

TEST_F(DetailedHistoryEditingTest, ARowClickedWhileAPopoverIsOpenGetsItsPopoverAfterThatOneHasGone)
{
    clickRow(QStringLiteral("#release"));
    ASSERT_TRUE(activityPopover().active());
    // Hiding does not report at once, so the popover's record is still #release when the next row
    // is clicked.
    screen->activityEditingPopover()->hide();
    // The click that closed the popover selects another row before the popover has reported.
    clickRow(QStringLiteral("Notes"));
    // The click is kept as a delayed popover call instead of opening a second popover over the
    // first.
    EXPECT_TRUE(screen->hasDelayedPopoverCall());
    EXPECT_EQ(activityPopover().activityRecord()->databaseId(), release->databaseId());
    // The delayed call runs once the first popover has reported; the wait allows up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->activityEditingPopover()->isShown(); }, 5000));
    EXPECT_EQ(activityPopover().activityRecord()->databaseId(), notes->databaseId());
    EXPECT_EQ(selectedRow(), rowOf(QStringLiteral("Notes")));
}

TEST_F(DetailedHistoryEditingTest, AnEditKeepsTheRowTheUserClickedSelectedWhenItIsAboveTheEditedRow)
{
    // Three applications of 30 s each are tracked as uncategorized so the table has at least four
    // rows and the edited row lies below row 0.
    for (const char* name : {"org.example.A", "org.example.B", "org.example.C"})
        track(QString::fromLatin1(name), QString::fromLatin1(name), TitleSource::applicationName,
              QStringLiteral("uncategorized"), 30);
    screen->refresh();
    chooseMode(DetailedHistoryViewModel::uncategorizedMode);
    ASSERT_GE(screen->tableView()->model()->rowCount(), 4);
    const QString first = screen->tableModel()->index(0, DetailedHistoryViewModel::activityColumn).data().toString();
    // Row 2 is the edited row; filing it under reference removes it from the uncategorized table
    // when the popover closes.
    screen->tableView()->selectRow(2);
    screen->onTableClick(Qt::NoModifier);
    ASSERT_TRUE(activityPopover().active());
    ASSERT_TRUE(pickCategory(*activityPopover().categoryController(), category(QStringLiteral("reference"))));
    // The user closes the popover by clicking the first row.
    screen->activityEditingPopover()->hide();
    // Row 0 lies above the removed row, so its index does not shift; the test checks it stays
    // selected and gets the next popover.
    screen->tableView()->selectRow(0);
    screen->onTableClick(Qt::NoModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->activityEditingPopover()->isShown(); }, 5000));
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(activityPopover().activityRecord()->title().unicodeText(), first)
        << "the popover opens on the row the user clicked";
}

TEST_F(DetailedHistoryEditingTest, TheCreateEntryShowsTheCategoriesAndOpensANewCategoryAfterThePopoverHasGone)
{
    clickRow(QStringLiteral("#release"));
    QComboBox* popup = activityPopover().categoryController()->categoryPopup();
    // The last entry of the category popup is the entry for creating a category.
    popup->setCurrentIndex(popup->count() - 1);
    activityPopover().categoryController()->onCategoryChanged();
    // Choosing it switches the table to categories mode at once, and the category popover opens
    // only after the activity popover has gone.
    EXPECT_EQ(screen->viewModel()->tableMode(), DetailedHistoryViewModel::categoriesMode);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->categoryEditingPopover()->isShown(); }, 5000));
    // No record means the category popover is for a new category.
    EXPECT_FALSE(screen->categoryEditingPopoverController()->categoryRecord().has_value());
    EXPECT_FALSE(screen->activityEditingPopover()->isShown());
}

TEST_F(DetailedHistoryEditingTest, ACategoryRowOpensTheCategoryPopover)
{
    chooseMode(DetailedHistoryViewModel::categoriesMode);
    const QString development = *category(QStringLiteral("development")).displayName();
    // In categories mode the activity column holds the category's display name, so rowOf finds the
    // category row by it.
    clickRow(development);
    ASSERT_TRUE(screen->categoryEditingPopover()->isShown());
    ASSERT_TRUE(screen->categoryEditingPopoverController()->categoryRecord().has_value());
    EXPECT_EQ(screen->categoryEditingPopoverController()->categoryRecord()->databaseId(),
              builder.categoryId(QStringLiteral("development")));
    EXPECT_FALSE(screen->activityEditingPopover()->isShown());
}

TEST_F(DetailedHistoryEditingTest, AnAgreedChoiceForAnUncategorizedDomainIsSent)
{
    allowSubmissionsTo(QStringLiteral("https://stats.example.org/"));
    clickRow(QStringLiteral("café.example"));
    // The offer to submit is visible for an uncategorized web domain when submissions are allowed
    // and an address is set.
    ASSERT_TRUE(activityPopover().offerToSubmitSubview()->isVisibleTo(&activityPopover()));
    ASSERT_TRUE(pickCategory(*activityPopover().categoryController(), category(QStringLiteral("news"))));
    // The submit box is already ticked without the test touching it.
    ASSERT_TRUE(activityPopover().submitBtn()->isChecked());
    ASSERT_TRUE(closeActivityPopover());
    const QStringList sent = sentSuggestions();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith(QStringLiteral("/domains.json "))) << sent.first().toStdString();
    // The body is everything after the first space of the "path body" string, parsed as a JSON
    // object with the host and the category's internal name.
    const QJsonObject body = QJsonDocument::fromJson(sent.first().section(QLatin1Char(' '), 1).toUtf8()).object();
    EXPECT_EQ(body.value(QStringLiteral("host")).toString(), cafe->title().text());
    EXPECT_EQ(body.value(QStringLiteral("category")).toString(), QStringLiteral("news"));
    EXPECT_EQ(storedCategory(*cafe), builder.categoryId(QStringLiteral("news")));
}

TEST_F(DetailedHistoryEditingTest, AChoiceIsSentOnlyWhenTheUserAgreedAndAnAddressIsSet)
{
    allowSubmissionsTo(QStringLiteral("https://stats.example.org/"));
    // The third argument is the submit choice; false sends nothing even though submissions are
    // allowed.
    screen->onActivitySettingsChanged(*cafe, filed(*cafe, QStringLiteral("news")), false);
    EXPECT_TRUE(sentSuggestions().isEmpty()) << "the user unticked the box";

    const AppRecord& app = *viewer->app();
    const AppRecord filedApp(app.databaseId(), app.bundleId(), app.localizedName(),
                             builder.categoryId(QStringLiteral("reference")), app.trackWindows(),
                             app.showWindowsAsActivities(), app.isIgnored());
    // An application filed with the submit choice true is sent to the apps endpoint and carries
    // its bundle id.
    screen->onAppSettingsChanged(app, filedApp, true);
    ASSERT_EQ(sentSuggestions().size(), 1);
    EXPECT_TRUE(sentSuggestions().first().startsWith(QStringLiteral("/apps.json ")));
    EXPECT_TRUE(sentSuggestions().first().contains(QStringLiteral("org.example.Viewer")));

    model->state()->setStatisticsServiceAddress(QString());
    // With the address cleared, the same kind of call sends nothing more, and the popover no
    // longer offers to submit.
    screen->onAppSettingsChanged(filedApp, app, true);
    EXPECT_EQ(sentSuggestions().size(), 1) << "no address, nothing sent";
    clickRow(QStringLiteral("café.example"));
    EXPECT_FALSE(activityPopover().offerToSubmitSubview()->isVisibleTo(&activityPopover()))
        << "nothing to send to: no offer";
}

} // namespace
