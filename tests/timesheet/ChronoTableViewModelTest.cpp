// The chronological list of a day on a real Model: rows of uninterrupted runs, idle rows, ten-minute
// headers on the local clock, the search, rows for a second and for timeline ranges, manual time.
#include "ScopedLocale.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "shell/kit/ThemeManager.h"
#include "timesheet/ChronoTableViewModel.h"
#include "timesheet/ManualTimeViewModel.h"

#include <QDateTime>

namespace {

// Wall-clock text of a moment in the zone of the moment, for readable expectations.
QString hms(qint64 timestamp)
{
    // fromSecsSinceEpoch reads the moment in the process's local zone, and HH is the 24-hour
    // clock, so row texts read "14:30:00" while headers keep the locale's "2:30 PM" form.
    return QDateTime::fromSecsSinceEpoch(timestamp).toString(QStringLiteral("HH:mm:ss"));
}

// The list as lines: "[10:00 AM]" for a header, "plan.txt 10:00:00-10:02:00 105s" for an activity
// row, "idle 10:02:00-10:02:25" for an idle row.
QStringList linesOf(const ChronoTableViewModel& list)
{
    QStringList lines;
    // Each index holds either a header or a row; the header lookup goes first, and a non-null
    // answer skips the row lookup.
    for (int index = 0; index < list.recordsCount(); ++index) {
        if (const ChronoTableSectionViewModel* section = list.sectionViewModelAt(index)) {
            lines << QStringLiteral("[%1]").arg(section->timestampString());
            continue;
        }
        // When an index is no header, the code expects a row there and uses it without a check.
        const ChronoTableRowViewModel* row = list.rowViewModelAt(index);
        const QString span = hms(row->startTime()) + QLatin1Char('-') + hms(row->endTime());
        // The printed duration is the row's own and counts only recorded seconds: records of 60 s
        // and 45 s joined over a 15 s pause read "10:00:00-10:02:00 105s", not 120s.
        lines << (row->isIdle() ? QStringLiteral("idle ") + span
                                : QStringLiteral("%1 %2 %3s").arg(row->activityName(), span).arg(row->duration()));
    }
    return lines;
}

class ChronoTableViewModelTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        // The list reads the loaded day through the shared state, so it is attached before any
        // showDay or changeSearchFilter call.
        list.setShared(&shared);
    }

    // Loads the day that starts at the time, as the timeline tab's refresh does.
    void showDay(qint64 dayStart)
    {
        // Loading alone leaves the rows as they were; refilterData rebuilds them from the loaded
        // day, so the two calls go in this order.
        shared.loadDay(dayFrom(dayStart));
        list.refilterData();
    }
    // Yesterday (9 March, 05:00 on): a whole past day, so no trailing idle row unless it is long.
    static qint64 yesterdayStart() { return at(3, 9, 5); }
    // y(10, 1) is 10:01:00 on 9 March, the date whose 05:00 opens yesterdayStart's day.
    static qint64 y(int hour, int minute = 0, int second = 0) { return at(3, 9, hour, minute, second); }

    // Declared before the list, so the en_US locale is in place for the list's whole life and
    // headers read like "10:00 AM".
    ScopedLocale locale{"en_US"};
    ChronoTableViewModel list{*model};
};

// An empty day is one idle row from the day's start, 86400 s long, with placeholder names and no
// ids; any second of the day maps to it.
TEST_F(ChronoTableViewModelTest, ADayWithoutRecordsIsOneIdleRowOfTheWholeDay)
{
    showDay(yesterdayStart());
    ASSERT_EQ(list.recordsCount(), 1);
    const ChronoTableRowViewModel* row = list.rowViewModelAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isIdle());
    EXPECT_EQ(row->startTime(), yesterdayStart());
    EXPECT_EQ(row->duration(), 86400);
    EXPECT_EQ(row->activityName(), QStringLiteral("<Idle time>"));
    EXPECT_EQ(row->appName(), QStringLiteral("<No app>"));
    EXPECT_EQ(row->projectName(), QStringLiteral("<No project>"));
    // None of the three optional ids is set on an idle row.
    EXPECT_FALSE(row->activityId() || row->categoryId() || row->projectId());
    EXPECT_EQ(list.rowForTimestamp(y(12)), 0);
}

// One pause length, with the rows expected between the 10:00 header and the trailing idle row.
struct GapCase {
    const char* name;
    qint64 gap;
    QStringList lines;
};

