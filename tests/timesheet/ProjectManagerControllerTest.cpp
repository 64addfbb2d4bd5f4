// The project manager screen on a real Model: the two halves with their titles and hint, the drag
// payload and the drop, double clicks, the day buttons, the handle and the refresh cycle.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "TimesheetFixture.h"

#include "core/TimeTools.h"
#include "shell/kit/HorizontalResizeHandleView.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledTextField.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/ProjectManagerController.h"
#include "timesheet/ProjectManagerTableController.h"
#include "timesheet/ProjectManagerTableModel.h"
#include "tracking/Model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>

namespace {

// Sets up three spans on the fixture's current day: 3599 seconds of editor and 3600 seconds of
// mail with no project, and 300 seconds of browser on Client. The screen is then built over the
// real Model, so each test starts with two unassigned rows on the left and one Client row on the
// right.
class ProjectManagerControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        client = build.project(QStringLiteral("Client"));
        ASSERT_TRUE(client);
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 3599));
        ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 11, 0), 3600));
        ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 13, 0), 300, client->databaseId()));
        // The shared range is set to today's day before the view model receives the shared object,
        // so the first load reads this day's history.
        shared.changeTimeRange(dayFrom(todayStart()));

        // The screen takes ownership of the view model. Its shared view model is attached before
        // it is handed over.
        auto viewModel = std::make_unique<ProjectManagerViewModel>(*model);
        viewModel->setShared(&shared);
        screen.setViewModel(std::move(viewModel));
        // In Fatal mode, each tester fails the test at the first breach of the item-model contract
        // during the resets, moves and refreshes that follow.
        for (ProjectManagerTableController* half : {left(), right()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                half->tableModel(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        // The screen is shown and pending events are processed, so visibility checks and the
        // refresh timer see a shown tab.
        screen.resize(1000, 600);
        screen.show();
        QApplication::processEvents();
    }

    ProjectManagerTableController* left() const { return screen.leftSortingTableController(); }
    ProjectManagerTableController* right() const { return screen.rightSortingTableController(); }
    QStringList rowTitles(const ProjectManagerTableController* half) const
    {
        QStringList titles;
        // Titles come in the model's row order, which is the order the half displays.
        for (const TotalHistoryRecord& row : half->tableModel()->rows())
            titles << row.activityRecord().title().unicodeText();
        return titles;
    }
    QString cell(const ProjectManagerTableController* half, int row, int column) const
    {
        return half->tableModel()->index(row, column).data().toString();
    }

    std::optional<ProjectRecord> client;
    FakeDialogs dialogs;
    ProjectManagerController screen{ScreenServices{dialogs, {}, {}}};
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(ProjectManagerControllerTest, TheHalvesShowUnassignedTimeAndTheFirstProject)
{
    // Unassigned time is project id -1. The right half falls back to the first project, Client.
    EXPECT_EQ(left()->projectId(), -1);
    EXPECT_EQ(rowTitles(left()), (QStringList{QStringLiteral("Inbox"), QStringLiteral("plan.txt")}));
    EXPECT_EQ(right()->projectId(), client->databaseId());
    EXPECT_EQ(rowTitles(right()), QStringList{QStringLiteral("news.example")});
    // The left half's header sums its rows: 3599 + 3600 = 7199 seconds.
    EXPECT_EQ(left()->activityColumnTitle(),
              "UNASSIGNED TIME (" + TimeTools::localizedDurationStringFor(7199, 5) + ")");
    EXPECT_EQ(right()->activityColumnTitle(), "Client (" + TimeTools::localizedDurationStringFor(300, 5) + ")");
    // Day buttons only for a project's list.
    EXPECT_TRUE(left()->prevDayBtn()->isHidden());
    EXPECT_FALSE(right()->prevDayBtn()->isHidden());
    // The tooltip quotes the project's title.
    EXPECT_EQ(right()->prevDayBtn()->toolTip(), QStringLiteral("Previous day with time of \"Client\""));
    EXPECT_TRUE(right()->noProjectHint()->isHidden());
    EXPECT_EQ(screen.periodSelector()->timeRange(), dayFrom(todayStart()));
}

TEST_F(ProjectManagerControllerTest, DurationsShowSecondsBelowAnHourAndActivitiesTheirApplication)
{
    // Inbox: exactly an hour; plan.txt: 59 minutes 59 seconds.
    EXPECT_EQ(cell(left(), 0, ProjectManagerTableModel::durationColumn),
              TimeTools::localizedDurationStringFor(3600, 5));
    // Inbox is exactly an hour and plan.txt is one second short. The next line shows that the two
    // format arguments give different strings, so the cell's format depends on the duration.
    EXPECT_EQ(cell(left(), 1, ProjectManagerTableModel::durationColumn),
              TimeTools::localizedDurationStringFor(3599, 4));
    EXPECT_NE(TimeTools::localizedDurationStringFor(3599, 4), TimeTools::localizedDurationStringFor(3599, 5));
    // An activity row shows its title followed by its application in parentheses.
    // SecondaryFromRole returns 5, which matches the length of the title "Inbox".
    EXPECT_EQ(cell(left(), 0, ProjectManagerTableModel::activityColumn), QStringLiteral("Inbox (Evolution)"));
    EXPECT_EQ(left()
                  ->tableModel()
                  ->index(0, ProjectManagerTableModel::activityColumn)
                  .data(ProjectManagerTableModel::SecondaryFromRole),
              QVariant(5));
    // The browser row has no parenthesised part.
    EXPECT_EQ(cell(right(), 0, ProjectManagerTableModel::activityColumn), QStringLiteral("news.example"));
}

TEST_F(ProjectManagerControllerTest, DraggedRowsCarryTheirIdsAndOneDropMovesThemAll)
{
    // Three indexes are given, two of them from row 0. The payload still holds each row's id once,
    // in row order: mail, then editor.
    const QModelIndexList rows = {left()->tableModel()->index(0, 0), left()->tableModel()->index(0, 1),
                                  left()->tableModel()->index(1, 0)};
    // mimeData returns an owned pointer, so it is wrapped to be freed at the end of the test.
    const std::unique_ptr<QMimeData> data(left()->tableModel()->mimeData(rows));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("com.pelinor.zentalo.timesheet.project-sorting"))),
              QStringLiteral("%1\n%2").arg(mail->databaseId()).arg(editor->databaseId()));

    // A single acceptDrop moves both activities to Client. The right half then lists them largest
    // first: 3600, 3599, then the browser's 300.
    EXPECT_TRUE(right()->acceptDrop(data.get()));
    EXPECT_TRUE(rowTitles(left()).isEmpty());
    EXPECT_EQ(rowTitles(right()),
              (QStringList{QStringLiteral("Inbox"), QStringLiteral("plan.txt"), QStringLiteral("news.example")}));
}

