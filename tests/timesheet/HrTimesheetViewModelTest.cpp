// The hours timesheet's view models on a real Model: one row per hour with time, the 10-minute
// detail levels, the summary texts, the list modes and their lines, the block titles.
#include "LogCapture.h"
#include "ScopedLocale.h"
#include "TimesheetFixture.h"

#include "shell/kit/ThemeManager.h"
#include "timesheet/HrTimesheetViewModel.h"

#include <QSignalSpy>

namespace {

class HrTimesheetViewModelTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        // showDay depends on this link: it loads the day into shared and then has hours rebuild
        // its rows from it.
        hours.setShared(&shared);
    }

    // Loads the day that starts at the time, as the tab's refresh does.
    void showDay(qint64 dayStart)
    {
        shared.loadDay(dayFrom(dayStart));
        // Runs after loadDay so the rows are rebuilt from the day just loaded rather than from the
        // previous one.
        hours.refilterData();
    }
    // Lists each row's start in table order, so a test can compare at once which hours got a row.
    QList<qint64> rowStarts() const
    {
        QList<qint64> starts;
        for (const auto& row : hours.rowData())
            starts << row->startTime();
        return starts;
    }

    // Built from the fixture's model when the fixture is constructed; SetUp then binds it to
    // shared before any day is shown.
    HrTimesheetViewModel hours{*model};
};

TEST_F(HrTimesheetViewModelTest, OnlyHoursWithTimeGetARow)
{
    showDay(todayStart());
    // With nothing tracked on the day the table has no rows at all.
    EXPECT_EQ(hours.recordsCount(), 0);

    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 1200));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 14, 20), 300));
    showDay(todayStart());
    // The 9:05 span of 20 minutes and the 14:20 span of 5 minutes give rows for 9:00 and 14:00
    // only; the hours between stay out.
    EXPECT_EQ(rowStarts(), (QList<qint64>{at(3, 10, 9), at(3, 10, 14)}));
    // The 14:00 row lasts the whole hour, 3600 s, even though only 300 s of it were tracked.
    EXPECT_EQ(hours.rowData().at(1)->duration(), 3600);
    // With no detail level chosen, a row's view model is the hour's own row object.
    EXPECT_EQ(hours.viewModelForRow(0), hours.rowData().at(0));
    // The capture surrounds the out-of-range lookup: with two rows, row 2 yields nullptr.
    LogCapture log;
    EXPECT_EQ(hours.viewModelForRow(2), nullptr);
}

TEST_F(HrTimesheetViewModelTest, ADetailLevelNarrowsTheRowToItsTenMinutes)
{
    // Editor 14:15 to 14:20, browser 14:20 to 14:22 and mail 14:29:30 to 14:30:30 all fall into
    // the single 14:00 row.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 14, 15), 300));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 14, 20), 120));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 14, 29, 30), 60));
    showDay(todayStart());
    ASSERT_EQ(hours.recordsCount(), 1);
    const auto hour = hours.rowData().at(0);

    // Level 2 picks the third ten-minute block, 14:20 to 14:30; the return value is the row index
    // the level was set on.
    EXPECT_EQ(hours.changeDetailLevel(2, hour.get()), 0);
    const auto block = hours.viewModelForRow(0);
    // A separate view model now stands in that row in place of the hour.
    EXPECT_NE(block, hour);
    EXPECT_EQ(block->startTime(), at(3, 10, 14, 20));
    EXPECT_EQ(block->duration(), 600);
    // 14:20:00 up to, not including, 14:30:00.
    EXPECT_EQ(block->productivityTotals().distractive(), 120);
    // Of the mail's minute from 14:29:30 the half before 14:30.
    EXPECT_EQ(block->productivityTotals().neutral(), 30);
    // The editor span ends exactly at 14:20, where the block begins, so it adds no productive
    // time.
    EXPECT_EQ(block->productivityTotals().productive(), 0);
    // Its spans reach only its first ten minutes.
    const auto enabled = block->enabledDetailButtons();
    EXPECT_EQ(std::vector<bool>(enabled.begin(), enabled.end()),
              (std::vector<bool>{true, false, false, false, false, false}));

    // Level -1 clears the choice and the row shows the whole hour again.
    EXPECT_EQ(hours.changeDetailLevel(-1, hour.get()), 0);
    EXPECT_EQ(hours.viewModelForRow(0), hour);
}

