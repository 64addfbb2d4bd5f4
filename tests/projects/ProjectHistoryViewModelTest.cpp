/*
 * Checks ProjectHistoryViewModel's rows against time tracked in the fixture's model. It covers how
 * records fall into user days that start at a shifted hour, how month headings and totals read,
 * and what uninvoiced mode leaves out. It also covers how days behave across clock changes and
 * invoice round trips, and how snapshot mode shows saved ranges. Finally, it checks how
 * ProjectHistoryOutlineModel turns the rows into a tree of headings, days and categories read on
 * demand. Rows are a variant of ProjectHistoryMonth and ProjectTotals; outlineOf reduces them to
 * heading texts, (start, length, seconds) triples and an M/D order, so a whole outline is compared
 * in one expectation.
 */
#include "DayBoundarySpans.h"
#include "ProjectsTestSupport.h"
#include "TestNames.h"

#include "core/State.h"
#include "core/TimeTools.h"
#include "projects/ProjectHistoryOutlineModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "shell/kit/CustomTableRow.h"

#include <QAbstractItemModelTester>

namespace {

// Seconds in a 24-hour day. Days that hold a clock change are an hour shorter or longer, as day -
// 3600 and day + 3600 below.
constexpr qint64 day = 86400;

// A day row as compared in expectations: its start timestamp, its frame length in seconds and the
// seconds tracked in it. The defaulted == compares all three.
struct DayRow {
    qint64 start;
    qint64 length;
    qint64 seconds;

    friend bool operator==(const DayRow&, const DayRow&) = default;
};

// Lets GoogleTest print a failing DayRow as its ISO start time and two counts, instead of raw
// bytes.
void PrintTo(const DayRow& row, std::ostream* out)
{
    *out << "day " << QDateTime::fromSecsSinceEpoch(row.start).toString(Qt::ISODate).toStdString() << " +" << row.length
         << " s, " << row.seconds << " s tracked";
}

// The rows as text for headings and (start, length, seconds) for days.
struct Outline {
    QStringList headings;
    std::vector<DayRow> days;
    QStringList order; // "M" or "D" per row
};

// Walks the rows once. Anything that is not a month heading is read with std::get as
// ProjectTotals, so the variant must hold one of those two kinds.
Outline outlineOf(const QList<ProjectHistoryRow>& rows)
{
    Outline outline;
    for (const ProjectHistoryRow& row : rows) {
        if (const auto* month = std::get_if<ProjectHistoryMonth>(&row)) {
            outline.headings << month->text;
            outline.order << QStringLiteral("M");
        } else {
            const ProjectTotals& totals = std::get<ProjectTotals>(row);
            outline.days.push_back({totals.startTime(), totals.frameLength(), totals.duration()});
            outline.order << QStringLiteral("D");
        }
    }
    return outline;
}

// Turns each day row into the range an invoice would bill for it (start, frame length, seconds),
// skipping headings and keeping row order.
QList<InvoiceRange> rangesOfDays(const QList<ProjectHistoryRow>& rows)
{
    QList<InvoiceRange> ranges;
    for (const ProjectHistoryRow& row : rows) {
        if (const auto* totals = std::get_if<ProjectTotals>(&row))
            ranges.append(InvoiceRange(totals->startTime(), totals->frameLength(), totals->duration()));
    }
    return ranges;
}

class ProjectHistoryTest : public ProjectsModelTest {
protected:
    // Builds a view model for the fixture's project, sets the mode and loads at once, so callers
    // can read rows() straight away.
    std::unique_ptr<ProjectHistoryViewModel> history(quint64 mode)
    {
        auto made = std::make_unique<ProjectHistoryViewModel>(model, project.databaseId());
        made->setMode(mode);
        made->reloadData();
        return made;
    }
};

} // namespace

