// The manual-time entry on a real Model: the stretch after idle time, the slider's clock times
// turned back into moments (also across midnight and the daylight-saving changes), booking and its
// refusals, the window's keys and the popover.
#include "LogCapture.h"
#include "TimesheetFixture.h"

#include "core/TimeTools.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/HoursRangeSelectorController.h"
#include "timesheet/ManualTimeController.h"
#include "timesheet/ManualTimePopoverController.h"
#include "timesheet/ManualTimeTableModel.h"
#include "timesheet/ManualTimeViewModel.h"
#include "timesheet/ManualTimeWindowController.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

using Handle = HoursRangeSelection::Handle;

class ManualTimeTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        meeting = build.manualActivity(QStringLiteral("Meeting"), QStringLiteral("email"));
        ASSERT_TRUE(meeting);
        client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
        ASSERT_TRUE(client);
    }

    std::unique_ptr<ManualTimeViewModel> viewModel() const { return std::make_unique<ManualTimeViewModel>(*model); }
    // Sets the window up as the offer after idle time does: over the stretch a new view model finds.
    bool setUpOffer(ManualTimeWindowController& window) const
    {
        auto entries = viewModel();
        const TimeRange stretch = entries->findLastIdleTimeRange();
        return window.setupWithViewModel(std::move(entries), stretch);
    }
    // A tracking pass now with the editor in front: the tracker holds a record that begins now.
    void passWithTheEditorInFront()
    {
        desktop.activate(QStringLiteral("Editor"), ++editorPid, QStringLiteral("plan.txt"));
        ASSERT_TRUE(model->state()->currentRecord());
        ASSERT_EQ(model->state()->currentRecord()->time()->start(), clock.now());
    }
    int rowOf(const ManualTimeViewModel& entries, const QString& name) const
    {
        for (int row = 0; row < entries.recordsCount(); ++row) {
            if (entries.recordForRow(row)->title().text() == name)
                return row;
        }
        return -1;
    }
    // The manual spans stored in the range: first start and total seconds.
    std::pair<qint64, qint64> bookedIn(const TimeRange& range) const
    {
        qint64 first = 0;
        qint64 total = 0;
        for (const SingleHistoryRecord& span : model->calcIndividualTotalsSnapshot(range, 3600).history()) {
            if (span.activityRecord().title().source() != 999 || !span.time())
                continue;
            if (first == 0 || span.time()->start() < first)
                first = span.time()->start();
            total += span.time()->duration();
        }
        return {first, total};
    }
    int projectOfBookedTime(const TimeRange& range) const
    {
        for (const SingleHistoryRecord& span : model->calcIndividualTotalsSnapshot(range, 3600).history()) {
            if (span.activityRecord().title().source() == 999)
                return span.projectDatabaseId();
        }
        return 0;
    }

    std::optional<ActivityRecord> meeting;
    std::optional<ProjectRecord> client;
};

} // namespace

// The tracker holds the record its last pass began: its next pass credits the seconds from there, so
// the stretch stops where that record begins.
TEST_F(ManualTimeTest, TheStretchAfterIdleRunsFromTheLastRecordedTimeToWhereTheTrackerCountsAgain)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 12, 0), 600));
    clock.setNow(at(3, 10, 12, 55, 28));
    passWithTheEditorInFront();
    clock.setNow(at(3, 10, 12, 55, 30));
    const auto entries = viewModel();
    const TimeRange range = entries->findLastIdleTimeRange();
    EXPECT_EQ(range.start, at(3, 10, 12, 10));
    EXPECT_EQ(range.end, at(3, 10, 12, 55, 28));
    EXPECT_EQ(range.period, DisplayPeriod::customRange);
    EXPECT_EQ(range.hourIntervalEnd, 86399);

    // The slider selects all of it and the title shows its length to the second.
    ManualTimeController entry;
    entry.setViewModel(viewModel());
    ASSERT_TRUE(entry.setupWithLastIdleTimeRange(range));
    const HoursRangeSelectorController& slider = *entry.hoursRangeSelectorController();
    EXPECT_EQ(slider.leftTime(), 12 * 3600 + 10 * 60);
    EXPECT_EQ(slider.rightTime(), 12 * 3600 + 55 * 60 + 28);
    EXPECT_EQ(entry.titleField()->text(), TimeTools::localizedDurationStringFor(45 * 60 + 28, 4));
}