// A level belongs to the hour it was chosen for, not to the row's place in the table.
TEST_F(HrTimesheetViewModelTest, DetailLevelsStayWithTheirHour)
{
    // Today gets rows at 9:00 and 14:00; the two mail spans put rows at 10:00 and 11:00 on the
    // previous day.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 600));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 14, 20), 120));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 9, 10, 0), 600));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 9, 11, 0), 600));
    showDay(todayStart());
    // Level 2 on the 14:00 row, which is row 1 today; the call returns that index.
    ASSERT_EQ(hours.changeDetailLevel(2, hours.rowData().at(1).get()), 1);
    // The row now lasts one ten-minute block, 600 s.
    EXPECT_EQ(hours.viewModelForRow(1)->duration(), 600);

    // Yesterday's second row is another hour: it shows whole.
    showDay(at(3, 9, 5));
    ASSERT_EQ(hours.recordsCount(), 2);
    // -1 means no detail level for the row.
    EXPECT_EQ(hours.detailLevelForRow(1), -1);
    EXPECT_EQ(hours.viewModelForRow(1), hours.rowData().at(1));

    // New time before 14:00 moves the hour to another row; the level goes with it.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 60));
    showDay(todayStart());
    // The 10:00 span pushes the 14:00 hour from row 1 down to row 2.
    ASSERT_EQ(rowStarts(), (QList<qint64>{at(3, 10, 9), at(3, 10, 10), at(3, 10, 14)}));
    EXPECT_EQ(hours.detailLevelForRow(1), -1);
    EXPECT_EQ(hours.detailLevelForRow(2), 2);
    // The level still picks the 14:20 block, now in row 2.
    EXPECT_EQ(hours.viewModelForRow(2)->startTime(), at(3, 10, 14, 20));
}

TEST_F(HrTimesheetViewModelTest, ALevelForARowThatIsNotThereIsRefused)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 600));
    showDay(todayStart());
    // This row was taken before the second load, which replaces the rows, so it no longer matches
    // any current row.
    const auto stale = hours.rowData().at(0);
    showDay(todayStart());
    LogCapture log;
    // A row that cannot be found is refused with -1 and the first log line.
    EXPECT_EQ(hours.changeDetailLevel(3, stale.get()), -1);
    // An hour has six ten-minute blocks, giving levels 0 to 5, so 6 is refused and logged with its
    // value.
    EXPECT_EQ(hours.changeDetailLevel(6, hours.rowData().at(0).get()), -1);
    // Neither refused call left a level on the row.
    EXPECT_EQ(hours.detailLevelForRow(0), -1);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Can't find row for view model!"),
                                        QStringLiteral("~x~> Wrong detail level: 6")}));
}

TEST_F(HrTimesheetViewModelTest, BlockTitlesShowTheMarkOnlyOnTheHour)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 5), 600));
    showDay(todayStart());
    const auto row = hours.rowData().at(0);
    QStringList titles;
    // One title for each of the hour's six ten-minute blocks.
    for (int block = 0; block < 6; ++block)
        titles << row->timestampForRow(block);
    // Only the first block carries the AM mark; the others show the clock time alone.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("9:00 AM"), QStringLiteral("9:10"), QStringLiteral("9:20"),
                                   QStringLiteral("9:30"), QStringLiteral("9:40"), QStringLiteral("9:50")}));
    // For the rest of the test the locale uses a 24-hour clock, so titles get a leading zero and
    // no mark.
    const ScopedLocale british(ScopedLocale::mondayFirst);
    EXPECT_EQ(row->timestampForRow(0), QStringLiteral("09:00"));
    EXPECT_EQ(row->timestampForRow(5), QStringLiteral("09:50"));
}

// The hour after the clock moved on reads the time the clock showed then.
TEST_F(HrTimesheetViewModelTest, BlockTitlesFollowTheClockChange)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 29, 1, 10), 60));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 29, 3, 30), 60));
    // The day loaded from 5:00 on the 28th reaches past midnight, so both spans on the 29th fall
    // inside it.
    showDay(at(3, 28, 5));
    ASSERT_EQ(rowStarts(), (QList<qint64>{at(3, 29, 1), at(3, 29, 3)}));
    // The rows read 1:00 and 3:00 but lie only 3600 s apart: the clock skipped the 2:00 hour.
    EXPECT_EQ(hours.rowData().at(1)->startTime() - hours.rowData().at(0)->startTime(), 3600);
    EXPECT_EQ(hours.rowData().at(0)->timestampForRow(0), QStringLiteral("1:00 AM"));
    EXPECT_EQ(hours.rowData().at(1)->timestampForRow(0), QStringLiteral("3:00 AM"));
    // Block 3 of the 3:00 row is titled 3:30 by the clock, and it is enabled because the 3:30 span
    // lies in it.
    EXPECT_EQ(hours.rowData().at(1)->timestampForRow(3), QStringLiteral("3:30"));
    const auto enabled = hours.rowData().at(1)->enabledDetailButtons();
    EXPECT_TRUE(enabled.at(3));
}