TEST_F(ProjectHistoryTest, TimeBeforeTheDayStartBelongsToThePreviousDay)
{
    // The day starts at 05:00 (the default shift).
    track(localTime(2026, 3, 3, 4, 45), 900);
    // A record at exactly 05:00 belongs to the new day, so the two records land in neighbouring
    // day rows.
    track(localTime(2026, 3, 3, 5, 0), 600);

    const Outline outline = outlineOf(history(ProjectHistoryViewModel::allTimeMode)->rows());
    EXPECT_EQ(outline.order, (QStringList{"M", "D", "D"}));
    // The heading totals the month: 900 + 600 = 1500 seconds, shown as 25m.
    EXPECT_EQ(outline.headings, QStringList{QStringLiteral("Mar 2026 \u2013 25m")});
    // The 04:45 record counts in the row that starts at 05:00 the day before.
    EXPECT_EQ(outline.days, (std::vector<DayRow>{{localTime(2026, 3, 2, 5), day, 900}, //
                                                 {localTime(2026, 3, 3, 5), day, 600}}));
}

TEST_F(ProjectHistoryTest, EveryMonthHasItsHeadingWithItsTime)
{
    // Twelve months apart with nothing between: two sections of different years.
    track(localTime(2025, 3, 10, 9), 3600);
    track(localTime(2026, 3, 10, 9), 1800);
    // The other category's record still counts toward its month: 1800 + 1800 gives that heading's
    // 1h.
    track(localTime(2026, 3, 11, 9), 1800, *mailing);

    const Outline outline = outlineOf(history(ProjectHistoryViewModel::allTimeMode)->rows());
    // Headings appear only for months that hold time, so the empty months between give no section.
    EXPECT_EQ(outline.order, (QStringList{"M", "D", "M", "D", "D"}));
    EXPECT_EQ(outline.headings,
              (QStringList{QStringLiteral("Mar 2025 \u2013 1h"), QStringLiteral("Mar 2026 \u2013 1h")}));
}

TEST_F(ProjectHistoryTest, UninvoicedRowsLeaveOutWhatInvoicesBill)
{
    // Three and a half hours tracked in all: one hour a month earlier, two separate hours on one
    // day and half an hour the next.
    track(localTime(2026, 2, 20, 10), 3600);
    track(localTime(2026, 3, 2, 10), 3600);
    track(localTime(2026, 3, 2, 14), 3600);
    track(localTime(2026, 3, 3, 10), 1800);
    // February and 3 March wholly billed, 2 March only in its morning.
    ASSERT_TRUE(storeInvoice(QStringLiteral("A-1"), {InvoiceRange(localTime(2026, 2, 20, 5), day, 3600),
                                                     InvoiceRange(localTime(2026, 3, 2, 10), 3600, 3600),
                                                     InvoiceRange(localTime(2026, 3, 3, 5), day, 1800)}));

    // All-time mode still shows every day, billed or not.
    const auto all = history(ProjectHistoryViewModel::allTimeMode);
    EXPECT_EQ(outlineOf(all->rows()).order, (QStringList{"M", "D", "M", "D", "D"}));
    // 4 * 3600 + 1800 - 3600 = 12600 seconds, the whole 3h 30m tracked, so this total ignores
    // invoices.
    EXPECT_EQ(all->totalDuration(), 4 * 3600 + 1800 - 3600);

    const auto uninvoiced = history(ProjectHistoryViewModel::uninvoicedMode);
    const Outline outline = outlineOf(uninvoiced->rows());
    // A month whose days are all billed has no heading; a partly billed day keeps its other time.
    EXPECT_EQ(outline.order, (QStringList{"M", "D"}));
    // Only the afternoon hour of the partly billed day is left, so the heading reads 1h.
    EXPECT_EQ(outline.headings, QStringList{QStringLiteral("Mar 2026 \u2013 1h")});
    // The day row keeps its whole 05:00-to-05:00 frame while its seconds drop to the 3600 not
    // billed.
    EXPECT_EQ(outline.days, (std::vector<DayRow>{{localTime(2026, 3, 2, 5), day, 3600}}));
    // Uninvoiced mode labels its total differently from the all-time "Tracked:" text.
    EXPECT_EQ(uninvoiced->totalDurationString(), QStringLiteral("Not invoiced yet: 1h"));
}

