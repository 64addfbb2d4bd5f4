/*
 * Drives ProjectHistoryController as a shown widget over the fixture's model. Each test builds a
 * ProjectHistoryViewModel for a project, a mode and a selection setting, hands it to the
 * controller and refreshes. It then checks the outline through mouse clicks, the notifications
 * posted, the empty-outline hint, saved selections and the unfolding of day rows. A
 * QAbstractItemModelTester stays on the controller's outline model, so every change a test causes
 * is also checked for model consistency. Each call to showHistory replaces both the view model and
 * that tester.
 */
#include "ProjectsTestSupport.h"

#include "core/Notifications.h"
#include "projects/ProjectHistoryCells.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectHistoryOutlineModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// Seconds in a 24-hour day, the frame length of a saved range for an ordinary day.
constexpr qint64 day = 86400;

class ProjectHistoryControllerTest : public ProjectsModelTest {
protected:
    void SetUp() override
    {
        ProjectsModelTest::SetUp();
        // Showing the window and waiting until it is exposed gives the outline real geometry, so
        // visualRect and the QTest mouse clicks land on the cells the tests aim at.
        controller.resize(560, 360);
        controller.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller));
    }

    // The controller set up as a user of the given kind sets it up.
    void showHistory(qint32 projectId, quint64 mode, bool selectable)
    {
        // The view model is made fresh on each call and its ownership passes to the controller.
        // Selection and mode are set before setViewModel, so the controller takes them as given.
        auto viewModel = std::make_unique<ProjectHistoryViewModel>(model, projectId);
        viewModel->setSelectionEnabled(selectable);
        viewModel->setMode(mode);
        controller.setViewModel(std::move(viewModel));
        // The tester is made after setViewModel because it watches the controller's outline model.
        // With Fatal reporting, any inconsistent model signal aborts the test. Assigning the
        // unique_ptr destroys the tester from an earlier call.
        tester = std::make_unique<QAbstractItemModelTester>(controller.outlineModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // refresh is what reads the rows into the outline, so tests assert on row counts only
        // after this returns.
        controller.refresh();
    }

    // Clicks the centre of the button the delegate draws inside the open-column cell of a
    // top-level row. It uses the delegate's own buttonRect, so the click follows wherever the
    // button is laid out.
    void clickOpenButton(int row)
    {
        QTreeView* outline = controller.outline();
        const QRect cell =
            outline->visualRect(controller.outlineModel()->index(row, ProjectHistoryOutlineModel::openColumn));
        // An invalid rect means the row is out of range or not laid out, so the click would go
        // astray; the test stops instead.
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                          ProjectHistoryButtonDelegate::buttonRect(cell).center());
    }

    ProjectHistoryController controller;
    // Rebuilt by each showHistory, after the view model whose outline it watches has been set.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