TEST_F(HrTimesheetViewModelTest, TheSummaryOfAnHour)
{
    const auto client = build.project(QStringLiteral("Client"));
    ASSERT_TRUE(client);
    // Spans: 600 s on Client, 600 s of editor without a project, 300 s of mail and 305 s of news,
    // 1805 s in all.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 600, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 10), 600));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 20), 300));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 9, 25), 305));
    showDay(todayStart());
    const auto row = hours.rowData().at(0);
    // 600 + 600 + 300 + 305 = 1805 s, which reads as 30m 5s.
    EXPECT_EQ(row->totalTime(), QStringLiteral("30m 5s"));
    EXPECT_EQ(row->totalProjectsTime(), QStringLiteral("10m 0s"));
    // 600 of 1805 s on a project is 33.2 %, shown as 33%.
    EXPECT_EQ(row->totalProjectsPercent(), QStringLiteral("33%"));
    EXPECT_EQ(row->productiveTime(), QStringLiteral("20m 0s"));
    // 1200 of 1805 s is 66.5 %, shown as 66%; neutral 300 s and distracting 305 s both round to
    // 17%, so the three shares add up to 100.
    EXPECT_EQ(row->productivePercent(), QStringLiteral("66%"));
    EXPECT_EQ(row->neutralTime(), QStringLiteral("5m 0s"));
    EXPECT_EQ(row->neutralPercent(), QStringLiteral("17%"));
    EXPECT_EQ(row->distractingTime(), QStringLiteral("5m 5s"));
    EXPECT_EQ(row->distractingPercent(), QStringLiteral("17%"));
    EXPECT_FALSE(row->averageFocus().isEmpty());
}

TEST_F(HrTimesheetViewModelTest, AnEmptyFrameReadsZeroEverywhere)
{
    // A row built straight from a totals snapshot of the 7:00 to 8:00 hour, where nothing was
    // tracked.
    const HrTimesheetRowViewModel empty(
        model->calcIndividualTotalsSnapshot(TimeRange{at(3, 10, 7), at(3, 10, 8), 11, 0, 86399}, 3600), {});
    for (const QString& share :
         {empty.totalProjectsPercent(), empty.productivePercent(), empty.neutralPercent(), empty.distractingPercent()})
        EXPECT_EQ(share, QStringLiteral("0%"));
    // The total shows an en dash rather than a zero duration.
    EXPECT_EQ(empty.totalTime(), QStringLiteral("\u2013"));
    const auto enabled = empty.enabledDetailButtons();
    // No ten-minute block has history, so none of the buttons is enabled.
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), true), 0);
}

TEST_F(HrTimesheetViewModelTest, DetailBlocksWithHistoryCanBeChosen)
{
    // Minutes 8 to 12 touch the first two blocks.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 8, 30), 240));
    // A 30 s mail span at 9:55 puts history into the last block as well.
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 55), 30));
    showDay(todayStart());
    const auto enabled = hours.rowData().at(0)->enabledDetailButtons();
    EXPECT_EQ(std::vector<bool>(enabled.begin(), enabled.end()),
              (std::vector<bool>{true, true, false, false, false, true}));
    const std::vector<HrTimelineSlot>& minutes = hours.rowData().at(0)->timelineData();
    // The hour's strip has one slot per minute.
    ASSERT_EQ(minutes.size(), 60U);
    // Minute 8 gets only 8:30 to 9:00 and minute 12 only 12:00 to 12:30, 30 s each.
    EXPECT_EQ(minutes.at(8).productiveSeconds(), 30);
    EXPECT_EQ(minutes.at(12).productiveSeconds(), 30);
    // The mail minute takes the neutral colour.
    EXPECT_EQ(minutes.at(55).activityColor(), ThemeManager::sharedInstance().neutral());
}