class ChronoGapTest : public ChronoTableViewModelTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ChronoGapTest, PausesUpToTwentySecondsStayInTheRowLongerOnesAreIdleRows)
{
    // Two records of the same activity: 10:00:00-10:01:00 and from 10:01:00 + gap to 10:02:00.
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    // The second record always ends at 10:02:00: with a gap of 15 it starts at 10:01:15 and lasts
    // 45 s.
    ASSERT_TRUE(build.historySpan(*editor, y(10, 1) + GetParam().gap, 60 - GetParam().gap));
    showDay(yesterdayStart());
    // Before 10:00 and after 10:02 the past day is idle, up to its end at 05:00 the next morning.
    QStringList expected{QStringLiteral("idle 05:00:00-10:00:00"), QStringLiteral("[10:00 AM]")};
    expected << GetParam().lines << QStringLiteral("idle 10:02:00-05:00:00");
    EXPECT_EQ(linesOf(list), expected);
}

// A pause of 15 s or 20 s joins the records into one row whose duration leaves the pause out (60 +
// 45 = 105, 60 + 40 = 100). At 25 s the pause becomes its own idle row, 10:01:00-10:01:25, between
// rows of 60 s and 35 s.
INSTANTIATE_TEST_SUITE_P(
    Gaps, ChronoGapTest,
    ::testing::Values(GapCase{"FifteenSeconds", 15, {QStringLiteral("plan.txt 10:00:00-10:02:00 105s")}},
                      GapCase{"TwentySeconds", 20, {QStringLiteral("plan.txt 10:00:00-10:02:00 100s")}},
                      GapCase{"TwentyFiveSeconds",
                              25,
                              {QStringLiteral("plan.txt 10:00:00-10:01:00 60s"),
                               QStringLiteral("idle 10:01:00-10:01:25"),
                               QStringLiteral("plan.txt 10:01:25-10:02:00 35s")}}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return TestNames::from(info.param.name); });

// The first row opens a header at its own minute, 10:15, though that is no ten-minute mark. The
// editor's run across 10:20 is cut into rows of 300 s and 5 s with a header between them.
TEST_F(ChronoTableViewModelTest, TenMinuteMarksOpenHeadersUnlessTheRecordBeforeEndedInsideThatMinute)
{
    // The editor runs to 10:20:05, so the browser that starts then continues the 10:20 minute.
    ASSERT_TRUE(build.historySpan(*editor, y(10, 15), 305));
    // This run ends at 10:21:00, exactly where the next browser record starts, so the two join
    // into one row of 55 + 540 = 595 s ending at 10:30:00.
    ASSERT_TRUE(build.historySpan(*browser, y(10, 20, 5), 55));
    // The mail starts on the 10:30 mark right where the browser's run ended: a header.
    ASSERT_TRUE(build.historySpan(*browser, y(10, 21), 540));
    ASSERT_TRUE(build.historySpan(*mail, y(10, 30), 60));
    showDay(yesterdayStart());
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 05:00:00-10:15:00"),
                                 QStringLiteral("[10:15 AM]"),
                                 QStringLiteral("plan.txt 10:15:00-10:20:00 300s"),
                                 QStringLiteral("[10:20 AM]"),
                                 QStringLiteral("plan.txt 10:20:00-10:20:05 5s"),
                                 QStringLiteral("news.example 10:20:05-10:30:00 595s"),
                                 QStringLiteral("[10:30 AM]"),
                                 QStringLiteral("Inbox 10:30:00-10:31:00 60s"),
                                 QStringLiteral("idle 10:31:00-05:00:00"),
                             }));
}

