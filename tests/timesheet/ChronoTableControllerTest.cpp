// The chronological list screen on a real Model: its cells and row heights, selection both ways,
// assigning with its confirmations, booking manual time into a pause and removing it, what the user
// is told when the store refuses a change, scrolling.
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "ScopedLocale.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/Localizer.h"
#include "core/database/DatabaseHistoryTables.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/TableIcon.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/ChronoTableCellViews.h"
#include "timesheet/ChronoTableController.h"
#include "timesheet/ChronoTableModel.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimePopoverController.h"
#include "timesheet/ManualTimeViewModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// Fixture that builds the Alpha and Beta projects and watches the controller's table model with a
// fatal QAbstractItemModelTester. It also records each reported selection and counts each update.
// Every update reloads the shared day data and the list, so tests read rows as the screen would
// show them after a change.
class ChronoTableControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        alpha = build.project(QStringLiteral("Alpha"), QStringLiteral("#2a9d8f"));
        beta = build.project(QStringLiteral("Beta"), QStringLiteral("#e76f51"));
        ASSERT_TRUE(alpha && beta);
        // The tester checks every change the controller makes to its model and fails the test at
        // once on any broken model rule.
        tester = std::make_unique<QAbstractItemModelTester>(list.tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Each report is kept in order, so a test can count the reports and read the last one.
        list.setOnSelectionChanged([this](const QList<TimeRange>& ranges) { reported.append(ranges); });
        list.setOnUpdated([this] {
            ++updates;
            // Reloading on every update lets a test inspect the new rows right after the change
            // that caused them.
            refresh();
        });
        // A fixed size gives stable row geometry and scroll ranges for the scrolling and popover
        // tests.
        list.resize(420, 300);
    }

    // Shows yesterday (9 March from 05:00), as the timeline tab's refresh does.
    void show()
    {
        shared.loadDay(dayFrom(at(3, 9, 5)));
        // A fresh view model over the current Model is built at each show, so spans built before
        // show appear in it.
        auto viewModel = std::make_unique<ChronoTableViewModel>(*model);
        viewModel->setShared(&shared);
        list.setViewModel(std::move(viewModel));
        list.reloadData();
        list.show();
        // Cell geometry, index widgets and mouse clicks all need an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    void refresh()
    {
        // Shared day data is reloaded before the list so the list reads the changed day.
        shared.reloadData();
        list.reloadData();
    }
    // Times on the shown day: y(10, 5) is 10:05 on the same day as show's at(3, 9, 5).
    static qint64 y(int hour, int minute = 0, int second = 0) { return at(3, 9, hour, minute, second); }

    // Linear search for the first row whose start time equals the moment, skipping rows without a
    // row view model; -1 when none matches, as after that time has been removed.
    int rowStartingAt(qint64 start) const
    {
        const ChronoTableViewModel& entries = *list.viewModel();
        for (int row = 0; row < entries.recordsCount(); ++row) {
            const ChronoTableRowViewModel* entry = entries.rowViewModelAt(row);
            if (entry && entry->startTime() == start)
                return row;
        }
        return -1;
    }
    void selectRows(const QList<int>& rows)
    {
        // Columns 0 and 1 of each row are selected through the view's selection model, replacing
        // any earlier selection.
        QItemSelection selection;
        for (const int row : rows)
            selection.select(list.tableModel()->index(row, 0), list.tableModel()->index(row, 1));
        list.tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    qint64 projectOfSpanAt(qint64 start)
    {
        // Reads the span's project straight from the month table that holds its start time; IFNULL
        // turns an unassigned span into -1, the same value projectIdOf(0) gives.
        return countRows(QStringLiteral("SELECT IFNULL(project_id, -1) FROM %1 WHERE start_time = %2;")
                             .arg(DatabaseHistoryTables::tableNameForTime(start))
                             .arg(start));
    }
    template <typename View> View* cellView(int row) const
    {
        // The widget placed over a row's activity cell; qobject_cast gives nullptr when there is
        // none or it is of another view type.
        return qobject_cast<View*>(
            list.tableView()->indexWidget(list.tableModel()->index(row, ChronoTableModel::activityColumn)));
    }

    // The en_US locale gives the 12-hour texts such as "10:00 AM" the tests compare, and is undone
    // when the fixture is destroyed.
    ScopedLocale locale{"en_US"};
    std::optional<ProjectRecord> alpha;
    std::optional<ProjectRecord> beta;
    FakeDialogs dialogs;
    // The controller asks its questions through dialogs, whose queued answers and shown alerts the
    // tests use.
    ChronoTableController list{dialogs};
    std::unique_ptr<QAbstractItemModelTester> tester;
    QList<QList<TimeRange>> reported;
    int updates = 0;
};

TEST_F(ChronoTableControllerTest, EachKindOfEntryHasItsCellAndHeight)
{
    // A 2-minute Alpha span from 10:00 and a 10-minute manual entry from 10:05 make eight rows.
    // The 10:10 header splits the manual entry, so the cell at row 4 covers only 10:05–10:10.
    ASSERT_TRUE(build.historySpan(*editor, y(10), 120, alpha->databaseId()));
    ASSERT_TRUE(build.manualTime(QStringLiteral("Meeting"), y(10, 5), 600));
    show();
    QTableView& table = *list.tableView();
    // idle, [10:00], plan.txt, idle, Meeting, [10:10], Meeting, idle
    const QList<ChronoTableModel::Kind> kinds{ChronoTableModel::Kind::idle,        ChronoTableModel::Kind::section,
                                              ChronoTableModel::Kind::windowTitle, ChronoTableModel::Kind::idle,
                                              ChronoTableModel::Kind::manual,      ChronoTableModel::Kind::section,
                                              ChronoTableModel::Kind::manual,      ChronoTableModel::Kind::idle};
    ASSERT_EQ(list.tableModel()->rowCount(), kinds.size());
    // Idle rows are 32 pixels high, headers and tracked titles 21, manual rows 24.
    const QList<int> heights{32, 21, 21, 32, 24, 21, 24, 32};
    for (int row = 0; row < kinds.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.tableModel()->kindAt(row), kinds.at(row));
        EXPECT_EQ(table.rowHeight(row), heights.at(row));
    }
    const QModelIndex header = list.tableModel()->index(1, ChronoTableModel::activityColumn);
    EXPECT_EQ(header.data().toString(), QStringLiteral("10:00 AM"));
    EXPECT_EQ(header.data(Qt::BackgroundRole).value<QColor>(),
              ThemeManager::sharedInstance().tableGroupCellBackground());

    const QModelIndex duration = list.tableModel()->index(2, ChronoTableModel::durationColumn);
    EXPECT_EQ(duration.data().toString(), QStringLiteral("2m 0s"));
    // The tooltip joins the span's full times and its project name with a newline.
    EXPECT_EQ(duration.data(Qt::ToolTipRole).toString(), QStringLiteral("10:00:00 AM – 10:02:00 AM\nAlpha"));
    EXPECT_EQ(duration.data(ChronoTableModel::ProjectColorRole).value<QColor>(), QColor(QStringLiteral("#2a9d8f")));
    EXPECT_EQ(duration.data(ChronoTableModel::ProductivityColorRole).value<QColor>(),
              ThemeManager::sharedInstance().productive());
    const QModelIndex title = list.tableModel()->index(2, ChronoTableModel::activityColumn);
    EXPECT_TRUE(title.data().toString().startsWith(QStringLiteral("plan.txt (")));
    // 8 is the length of "plan.txt", where the secondary part of the title begins.
    EXPECT_EQ(title.data(ChronoTableModel::SecondaryFromRole).toInt(), 8);
    EXPECT_FALSE(title.data(Qt::DecorationRole).value<QImage>().isNull());

    ChronoTableIdleCellView* idle = cellView<ChronoTableIdleCellView>(3);
    ASSERT_NE(idle, nullptr);
    // The gap from 10:02, when the 120-second span ends, to 10:05 shows as 3m 0s.
    EXPECT_EQ(idle->textField()->text(), QStringLiteral("Idle time 3m 0s\n10:02 AM – 10:05 AM"));
    EXPECT_EQ(idle->timeRange(), TimeRange::withBounds(y(10, 2), y(10, 5)));
    ChronoTableManualCellView* manual = cellView<ChronoTableManualCellView>(4);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->textField()->text(), QStringLiteral("Meeting"));
    EXPECT_EQ(manual->timeRange(), TimeRange::withBounds(y(10, 5), y(10, 10)));
    // Tracked rows get no manual cell view.
    EXPECT_EQ(cellView<ChronoTableManualCellView>(2), nullptr);

    // Headers and idle rows cannot be chosen, by click or by selecting everything.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(list.tableModel()->index(1, 0)).center());
    // Clicking the 10:00 header selects nothing.
    EXPECT_FALSE(list.hasSelectedRows());
    table.selectAll();
    QList<int> chosen;
    for (const QModelIndex& index : table.selectionModel()->selectedRows())
        chosen << index.row();
    // Sorted because selectedRows gives no fixed order; only the tracked row and the two manual
    // rows remain.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QList<int>{2, 4, 6}));
}

