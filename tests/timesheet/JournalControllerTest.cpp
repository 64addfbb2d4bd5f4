// The journal screen on a real Model: the outline and its expansions, the selection's ranges, and
// deleting and assigning through the dialogs.
#include "FakeDialogs.h"
#include "TimesheetFixture.h"

#include "core/TimeTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"
#include "timesheet/JournalController.h"
#include "timesheet/JournalOutlineModel.h"
#include "timesheet/JournalOutlineProjectCellView.h"
#include "tracking/Model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// Sets up a day with two coloured projects and four spans, hands the journal view model bound to
// shared to a visible controller, and keeps a model tester checking the outline model for the
// whole test.
class JournalControllerTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
        internal = build.project(QStringLiteral("Internal"), QStringLiteral("#0055AA"));
        ASSERT_TRUE(client && internal);
        // 10:00 block: plan.txt 10:00-10:03 on Client, mail 10:05-10:06 on Internal, news 10:07 none.
        // 10:20 block: plan.txt 10:21-10:22 without a project.
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 180, client->databaseId()));
        ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 5), 60, internal->databaseId()));
        ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 10, 7), 30));
        ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 21), 60));
        // The shared range is set to the day before the view model is made, so the controller's
        // first load shows that day.
        shared.changeTimeRange(dayFrom(todayStart()));

        auto viewModel = std::make_unique<JournalViewModel>(*model);
        viewModel->setShared(&shared);
        // The controller takes ownership of the view model.
        screen.setViewModel(std::move(viewModel));
        // Created after the view model is set, so it watches the filled outline; Fatal mode aborts
        // the test on any breach of the item-model rules.
        tester = std::make_unique<QAbstractItemModelTester>(screen.outlineModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        screen.resize(1000, 600);
        screen.show();
        // Showing the widget and handling pending events lets the tree lay out before tests expand
        // and select rows.
        QApplication::processEvents();
    }

    // Walks from a ten-minute block to one of its minute rows and then to a piece within that
    // minute; -1 stops at the level above.
    QModelIndex rowOf(int block, int minute = -1, int piece = -1) const
    {
        QModelIndex index = screen.outlineModel()->index(block, 0);
        if (minute >= 0)
            index = screen.outlineModel()->index(minute, 0, index);
        if (piece >= 0)
            index = screen.outlineModel()->index(piece, 0, index);
        return index;
    }
    void select(const QModelIndex& index) const
    {
        // Select without clearing adds the whole row to what is already selected, so several calls
        // build one selection.
        screen.outline()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    qint64 secondsOnDay() const
    {
        // Totals are refreshed for the day before each read, so the sum reflects any deletion done
        // since.
        model->updateHistoryTotalsFor(dayFrom(todayStart()), 3600);
        qint64 seconds = 0;
        for (const SingleHistoryRecord& span : model->historyTotals()->history())
            seconds += span.time()->duration();
        return seconds;
    }
    // Gives the project id of the span that starts exactly at the time, or 0 when no span starts
    // there.
    int projectOfSpanAt(qint64 time) const
    {
        model->updateHistoryTotalsFor(dayFrom(todayStart()), 3600);
        for (const SingleHistoryRecord& span : model->historyTotals()->history())
            if (span.time()->start() == time)
                return span.projectDatabaseId();
        return 0;
    }

    std::optional<ProjectRecord> client;
    std::optional<ProjectRecord> internal;
    FakeDialogs dialogs;
    // Built on fake dialogs, so alerts are recorded and answered from a queue instead of shown.
    JournalController screen{ScreenServices{dialogs, {}, {}}};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(JournalControllerTest, TheOutlineShowsTheDayWithTimesNamesAndProjects)
{
    const JournalOutlineModel& outline = *screen.outlineModel();
    ASSERT_EQ(outline.rowCount(), 2);
    // Block 0 has five minute rows: three for the editor from 10:00, one for mail at 10:05 and one
    // for news at 10:07.
    EXPECT_EQ(outline.rowCount(rowOf(0)), 5);
    EXPECT_EQ(outline.index(0, JournalOutlineModel::timeColumn).data().toString(),
              JournalOutlineItemViewModel::clockText(at(3, 10, 10, 0)));
    EXPECT_EQ(outline.index(0, JournalOutlineModel::projectColumn).data().toString(),
              QStringLiteral("Several projects"));
    EXPECT_EQ(outline.index(1, JournalOutlineModel::projectColumn).data().toString(), QStringLiteral("No project"));
    // Minute row 3 is 10:05; its first piece is the mail span.
    const QModelIndex piece = rowOf(0, 3, 0);
    EXPECT_EQ(outline.index(0, JournalOutlineModel::timeColumn, piece.parent()).data().toString(),
              QStringLiteral(":00"));
    EXPECT_EQ(outline.index(0, JournalOutlineModel::activityColumn, piece.parent()).data().toString(),
              QStringLiteral("Inbox (Evolution)"));
    EXPECT_EQ(outline.index(0, JournalOutlineModel::projectColumn, piece.parent()).data().toString(),
              QStringLiteral("Internal"));
}

TEST_F(JournalControllerTest, AProjectCellShowsEachProjectsShareOfTheTrackedTime)
{
    JournalViewModel& journal = *screen.viewModel();
    JournalOutlineItemViewModel& block = *journal.outlineRootItems().at(0);
    block.seal();
    const JournalOutlineProjectCellView cell = JournalOutlineProjectCellView::forItem(block, journal);
    EXPECT_EQ(cell.text, QStringLiteral("Several projects"));
    EXPECT_EQ(cell.toolTip,
              QStringLiteral("Client: %1, Internal: %2")
                  .arg(TimeTools::localizedDurationStringFor(180, 4), TimeTools::localizedDurationStringFor(60, 4)));
    // 270 s tracked: Client 180, Internal 60, the rest without a project.
    const QList<QRectF> bars = cell.barRects(QSizeF(27, 12));
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars.at(0), QRectF(0, 0, 18, 12));
    EXPECT_EQ(bars.at(1), QRectF(18, 0, 6, 12));
    EXPECT_EQ(cell.parts.at(0).color, QColor(QStringLiteral("#AA2200")));
    // The background behind the bars is the theme's border colour.
    EXPECT_EQ(cell.background, ThemeManager::sharedInstance().border());

    // One project: its title, its time as the tool tip.
    JournalOutlineProjectCellView single;
    single.setupWrapperWithProjects(journal.allProjects(), journal.sortedProjectIds(), {{client->databaseId(), 120}},
                                    240);
    EXPECT_EQ(single.text, QStringLiteral("Client"));
    EXPECT_EQ(single.toolTip, TimeTools::localizedDurationStringFor(120, 4));
    // 120 of 240 s fills half of 24, so the bar is 12 wide.
    EXPECT_EQ(single.barRects(QSizeF(24, 12)), (QList<QRectF>{QRectF(0, 0, 12, 12)}));

    // A project the view model does not know shows as none.
    JournalOutlineProjectCellView unknown;
    unknown.setupWrapperWithProjects(journal.allProjects(), journal.sortedProjectIds(), {{9999, 60}}, 60);
    EXPECT_EQ(unknown.text, QStringLiteral("No project"));
    // A project missing from the view model's project list gets neither its name nor a bar.
    EXPECT_TRUE(unknown.barRects(QSizeF(24, 12)).isEmpty());
    JournalOutlineProjectCellView piece;
    piece.setupItemWithProject(std::nullopt);
    EXPECT_EQ(piece.text, QStringLiteral("No project"));
    EXPECT_EQ(piece.background, ThemeManager::sharedInstance().border());
}