// The first pass after the user came back may write its span before the offer looks: that span is the
// tracker's too, and the stretch still runs from the time recorded before it to where it begins.
TEST_F(ManualTimeTest, ASpanBegunAfterTheReturnLeavesTheStretchAsItWas)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 12, 0), 600));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 12, 55, 26), 3));
    clock.setNow(at(3, 10, 12, 55, 29));
    passWithTheEditorInFront();
    clock.setNow(at(3, 10, 12, 55, 30));
    const TimeRange range = viewModel()->findLastIdleTimeRange();
    EXPECT_EQ(range.start, at(3, 10, 12, 10));
    EXPECT_EQ(range.end, at(3, 10, 12, 55, 26));
}

// Without a record in hand the tracker credits nothing begun before its next pass.
TEST_F(ManualTimeTest, WithoutRecordedTimeTodayTheStretchStartsAtTheDayStart)
{
    // Yesterday's time does not count.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 22, 0), 600));
    const TimeRange range = viewModel()->findLastIdleTimeRange();
    EXPECT_EQ(range.start, todayStart());
    EXPECT_EQ(range.end, at(3, 10, 11));
}

// The user came back before a pass found them idle: the tracker credits all of the time away, whether
// its passes since wrote a long span or short ones, and there is nothing to book.
TEST_F(ManualTimeTest, NothingLeftOutIsLoggedAndNotSetUp)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 50), 590));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 59, 50), 4));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 59, 54), 4));
    clock.setNow(at(3, 10, 10, 59, 58));
    passWithTheEditorInFront();
    clock.setNow(at(3, 10, 11));
    const TimeRange range = viewModel()->findLastIdleTimeRange();
    EXPECT_EQ(range.start, range.end);
    LogCapture log;
    ManualTimeController entry;
    entry.setViewModel(viewModel());
    EXPECT_FALSE(entry.setupWithLastIdleTimeRange(range));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("~x~> Wrong last idle time range: %1 – %2").arg(range.start).arg(range.end)));
}

namespace {

// A wall-clock time in Berlin; turned into Unix seconds only once the test runs in that zone.
struct Local {
    int month, day, hour, minute = 0;
    qint64 seconds() const { return TestSupport::localTime(2026, month, day, hour, minute); }
};

// A stretch, a clock time on the slider (seconds after the midnight of the stretch's first day) and
// the moment it must book from.
struct ClockTimeCase {
    const char* name;
    Local rangeStart;
    Local rangeEnd;
    qint64 clockTime;
    Local expected;
};

std::string clockTimeCaseName(const ::testing::TestParamInfo<ClockTimeCase>& info)
{
    return info.param.name;
}

class ManualTimeClockTest : public ManualTimeTest, public ::testing::WithParamInterface<ClockTimeCase> {};

constexpr qint64 hours(qint64 h, qint64 m = 0)
{
    return h * 3600 + m * 60;
}

const ClockTimeCase clockTimeCases[] = {
    {"OrdinaryDay", {3, 10, 8}, {3, 10, 10}, hours(9, 15), {3, 10, 9, 15}},
    // 02:00 becomes 03:00 in Berlin: 03:30 on the clock is 2.5 hours after midnight, not 3.5.
    {"SpringForward", {3, 29, 1}, {3, 29, 4}, hours(3, 30), {3, 29, 3, 30}},
    // 03:00 becomes 02:00 again: 03:30 on the clock is 4.5 hours after midnight.
    {"FallBack", {10, 25, 1}, {10, 25, 4, 30}, hours(3, 30), {10, 25, 3, 30}},
    // Past midnight the clock time goes on above a day.
    {"AcrossMidnight", {3, 9, 23, 50}, {3, 10, 0, 20}, hours(24, 5), {3, 10, 0, 5}},
    {"BeyondTheEnd", {3, 10, 8}, {3, 10, 10}, hours(12), {3, 10, 10}},
};

} // namespace