TEST_F(ChronoTableControllerTest, CellViewsFillTheirCellsSoAManualRowsPictureStandsUnderTheTrackedOnes)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 120, alpha->databaseId()));
    ASSERT_TRUE(build.manualTime(QStringLiteral("Meeting"), y(10, 5), 600));
    show();
    const QTableView& table = *list.tableView();
    const auto cell = [&](int row) {
        return table.visualRect(list.tableModel()->index(row, ChronoTableModel::activityColumn));
    };
    // Where the table draws a row's icon: the cell less the left inset, placed as TableIcon places
    // it.
    const auto drawnIcon = [&](int row) {
        return TableIcon::rectIn(cell(row).adjusted(ChronoTableCell::leftInset, 0, 0, 0));
    };
    // idle, [10:00], plan.txt, idle, Meeting, [10:10], Meeting, idle
    ASSERT_EQ(list.tableModel()->kindAt(2), ChronoTableModel::Kind::windowTitle);
    // Left edge of the icon drawn for the tracked row 2, to which each manual row's icon must line
    // up.
    const QRect tracked = drawnIcon(2);
    for (const int row : {4, 6}) {
        SCOPED_TRACE(row);
        ChronoTableManualCellView* manual = cellView<ChronoTableManualCellView>(row);
        ASSERT_NE(manual, nullptr);
        // The model gives manual rows a picture too; the view must not leave room for it.
        ASSERT_FALSE(list.tableModel()
                         ->index(row, ChronoTableModel::activityColumn)
                         .data(Qt::DecorationRole)
                         .value<QImage>()
                         .isNull());
        // The view may be laid out after show returns, so the test waits up to 2 s for it to cover
        // the whole cell.
        ASSERT_TRUE(QTest::qWaitFor([&] { return manual->geometry() == cell(row); }, 2000))
            << "view " << manual->geometry().x() << "," << manual->geometry().width() << " in cell " << cell(row).x()
            << "," << cell(row).width();
        const QLabel* icon = manual->iconView();
        // The icon label's rectangle in viewport coordinates, compared with the rectangle the
        // table draws for a tracked icon.
        const QRect shown(icon->mapTo(table.viewport(), QPoint(0, 0)), icon->size());
        EXPECT_EQ(shown, drawnIcon(row));
        EXPECT_EQ(shown.left(), tracked.left());
    }
    // The idle rows 0, 3 and 7 must cover their cells too.
    for (const int row : {0, 3, 7}) {
        SCOPED_TRACE(row);
        const ChronoTableIdleCellView* idle = cellView<ChronoTableIdleCellView>(row);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->geometry(), cell(row));
    }
}