// The records touch each other, so the rows change with no pause to show as idle.
TEST_F(ChronoTableViewModelTest, AnActivityOrProjectChangeStartsANewRowWithoutAnIdleRow)
{
    const std::optional<ProjectRecord> website = build.project(QStringLiteral("Website"), QStringLiteral("#cc3300"));
    ASSERT_TRUE(website);
    ASSERT_TRUE(build.historySpan(*editor, y(9, 1), 60));
    ASSERT_TRUE(build.historySpan(*browser, y(9, 2), 60));
    // The same browser activity, now on the project: that alone splits it from the row before.
    ASSERT_TRUE(build.historySpan(*browser, y(9, 3), 60, website->databaseId()));
    showDay(yesterdayStart());
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 05:00:00-09:01:00"),
                                 QStringLiteral("[9:01 AM]"),
                                 QStringLiteral("plan.txt 09:01:00-09:02:00 60s"),
                                 QStringLiteral("news.example 09:02:00-09:03:00 60s"),
                                 QStringLiteral("news.example 09:03:00-09:04:00 60s"),
                                 QStringLiteral("idle 09:04:00-05:00:00"),
                             }));
    // Index 4 is the second browser row, after the leading idle row, the header, plan.txt and the
    // first browser row.
    const ChronoTableRowViewModel* onProject = list.rowViewModelAt(4);
    EXPECT_EQ(onProject->projectId(), website->databaseId());
    EXPECT_EQ(onProject->projectName(), QStringLiteral("Website"));
    EXPECT_EQ(onProject->activityId(), browser->databaseId());
    EXPECT_EQ(onProject->appBundleId(), QStringLiteral("org.mozilla.firefox"));
    // 222 is the source the browser activity carries; the manual-time test expects 999 instead.
    EXPECT_EQ(onProject->activitySource(), 222);
    // The one 60 s record went into this row.
    EXPECT_EQ(onProject->historyRecords().size(), 1);
    // The row before it is the same activity without a project.
    EXPECT_FALSE(list.rowViewModelAt(3)->projectId());
}

// How long before now the last record ends, and whether a trailing idle row is expected.
struct TrailingCase {
    const char* name;
    qint64 secondsBeforeNow;
    bool idleRow;
};

class ChronoTrailingIdleTest : public ChronoTableViewModelTest, public ::testing::WithParamInterface<TrailingCase> {};

TEST_P(ChronoTrailingIdleTest, TodayEndsWithAnIdleRowOnlyAfterMoreThanThreeMinutes)
{
    // Now is 11:00 today.
    const qint64 now = at(3, 10, 11);
    // lastEnd is the end of the only record, which fills the minute before it.
    const qint64 lastEnd = now - GetParam().secondsBeforeNow;
    ASSERT_TRUE(build.historySpan(*editor, lastEnd - 60, 60));
    showDay(todayStart());
    const ChronoTableRowViewModel* last = list.rowViewModelAt(list.recordsCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->isIdle(), GetParam().idleRow);
    if (GetParam().idleRow) {
        // For today the trailing idle row runs from the last record's end to now, not to the end
        // of the day.
        EXPECT_EQ(last->startTime(), lastEnd);
        EXPECT_EQ(last->endTime(), now);
    }
}

// 200 s after the last record gives an idle row; exactly 180 s gives none, so only pauses strictly
// over three minutes end today's list with one.
INSTANTIATE_TEST_SUITE_P(NowMinus, ChronoTrailingIdleTest,
                         ::testing::Values(TrailingCase{"TwoHundredSeconds", 200, true},
                                           TrailingCase{"OneHundredEightySeconds", 180, false}),
                         [](const ::testing::TestParamInfo<TrailingCase>& info) {
                             return TestNames::from(info.param.name);
                         });

TEST_F(ChronoTableViewModelTest, TheSearchKeepsMatchingRowsAndThePausesBeforeThem)
{
    ASSERT_TRUE(build.historySpan(*editor, y(9), 60));
    // Hidden records still end the pause before the next shown one: no idle row between the
    // editor's two runs, whatever lies between them.
    ASSERT_TRUE(build.historySpan(*browser, y(9, 1), 60));
    // The mail runs 09:02:30-09:03:00, leaving a 30 s pause after the browser's run.
    ASSERT_TRUE(build.historySpan(*mail, y(9, 2, 30), 30));
    ASSERT_TRUE(build.historySpan(*editor, y(9, 3), 60));
    // changeSearchFilter stands in for refilterData here; the expectations show it rebuilds the
    // rows from the loaded day itself.
    shared.loadDay(dayFrom(yesterdayStart()));
    // "PLAN" matches "plan.txt", so the match ignores case; of the idle rows, only the leading one
    // stays.
    list.changeSearchFilter(QStringLiteral("PLAN"));
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 05:00:00-09:00:00"),
                                 QStringLiteral("[9:00 AM]"),
                                 QStringLiteral("plan.txt 09:00:00-09:01:00 60s"),
                                 QStringLiteral("plan.txt 09:03:00-09:04:00 60s"),
                             }));
    // No trailing idle row with a filter; the pause before the mail is measured from the browser.
    list.changeSearchFilter(QStringLiteral("inbox"));
    // The leading idle row now starts at 09:02:00, where the hidden browser's run ended, and the
    // first shown row still gets a header at its own minute.
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 09:02:00-09:02:30"),
                                 QStringLiteral("[9:02 AM]"),
                                 QStringLiteral("Inbox 09:02:30-09:03:00 30s"),
                             }));
    // With nothing matching, the list is empty and rowForTimestamp answers -1 instead of an index.
    list.changeSearchFilter(QStringLiteral("nothing like it"));
    EXPECT_EQ(list.recordsCount(), 0);
    EXPECT_EQ(list.rowForTimestamp(y(9)), -1);
    // An empty filter brings the whole day back, with the trailing idle row reaching the day's
    // end, 05:00 the next morning.
    list.changeSearchFilter(QString());
    EXPECT_EQ(list.rowViewModelAt(list.recordsCount() - 1)->endTime(), yesterdayStart() + 86400);
}