TEST_F(ProjectManagerControllerTest, BadDraggedIdsAreLoggedAndSkipped)
{
    QMimeData data;
    // The payload is "0", then "abc", then the editor's id. Both invalid entries are logged as 0,
    // and the editor's valid id still moves, which leaves only Inbox on the left.
    data.setData(ProjectManagerTableModel::mimeType, QStringLiteral("0\nabc\n%1").arg(editor->databaseId()).toUtf8());
    LogCapture log;
    EXPECT_TRUE(right()->acceptDrop(&data));
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Got wrong activity from timesheet drag'n'drop: 0"),
                                        QStringLiteral("~x~> Got wrong activity from timesheet drag'n'drop: 0")}));
    EXPECT_EQ(rowTitles(left()), QStringList{QStringLiteral("Inbox")});
}

// A drop that does not come from the other half (here: from no table at all) is refused.
TEST_F(ProjectManagerControllerTest, ADropFromElsewhereMovesNothing)
{
    // The drop carries no source table. QDropEvent does not take ownership of its mime data, so
    // the data is deleted by hand after the event.
    auto* data = new QMimeData;
    data->setData(ProjectManagerTableModel::mimeType, QByteArray::number(editor->databaseId()));
    QWidget* viewport = right()->tableView()->viewport();
    // The event goes to the viewport, which is where a QTableView receives drops.
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    // The refused drop leaves the left half's rows as they were.
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(rowTitles(left()), (QStringList{QStringLiteral("Inbox"), QStringLiteral("plan.txt")}));
    delete data;
}

TEST_F(ProjectManagerControllerTest, ADoubleClickMovesTheRowToTheOtherHalf)
{
    // The right half's only row goes to the left half, which then has three rows.
    right()->onDoubleClick(right()->tableModel()->index(0, 1));
    EXPECT_TRUE(rowTitles(right()).isEmpty());
    EXPECT_EQ(rowTitles(left()).size(), 3);
    // Outside the rows nothing happens.
    right()->onDoubleClick(QModelIndex());
    // An invalid index changes nothing.
    EXPECT_EQ(rowTitles(left()).size(), 3);
}