TEST_F(ChronoTableControllerTest, UserSelectionsAreReportedAndMirroredOnesAreNot)
{
    // Three one-minute spans: editor at 10:00, browser at 10:01, mail at 10:05.
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    ASSERT_TRUE(build.historySpan(*browser, y(10, 1), 60));
    ASSERT_TRUE(build.historySpan(*mail, y(10, 5), 60));
    show();
    const int editorRow = rowStartingAt(y(10));
    const int mailRow = rowStartingAt(y(10, 5));
    QTableView& table = *list.tableView();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(list.tableModel()->index(editorRow, 1)).center());
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table.visualRect(list.tableModel()->index(mailRow, 1)).center());
    // One report per click: the plain click on the editor row, then the Control-click adding the
    // mail row.
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported.last(),
              (QList<TimeRange>{TimeRange::withBounds(y(10), y(10, 1)), TimeRange::withBounds(y(10, 5), y(10, 6))}));
    // Ranges reported from the list carry the custom-range period.
    EXPECT_EQ(reported.last().first().period, DisplayPeriod::customRange);

    reported.clear();
    // A selection set from outside through selectRanges selects the matching row but reports
    // nothing.
    list.selectRanges(QList<TimeRange>{TimeRange::withBounds(y(10, 1), y(10, 2))});
    EXPECT_TRUE(reported.isEmpty());
    ASSERT_EQ(table.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table.selectionModel()->selectedRows().first().row(), rowStartingAt(y(10, 1)));
    // nullopt clears the selection, again without a report.
    list.selectRanges(std::nullopt);
    EXPECT_FALSE(list.hasSelectedRows());
    EXPECT_TRUE(reported.isEmpty());

    // Deselecting by hand reports the empty selection.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualRect(list.tableModel()->index(editorRow, 1)).center());
    // Control-clicking the only selected row deselects it.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table.visualRect(list.tableModel()->index(editorRow, 1)).center());
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_TRUE(reported.last().isEmpty());
}

