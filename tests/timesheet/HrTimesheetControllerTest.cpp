// The hours timesheet screen on a real Model: the table and its cells, the header menus, the
// 10-minute toggles, the project colours of the strips and the refresh cycle.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "TimesheetFixture.h"

#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/HrTimesheetController.h"
#include "timesheet/HrTimesheetTableListCellView.h"
#include "timesheet/HrTimesheetTableModel.h"
#include "timesheet/HrTimesheetTableSummaryCellView.h"
#include "timesheet/HrTimesheetTableTimelineCellView.h"
#include "timesheet/TimesheetPopupTableHeaderCell.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

class HrTimesheetControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        // The colour #AA2200 is what the strips are later checked against.
        client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
        ASSERT_TRUE(client);
        // 09:00 hour: plan.txt 09:05-09:25 (half on the project), mail at 09:40; 14:00 hour: news.
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 600, client->databaseId()));
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 15), 600));
        ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 40), 120));
        ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 14, 20), 300));

        // The view model gets the shared state before the screen takes ownership of it.
        auto viewModel = std::make_unique<HrTimesheetViewModel>(*model);
        viewModel->setShared(&shared);
        screen.setViewModel(std::move(viewModel));
        // Fatal mode stops the test at the first inconsistency the table model shows during any
        // later change.
        tester = std::make_unique<QAbstractItemModelTester>(screen.tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Showing the screen and running pending events lets its appearing work, which loads
        // today, finish before each test reads it.
        screen.resize(1000, 600);
        screen.show();
        QApplication::processEvents();
    }

    template <typename Cell> Cell* cell(int row, int column) const
    {
        // qobject_cast gives nullptr when the cell at that place is another view type.
        return qobject_cast<Cell*>(screen.cellView(row, column));
    }
    HrTimesheetTableTimelineCellView* strip(int row) const
    {
        return cell<HrTimesheetTableTimelineCellView>(row, HrTimesheetTableModel::timelineColumn);
    }
    QString summaryLine(int row, int line) const
    {
        return cell<HrTimesheetTableSummaryCellView>(row, HrTimesheetTableModel::summaryColumn)
            ->lines()
            .at(line)
            ->text();
    }
    QStringList listNames(int row, int column) const
    {
        QStringList names;
        for (const QLabel* name : cell<HrTimesheetTableListCellView>(row, column)->nameFields())
            names << name->text();
        return names;
    }
    QString headerText(int column) const { return screen.headerCell(column)->text(); }
    // Opens a column's header menu, waits until it shows, triggers each action whose data equals
    // the mode, then closes the menu.
    void chooseInMenu(int column, qint64 mode)
    {
        screen.onHeaderClicked(column, QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen.headerMenu()->isVisible(); }));
        for (QAction* action : screen.headerMenu()->actions()) {
            if (action->data().toLongLong() == mode)
                action->trigger();
        }
        screen.headerMenu()->close();
    }

    // dialogs is declared before screen, so it is built before the screen's services are made from
    // it.
    FakeDialogs dialogs;
    std::optional<ProjectRecord> client;
    HrTimesheetController screen{ScreenServices{dialogs, {}, {}}};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(HrTimesheetControllerTest, AppearingShowsTodayWithARowPerHourWithTime)
{
    EXPECT_EQ(screen.property("identifier").toString(), QStringLiteral("hours-timesheet-root-view"));
    // The period selector starts on today, ending 86399 s after todayStart.
    EXPECT_EQ(screen.periodSelector()->timeRange(), (TimeRange{todayStart(), todayStart() + 86399, 1, 0, 86399}));
    EXPECT_TRUE(screen.periodSelector()->daysOnlyMode());
    EXPECT_TRUE(screen.periodSelector()->noHoursRange());
    // Only hours with time get rows: 09:00 and 14:00.
    ASSERT_EQ(screen.tableModel()->rowCount(), 2);
    EXPECT_EQ(screen.tableModel()->data(screen.tableModel()->index(1, 0), Qt::AccessibleTextRole).toString(),
              QStringLiteral("2:00 PM"));
    // 10 of 22 minutes is 45.45 %, shown as 45%; the 14:00 hour is all news, so its distracting
    // share is 100%.
    EXPECT_EQ(summaryLine(0, 0), QStringLiteral("Total: 22m 0s"));
    EXPECT_EQ(summaryLine(0, 1), QStringLiteral("Projects: 10m 0s (45%)"));
    EXPECT_EQ(summaryLine(1, 4), QStringLiteral("Distracting: 5m 0s (100%)"));
    // Here the left column lists apps and the right column categories; the slot after the last
    // item holds empty text.
    EXPECT_EQ(listNames(0, HrTimesheetTableModel::leftColumn).mid(0, 3),
              (QStringList{QStringLiteral("TextEditor"), QStringLiteral("Evolution"), QString()}));
    EXPECT_EQ(listNames(0, HrTimesheetTableModel::rightColumn).mid(0, 2),
              (QStringList{QStringLiteral("Development"), QStringLiteral("Email")}));
    // Rows show figures only.
    EXPECT_EQ(screen.tableView()->selectionMode(), QAbstractItemView::NoSelection);
}