TEST_F(JournalControllerTest, ExpandingASelectedBlockSelectsItsMinutesInstead)
{
    // With nothing selected both buttons are off.
    EXPECT_FALSE(screen.deleteBtn()->isEnabled());
    EXPECT_FALSE(screen.assignBtn()->isEnabled());
    select(rowOf(0));
    EXPECT_TRUE(screen.deleteBtn()->isEnabled());
    screen.outline()->expand(rowOf(0));

    QItemSelectionModel& selection = *screen.outline()->selectionModel();
    EXPECT_FALSE(selection.isRowSelected(0, QModelIndex()));
    for (int minute = 0; minute < 3; ++minute)
        EXPECT_TRUE(selection.isRowSelected(minute, rowOf(0)));
    // Expanding block 0 is recorded under one ten-minute key.
    EXPECT_EQ(screen.viewModel()->expandedTenMinuteKeys().size(), 1);
}

TEST_F(JournalControllerTest, ExpandedBlocksComeBackAfterARefreshWithoutBeingRecordedAgain)
{
    screen.outline()->expand(rowOf(1));
    screen.outline()->expand(rowOf(1, 0));
    const QSet<QString> blocks = screen.viewModel()->expandedTenMinuteKeys();
    // The refresh reloads the outline; the expansions come back from the stored keys.
    screen.refresh();
    EXPECT_TRUE(screen.outline()->isExpanded(rowOf(1)));
    EXPECT_TRUE(screen.outline()->isExpanded(rowOf(1, 0)));
    EXPECT_FALSE(screen.outline()->isExpanded(rowOf(0)));
    // Restoring the expansions did not add keys again.
    EXPECT_EQ(screen.viewModel()->expandedTenMinuteKeys(), blocks);
    screen.outline()->collapse(rowOf(1));
    // Collapsing the block removes its key; the minute expansion inside it never added one.
    EXPECT_TRUE(screen.viewModel()->expandedTenMinuteKeys().isEmpty());
}