// The clocks change in Berlin on 29 March (02:00 -> 03:00) and 25 October (03:00 -> 02:00). The user's
// day begins when the clock shows 05:00, so the day of 28 March, which holds the first night, runs
// 23 hours and that of 24 October, which holds the second, 25 hours. Each day row must be that day,
// so that billing the rows bills every second of them, whenever the history is read again.
TEST_F(ProjectHistoryTest, DaysAcrossClockChangesAreWholeAndStayBilledOnceInvoiced)
{
    // Evening of the Saturday before the spring change. With the 04:30 record below, 3600 + 900 =
    // 4500 seconds fall in that 23-hour day.
    track(localTime(2026, 3, 28, 20), 3600);
    track(localTime(2026, 3, 29, 4, 30), 900); // before Sunday's 05:00 start: still Saturday
    track(localTime(2026, 3, 29, 5, 30), 900); // after it: Sunday
    // With the 05:30 record and the 1800 after midnight, the Sunday holds 900 + 3600 + 1800 =
    // 6300.
    track(localTime(2026, 3, 29, 12), 3600);
    track(localTime(2026, 3, 30, 0, 30), 1800); // after midnight: still Sunday
    // 05:30 on the Monday begins its own day with 1800.
    track(localTime(2026, 3, 30, 5, 30), 1800);
    track(localTime(2026, 10, 25, 4, 30), 1800); // winter time, before the 05:00 start: still Saturday
    // The 04:30 autumn record lies in the 25-hour Saturday day. This 3600 and the next day's 04:30
    // record make the Sunday's 1800 + 3600 = 5400.
    track(localTime(2026, 10, 25, 12), 3600);
    track(localTime(2026, 10, 26, 4, 30), 1800);

    const auto all = history(ProjectHistoryViewModel::allTimeMode);
    const Outline outline = outlineOf(all->rows());
    // One heading per month, holding three days and two days.
    EXPECT_EQ(outline.order, (QStringList{"M", "D", "D", "D", "M", "D", "D"}));
    // The frames are day - 3600 for the spring night and day + 3600 for the autumn night; every
    // other day is a plain 86400.
    EXPECT_EQ(outline.days, (std::vector<DayRow>{{localTime(2026, 3, 28, 5), day - 3600, 4500},
                                                 {localTime(2026, 3, 29, 5), day, 6300},
                                                 {localTime(2026, 3, 30, 5), day, 1800},
                                                 {localTime(2026, 10, 24, 5), day + 3600, 1800},
                                                 {localTime(2026, 10, 25, 5), day, 5400}}));
    // The spring month sums 4500 + 6300 + 1800 = 12600 s (3h 30m) and the autumn one 1800 + 5400 =
    // 7200 s (2h).
    EXPECT_EQ(outline.headings,
              (QStringList{QStringLiteral("Mar 2026 \u2013 3h 30m"), QStringLiteral("Oct 2026 \u2013 2h")}));

    // Bill every day as the invoice window does, from the rows, then read the history again in
    // another season: nothing is left to invoice and every saved range finds its day.
    const QList<InvoiceRange> billed = rangesOfDays(all->rows());
    ASSERT_TRUE(storeInvoice(QStringLiteral("DST-1"), billed));
    // The clock now stands in a season different from both billed nights, so the history is read
    // again under another UTC offset.
    fixture.clock.setNow(localTime(2026, 7, 1, 12));

    // Every second was billed through its row's own range, so nothing is left in uninvoiced mode.
    EXPECT_TRUE(history(ProjectHistoryViewModel::uninvoicedMode)->rows().isEmpty());
    const auto reread = history(ProjectHistoryViewModel::allTimeMode);
    const QList<ProjectHistoryRow> rows = reread->rows();
    // The saved ranges come back equal to what was stored, in the same order.
    const QList<InvoiceRange> saved = reread->findInvoicedRanges();
    ASSERT_EQ(saved, billed);
    for (const InvoiceRange& range : saved) {
        // Each saved range must find its row by start and seconds; -1 would mean that no day
        // matched.
        const qsizetype index = reread->itemIndexForStartTime(range.startTime(), range.duration());
        ASSERT_GE(index, 0) << range.startTime();
        EXPECT_EQ(std::get<ProjectTotals>(rows[index]).startTime(), range.startTime());
    }
}