TEST_F(HrTimesheetControllerTest, TheHeaderNamesTheColumnsAndTheListModes)
{
    EXPECT_EQ(headerText(0), QStringLiteral("TIME"));
    EXPECT_EQ(headerText(1), QStringLiteral("SUMMARY"));
    EXPECT_EQ(headerText(2), QStringLiteral("ACTIVITIES"));
    EXPECT_EQ(headerText(3), QStringLiteral("CATEGORIES"));
    EXPECT_FALSE(screen.headerCell(0)->isPopup());
    EXPECT_TRUE(screen.headerCell(2)->isPopup());
    EXPECT_EQ(screen.headerCell(0)->determineShift(), 40);
    EXPECT_EQ(screen.headerCell(1)->determineShift(), 8);
    EXPECT_EQ(screen.headerCell(3)->determineShift(), 9);
    EXPECT_FALSE(screen.headerCell(3)->arrows().isNull());
    QStringList items;
    // One menu serves both list columns; its five actions are the list modes.
    for (const QAction* action : screen.headerMenu()->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Activities"), QStringLiteral("Productive"), QStringLiteral("Neutral"),
                                  QStringLiteral("Distracting"), QStringLiteral("Categories")}));
}

TEST_F(HrTimesheetControllerTest, AModeChosenForTheRightColumnChangesOnlyThatColumnAndIsKept)
{
    const QStringList left = listNames(0, HrTimesheetTableModel::leftColumn);
    // Mode 22 is the Neutral entry; the right column then shows neutral items, here the mail app.
    chooseInMenu(HrTimesheetTableModel::rightColumn, 22);
    EXPECT_EQ(headerText(3), QStringLiteral("NEUTRAL"));
    EXPECT_EQ(headerText(2), QStringLiteral("ACTIVITIES"));
    EXPECT_EQ(listNames(0, HrTimesheetTableModel::rightColumn).first(), QStringLiteral("Evolution"));
    EXPECT_EQ(listNames(0, HrTimesheetTableModel::leftColumn), left);
    // Only the right column's choice is written; the left key reads 0.
    EXPECT_EQ(settingsFile.settings().value(QStringLiteral("timesheetRightListsTag")).toLongLong(), 22);
    EXPECT_EQ(settingsFile.settings().value(QStringLiteral("timesheetLeftListsTag"), 0).toLongLong(), 0);
}