TEST_F(HrTimesheetViewModelTest, MinuteStripsTakeTheProjectsColours)
{
    const auto client = build.project(QStringLiteral("Client"), QStringLiteral("#AA2200"));
    ASSERT_TRUE(client);
    // Minutes 0 and 1 are on Client; minute 2 has no project.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 120, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 2), 60));
    showDay(todayStart());
    const std::vector<HrTimelineSlot>& minutes = hours.rowData().at(0)->timelineData();
    EXPECT_EQ(minutes.at(1).projectColor(), QColor(QStringLiteral("#AA2200")));
    // A minute without a project takes the theme's border colour in the project strip, while its
    // activity colour still shows its productivity.
    EXPECT_EQ(minutes.at(2).projectColor(), ThemeManager::sharedInstance().border());
    EXPECT_EQ(minutes.at(2).activityColor(), ThemeManager::sharedInstance().productive());
}

TEST_F(HrTimesheetViewModelTest, CategoriesColourTheirLinesByProductivity)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 60));
    showDay(todayStart());
    const auto row = hours.rowData().at(0);
    const ThemeManager& theme = ThemeManager::sharedInstance();
    EXPECT_EQ(row->productivityColorForCategory(build.categoryId(QStringLiteral("development"))), theme.productive());
    EXPECT_EQ(row->productivityColorForCategory(build.categoryId(QStringLiteral("email"))), theme.neutral());
    EXPECT_EQ(row->productivityColorForCategory(build.categoryId(QStringLiteral("news"))), theme.distractive());
    // A category id the row does not know falls back to the neutral colour.
    EXPECT_EQ(row->productivityColorForCategory(4242), theme.neutral());
}

// The list modes.

struct ListCase {
    const char* name;
    qint64 mode;
    QStringList names;
    QStringList logLines;
};

class HrTimesheetListTest : public HrTimesheetViewModelTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(HrTimesheetListTest, EachModeListsItsItemsLargestFirst)
{
    // A second application in the development category, so two activities count as productive.
    const auto terminal = build.activity(QStringLiteral("org.gnome.Terminal"), QStringLiteral("build"), 111,
                                         QStringLiteral("development"));
    ASSERT_TRUE(terminal);
    // Editor 600 s, terminal 900 s, mail 300 s and news 420 s, none overlapping.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 600));
    ASSERT_TRUE(build.historySpan(*terminal, at(3, 10, 9, 10), 900));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 30), 300));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 9, 40), 420));
    showDay(todayStart());
    LogCapture log;
    const auto list = hours.rowData().at(0)->listDataForMode(GetParam().mode);
    EXPECT_EQ(log.lines(), GetParam().logLines);
    if (GetParam().names.isEmpty()) {
        // An unsupported mode yields no list rather than an empty one.
        EXPECT_FALSE(list.has_value());
        return;
    }
    ASSERT_TRUE(list.has_value());
    QStringList names;
    // Starting at the largest value lets the first item always pass the ordering check.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const HrTimesheetListItem& item : *list) {
        names << item.name;
        // Each item's seconds may not exceed the previous item's, so the list runs largest first.
        EXPECT_LE(item.seconds, previous);
        previous = item.seconds;
    }
    EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(HrTimesheet, HrTimesheetListTest,
                         ::testing::Values(
                             // Window titles count under their application, a web domain on its own.
                             ListCase{"Activities", 20, {"Terminal", "TextEditor", "news.example", "Evolution"}, {}},
                             ListCase{"Productive", 21, {"Terminal", "TextEditor"}, {}},
                             ListCase{"Neutral", 22, {"Evolution"}, {}},
                             ListCase{"Distracting", 23, {"news.example"}, {}},
                             ListCase{"Applications", 30, {"Terminal", "TextEditor", "Evolution"}, {}},
                             ListCase{"CategoriesWithTime", 40, {"Development", "News", "Email"}, {}},
                             ListCase{"NoMode", 0, {}, {"~x~> Wrong timesheet list mode!", "~x~> Wrong list mode: 0"}},
                             ListCase{"History", 10, {}, {"~x~> Wrong list mode: 10"}},
                             ListCase{"Unknown", 77, {}, {"~x~> Wrong list mode: 77"}}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(HrTimesheetViewModelTest, ALongListEndsWithTheRestSummedUp)
{
    // Twelve site activities in one application, more than an eight-line list can show one by one.
    for (int index = 0; index < 12; ++index) {
        const auto site =
            build.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("site%1.example").arg(index), 222);
        ASSERT_TRUE(site);
        // Site n starts 240 s after site n-1 and runs 60 + 10 × (11 - n) s, at most 170 s, so the
        // spans never overlap and site0 is the largest.
        ASSERT_TRUE(build.historySpan(*site, at(3, 10, 9, 0) + 240 * index, 60 + 10 * (11 - index)));
    }
    showDay(todayStart());
    // Eight lines in activities mode: the seven largest items, then one line for the rest.
    const auto lines = hours.rowData().at(0)->listLinesForMode(20, 8);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 8);
    EXPECT_EQ(lines->at(0).name, QStringLiteral("site0.example"));
    // site0 runs 60 + 10 × 11 = 170 s, shown as 2m 50s.
    EXPECT_EQ(lines->at(0).time, QStringLiteral("2m 50s"));
    EXPECT_EQ(lines->at(6).name, QStringLiteral("site6.example"));
    // site7 .. site11: 100 + 90 + 80 + 70 + 60 seconds.
    EXPECT_EQ(lines->at(7).kind, HrTimesheetListLine::Kind::overflow);
    EXPECT_EQ(lines->at(7).name, QStringLiteral("5 more"));
    // 100 + 90 + 80 + 70 + 60 = 400 s, shown as 6m 40s.
    EXPECT_EQ(lines->at(7).time, QStringLiteral("6m 40s"));
    EXPECT_EQ(lines->at(7).swatch, ThemeManager::sharedInstance().border());
}