// Time at every day start of a week (DayBoundarySpans): each day row holds exactly its day's seconds, the
// day before and the day after keep theirs, for day starts on and off the quarter hour and on the
// days the clocks change.
struct BoundaryWeekCase {
    const char* name;
    // Seconds after local midnight at which the user day begins: 18000 is 05:00, 18600 is 05:10
    // and 0 is midnight.
    qint64 dayStartShift;
    // The calendar month and day on which the seven days of spans begin.
    int month, day;
};

class ProjectHistoryDaysTest : public ProjectHistoryTest, public ::testing::WithParamInterface<BoundaryWeekCase> {};

TEST_P(ProjectHistoryDaysTest, HoldEachSecondInTheDayItStartsIn)
{
    const BoundaryWeekCase& c = GetParam();
    // The clock is set later than either tested week, so every day of it lies in the past.
    fixture.clock.setNow(localTime(2026, 11, 2, 12));
    // The model's state uses the same day start as the spans, so both divide time into the same
    // days.
    model.state()->setDayStartTime(c.dayStartShift);
    const DayBoundarySpans spans(QDate(2026, c.month, c.day), 7, c.dayStartShift);
    // The expectations below need 61 seconds in the day before the first and 480 in the day after
    // the last, besides each day's own seconds.
    ASSERT_TRUE(spans.write(build, *coding, project.databaseId()));

    std::vector<DayRow> expected;
    const TimeRange& first = spans.days().constFirst();
    // first.start - 1 is the last second of the previous user day. Its day start is that row's
    // start, and its length runs up to first.start.
    const qint64 dayBefore = TimeTools::userDayStartTimeStamp(first.start - 1, c.dayStartShift);
    expected.push_back({dayBefore, first.start - dayBefore, 61});
    for (int index = 0; index < spans.days().size(); ++index) {
        const TimeRange& day = spans.days().at(index);
        // TimeRange ends are inclusive, so a day's length is end + 1 - start: 86400 on an ordinary
        // day.
        expected.push_back({day.start, day.end + 1 - day.start, spans.secondsOfDay(index)});
    }
    // The day after starts one second past the week's inclusive end. Its length comes from
    // TimeTools, so a clock change there is allowed for.
    const qint64 dayAfter = spans.whole().end + 1;
    expected.push_back({dayAfter, TimeTools::userDayLengthFrom(dayAfter, c.dayStartShift), 60 * 8});

    // Only the day rows are compared; headings are left out.
    EXPECT_EQ(outlineOf(history(ProjectHistoryViewModel::allTimeMode)->rows()).days, expected);
}

// Berlin: the clocks go forward on Sunday 29 March 2026 and back on Sunday 25 October.
INSTANTIATE_TEST_SUITE_P(Berlin, ProjectHistoryDaysTest,
                         ::testing::Values(BoundaryWeekCase{"SpringFromFive", 18000, 3, 23},
                                           BoundaryWeekCase{"SpringFromMidnight", 0, 3, 23},
                                           BoundaryWeekCase{"AutumnFromFive", 18000, 10, 19},
                                           BoundaryWeekCase{"AutumnFromTenPastFive", 18600, 10, 19}),
                         TestNames::ByName{});