TEST_F(HrTimesheetControllerTest, OnlyTheListColumnsOpenTheMenu)
{
    // The summary column opens no menu.
    screen.onHeaderClicked(HrTimesheetTableModel::summaryColumn, QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_FALSE(screen.headerMenu()->isVisible());
    // A menu that came from nowhere changes nothing.
    screen.headerMenu()->setProperty("identifier", QStringLiteral("summary"));
    LogCapture log;
    screen.onListModeSelected(screen.headerMenu()->actions().first());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong menu identifier: summary")});
    EXPECT_EQ(headerText(2), QStringLiteral("ACTIVITIES"));
    // A title update for a non-list column is logged the same way.
    screen.updateTitleOfListColumn(QStringLiteral("summary"));
    EXPECT_EQ(log.lines().last(), QStringLiteral("~x~> Wrong column id!"));
}

TEST_F(HrTimesheetControllerTest, TenMinuteTogglesNarrowTheRowAndTurnEachOtherOff)
{
    // The first row's strip has one toggle per ten-minute block of 09:00; only the first title
    // carries AM.
    HrTimesheetTableTimelineCellView* first = strip(0);
    ASSERT_NE(first, nullptr);
    const auto& buttons = first->buttons();
    QStringList titles;
    QList<bool> enabled;
    for (const DetailBlockButton* button : buttons) {
        titles << button->text();
        enabled << button->isEnabled();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("9:00 AM"), QStringLiteral("9:10"), QStringLiteral("9:20"),
                                   QStringLiteral("9:30"), QStringLiteral("9:40"), QStringLiteral("9:50")}));
    // 09:30 to 09:39 holds nothing.
    EXPECT_EQ(enabled, (QList<bool>{true, true, true, false, true, false}));

    // The 09:10 block holds 09:10-09:15 on the project and 09:15-09:20 off it: 10 minutes, half of
    // them on the project.
    buttons.at(1)->click();
    EXPECT_EQ(summaryLine(0, 0), QStringLiteral("Total: 10m 0s"));
    EXPECT_EQ(summaryLine(0, 1), QStringLiteral("Projects: 5m 0s (50%)"));
    // The strip is the same widget after the toggle, so the row is updated in place.
    EXPECT_EQ(strip(0), first);
    // Choosing 09:40 unchecks 09:10 and narrows the row to the 2 minutes of mail.
    buttons.at(4)->click();
    EXPECT_FALSE(buttons.at(1)->isChecked());
    EXPECT_EQ(summaryLine(0, 0), QStringLiteral("Total: 2m 0s"));
    EXPECT_EQ(listNames(0, HrTimesheetTableModel::leftColumn).first(), QStringLiteral("Evolution"));
    // The other row is left as it was.
    EXPECT_EQ(summaryLine(1, 0), QStringLiteral("Total: 5m 0s"));
    // Clicking the checked toggle again turns it off, and the whole hour returns.
    buttons.at(4)->click();
    EXPECT_EQ(summaryLine(0, 0), QStringLiteral("Total: 22m 0s"));

    // A refresh keeps the chosen block and shows it on its toggle.
    buttons.at(2)->click();
    // The 09:20 block holds the editor's 09:20-09:25, 5 minutes, which the refresh keeps.
    screen.refresh();
    EXPECT_TRUE(strip(0)->buttons().at(2)->isChecked());
    EXPECT_EQ(summaryLine(0, 0), QStringLiteral("Total: 5m 0s"));
}

TEST_F(HrTimesheetControllerTest, ProjectColoursRedrawOnlyTheStrips)
{
    const QColor projectColor(QStringLiteral("#AA2200"));
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // Minute 7 (09:07) is on the project, minute 17 (09:17) is not; bars are 2 pixels high with a
    // gap of 4 after every ten.
    const auto barColor = [this](int minute) {
        // Each minute is a 2-pixel bar and each ten minutes add 4 pixels of gap: minute 7 is read
        // at y = 14, minute 17 at 34 + 4 = 38.
        return strip(0)->timelineImage().pixelColor(10, 2 * minute + 4 * (minute / 10));
    };
    // Without project colours, bars take the productivity colour of the editor's category.
    EXPECT_EQ(barColor(7), theme.productive());
    QWidget* summary = screen.cellView(0, HrTimesheetTableModel::summaryColumn);
    // The toggle sets the view model's flag; minutes off the project, like 17, and empty ones,
    // like 33, then take the border colour.
    screen.projectTimelineToggle()->click();
    EXPECT_TRUE(screen.viewModel()->showProjectTimeline());
    EXPECT_EQ(barColor(7), projectColor);
    EXPECT_EQ(barColor(17), theme.border());
    EXPECT_EQ(barColor(33), theme.border());
    // The summary cell is the same widget, so only the strips were redrawn.
    EXPECT_EQ(screen.cellView(0, HrTimesheetTableModel::summaryColumn), summary);
    // Clearing the flag on the view model also unchecks the toggle.
    screen.viewModel()->setShowProjectTimeline(false);
    EXPECT_FALSE(screen.projectTimelineToggle()->isChecked());
    EXPECT_EQ(barColor(7), theme.productive());
    // Between the bands the strip stays clear.
    EXPECT_EQ(strip(0)->timelineImage().pixelColor(10, 21).alpha(), 0);
}