TEST_F(ProjectManagerControllerTest, TheHeaderMenuChangesTheListAndNeverOffersTheOtherHalfsList)
{
    // A second project is created and the screen refreshed, so the header menu can offer it.
    const auto second = build.project(QStringLiteral("Second"));
    ASSERT_TRUE(second);
    screen.refresh();
    left()->onHeaderClicked(QPoint(100, 100));
    // The menu is shown after the click returns, so the test waits until it becomes visible.
    ASSERT_TRUE(QTest::qWaitFor([this] { return left()->headerMenu()->isVisible(); }));
    QList<qint64> tags;
    for (const QAction* action : left()->headerMenu()->actions())
        tags << action->data().toLongLong();
    // Each action carries a list tag. The offer is unassigned time (99) and Second. Client is left
    // out because the right half shows it.
    EXPECT_EQ(tags, (QList<qint64>{99, ProjectManagerViewModel::tagFromProjectId(second->databaseId())}));
    // The menu is hidden after triggering the action so that it does not stay open. The chosen tag
    // is also stored in the Model's UI state.
    left()->headerMenu()->actions().at(1)->trigger();
    left()->headerMenu()->hide();
    EXPECT_EQ(left()->projectId(), second->databaseId());
    EXPECT_EQ(model->state()->uiState().timesheetProjectsLeftListsTag(),
              ProjectManagerViewModel::tagFromProjectId(second->databaseId()));
}

TEST_F(ProjectManagerControllerTest, NoActiveProjectShowsTheHint)
{
    // Deleting the only project leaves no active project. The right half then shows the hint, uses
    // project id 0, has no rows and hides its day buttons.
    model->overwriteProjectRecord(client, std::nullopt);
    screen.refresh();
    EXPECT_FALSE(right()->noProjectHint()->isHidden());
    EXPECT_EQ(right()->projectId(), 0);
    EXPECT_EQ(right()->tableModel()->rowCount(), 0);
    EXPECT_TRUE(right()->prevDayBtn()->isHidden());
}

TEST_F(ProjectManagerControllerTest, DayButtonsStepToTheProjectsDaysAndStopAtItsFirst)
{
    // Client now also has time on an earlier day. The previous-day button moves both the period
    // selector and the shared range to that day's 05:00 start, and the right half shows that day's
    // single Client row.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 6, 9, 0), 60, client->databaseId()));
    right()->onPrevDayBtn();
    EXPECT_EQ(screen.periodSelector()->timeRange().start, at(3, 6, 5));
    EXPECT_EQ(shared.currentTimeRange().start, at(3, 6, 5));
    EXPECT_EQ(rowTitles(right()), QStringList{QStringLiteral("plan.txt")});

    // There is no earlier Client day, so the range stays. The next-day button then returns to
    // today, where Client also has time.
    right()->onPrevDayBtn();
    EXPECT_EQ(shared.currentTimeRange().start, at(3, 6, 5));
    right()->onNextDayBtn();
    EXPECT_EQ(shared.currentTimeRange().start, todayStart());
}

TEST_F(ProjectManagerControllerTest, SearchAndProductivityBoxesFilterTheRows)
{
    // The search ignores case: "PLAN" keeps plan.txt.
    screen.searchField()->setText(QStringLiteral("PLAN"));
    EXPECT_EQ(rowTitles(left()), QStringList{QStringLiteral("plan.txt")});
    screen.searchField()->clear();
    // With the productive box unchecked, the editor's row is hidden and only Inbox remains.
    screen.productiveBox()->setChecked(false);
    EXPECT_EQ(rowTitles(left()), QStringList{QStringLiteral("Inbox")});
}

TEST_F(ProjectManagerControllerTest, TheHandleSetsTheLeftWidth)
{
    // The handle positions 0 and 1 give left widths of 180 and 552.
    screen.resizeHolders(0);
    EXPECT_EQ(screen.leftHolderWidth(), 180);
    screen.resizeHolders(1);
    EXPECT_EQ(screen.leftHolderWidth(), 180 + 372);
}

// The 180 s refresh runs while the tab is shown and stops while it is not.
TEST_F(ProjectManagerControllerTest, TheRefreshTimerRunsOnlyWhileTheTabIsShown)
{
    // The timer fires every 180 seconds while the tab is shown.
    EXPECT_TRUE(screen.refreshTimer().isActive());
    EXPECT_EQ(screen.refreshTimer().interval(), 180 * 1000);
    screen.hide();
    EXPECT_FALSE(screen.refreshTimer().isActive());
    // This span is added while the tab is hidden. It appears after show, so showing the tab also
    // refreshes the lists. The right half then lists news.example (300 s) before plan.txt (60 s).
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 60, client->databaseId()));
    screen.show();
    EXPECT_TRUE(screen.refreshTimer().isActive());
    EXPECT_EQ(rowTitles(right()), (QStringList{QStringLiteral("news.example"), QStringLiteral("plan.txt")}));
}

} // namespace
