// The timeline screen on a real Model: pointer positions to seconds, clicks and drags over the
// strips, the search guard, scrolling to the day's first hour and notes through the popover, also
// when the store refuses them.
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/Localizer.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/selectors/PeriodSelectorController.h"
#include "timesheet/ChronoTableController.h"
#include "timesheet/ChronoTableModel.h"
#include "timesheet/NoteEditingPopoverController.h"
#include "timesheet/TimelineCellView.h"
#include "timesheet/TimelineChartContainer.h"
#include "timesheet/TimelineController.h"
#include "timesheet/TimelineTrackingTableView.h"
#include "tracking/Model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

class TimelineControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
        ASSERT_TRUE(client);
        // Nothing before 09:00; time at 09:00-09:03 on the project, 10:12 and 10:20 without one.
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 180, client->databaseId()));
        ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 12), 40));
        ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 20, 10), 40));
        shared.changeTimeRange(dayFrom(todayStart()));
        auto viewModel = std::make_unique<TimelineViewModel>(*model);
        viewModel->setShared(&shared);
        screen.setViewModel(std::move(viewModel));
        screen.resize(1100, 700);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }

    TimelineTrackingTableView& table() const { return *screen.tableView(); }
    // The position over a row's strip that stands for the second.
    QPoint pointFor(qint64 timestamp) const
    {
        const int row = screen.viewModel()->rowForTimestamp(timestamp);
        const TimelineCellView* cell = table().cellForRow(row);
        const qint64 second = timestamp - cell->viewModel()->startTime();
        const int x = int(second / 60) * 6 + 6 + 3;
        return cell->chartContainer()->mapTo(table().rowsView(), QPoint(x, 16));
    }
    // Presses on a row (the gesture reaches the table through the row), drags and releases.
    void gesture(qint64 from, qint64 to) const
    {
        QWidget* rows = table().rowsView();
        QTest::mousePress(rows, Qt::LeftButton, {}, pointFor(from));
        if (std::abs(to - from) >= 60) {
            QMouseEvent move(QEvent::MouseMove, pointFor(to), rows->mapToGlobal(pointFor(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
        }
        QTest::mouseRelease(rows, Qt::LeftButton, {}, pointFor(to));
    }
    static bool showsSelection(const TimelineCellView* cell)
    {
        const QImage& image = cell->chartContainer()->selectionBuffer();
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, 1)) != 0)
                return true;
        return false;
    }
    ChronoTableController& list() const { return *screen.chronoTableController(); }
    // The start of every selected row of the list, in row order.
    QList<qint64> listSelection() const
    {
        QList<qint64> starts;
        for (const QModelIndex& index : list().tableView()->selectionModel()->selectedRows())
            starts.append(list().viewModel()->rowViewModelAt(index.row())->startTime());
        std::sort(starts.begin(), starts.end());
        return starts;
    }
    int listRowStartingAt(qint64 start) const
    {
        for (int row = 0; row < list().viewModel()->recordsCount(); ++row) {
            const ChronoTableRowViewModel* entry = list().viewModel()->rowViewModelAt(row);
            if (entry && !entry->isIdle() && entry->startTime() == start)
                return row;
        }
        return -1;
    }
    // Selects list rows as the user does.
    void selectInList(const QList<qint64>& starts) const
    {
        QItemSelection selection;
        for (const qint64 start : starts) {
            const int row = listRowStartingAt(start);
            selection.select(list().tableModel()->index(row, 0), list().tableModel()->index(row, 1));
        }
        list().tableView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    int projectOfSpanAt(qint64 time) const
    {
        model->updateHistoryTotalsFor(dayFrom(todayStart()), 3600);
        for (const SingleHistoryRecord& span : model->historyTotals()->history())
            if (span.time()->start() == time)
                return span.projectDatabaseId();
        return 0;
    }

    QList<TimeRange> selected() const { return screen.selectedRanges().value_or(QList<TimeRange>()); }
    static TimeRange range(qint64 start, qint64 end) { return TimeRange::withBounds(start, end); }

    // Opens the note popover of the row and waits until it shows.
    NoteEditingPopoverController& openNote(int row)
    {
        TimelineCellView* cell = table().cellForRow(row);
        table().ensureWidgetVisible(cell);
        cell->noteButton()->click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return screen.noteEditingPopover()->isShown(); }));
        return *screen.noteEditingPopoverController();
    }
    void closeNote()
    {
        screen.noteEditingPopover()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen.noteEditingPopoverController()->active(); }));
    }
    // Closes the note popover as a click elsewhere does and waits until its edit was handled (after
    // which a refused note's popover is back).
    void closeNoteAndSettle()
    {
        screen.noteEditingPopover()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen.noteEditingPopover()->disappearancePending(); }));
    }
    QList<NoteRecord> notes() const { return model->findNotesForTimeRange(dayFrom(todayStart())); }

    std::optional<ProjectRecord> client;
    FakeDialogs dialogs;
    TimelineController screen{ScreenServices{dialogs, {}, {}}};
};