TEST_F(HrTimesheetControllerTest, ADayThatIsNoWholeDayShowsToday)
{
    // This range is no whole day, so the screen falls back to today and its two rows.
    screen.updateDisplayedDuration(TimeRange{at(3, 9, 5), at(3, 10, 5), 10, 3600, 86399});
    EXPECT_EQ(screen.periodSelector()->timeRange().start, todayStart());
    EXPECT_EQ(screen.tableModel()->rowCount(), 2);

    ASSERT_TRUE(build.historySpan(*mail, at(3, 9, 12, 0), 60));
    // A whole day from 05:00 on 9 March is kept, written to the UI state, and shows its one hour
    // with time, 12:00.
    screen.updateDisplayedDuration(dayFrom(at(3, 9, 5)));
    EXPECT_EQ(state().uiState().timeRange(), dayFrom(at(3, 9, 5)));
    EXPECT_EQ(screen.tableModel()->rowCount(), 1);
}

TEST_F(HrTimesheetControllerTest, ItRefreshesEveryThreeMinutesWhileShown)
{
    // A single-shot timer of 180000 ms, three minutes, runs while the screen is shown; hiding
    // stops it.
    EXPECT_TRUE(screen.refreshTimer().isActive());
    EXPECT_TRUE(screen.refreshTimer().isSingleShot());
    EXPECT_EQ(screen.refreshTimer().interval(), 180000);
    screen.hide();
    EXPECT_FALSE(screen.refreshTimer().isActive());
    // Time tracked meanwhile shows when the tab appears again.
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 30), 60));
    // Showing again restarts the timer and reloads, so the 10:30 mail adds a third hour row.
    screen.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.refreshTimer().isActive());
    EXPECT_EQ(screen.tableModel()->rowCount(), 3);
}

TEST_F(HrTimesheetControllerTest, ListCellsCountWhatDoesNotFit)
{
    // Twelve sites of 60 s each, 4 minutes apart from 16:00, all inside the 16:00 hour, which
    // becomes row 2.
    for (int index = 0; index < 12; ++index) {
        const auto site =
            build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("site%1.example").arg(index), 222);
        ASSERT_TRUE(site);
        ASSERT_TRUE(build.historySpan(*site, at(3, 10, 16, 0) + 240 * index, 60));
    }
    screen.refresh();
    ASSERT_EQ(screen.tableModel()->rowCount(), 3);
    const auto* list = cell<HrTimesheetTableListCellView>(2, HrTimesheetTableModel::leftColumn);
    // Seven items fit; slot 7 sums the other five into "5 more", 5 × 60 s = 5m 0s, with a
    // border-coloured swatch.
    EXPECT_EQ(list->nameFields().at(7)->text(), QStringLiteral("5 more"));
    EXPECT_EQ(list->timeFields().at(7)->text(), QStringLiteral("5m 0s"));
    EXPECT_EQ(list->swatches().at(7)->color(), ThemeManager::sharedInstance().border());
    const auto* categories = cell<HrTimesheetTableListCellView>(1, HrTimesheetTableModel::rightColumn);
    // The 14:00 hour has one category, so slot 1 shows a dash and a swatch with no valid colour.
    EXPECT_EQ(categories->timeFields().at(1)->text(), QStringLiteral("\u2013"));
    EXPECT_FALSE(categories->swatches().at(1)->color().isValid());
}

TEST_F(HrTimesheetControllerTest, ATitleDrawsItsArrowsRightAfterIt)
{
    const TimesheetPopupTableHeaderCell* right = screen.headerCell(HrTimesheetTableModel::rightColumn);
    const QRect frame(0, 0, 200, 28);
    // The title is 50.4 pixels wide here.
    const QPointF arrows = right->arrowsPosition(frame, 50.4);
    // x adds 4, the column's shift of 9, the title width taken as 50, and 4 more.
    EXPECT_EQ(arrows.x(), 4 + 9 + 50 + 4);
    // The arrows lie fully inside the 28-pixel-high frame.
    EXPECT_GT(arrows.y(), 0);
    EXPECT_LT(arrows.y() + right->arrows().height(), 28);
}

} // namespace