TEST_F(ProjectHistoryTest, ASavedInvoiceShowsItsRangesInTheirOrderWithoutHeadings)
{
    // The tracked hour differs from the snapshot's 7260 for the same day: snapshot rows show the
    // saved ranges, not the time tracked.
    track(localTime(2026, 3, 2, 10), 3600);
    // Given latest first, and the snapshot keeps that order.
    const QList<InvoiceRange> ranges{InvoiceRange(localTime(2026, 3, 5, 5), day, 1800),
                                     InvoiceRange(localTime(2026, 3, 2, 5), day, 7260)};
    ProjectHistoryViewModel snapshot(model, project.databaseId());
    snapshot.setMode(ProjectHistoryViewModel::snapshotMode);
    // The ranges are handed over before reloadData builds the rows from them.
    snapshot.createSnapshotTotalsFromRanges(ranges);
    snapshot.reloadData();

    const Outline outline = outlineOf(snapshot.rows());
    EXPECT_EQ(outline.days, (std::vector<DayRow>{{localTime(2026, 3, 5, 5), day, 1800}, //
                                                 {localTime(2026, 3, 2, 5), day, 7260}}));
    // 1800 + 7260 = 9060, summed from the ranges.
    EXPECT_EQ(snapshot.totalDuration(), 9060);
    EXPECT_EQ(snapshot.totalDurationString(), QStringLiteral("<incorrect duration string>"));
    // The second range is at index 1 because this mode has no heading rows.
    EXPECT_EQ(snapshot.itemIndexForStartTime(localTime(2026, 3, 2, 5), 7260), 1);
    // Same start but different seconds: a lookup needs both to match, so 7200 finds nothing.
    EXPECT_EQ(snapshot.itemIndexForStartTime(localTime(2026, 3, 2, 5), 7200), -1);
}

TEST_F(ProjectHistoryTest, TotalTextFollowsTheModeAndAnUnknownModeShowsNothing)
{
    track(localTime(2026, 3, 2, 10), 5400);
    const auto all = history(ProjectHistoryViewModel::allTimeMode);
    // 5400 seconds read as 1h 30m after the all-time label.
    EXPECT_EQ(all->totalDurationString(), QStringLiteral("Tracked: 1h 30m"));

    // Created before the mode change, so the line logged by it can be checked.
    LogCapture log;
    // Mode 0 is none of the known modes: rows come back empty and an error line is logged.
    all->setMode(0);
    EXPECT_TRUE(all->rows().isEmpty());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Wrong project history mode!")));
}

TEST_F(ProjectHistoryTest, ADayUnfoldsIntoItsCategoriesLargestFirst)
{
    track(localTime(2026, 3, 2, 10), 900, *coding);
    track(localTime(2026, 3, 2, 11), 1800, *mailing);
    const auto all = history(ProjectHistoryViewModel::allTimeMode);
    // Row 0 is the month heading and row 1 the only day.
    ProjectTotals dayRow = std::get<ProjectTotals>(all->rows().at(1));
    // A day row starts without category ids; they are filled only on request.
    ASSERT_FALSE(dayRow.categoryIdsTop());

    // Fills the categories in place on this copy, largest time first: email's 1800 before
    // development's 900.
    all->setupCategoriesInTotals(dayRow);
    const int email = build.categoryId(QStringLiteral("email"));
    const int development = build.categoryId(QStringLiteral("development"));
    EXPECT_EQ(dayRow.categoryIdsTop(), (QList<int>{email, development}));
    // Category durations include seconds, unlike the heading totals: 900 seconds gives 15m 0s.
    EXPECT_EQ(dayRow.durationStringForCategory(development), QStringLiteral("15m 0s"));
    // The name shown is the category's display name, or empty when it has none.
    EXPECT_EQ(all->nameForCategoryId(email), model.findAllCategories().value(email).displayName().value_or(""));
    EXPECT_FALSE(all->iconForCategoryId(email).isNull());
}