// x in a strip to the second of the hour: 6 points a minute after a 6-point start, the last
// second at the strip's end.
struct StripCase {
    const char* name;
    int x;
    qint64 seconds;
};

void PrintTo(const StripCase& given, std::ostream* out)
{
    *out << given.name;
}

class StripPositionTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripPositionTest, PositionsInAStripAreSecondsOfTheHour)
{
    EXPECT_EQ(TimelineTrackingTableView::secondsForStripX(GetParam().x), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Timeline, StripPositionTest,
                         ::testing::Values(StripCase{"LeftEdge", 0, 0}, StripCase{"StartOfFirstMinute", 6, 0},
                                           StripCase{"HalfAMinute", 9, 30}, StripCase{"SecondMinute", 12, 60},
                                           StripCase{"LastMinute", 360, 3540}, StripCase{"EndOfStrip", 366, 3599},
                                           StripCase{"BeyondTheEnd", 367, 3599}),
                         [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST_F(TimelineControllerTest, PointsOverAStripAreSecondsOfItsRowAndOthersNone)
{
    const TimelineCellView* ten = table().cellForRow(5);
    const QPoint strip = ten->chartContainer()->mapTo(table().rowsView(), QPoint(0, 0));
    EXPECT_EQ(table().timestampAt(strip + QPoint(12, 10)), at(3, 10, 10, 1));
    EXPECT_EQ(table().timestampAt(strip + QPoint(366, 10)), at(3, 10, 10, 59, 59));
    // The hour's label and the note button are no part of the strip.
    EXPECT_EQ(table().timestampAt(ten->textField()->geometry().center() + ten->pos()), -1);
    EXPECT_EQ(table().timestampAt(ten->noteButton()->geometry().center() + ten->pos()), -1);
}

TEST_F(TimelineControllerTest, ThePressAndReleaseDecideBetweenClickAndDrag)
{
    // 59 s of timeline apart: a click on the recorded minute 10:12 selects that minute.
    gesture(at(3, 10, 10, 12, 0), at(3, 10, 10, 12, 59));
    EXPECT_EQ(selected(), QList<TimeRange>{range(at(3, 10, 10, 12), at(3, 10, 10, 13))});
    EXPECT_TRUE(showsSelection(table().cellForRow(5)));

    // A second click anywhere clears it.
    gesture(at(3, 10, 14, 0), at(3, 10, 14, 0));
    EXPECT_FALSE(screen.selectedRanges());
    EXPECT_FALSE(showsSelection(table().cellForRow(5)));

    // 60 s apart: a drag, widened to whole minutes.
    gesture(at(3, 10, 10, 30, 0), at(3, 10, 10, 31, 0));
    EXPECT_EQ(selected(), QList<TimeRange>{range(at(3, 10, 10, 30), at(3, 10, 10, 32))});
}

TEST_F(TimelineControllerTest, AClickOnIdleTimeSelectsTheWholePause)
{
    gesture(at(3, 10, 10, 15, 30), at(3, 10, 10, 15, 30));
    EXPECT_EQ(selected(), QList<TimeRange>{range(at(3, 10, 10, 13), at(3, 10, 10, 20))});
}

TEST_F(TimelineControllerTest, ADragOverTheHourIsShownInBothRows)
{
    gesture(at(3, 10, 10, 58, 30), at(3, 10, 11, 3, 10));
    const QList<TimeRange> expected{range(at(3, 10, 10, 58), at(3, 10, 11)), range(at(3, 10, 11), at(3, 10, 11, 4))};
    EXPECT_EQ(selected(), expected);
    EXPECT_TRUE(showsSelection(table().cellForRow(5)));
    EXPECT_TRUE(showsSelection(table().cellForRow(6)));
    EXPECT_FALSE(showsSelection(table().cellForRow(7)));
}

TEST_F(TimelineControllerTest, WhileSearchingTheStripsTakeNoGesture)
{
    screen.searchField()->setText(QStringLiteral("inbox"));
    EXPECT_EQ(screen.hint()->text(), Localizer::text(QStringLiteral("timeline.hint.search")));
    gesture(at(3, 10, 10, 12), at(3, 10, 10, 12));
    gesture(at(3, 10, 10, 30), at(3, 10, 10, 40));
    EXPECT_FALSE(screen.selectedRanges());
    screen.searchField()->clear();
    EXPECT_EQ(screen.hint()->text(), Localizer::text(QStringLiteral("timeline.hint.regular")));
    gesture(at(3, 10, 10, 12), at(3, 10, 10, 12));
    EXPECT_TRUE(screen.selectedRanges());
}

TEST_F(TimelineControllerTest, TheListFollowsTheStripsWithoutReportingBack)
{
    const QAbstractItemModelTester tester(list().tableModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(screen.assignBtn()->isEnabled());
    // A drag over both mail rows selects them in the list; the strips keep the dragged range
    // rather than taking the list's rows back.
    gesture(at(3, 10, 10, 11, 30), at(3, 10, 10, 21, 0));
    const QList<TimeRange> dragged{range(at(3, 10, 10, 11), at(3, 10, 10, 22))};
    EXPECT_EQ(selected(), dragged);
    EXPECT_EQ(listSelection(), (QList<qint64>{at(3, 10, 10, 12), at(3, 10, 10, 20, 10)}));
    EXPECT_TRUE(screen.assignBtn()->isEnabled());

    // A click on idle time selects the pause on the strips and no row of the list: nothing to assign.
    gesture(at(3, 10, 14, 0), at(3, 10, 14, 0));
    gesture(at(3, 10, 10, 15, 30), at(3, 10, 10, 15, 30));
    EXPECT_EQ(selected(), QList<TimeRange>{range(at(3, 10, 10, 13), at(3, 10, 10, 20))});
    EXPECT_TRUE(listSelection().isEmpty());
    EXPECT_FALSE(screen.assignBtn()->isEnabled());
}

TEST_F(TimelineControllerTest, RowsChosenInTheListShowOnTheStrips)
{
    selectInList({at(3, 10, 10, 12), at(3, 10, 10, 20, 10)});
    const QList<TimeRange> expected{range(at(3, 10, 10, 12), at(3, 10, 10, 13)),
                                    range(at(3, 10, 10, 20), at(3, 10, 10, 21))};
    EXPECT_EQ(selected(), expected);
    EXPECT_TRUE(showsSelection(table().cellForRow(5)));
    EXPECT_TRUE(screen.assignBtn()->isEnabled());
    // The list's selection stays as the user made it.
    EXPECT_EQ(listSelection(), (QList<qint64>{at(3, 10, 10, 12), at(3, 10, 10, 20, 10)}));

    list().tableView()->clearSelection();
    EXPECT_FALSE(screen.selectedRanges());
    EXPECT_FALSE(showsSelection(table().cellForRow(5)));
    EXPECT_FALSE(screen.assignBtn()->isEnabled());
}

TEST_F(TimelineControllerTest, AssigningAsksBeforeTakingTimeOffItsProject)
{
    // The 09:01 minute belongs to the project; the pop-up's "no project" would take it off.
    gesture(at(3, 10, 9, 1, 10), at(3, 10, 9, 1, 10));
    EXPECT_EQ(listSelection(), QList<qint64>{at(3, 10, 9)});
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(-1));

    // Cancelled: nothing changes.
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    screen.assignBtn()->click();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().at(0).message, shared.createUnassignAlert({client->databaseId()}).message);
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 9)), client->databaseId());

    // Confirmed: the time has no project, and the day is shown again without a selection.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    screen.assignBtn()->click();
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 9)), -1);
    EXPECT_FALSE(screen.selectedRanges());
    const int nine = screen.viewModel()->rowForTimestamp(at(3, 10, 9));
    EXPECT_TRUE(screen.viewModel()->viewModelForRow(nine)->drawingData().at(1).projectsData().isEmpty());

    // Giving time of no project to the project needs no question.
    gesture(at(3, 10, 10, 12, 10), at(3, 10, 10, 12, 10));
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(client->databaseId()));
    screen.assignBtn()->click();
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 12)), client->databaseId());
}