TEST_F(ChronoTableViewModelTest, ASecondMapsToItsRowOrToTheHeaderAboveIt)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 120));
    ASSERT_TRUE(build.historySpan(*browser, y(10, 2), 60));
    showDay(yesterdayStart());
    // idle, [10:00], plan.txt, news.example, idle
    ASSERT_EQ(list.recordsCount(), 5);
    // 06:00 falls in the leading idle row, index 0.
    EXPECT_EQ(list.rowForTimestamp(y(6)), 0);
    EXPECT_EQ(list.rowForTimestamp(y(10, 0, 30)), 1) << "the first row after a header answers the header";
    // Row 3 is news.example, 10:02-10:03; its first second belongs to it and not to plan.txt.
    EXPECT_EQ(list.rowForTimestamp(y(10, 2)), 3) << "a row begins at its first second";
    EXPECT_EQ(list.rowForTimestamp(y(10, 3)), 4);
    // 04:00 on 9 March comes before the day's 05:00 start, so the answer is the last index, 4.
    EXPECT_EQ(list.rowForTimestamp(y(4)), 4) << "no row holds it: the last index";
}

TEST_F(ChronoTableViewModelTest, RangesSelectTheRowsInsideThemAndThoseRunningIntoThem)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 120));     // row 2: 10:00-10:02
    ASSERT_TRUE(build.historySpan(*browser, y(10, 2), 180)); // row 3: 10:02-10:05
    ASSERT_TRUE(build.historySpan(*mail, y(10, 5), 60));     // row 4: 10:05-10:06
    ASSERT_TRUE(build.historySpan(*editor, y(10, 8), 60));   // idle 5, row 6: 10:08-10:09
    showDay(yesterdayStart());
    // The two-minute pause before the last editor record is idle row 5, and the editor's 10:08 run
    // follows as row 6 with no header above it.
    ASSERT_EQ(linesOf(list).at(5), QStringLiteral("idle 10:06:00-10:08:00"));
    // Builds one TimeRange per pair of bounds and asks the list which rows they select.
    const auto rows = [this](const QList<std::pair<qint64, qint64>>& bounds) {
        QList<TimeRange> ranges;
        for (const auto& [start, end] : bounds)
            ranges << TimeRange::withBounds(start, end);
        // The answer is sorted before comparing, so the checks do not depend on the order the
        // returned container yields its values in.
        QList<int> found = list.rowsForRanges(ranges).values();
        std::sort(found.begin(), found.end());
        return found;
    };
    // Inside, and running into the range from before it.
    EXPECT_EQ(rows({{y(10, 1), y(10, 5)}}), (QList<int>{2, 3}));
    // A row beginning inside the range and ending after it is left out.
    EXPECT_EQ(rows({{y(10), y(10, 3)}}), (QList<int>{2}));
    // Idle rows and headers never; several ranges in time order share one walk.
    EXPECT_EQ(rows({{y(10), y(10, 2)}, {y(10, 5), y(10, 9)}}), (QList<int>{2, 4, 6}));
    // Row 4 ends at the range's start and row 6 begins at its end; both are left out, and the idle
    // row between them never counts.
    EXPECT_EQ(rows({{y(10, 6), y(10, 8)}}), (QList<int>{}));
    // No ranges select no rows.
    EXPECT_EQ(rows({}), (QList<int>{}));
}