TEST_F(ProjectHistoryTest, OutlineShowsHeadingsDaysAndCategoriesOnDemand)
{
    track(localTime(2026, 3, 2, 10), 900, *coding);
    track(localTime(2026, 3, 2, 11), 1800, *mailing);
    // A second day with time, so the outline holds one heading and two days.
    track(localTime(2026, 3, 4, 9), 600);
    const auto all = history(ProjectHistoryViewModel::allTimeMode);
    ProjectHistoryOutlineModel outline;
    QAbstractItemModelTester tester(&outline, QAbstractItemModelTester::FailureReportingMode::Fatal);
    outline.setViewModel(all.get());
    // Before reload the outline is empty, even with a view model set.
    EXPECT_EQ(outline.rowCount(), 0);
    outline.reload();

    ASSERT_EQ(outline.rowCount(), 3);
    const QModelIndex heading = outline.index(0, 0);
    EXPECT_FALSE(outline.dayAt(heading));
    EXPECT_TRUE(heading.data(CustomTableRow::GroupRowRole).toBool());
    // A heading never unfolds, and its time column is empty.
    EXPECT_FALSE(outline.hasChildren(heading));
    EXPECT_EQ(outline.index(0, 1).data().toString(), QString());

    const QModelIndex firstDay = outline.index(1, 0);
    EXPECT_EQ(firstDay.data().toString(), QStringLiteral("Monday, Mar 2, 2026"));
    EXPECT_EQ(outline.index(1, 1).data().toString(), QStringLiteral("45m 0s"));
    // Column 2 carries the day's 05:00 start through dayStartRole.
    EXPECT_EQ(outline.index(1, 2).data(ProjectHistoryOutlineModel::dayStartRole).toLongLong(),
              localTime(2026, 3, 2, 5));
    // hasChildren is already true before any category is read, so the view offers the expand
    // arrow.
    EXPECT_TRUE(outline.hasChildren(firstDay));
    // Days are not selectable here: the panel's history has no selection.
    EXPECT_FALSE(outline.flags(firstDay) & Qt::ItemIsSelectable);

    // The categories are read when the view first asks for them.
    ASSERT_EQ(outline.rowCount(firstDay), 2);
    // Row 0 within the day is the largest category, email.
    const QModelIndex category = outline.index(0, 0, firstDay);
    EXPECT_EQ(outline.parent(category), firstDay);
    EXPECT_TRUE(outline.isCategory(category));
    EXPECT_EQ(category.data().toString(), all->nameForCategoryId(build.categoryId(QStringLiteral("email"))));
    EXPECT_FALSE(category.data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_EQ(outline.index(0, 1, firstDay).data().toString(), QStringLiteral("30m 0s"));
    // Category rows carry no day start, so dayStartRole is invalid there.
    EXPECT_FALSE(outline.index(0, 2, firstDay).data(ProjectHistoryOutlineModel::dayStartRole).isValid());
}

TEST_F(ProjectHistoryTest, SavedRangesDoNotUnfoldAndSelectableDaysCanBeSelected)
{
    ProjectHistoryViewModel snapshot(model, project.databaseId());
    // Selection is enabled here, unlike in the panel history of the previous test.
    snapshot.setSelectionEnabled(true);
    snapshot.setMode(ProjectHistoryViewModel::snapshotMode);
    snapshot.createSnapshotTotalsFromRanges({InvoiceRange(localTime(2026, 3, 2, 5), day, 1800)});
    ProjectHistoryOutlineModel outline;
    QAbstractItemModelTester tester(&outline, QAbstractItemModelTester::FailureReportingMode::Fatal);
    outline.setViewModel(&snapshot);
    outline.reload();

    const QModelIndex billed = outline.index(0, 0);
    // A saved range has no category breakdown, and hasChildren and rowCount agree on that.
    EXPECT_FALSE(outline.hasChildren(billed));
    EXPECT_EQ(outline.rowCount(billed), 0);
    EXPECT_TRUE(outline.flags(billed) & Qt::ItemIsSelectable);
}