TEST_F(JournalControllerTest, ACollapsedBlockStandsForItsTenMinutesAndAPieceForItsSeconds)
{
    screen.outline()->expand(rowOf(0));
    screen.outline()->expand(rowOf(0, 4));
    select(rowOf(0));
    select(rowOf(0, 3));
    // Minute 4 is expanded, so its piece, the 30 s news span at 10:07, is picked alone.
    select(rowOf(0, 4, 0));
    select(rowOf(1));
    // The expanded block stands for nothing itself; the collapsed minute for its minute.
    EXPECT_EQ(screen.selectedRanges(),
              (QList<HistoryDayRange>{{at(3, 10, 10, 5), 60}, {at(3, 10, 10, 7), 30}, {at(3, 10, 10, 20), 600}}));
}

TEST_F(JournalControllerTest, DeletingACollapsedBlockRemovesItsTenMinutesOnceConfirmed)
{
    const qint64 before = secondsOnDay();
    select(rowOf(1));
    // Cancelled: nothing changes and the buttons still follow the selection.
    screen.onDeleteBtn();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(secondsOnDay(), before);
    EXPECT_TRUE(screen.deleteBtn()->isEnabled());

    // A queued answer of 1000 makes the next alert go ahead.
    dialogs.queueAlertAnswer(1000);
    screen.onDeleteBtn();
    // Only the 60 s tracked in the 10:20 block goes, not the 600 s the block spans.
    EXPECT_EQ(secondsOnDay(), before - 60);
    // With its only span gone the 10:20 block drops out of the outline.
    EXPECT_EQ(screen.outlineModel()->rowCount(), 1);
}

TEST_F(JournalControllerTest, DeletingAPieceRemovesOnlyItsSeconds)
{
    const qint64 before = secondsOnDay();
    screen.outline()->expand(rowOf(0));
    screen.outline()->expand(rowOf(0, 0));
    select(rowOf(0, 0, 0));
    dialogs.queueAlertAnswer(1000);
    screen.onDeleteBtn();
    // The first piece under the 10:00 minute covers 60 s, and only that is deleted.
    EXPECT_EQ(secondsOnDay(), before - 60);
    // The expanded block is still expanded after the reload.
    EXPECT_TRUE(screen.outline()->isExpanded(rowOf(0)));
}

TEST_F(JournalControllerTest, AssigningTimeWithoutAProjectAsksNothing)
{
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(client->databaseId()));
    select(rowOf(1));
    screen.onAssignBtn();
    // Block 1 had no project, so nothing is reassigned and no alert appears.
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 21)), client->databaseId());
}

TEST_F(JournalControllerTest, AssigningTimeOfAnotherProjectAsksFirst)
{
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(client->databaseId()));
    // Client's own time does not count as overlapped; Internal's does.
    select(rowOf(0));
    // Block 0 holds Client and Internal time; only Internal counts, since Client is the target.
    EXPECT_EQ(screen.overlappingProjectsFromTimesheetItem(rowOf(0)), (QSet<int>{internal->databaseId()}));
    screen.onAssignBtn();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().at(0).message,
              shared.createReassignAlertForProject(client->databaseId(), {internal->databaseId()}).message);
    // The first alert was declined, so the mail span stays on Internal.
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 5)), internal->databaseId());

    dialogs.queueAlertAnswer(1000);
    screen.onAssignBtn();
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 5)), client->databaseId());
    // Once confirmed, both the Internal span and the news span without a project move to Client.
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 7)), client->databaseId());
}

TEST_F(JournalControllerTest, TakingTimeOffItsProjectsAsksWithTheUnassignAlert)
{
    // Tag -1 in the popup stands for no project.
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(-1));
    select(rowOf(0));
    dialogs.queueAlertAnswer(1000);
    screen.onAssignBtn();
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().at(0).message,
              shared.createUnassignAlert({client->databaseId(), internal->databaseId()}).message);
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 0)), -1);
    // Both spans now carry -1 as their project.
    EXPECT_EQ(projectOfSpanAt(at(3, 10, 10, 5)), -1);
}

// Below a collapsed block a minute the user once expanded still counts: its time goes too.
TEST_F(JournalControllerTest, AnExpandedMinuteInsideACollapsedBlockStillCountsAsOverlapped)
{
    screen.outline()->expand(rowOf(0));
    screen.outline()->expand(rowOf(0, 1));
    screen.outline()->collapse(rowOf(0));
    ASSERT_TRUE(screen.projectPopup()->selectItemWithTag(client->databaseId()));
    // Internal's time at 10:05 is still found under the collapsed block.
    EXPECT_EQ(screen.overlappingProjectsFromTimesheetItem(rowOf(0)), (QSet<int>{internal->databaseId()}));
}

} // namespace