// One assignment case: the projects of the two selected spans and the target, each given as a
// choice index, with the expected confirmation text.
struct AssignCase {
    const char* name;
    int firstProject; // index into {none, Alpha, Beta}
    int secondProject;
    int target;
    const char* alertMessage; // none: no confirmation
};

class ChronoAssignTest : public ChronoTableControllerTest, public ::testing::WithParamInterface<AssignCase> {
protected:
    int projectIdOf(int choice) const
    {
        // Choice 0, or any value other than 1 and 2, gives -1, standing for no project.
        return choice == 1 ? alpha->databaseId() : choice == 2 ? beta->databaseId() : -1;
    }
};

TEST_P(ChronoAssignTest, AssigningConfirmsOnlyWhenTimeOfOtherProjectsIsInTheSelection)
{
    const AssignCase& c = GetParam();
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60, projectIdOf(c.firstProject)));
    ASSERT_TRUE(build.historySpan(*browser, y(10, 1), 60, projectIdOf(c.secondProject)));
    show();
    selectRows({rowStartingAt(y(10)), rowStartingAt(y(10, 1))});

    // Cancelling changes nothing; going on moves both rows.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton + 1);
    list.onAssignBtn(projectIdOf(c.target));
    if (c.alertMessage) {
        ASSERT_EQ(dialogs.shownAlerts().size(), 1);
        EXPECT_EQ(dialogs.shownAlerts().first().message, QString::fromUtf8(c.alertMessage));
        EXPECT_EQ(updates, 0);
        // A cancelled question leaves the first span on its old project.
        EXPECT_EQ(projectOfSpanAt(y(10)), projectIdOf(c.firstProject));
        dialogs.queueAlertAnswer(AlertAnswer::firstButton);
        list.onAssignBtn(projectIdOf(c.target));
    } else {
        EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    }
    // Either way exactly one update follows the completed assignment.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(projectOfSpanAt(y(10)), projectIdOf(c.target));
    EXPECT_EQ(projectOfSpanAt(y(10, 1)), projectIdOf(c.target));
}

// A selection already all on the target asks nothing. Moving time off another project asks by the
// target's name. Clearing counts the projects left (2). With no projects at all, nothing is asked.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChronoAssignTest,
    ::testing::Values(AssignCase{"AlphaAndAlphaToAlpha", 1, 1, 1, nullptr},
                      AssignCase{"NoneAndAlphaToBeta", 0, 1, 2, "Move the time to \"Beta\"?"},
                      AssignCase{"AlphaAndBetaToAlpha", 1, 2, 1, "Move the time to \"Alpha\"?"},
                      AssignCase{"AlphaAndBetaToNoProject", 1, 2, 0, "Remove the time from 2 projects?"},
                      AssignCase{"NoneToNoProject", 0, 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<AssignCase>& info) { return TestNames::from(info.param.name); });

TEST_F(ChronoTableControllerTest, AssigningARowMovesAllItsRecordsAndKeepsTheScrollPosition)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    // A second editor span, 10 seconds after the first ends, falls in the same row, as the
    // assertion on two records checks.
    ASSERT_TRUE(build.historySpan(*editor, y(10, 1, 10), 50));
    // Forty alternating browser and mail minutes from 11:00 make the list tall enough to scroll
    // past 200.
    for (int minute = 0; minute < 40; ++minute)
        ASSERT_TRUE(build.historySpan(minute % 2 ? *mail : *browser, y(11, minute), 60));
    show();
    const int row = rowStartingAt(y(10));
    ASSERT_EQ(list.viewModel()->rowViewModelAt(row)->historyRecords().size(), 2);
    QScrollBar& scroll = *list.tableView()->verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 200);
    selectRows({row});
    scroll.setValue(200);
    // Assigning a row moves every history record it holds, so both editor spans change project.
    list.onAssignBtn(alpha->databaseId());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(projectOfSpanAt(y(10)), alpha->databaseId());
    EXPECT_EQ(projectOfSpanAt(y(10, 1, 10)), alpha->databaseId());
    // The reload after the update keeps the scroll position.
    EXPECT_EQ(scroll.value(), 200);
    EXPECT_EQ(list.viewModel()->rowViewModelAt(row)->projectName(), QStringLiteral("Alpha"));
}