// A record at 04:30 falls before the 05:00 day start, so its day row starts at 05:00 on the
// previous calendar day. The open button must ask for that start, not for the tracked time.
TEST_F(ProjectHistoryControllerTest, TheOpenButtonAsksForTheMainWindowThenTheTimesheetOfTheShiftedDay)
{
    track(localTime(2026, 3, 3, 4, 30), 900); // before 05:00: the day of 2 March
    showHistory(project.databaseId(), ProjectHistoryViewModel::allTimeMode, false);
    // Row 0 is the month heading and row 1 the only day row.
    ASSERT_EQ(controller.outlineModel()->rowCount(), 2);

    // In each spied emission, argument 0 is the notification name and argument 2 its user info
    // map.
    QSignalSpy posted(&fixture.center, &NotificationCenter::posted);
    clickOpenButton(1);

    // Exactly two posts, in this order: the main window first with an empty user info, then the
    // timesheet.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.at(0).at(0).toString(), Notifications::showMainWindow);
    EXPECT_TRUE(posted.at(0).at(2).toMap().isEmpty());
    EXPECT_EQ(posted.at(1).at(0).toString(), Notifications::showTimesheet);
    const QVariantMap userInfo = posted.at(1).at(2).toMap();
    // The timestamp is the day row's 05:00 start on the previous calendar day, not the 04:30
    // tracked.
    EXPECT_EQ(userInfo.value(Notifications::timestampKey).toLongLong(), localTime(2026, 3, 2, 5));

    // A heading has no button.
    posted.clear();
    // The click goes where the button would sit, but on the heading's row 0, and must post
    // nothing.
    const QRect headingCell = controller.outline()->visualRect(controller.outlineModel()->index(0, 2));
    QTest::mouseClick(controller.outline()->viewport(), Qt::LeftButton, {},
                      ProjectHistoryButtonDelegate::buttonRect(headingCell).center());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(ProjectHistoryControllerTest, TheHintStandsInTheEmptyOutlineAndSaysWhyItIsEmpty)
{
    // With no time tracked, all-time mode gives no rows, and the hint says that the project has
    // none.
    showHistory(project.databaseId(), ProjectHistoryViewModel::allTimeMode, false);
    EXPECT_TRUE(controller.noRecordsHint()->isVisible());
    EXPECT_EQ(controller.noRecordsHint()->text(), QStringLiteral("No time is assigned to this project yet."));

    // Project id -1 gives an invoice without a project. In uninvoiced mode with selection on, the
    // hint gives that reason instead.
    showHistory(-1, ProjectHistoryViewModel::uninvoicedMode, true);
    EXPECT_TRUE(controller.noRecordsHint()->isVisible());
    EXPECT_TRUE(controller.noRecordsHint()->text().startsWith(QStringLiteral("This invoice is not for a project")));

    // Once one day holds time, the same all-time view has rows and the hint hides.
    track(localTime(2026, 3, 2, 10), 600);
    showHistory(project.databaseId(), ProjectHistoryViewModel::allTimeMode, false);
    EXPECT_FALSE(controller.noRecordsHint()->isVisible());
}

TEST_F(ProjectHistoryControllerTest, SavedSelectionIsFoundAgainAndKeptOverARefresh)
{
    // Three days tracked with 600, 1200 and 1800 seconds; in uninvoiced mode all three are day
    // rows.
    track(localTime(2026, 3, 2, 10), 600);
    track(localTime(2026, 3, 3, 10), 1200);
    track(localTime(2026, 3, 4, 10), 1800);
    showHistory(project.databaseId(), ProjectHistoryViewModel::uninvoicedMode, true);
    QList<QList<ProjectTotals>> reported;
    // The callback collects every list of chosen days the controller reports.
    controller.setOnSelectionChanged([&reported](const QList<ProjectTotals>& days) { reported << days; });

    // The 3 March range no longer matches (its time changed since); the others are found.
    controller.setupWithSelection({InvoiceRange(localTime(2026, 3, 4, 5), day, 1800),
                                   InvoiceRange(localTime(2026, 3, 3, 5), day, 600),
                                   InvoiceRange(localTime(2026, 3, 2, 5), day, 600)});
    QList<qint64> starts;
    for (const ProjectTotals& selected : controller.selectedTotals())
        starts << selected.startTime();
    // The ranges were passed latest first, but selectedTotals comes back in outline order,
    // earliest first.
    EXPECT_EQ(starts, (QList<qint64>{localTime(2026, 3, 2, 5), localTime(2026, 3, 4, 5)}));
    // Finding the saved selection reports through the callback, and the last report holds the two
    // days found.
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last().size(), 2);

    // A refresh reloads the rows and keeps both chosen days.
    controller.refresh();
    EXPECT_EQ(controller.selectedTotals().size(), 2);

    // A heading cannot be chosen.
    controller.outline()->selectionModel()->select(controller.outlineModel()->index(0, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Even when the heading row is selected through the selection model directly, rather than by a
    // click, the chosen days stay at two.
    EXPECT_EQ(controller.selectedTotals().size(), 2);
}

TEST_F(ProjectHistoryControllerTest, WithoutSelectionNothingCanBeSelected)
{
    track(localTime(2026, 3, 2, 10), 600);
    // Selection is off: the view model was set up with selectable false.
    showHistory(project.databaseId(), ProjectHistoryViewModel::allTimeMode, false);
    // A saved range that matches the day exactly is still not chosen while selection is off.
    controller.setupWithSelection({InvoiceRange(localTime(2026, 3, 2, 5), day, 600)});
    EXPECT_TRUE(controller.selectedTotals().isEmpty());

    QTreeView* outline = controller.outline();
    // A click on the day row's first cell does not select it either.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->visualRect(controller.outlineModel()->index(1, 0)).center());
    EXPECT_TRUE(controller.selectedTotals().isEmpty());
}

TEST_F(ProjectHistoryControllerTest, ExpandingADayShowsItsCategoriesAndSavedRangesStayFlat)
{
    // Two categories on one day, so the day row gets two children once unfolded.
    track(localTime(2026, 3, 2, 10), 900, *coding);
    track(localTime(2026, 3, 2, 11), 1800, *mailing);
    showHistory(project.databaseId(), ProjectHistoryViewModel::allTimeMode, false);
    const QModelIndex dayIndex = controller.outlineModel()->index(1, 0);
    controller.outline()->expand(dayIndex);
    // Categories are read when the view first asks for them, so the test waits for the child count
    // instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.outlineModel()->rowCount(dayIndex) == 2; }));
    EXPECT_TRUE(controller.outline()->isExpanded(dayIndex));

    // A snapshot view model replaces the shown one. Its rows come from the saved ranges passed
    // next, not from tracked records.
    auto snapshot = std::make_unique<ProjectHistoryViewModel>(model, project.databaseId());
    snapshot->setMode(ProjectHistoryViewModel::snapshotMode);
    controller.setViewModel(std::move(snapshot));
    // One saved range holding 2700 seconds, the day's 900 plus 1800.
    controller.setupWithSavedRanges({InvoiceRange(localTime(2026, 3, 2, 5), day, 2700)});
    EXPECT_EQ(controller.outlineModel()->rowCount(), 1);
    EXPECT_FALSE(controller.outlineModel()->hasChildren(controller.outlineModel()->index(0, 0)));
    // With only flat rows, the tree draws no expand decoration at its root.
    EXPECT_FALSE(controller.outline()->rootIsDecorated());
}