TEST_F(ChronoTableViewModelTest, ManualTimeIsRemovedOnlyForAManualActivity)
{
    // The manual Meeting runs 14:02-14:07; the rows are as listed below.
    ASSERT_TRUE(build.manualTime(QStringLiteral("Meeting"), y(14, 2), 300));
    ASSERT_TRUE(build.historySpan(*editor, y(14, 30), 60));
    showDay(yesterdayStart());
    // idle, [2:02 PM], Meeting, idle, [2:30 PM], plan.txt, idle
    const ChronoTableRowViewModel* manual = list.rowViewModelAt(2);
    const ChronoTableRowViewModel* tracked = list.rowViewModelAt(5);
    ASSERT_TRUE(manual && tracked);
    ASSERT_EQ(manual->activityName(), QStringLiteral("Meeting"));
    // 999 marks manual time, against 222 for a tracked browser row.
    EXPECT_EQ(manual->activitySource(), 999);

    // Removal fails for the tracked editor row and succeeds only with the manual row's own
    // activity id and range.
    EXPECT_FALSE(list.removeManualTime(*tracked->activityId(), tracked->timeRange()));
    EXPECT_TRUE(list.removeManualTime(*manual->activityId(), manual->timeRange()));
    // The removal shows only after the shared day is reloaded and the list rebuilt. The Meeting
    // row, its header and the idle row after it are gone, and the leading idle row now runs to
    // 14:30.
    shared.reloadData();
    list.refilterData();
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 05:00:00-14:30:00"),
                                 QStringLiteral("[2:30 PM]"),
                                 QStringLiteral("plan.txt 14:30:00-14:31:00 60s"),
                                 QStringLiteral("idle 14:31:00-05:00:00"),
                             }));
    // The popover view model for booking manual time is built on the same Model as the list.
    const std::unique_ptr<ManualTimeViewModel> booking = list.createManualTimePopoverViewModel();
    EXPECT_EQ(&booking->model(), model.get());
}

TEST_F(ChronoTableViewModelTest, RowTextsGiveTheDurationTheClockTimesAndTheProject)
{
    const std::optional<ProjectRecord> website = build.project(QStringLiteral("Website"));
    // Two editor records on the project with a 15 s pause between them: 10:00:00-10:01:00 and
    // 10:01:15-10:02:00.
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60, website->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, y(10, 1, 15), 45, website->databaseId()));
    ASSERT_TRUE(build.historySpan(*browser, y(11), 60));
    showDay(yesterdayStart());
    // idle, [10:00 AM], plan.txt, idle, [11:00 AM], news.example, idle
    const ChronoTableRowViewModel* short_ = list.rowViewModelAt(2);
    // The joined row counts 60 + 45 = 105 s, shown as "1m 45s"; its tooltip gives the clock span
    // with seconds and the project on a second line.
    EXPECT_EQ(short_->durationString(), QStringLiteral("1m 45s"));
    EXPECT_EQ(short_->durationTooltip(), QStringLiteral("10:00:00 AM – 10:02:00 AM\nWebsite"));
    const ChronoTableRowViewModel* idle = list.rowViewModelAt(3);
    // The idle row's text holds the pause's length (10:02 to 11:00 is 58 minutes) and its clock
    // span without seconds; an idle row has no tooltip.
    EXPECT_EQ(idle->durationString(), QStringLiteral("Idle time 58m 0s\n10:02 AM – 11:00 AM"));
    EXPECT_EQ(idle->durationTooltip(), std::nullopt);
    // Ten-minute marks cut the list's rows, but a record of its own may run longer.
    SingleHistoryRecord workshop(*editor);
    SingleTimeRecord time(y(11));
    // 3720 s from 11:00 is 1 h 2 min, ending at 12:02 PM, as the texts below show.
    time.addDuration(3720);
    workshop.setTime(time);
    ChronoTableRowViewModel longRow(editor->categoryId(), -1, std::nullopt);
    longRow.addRecord(workshop);
    // After seal the row ignores added records; the duration check at the end shows it.
    longRow.seal();
    EXPECT_EQ(longRow.durationString(), QStringLiteral("1h 2m"));
    EXPECT_EQ(longRow.durationTooltip(), QStringLiteral("11:00:00 AM – 12:02:00 PM"));
    longRow.addRecord(workshop);
    EXPECT_EQ(longRow.duration(), 3720) << "a sealed row takes no more records";

    // For an activity row the text is the name followed by the app name in parentheses; an idle
    // row gets none.
    const std::optional<ChronoActivityText> text = list.attributedStringForRow(*short_);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->plain(), QStringLiteral("plan.txt (%1)").arg(short_->appName()));
    EXPECT_EQ(text->name, QStringLiteral("plan.txt"));
    // The app name is not empty, so the parentheses hold a real name.
    EXPECT_FALSE(short_->appName().isEmpty());
    EXPECT_EQ(list.attributedStringForRow(*idle), std::nullopt);
}