TEST_F(TimelineControllerTest, TheSearchNarrowsTheListAndDropsTheSelection)
{
    gesture(at(3, 10, 10, 11, 30), at(3, 10, 10, 21, 0));
    screen.searchField()->setText(QStringLiteral("PLAN"));
    EXPECT_FALSE(screen.selectedRanges());
    EXPECT_TRUE(listSelection().isEmpty());
    EXPECT_EQ(list().viewModel()->searchFilter(), QStringLiteral("PLAN"));
    EXPECT_NE(listRowStartingAt(at(3, 10, 9)), -1);
    EXPECT_EQ(listRowStartingAt(at(3, 10, 10, 12)), -1);
}

TEST_F(TimelineControllerTest, TheDayOpensAtItsFirstRecordedHour)
{
    const int nine = screen.viewModel()->rowForTimestamp(at(3, 10, 9));
    EXPECT_EQ(table().verticalScrollBar()->value(), table().cellForRow(nine)->y());
    // Another day picked: it opens at its own first hour, 07:00, without the last day's selection.
    gesture(at(3, 10, 10, 12), at(3, 10, 10, 12));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 7, 10), 60));
    screen.periodSelector()->leftBtn()->click();
    EXPECT_FALSE(screen.selectedRanges());
    const int seven = screen.viewModel()->rowForTimestamp(at(3, 9, 7, 10));
    ASSERT_NE(seven, -1);
    EXPECT_EQ(table().verticalScrollBar()->value(), table().cellForRow(seven)->y());
}