TEST_P(ManualTimeClockTest, AClockTimeIsBookedFromTheLocalDateAndTime)
{
    const ClockTimeCase& param = GetParam();
    const qint64 rangeStart = param.rangeStart.seconds();
    const qint64 rangeEnd = param.rangeEnd.seconds();
    clock.setNow(rangeEnd + 3600);
    ManualTimeController entry;
    entry.setViewModel(viewModel());
    entry.setupWithTimeRange(TimeRange::withBounds(rangeStart, rangeEnd));
    ManualTimeViewModel& entries = *entry.viewModel();
    EXPECT_EQ(entries.momentForClockTime(entries.shiftFromMidnight()), rangeStart);
    EXPECT_EQ(entries.momentForClockTime(entries.shiftFromMidnight() + entries.selectionSpan()), rangeEnd);
    EXPECT_EQ(entries.momentForClockTime(param.clockTime), param.expected.seconds());

    // Booked through the entry: the left handle moved to that clock time.
    HoursRangeSelectorController& slider = *entry.hoursRangeSelectorController();
    const qint64 lastMinute = entries.shiftFromMidnight() + entries.selectionSpan() - 60;
    slider.onValueChanged(Handle::left, qMin(param.clockTime, lastMinute) - entries.shiftFromMidnight());
    entry.tableView()->selectRow(rowOf(entries, QStringLiteral("Meeting")));
    const qint64 expectedStart = entries.momentForClockTime(slider.leftTime());
    entry.onAddBtn();
    EXPECT_FALSE(entry.refusalField()->isVisibleTo(&entry)) << entry.refusalField()->text().toStdString();
    const auto [first, total] = bookedIn(TimeRange::withBounds(rangeStart - 3600, rangeEnd + 3600));
    EXPECT_EQ(first, expectedStart);
    EXPECT_EQ(total, rangeEnd - expectedStart);
}

INSTANTIATE_TEST_SUITE_P(Stretches, ManualTimeClockTest, ::testing::ValuesIn(clockTimeCases), clockTimeCaseName);

TEST_F(ManualTimeTest, TheTableShowsTheActivitiesWithTheirProductivityColour)
{
    const auto entries = viewModel();
    ManualTimeTableModel table(*entries);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int row = rowOf(*entries, QStringLiteral("Meeting"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(table.data(table.index(row, 0)).toString(), QStringLiteral("Meeting"));
    EXPECT_FALSE(table.data(table.index(row, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(entries->productivityColorForCategory(meeting->categoryId()), ThemeManager::sharedInstance().neutral());
    EXPECT_EQ(entries->productivityColorForCategory(build.categoryId(QStringLiteral("development"))),
              ThemeManager::sharedInstance().productive());
    EXPECT_FALSE(entries->productivityColorForCategory(99999));
    const QList<ProjectPopupItem> projects = entries->createProjectPopupMenu();
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].tag, -1);
    EXPECT_EQ(projects[1].tag, client->databaseId());
}

TEST_F(ManualTimeTest, BookingStoresTheChosenPartOnTheProjectAndMovingAHandleResetsTheProject)
{
    clock.setNow(at(3, 10, 13, 0));
    const TimeRange stretch = TimeRange::withBounds(at(3, 10, 12, 0), at(3, 10, 12, 30));
    ManualTimeController entry;
    entry.setViewModel(viewModel());
    entry.setupWithTimeRange(stretch);
    int added = 0;
    entry.setOnAddBtn([&added] { ++added; });
    EXPECT_FALSE(entry.addBtn()->isEnabled());
    entry.tableView()->selectRow(rowOf(*entry.viewModel(), QStringLiteral("Meeting")));
    EXPECT_TRUE(entry.addBtn()->isEnabled());

    ASSERT_TRUE(entry.projectPopup()->selectItemWithTag(client->databaseId()));
    entry.hoursRangeSelectorController()->onValueChanged(Handle::left, 600);
    EXPECT_EQ(entry.projectPopup()->selectedTag(), -1);
    EXPECT_EQ(entry.titleField()->text(), TimeTools::localizedDurationStringFor(1200, 4));

    ASSERT_TRUE(entry.projectPopup()->selectItemWithTag(client->databaseId()));
    entry.onAddBtn();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(bookedIn(dayFrom(todayStart())), std::make_pair(at(3, 10, 12, 10), qint64(1200)));
    EXPECT_EQ(projectOfBookedTime(dayFrom(todayStart())), client->databaseId());
}

TEST_F(ManualTimeTest, ARefusedBookingKeepsTheWindowOpenWithTheReason)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 600));
    clock.setNow(at(3, 10, 10, 40));
    ManualTimeWindowController window;
    int refreshed = 0;
    window.setOnTimeAdded([&refreshed] { ++refreshed; });
    ASSERT_TRUE(setUpOffer(window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ManualTimeController& entry = *window.manualTimeController();
    // Time recorded inside the stretch after it was offered.
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 10, 20), 60));
    entry.tableView()->selectRow(rowOf(*entry.viewModel(), QStringLiteral("Meeting")));

    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(entry.refusalField()->isVisible());
    EXPECT_EQ(entry.refusalField()->text(), ManualTimeViewModel::refusalText(ManualTimeBooking::overlapsHistory));
    EXPECT_EQ(bookedIn(dayFrom(todayStart())).second, 0);
    EXPECT_EQ(refreshed, 0);

    // After the recorded minute the stretch is free: the booking closes the window.
    entry.hoursRangeSelectorController()->onValueChanged(Handle::left, 11 * 60);
    EXPECT_FALSE(entry.refusalField()->isVisible());
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(bookedIn(dayFrom(todayStart())),
              std::make_pair(at(3, 10, 10, 21), at(3, 10, 10, 40) - at(3, 10, 10, 21)));
}