// A full disk: the assignment is not made, the user is told, and the list keeps the selection for
// another try, which works once there is room.
TEST_F(ChronoTableControllerTest, AnAssignmentTheStoreRefusesIsToldAndChangesNothing)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    ASSERT_TRUE(build.historySpan(*mail, y(10, 1), 60, beta->databaseId()));
    show();
    selectRows({rowStartingAt(y(10)), rowStartingAt(y(10, 1))});
    // Goes on at the reassign question, which is asked because the mail span is on Beta.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    {
        // The limit holds only within this block, so the retry below has room.
        const FileSizeLimit full(16);
        list.onAssignBtn(alpha->databaseId());
    }
    ASSERT_EQ(dialogs.shownAlerts().size(), 2) << "the reassign question, then the failure";
    const Alert& told = dialogs.shownAlerts().last();
    EXPECT_EQ(told.style, AlertStyle::critical);
    EXPECT_EQ(told.message, Localizer::text(QStringLiteral("timeline.chrono.assign.failed.message")));
    EXPECT_EQ(told.informativeText, Localizer::text(QStringLiteral("timeline.chrono.assign.failed.description")));
    EXPECT_EQ(updates, 0);
    // Neither span moved: the editor span still has no project and the mail span stays on Beta.
    EXPECT_EQ(projectOfSpanAt(y(10)), -1);
    EXPECT_EQ(projectOfSpanAt(y(10, 1)), beta->databaseId());
    EXPECT_EQ(list.tableView()->selectionModel()->selectedRows().size(), 2);

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    list.onAssignBtn(alpha->databaseId());
    // The retry asks the question once more, the third alert, and then succeeds.
    EXPECT_EQ(dialogs.shownAlerts().size(), 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(projectOfSpanAt(y(10)), alpha->databaseId());
    EXPECT_EQ(projectOfSpanAt(y(10, 1)), alpha->databaseId());
}

TEST_F(ChronoTableControllerTest, AnIdleRowsButtonOpensTheManualTimePopoverForThePause)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    // Spans at 10:00 and 10:30 leave a pause from 10:01 to 10:30.
    ASSERT_TRUE(build.historySpan(*editor, y(10, 30), 60));
    // The manual activity to book, chosen later as row 0 of the popover's table.
    ASSERT_TRUE(build.manualActivity(QStringLiteral("Meeting")));
    // Narrow, at the screen's left end: room for the popover on the buttons' right.
    list.resize(300, 300);
    list.move(list.screen()->availableGeometry().topLeft());
    show();
    // The idle row starting at 10:01 is the pause between the two spans.
    ChronoTableIdleCellView* idle = cellView<ChronoTableIdleCellView>(rowStartingAt(y(10, 1)));
    ASSERT_NE(idle, nullptr);
    QTest::mouseClick(idle->addButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return list.manualTimePopover()->isShown(); }));
    ManualTimeController& entry = *list.manualTimePopoverController()->manualTimeController();
    EXPECT_EQ(entry.viewModel()->timeRange(), TimeRange::withBounds(y(10, 1), y(10, 30)));
    // The popover opens beside the button, on its right.
    const QRect button(idle->addButton()->mapToGlobal(QPoint(0, 0)), idle->addButton()->size());
    const QRect popover = list.manualTimePopover()->geometry();
    EXPECT_TRUE(popover.top() <= button.center().y() && button.center().y() <= popover.bottom());
    // QRect::right is the last pixel inside, so the popover starts one pixel past it plus the gap.
    EXPECT_EQ(popover.left(), button.right() + 1 + CustomPopover::gap);

    // A second request while it is open waits for it to close.
    ChronoTableIdleCellView* first = cellView<ChronoTableIdleCellView>(0);
    QTest::mouseClick(first->addButton(), Qt::LeftButton);
    EXPECT_EQ(entry.viewModel()->timeRange(), TimeRange::withBounds(y(10, 1), y(10, 30)));
    list.manualTimePopover()->close();
    // After the close, the waiting request opens the popover again for that first pause.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry.viewModel()->timeRange().start == at(3, 9, 5); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return list.manualTimePopover()->isShown(); }));
    EXPECT_EQ(updates, 0) << "closing without booking changes nothing";

    // Booking closes it with its button and the day is read again.
    entry.tableView()->selectRow(0);
    QTest::mouseClick(entry.addBtn(), Qt::LeftButton);
    // Booking causes the update, whose reload shows the booked time.
    ASSERT_TRUE(QTest::qWaitFor([this] { return updates == 1; }));
    EXPECT_FALSE(list.manualTimePopover()->isShown());
    // The whole pause from the day's start is booked.
    EXPECT_EQ(list.tableModel()->kindAt(0), ChronoTableModel::Kind::section);
    EXPECT_EQ(list.tableModel()->kindAt(1), ChronoTableModel::Kind::manual);
    EXPECT_EQ(list.viewModel()->rowViewModelAt(1)->startTime(), at(3, 9, 5));
    // A manual row also starts at 9:50, so the booking reaches on toward the 10:00 span.
    EXPECT_EQ(list.tableModel()->kindAt(rowStartingAt(y(9, 50))), ChronoTableModel::Kind::manual);
}