TEST_F(TimelineControllerTest, ANoteIsWrittenChangedAndClearedThroughThePopover)
{
    const int ten = 5;
    const qint64 hour = at(3, 10, 10);
    // Opened and closed without typing: nothing is stored.
    openNote(ten);
    closeNote();
    EXPECT_TRUE(model->findNotesForTimeRange(dayFrom(todayStart())).isEmpty());

    // Typed text becomes a note at the hour's first second, and the row grows for it.
    openNote(ten).noteField()->setPlainText(QStringLiteral("Planning the release\nwith the whole team\nand more"));
    closeNote();
    QList<NoteRecord> notes = model->findNotesForTimeRange(dayFrom(todayStart()));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().timestamp(), hour);
    EXPECT_GT(table().cellForRow(ten)->height(), TimelineCellView::baseHeight + 20);
    EXPECT_EQ(table().cellForRow(ten)->noteField()->text(), notes.first().text());

    // Reopened, it shows the stored text; a change of letter case alone is stored.
    NoteEditingPopoverController& again = openNote(ten);
    EXPECT_EQ(again.noteField()->toPlainText(), notes.first().text());
    again.noteField()->setPlainText(QStringLiteral("PLANNING"));
    closeNote();
    notes = model->findNotesForTimeRange(dayFrom(todayStart()));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().text(), QStringLiteral("PLANNING"));

    // Cleared: the note is gone and the row is back to its height.
    openNote(ten).noteField()->clear();
    closeNote();
    EXPECT_TRUE(model->findNotesForTimeRange(dayFrom(todayStart())).isEmpty());
    EXPECT_EQ(table().cellForRow(ten)->height(), TimelineCellView::baseHeight);
}

// A full disk: a note the store refuses is not lost. Its popover comes back with the text and says
// so, again at every refused try; the note is stored once there is room, or dropped on the user's word.
TEST_F(TimelineControllerTest, ANoteTheStoreRefusesStaysInItsPopoverUntilStoredOrDiscarded)
{
    const int ten = 5;
    const QString typed = QStringLiteral("Call the printer\nabout the proofs");
    NoteEditingPopoverController& popover = openNote(ten);
    EXPECT_FALSE(popover.refusalField()->isVisible());
    popover.noteField()->setPlainText(typed);
    {
        const FileSizeLimit full(16);
        for (int attempt = 0; attempt < 2; ++attempt) {
            closeNoteAndSettle();
            ASSERT_TRUE(screen.noteEditingPopover()->isShown()) << "attempt " << attempt;
            EXPECT_EQ(popover.noteField()->toPlainText(), typed);
            EXPECT_TRUE(popover.refusalField()->isVisible());
            EXPECT_EQ(popover.refusalField()->text(), Localizer::text(QStringLiteral("timeline.note.not-saved")));
            EXPECT_TRUE(popover.discardBtn()->isVisible());
        }
    }
    EXPECT_TRUE(notes().isEmpty());
    // With room again, the next closing stores it and the popover stays closed.
    closeNoteAndSettle();
    EXPECT_FALSE(screen.noteEditingPopover()->isShown());
    ASSERT_EQ(notes().size(), 1);
    EXPECT_EQ(notes().first().text(), typed);
    EXPECT_FALSE(openNote(ten).refusalField()->isVisible());

    // A change refused while its hour's button is out of sight waits for the next opening of the hour.
    popover.noteField()->setPlainText(QStringLiteral("Call the printer today"));
    table().cellForRow(ten)->noteButton()->hide();
    {
        const FileSizeLimit full(16);
        closeNoteAndSettle();
    }
    EXPECT_FALSE(screen.noteEditingPopover()->isShown());
    EXPECT_EQ(notes().first().text(), typed);
    table().cellForRow(ten)->noteButton()->show();
    openNote(ten);
    EXPECT_EQ(popover.noteField()->toPlainText(), QStringLiteral("Call the printer today"));
    EXPECT_TRUE(popover.refusalField()->isVisible());

    // Discard drops the change: the stored note stays as it was, and the log says so.
    LogCapture log;
    QTest::mouseClick(popover.discardBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover.active(); }));
    EXPECT_EQ(notes().first().text(), typed);
    EXPECT_TRUE(log.contains("could not be saved was discarded"));
    EXPECT_EQ(openNote(ten).noteField()->toPlainText(), typed);
    EXPECT_FALSE(popover.refusalField()->isVisible());
    closeNote();
}