TEST_F(ManualTimeTest, TheWindowsArrowsWrapAroundAndReturnWithoutAnActivityClosesItWithoutBooking)
{
    clock.setNow(at(3, 10, 10, 40));
    ManualTimeWindowController window;
    ASSERT_TRUE(setUpOffer(window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ManualTimeController& entry = *window.manualTimeController();
    const int rows = entry.viewModel()->recordsCount();
    ASSERT_GE(rows, 2);

    QTest::keyClick(&window, Qt::Key_Up);
    EXPECT_EQ(entry.selectedRow(), rows - 1);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(entry.selectedRow(), 0);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(entry.selectedRow(), 1);
    QTest::keyClick(&window, Qt::Key_Up);
    QTest::keyClick(&window, Qt::Key_Up);
    EXPECT_EQ(entry.selectedRow(), rows - 1);

    entry.tableView()->clearSelection();
    EXPECT_FALSE(entry.addBtn()->isEnabled());
    LogCapture log;
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Manual activity record is nil!")));
    EXPECT_EQ(bookedIn(dayFrom(todayStart())).second, 0);
}

// The program has to end without asking while the window is offered: closing it would book nothing,
// so nothing is booked, and the log names the stretch left unbooked and what was chosen for it.
TEST_F(ManualTimeTest, EndingWithoutAskingLogsTheStretchLeftUnbooked)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 600));
    clock.setNow(at(3, 10, 10, 40));
    ManualTimeWindowController window;
    ASSERT_TRUE(setUpOffer(window));
    {
        // Not shown, it holds nothing.
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(log.lines().isEmpty()) << log.text();
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString stretch =
        QStringLiteral("Ending without asking, not booked: %1 of manual time from 2026-03-10 10:10:00")
            .arg(TimeTools::localizedDurationStringFor(30 * 60, 4));
    {
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(log.lines().contains(stretch + QStringLiteral(" (no activity chosen, no project)"))) << log.text();
    }
    ManualTimeController& entry = *window.manualTimeController();
    entry.tableView()->selectRow(rowOf(*entry.viewModel(), QStringLiteral("Meeting")));
    ASSERT_TRUE(entry.projectPopup()->selectItemWithTag(client->databaseId()));
    {
        LogCapture log;
        window.settleWithoutAsking();
        EXPECT_TRUE(log.lines().contains(
            stretch + QStringLiteral(" (activity \"Meeting\", project %1)").arg(client->databaseId())))
            << log.text();
    }
    EXPECT_EQ(bookedIn(dayFrom(todayStart())).second, 0);
}

TEST_F(ManualTimeTest, ThePopoverShowsTheStretchUnchangedAndClosesOnABookingOnly)
{
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    auto* content = new ManualTimePopoverController();
    CustomPopover popover(content);

    // A stretch that ends after now is refused: the popover stays open and says why.
    const TimeRange stretch = TimeRange::withBounds(at(3, 10, 10, 30), at(3, 10, 11, 30));
    content->setupWithViewModel(viewModel(), stretch);
    ASSERT_TRUE(popover.showRelativeToRect(QRect(0, 0, 20, 20), &anchor));
    ManualTimeController& entry = *content->manualTimeController();
    EXPECT_EQ(entry.viewModel()->timeRange().start, stretch.start);
    EXPECT_EQ(entry.viewModel()->timeRange().end, stretch.end);
    entry.tableView()->selectRow(rowOf(*entry.viewModel(), QStringLiteral("Meeting")));
    QTest::mouseClick(entry.addBtn(), Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(entry.refusalField()->text(), ManualTimeViewModel::refusalText(ManualTimeBooking::endsInFuture));

    entry.hoursRangeSelectorController()->onValueChanged(Handle::right, 20 * 60);
    QTest::mouseClick(entry.addBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([content] { return !content->active(); }));
    EXPECT_TRUE(content->wasClosedWithButton());
    EXPECT_EQ(bookedIn(dayFrom(todayStart())), std::make_pair(at(3, 10, 10, 30), qint64(1200)));
}