TEST_F(ChronoTableControllerTest, AManualRowsButtonRemovesItsTimeAndAFailureIsToldAndLeavesTheList)
{
    ASSERT_TRUE(build.manualTime(QStringLiteral("Meeting"), y(14), 1200));
    ASSERT_TRUE(build.manualTime(QStringLiteral("Meeting"), y(15), 600));
    show();
    const int rows = list.tableModel()->rowCount();
    ChronoTableManualCellView* manual = cellView<ChronoTableManualCellView>(rowStartingAt(y(14)));
    ASSERT_NE(manual, nullptr);

    // From here, DELETE on the month table holding 14:00 is refused, so the removal fails.
    ASSERT_TRUE(refuse(QStringLiteral("DELETE"), DatabaseHistoryTables::tableNameForTime(y(14))));
    {
        LogCapture log;
        QTest::mouseClick(manual->removeButton(), Qt::LeftButton);
        // The failure is logged with the refusal reason.
        EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Can't remove manual activity by ID: refused")));
    }
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message,
              Localizer::text(QStringLiteral("timeline.chrono.remove-manual-time.failed.message")));
    EXPECT_EQ(updates, 0);
    // A failed removal leaves every row in place and causes no update.
    EXPECT_EQ(list.tableModel()->rowCount(), rows);
    // Lifting the refusal lets the same button remove the time on the next click.
    ASSERT_TRUE(allow(QStringLiteral("DELETE"), DatabaseHistoryTables::tableNameForTime(y(14))));

    QTest::mouseClick(manual->removeButton(), Qt::LeftButton);
    // A successful removal adds no alert.
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(rowStartingAt(y(14)), -1);
    EXPECT_NE(rowStartingAt(y(15)), -1) << "the other stretch of the same activity stays";
}

TEST_F(ChronoTableControllerTest, ScrollingBringsTheRowOrItsHeaderToTheTopAndASearchClearsTheSelection)
{
    for (int minute = 0; minute < 40; ++minute)
        ASSERT_TRUE(build.historySpan(minute % 2 ? *mail : *browser, y(11, minute), 60));
    show();
    // 11:20:30 lies inside the browser minute from 11:20; the list scrolls so that the header
    // above that row, not the row itself, comes to the top.
    list.scrollToTimestamp(y(11, 20, 30));
    const int header = list.viewModel()->rowForTimestamp(y(11, 20, 30));
    ASSERT_NE(list.viewModel()->sectionViewModelAt(header), nullptr);
    EXPECT_EQ(list.tableView()->rowAt(0), header);

    selectRows({rowStartingAt(y(11, 1))});
    reported.clear();
    // A search clears the selection without reporting it.
    list.refilterData(QStringLiteral("INBOX"));
    EXPECT_FALSE(list.hasSelectedRows());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(list.viewModel()->searchFilter(), QStringLiteral("INBOX"));
    // Every remaining non-idle row belongs to the Inbox activity, even though the filter is
    // written as "INBOX".
    for (int row = 0; row < list.tableModel()->rowCount(); ++row) {
        if (const ChronoTableRowViewModel* entry = list.viewModel()->rowViewModelAt(row); entry && !entry->isIdle()) {
            EXPECT_EQ(entry->activityName(), QStringLiteral("Inbox"));
        }
    }
}

} // namespace