// The program has to end with the note popover open: the typed note is stored as closing would
// store it; one the store refuses is logged as lost when the popover goes.
TEST_F(TimelineControllerTest, ANoteOpenWhenTheProgramEndsIsStoredOrLoggedAsLost)
{
    NoteEditingPopoverController& popover = openNote(5);
    popover.noteField()->setPlainText(QStringLiteral("Proofs sent"));
    popover.settleWithoutAsking();
    ASSERT_EQ(notes().size(), 1);
    EXPECT_EQ(notes().first().text(), QStringLiteral("Proofs sent"));

    LogCapture log;
    {
        NoteEditingPopoverController refused;
        refused.setOnNoteChanged(
            [](const std::optional<NoteRecord>&, const std::optional<NoteRecord>&) { return false; });
        refused.setupWithNote(std::nullopt, at(3, 10, 11));
        refused.viewWillAppear();
        refused.noteField()->setPlainText(QStringLiteral("Call the printer"));
        refused.settleWithoutAsking();
        EXPECT_TRUE(refused.hasUnsavedText());
    }
    const QString hour = QDateTime::fromSecsSinceEpoch(at(3, 10, 11)).toString(Qt::ISODate);
    EXPECT_TRUE(log.contains(QStringLiteral("The notes of %1 could not be saved and are lost").arg(hour).toStdString()))
        << log.text();
}

TEST_F(TimelineControllerTest, ANoteAskedForWhileAnotherIsOpenWaitsForIt)
{
    openNote(5).noteField()->setPlainText(QStringLiteral("First"));
    table().cellForRow(6)->noteButton()->click();
    EXPECT_EQ(screen.noteEditingPopoverController()->timestamp(), at(3, 10, 10));
    screen.noteEditingPopover()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return screen.noteEditingPopover()->isShown() &&
               screen.noteEditingPopoverController()->timestamp() == at(3, 10, 11);
    }));
    EXPECT_EQ(screen.viewModel()->noteForRow(5)->text(), QStringLiteral("First"));
    closeNote();
}

TEST_F(TimelineControllerTest, ANoteOfAnotherSecondIsLoggedAndANewNoteTakesTheHour)
{
    LogCapture log;
    NoteEditingPopoverController popover;
    std::optional<NoteRecord> reportedOld;
    std::optional<NoteRecord> reportedNew;
    popover.setOnNoteChanged([&](const std::optional<NoteRecord>& oldNote, const std::optional<NoteRecord>& newNote) {
        reportedOld = oldNote;
        reportedNew = newNote;
        return true;
    });
    const NoteRecord off(7, at(3, 10, 10, 0, 1), QStringLiteral("Off"));
    popover.setupWithNote(off, at(3, 10, 10));
    EXPECT_TRUE(log.contains("Note timestamps are not equal"));
    popover.viewWillAppear();
    popover.noteField()->setPlainText(QStringLiteral("On"));
    popover.viewWillDisappear();
    EXPECT_EQ(reportedOld, off);
    EXPECT_EQ(reportedNew, NoteRecord(7, at(3, 10, 10), QStringLiteral("On")));
}

} // namespace