TEST_F(HrTimesheetViewModelTest, AShortListEndsInDashes)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 600));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 10), 60));
    showDay(todayStart());
    // Two categories, asked for in eight lines, leave six lines to pad.
    const auto lines = hours.rowData().at(0)->listLinesForMode(40, 8);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->at(0).name, QStringLiteral("Development"));
    // A category line's swatch is its productivity colour; Development is productive.
    EXPECT_EQ(lines->at(0).swatch, ThemeManager::sharedInstance().productive());
    EXPECT_EQ(lines->at(1).name, QStringLiteral("Email"));
    for (int index = 2; index < 8; ++index) {
        EXPECT_EQ(lines->at(index).kind, HrTimesheetListLine::Kind::empty);
        EXPECT_EQ(lines->at(index).time, QStringLiteral("\u2013"));
        EXPECT_TRUE(lines->at(index).name.isEmpty());
        // Padding lines have an empty name, no valid colour and the dash as time.
        EXPECT_FALSE(lines->at(index).swatch.isValid());
    }
}

TEST_F(HrTimesheetViewModelTest, TheListModesAreKeptInTheSettings)
{
    // Defaults: activities on the left, categories on the right.
    EXPECT_EQ(hours.leftListsTag(), 20);
    EXPECT_EQ(hours.rightListsTag(), 40);
    hours.setLeftListsTag(21);
    hours.setRightListsTag(23);
    // The setter writes the mode through to the settings file at once.
    EXPECT_EQ(settingsFile.settings().value(QStringLiteral("timesheetRightListsTag")).toLongLong(), 23);

    // After the fixture's start(), a new view model reads the stored modes back.
    start();
    const HrTimesheetViewModel restarted(*model);
    EXPECT_EQ(restarted.leftListsTag(), 21);
    EXPECT_EQ(restarted.rightListsTag(), 23);
}

TEST_F(HrTimesheetViewModelTest, TheMenuOffersFiveModesAndEveryModeHasATitle)
{
    EXPECT_EQ(HrTimesheetViewModel::menuModes(), (QList<qint64>{20, 21, 22, 23, 40}));
    // Modes outside the menu, such as 30 and 10, still have a title.
    EXPECT_EQ(HrTimesheetViewModel::nameForMode(30), QStringLiteral("Apps"));
    EXPECT_EQ(HrTimesheetViewModel::nameForMode(10), QStringLiteral("History"));
    // A mode with no title gets a placeholder instead of an empty string.
    EXPECT_EQ(HrTimesheetViewModel::nameForMode(5), QStringLiteral("<NO TITLE>"));
}

TEST_F(HrTimesheetViewModelTest, ProjectColoursAreAChoiceThatIsAnnounced)
{
    QSignalSpy changes(&hours, &HrTimesheetViewModel::showProjectTimelineChanged);
    EXPECT_FALSE(hours.showProjectTimeline());
    // Setting through the Qt property system and then through the setter with the same value
    // announces the change only once.
    hours.setProperty("showProjectTimeline", true);
    hours.setShowProjectTimeline(true);
    EXPECT_TRUE(hours.showProjectTimeline());
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