TEST_F(ChronoTableViewModelTest, ProductivityColoursFollowTheCategoryAndAnUnknownOneIsNeutral)
{
    ASSERT_TRUE(build.historySpan(*editor, y(10), 60));
    showDay(yesterdayStart());
    const ThemeManager& theme = ThemeManager::sharedInstance();
    // The editor's category counts as productive and the browser's as distracting; an id with no
    // known category, or no id at all, gets the neutral colour.
    EXPECT_EQ(list.productivityColorForCategoryId(editor->categoryId()), theme.productive());
    EXPECT_EQ(list.productivityColorForCategoryId(browser->categoryId()), theme.distractive());
    EXPECT_EQ(list.productivityColorForCategoryId(987654), theme.neutral());
    EXPECT_EQ(list.productivityColorForCategoryId(std::nullopt), theme.neutral());
}

// The day's clock in other zones: headers fall on the ten-minute marks of the local clock and every
// clock text is the local time of the moment itself.
struct ZoneCase {
    // An IANA zone name handed to ScopedTimeZone.
    const char* zone;
};

class ChronoZoneTest : public ChronoTableViewModelTest, public ::testing::WithParamInterface<ZoneCase> {
protected:
    // Sets the process zone to the case's zone for each test of this suite.
    TestSupport::ScopedTimeZone zone{GetParam().zone};
};

TEST_P(ChronoZoneTest, HeadersAndClockTextsFollowTheLocalClock)
{
    // A day shown from 05:00 local on 9 March; records at 10:19-10:22 and after midnight at 01:38.
    const qint64 dayStart = TestSupport::localTime(2026, 3, 9, 5);
    const auto local = [](int day, int hour, int minute) { return TestSupport::localTime(2026, 3, day, hour, minute); };
    // 10:19 for 180 s crosses the 10:20 mark: 60 s before it and 120 s after it, with a header
    // between.
    ASSERT_TRUE(build.historySpan(*editor, local(9, 10, 19), 180));
    // 01:38 of the next morning for 180 s: 120 s up to 1:40, then 60 s; only the 1:40 mark gets a
    // header, not the row that follows the idle row.
    ASSERT_TRUE(build.historySpan(*browser, local(10, 1, 38), 180));
    showDay(dayStart);
    EXPECT_EQ(linesOf(list), (QStringList{
                                 QStringLiteral("idle 05:00:00-10:19:00"),
                                 QStringLiteral("[10:19 AM]"),
                                 QStringLiteral("plan.txt 10:19:00-10:20:00 60s"),
                                 QStringLiteral("[10:20 AM]"),
                                 QStringLiteral("plan.txt 10:20:00-10:22:00 120s"),
                                 QStringLiteral("idle 10:22:00-01:38:00"),
                                 QStringLiteral("news.example 01:38:00-01:40:00 120s"),
                                 QStringLiteral("[1:40 AM]"),
                                 QStringLiteral("news.example 01:40:00-01:41:00 60s"),
                                 QStringLiteral("idle 01:41:00-05:00:00"),
                             }));
    // 10:22 to 01:38 the next morning is 15 h 16 min on the local clock, and the idle text prints
    // both ends in that clock.
    EXPECT_EQ(list.rowViewModelAt(5)->durationString(), QStringLiteral("Idle time 15h 16m\n10:22 AM – 1:38 AM"));
    // The tooltip of a row cut at a mark covers only its own part, 1:38 to 1:40.
    EXPECT_EQ(list.rowViewModelAt(6)->durationTooltip(), QStringLiteral("1:38:00 AM – 1:40:00 AM"));
}

INSTANTIATE_TEST_SUITE_P(Zones, ChronoZoneTest,
                         ::testing::Values(ZoneCase{"Europe/Berlin"}, ZoneCase{"Asia/Kolkata"},
                                           ZoneCase{"Asia/Kathmandu"}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                             return TestNames::from(info.param.zone);
                         });

TEST_F(ChronoTableViewModelTest, ClockTextsOnTheDayTheClockGoesForwardReadTheClock)
{
    // 29 March in Berlin: 02:00 becomes 03:00. The day from 05:00 on the 28th holds 03:30 of the 29th.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 29, 3, 30), 60));
    showDay(at(3, 28, 5));
    // mid(1, 2) takes the header and the first row after the leading idle row; the header reads
    // the clock's 3:30 AM.
    EXPECT_EQ(linesOf(list).mid(1, 2),
              (QStringList{QStringLiteral("[3:30 AM]"), QStringLiteral("plan.txt 03:30:00-03:31:00 60s")}));
}

} // namespace
