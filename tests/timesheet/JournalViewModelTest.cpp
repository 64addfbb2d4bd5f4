// The journal's outline on a real Model: blocks, minutes and pieces, the summaries of blocks, the
// remembered expansions and the recycled item objects.
#include "ScopedLocale.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/SavedUIState.h"
#include "core/State.h"
#include "core/TimeTools.h"
#include "timesheet/JournalViewModel.h"
#include "tracking/Model.h"

#include <functional>

namespace {

using Item = JournalOutlineItemViewModel;

class JournalViewModelTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        // The journal reads its day through the fixture's shared timesheet state, so this link has
        // to be made before any showDay or reloadData call.
        journal.setShared(&shared);
    }

    // Loads the whole day that starts at the given moment into the shared state, then rebuilds the
    // outline from it. The day change has to come first, or reloadData would rebuild the day shown
    // before.
    void showDay(qint64 start)
    {
        shared.loadDay(dayFrom(start));
        journal.reloadData();
    }
    // Maps items to their start times, so one equality check covers both the order and the number
    // of the items at one level of the outline.
    QList<qint64> starts(const QList<JournalViewModel::ItemPointer>& items) const
    {
        QList<qint64> result;
        for (const auto& item : items)
            result << item->startTime();
        return result;
    }
    // Gives the root item (a block) at the given position. at() fails on an index out of range, so
    // tests check the number of blocks first when it matters.
    const Item& block(int index) const { return *journal.outlineRootItems().at(index); }

    // The journal under test is built over the fixture's model.
    JournalViewModel journal{*model};
};

TEST_F(JournalViewModelTest, ASpanAcrossABlockBoundaryGivesTwoBlocksTwoMinutesAndTwoPieces)
{
    // The span runs from 10:09:30 for 60 s, so it crosses the 10:10 block boundary halfway
    // through.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 9, 30), 60));
    showDay(todayStart());

    // Blocks are ten minutes long, so the one span gives blocks starting at 10:00 and 10:10, each
    // with one minute (10:09 and 10:10).
    ASSERT_EQ(starts(journal.outlineRootItems()), (QList<qint64>{at(3, 10, 10, 0), at(3, 10, 10, 10)}));
    ASSERT_EQ(starts(block(0).children()), (QList<qint64>{at(3, 10, 10, 9)}));
    ASSERT_EQ(starts(block(1).children()), (QList<qint64>{at(3, 10, 10, 10)}));
    // Each block holds minutes and each minute holds pieces. These are the two 30-second halves of
    // the one span.
    const Item& first = *block(0).children().at(0)->children().at(0);
    const Item& second = *block(1).children().at(0)->children().at(0);
    EXPECT_EQ(first.startTime(), at(3, 10, 10, 9, 30));
    EXPECT_EQ(first.duration(), 30);
    EXPECT_EQ(second.startTime(), at(3, 10, 10, 10));
    EXPECT_EQ(second.duration(), 30);
    // A piece cut at a block boundary is still a plain piece, not a wrapper.
    EXPECT_FALSE(first.isWrapper());
    // A block's duration is its full length of 600 s, and a minute's is 60 s, however little of
    // them is tracked.
    EXPECT_EQ(block(0).duration(), 600);
    EXPECT_EQ(block(0).children().at(0)->duration(), 60);
    // The block key is its start followed by its end (start plus 600), written out as numbers and
    // joined.
    EXPECT_EQ(block(0).key(), QString::number(at(3, 10, 10, 0)) + QString::number(at(3, 10, 10, 10)));
}

TEST_F(JournalViewModelTest, ASpanEndingOnAMinuteMakesNoEmptyMinuteAndSpansOfOneMinuteShareIt)
{
    // Editor time runs from 10:05:00 to 10:07:00 exactly, which must not open a 10:07 minute of
    // its own.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 5), 120));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 7, 10), 20));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 10, 7, 40), 15));
    showDay(todayStart());

    ASSERT_EQ(journal.outlineRootItems().size(), 1);
    // Minute 10:07 exists only because of the mail and browser spans, and both are pieces of that
    // one minute.
    EXPECT_EQ(starts(block(0).children()), (QList<qint64>{at(3, 10, 10, 5), at(3, 10, 10, 6), at(3, 10, 10, 7)}));
    const Item& sharedMinute = *block(0).children().at(2);
    ASSERT_EQ(sharedMinute.children().size(), 2);
    EXPECT_EQ(sharedMinute.children().at(0)->activityName(), QStringLiteral("Inbox"));
    EXPECT_EQ(sharedMinute.children().at(1)->activityName(), QStringLiteral("news.example"));
}

TEST_F(JournalViewModelTest, SealingGivesPiecesTheirSecondAndBlocksTheirTotals)
{
    const auto client = build.project(QStringLiteral("Client"));
    ASSERT_TRUE(client);
    // 40 s from 10:01:07 on the client project. The mail span that follows has no project.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 1, 7), 40, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 2), 30));
    showDay(todayStart());

    Item& piece = *block(0).children().at(0)->children().at(0);
    // Text such as the time string is filled in only when seal() is called.
    EXPECT_TRUE(piece.timeString().isEmpty());
    piece.seal();
    // A piece's time string is just its seconds within the minute: 10:01:07 gives ":07".
    EXPECT_EQ(piece.timeString(), QStringLiteral(":07"));
    auto& top = *journal.outlineRootItems().at(0);
    top.seal();
    // Tracked time adds up the pieces, 40 + 30 = 70 s. Only the client's 40 s shows up per
    // project, because the mail span has none.
    EXPECT_EQ(top.trackedDuration(), 70);
    EXPECT_EQ(top.projectDurations(), (QHash<int, qint64>{{client->databaseId(), 40}}));
    // A block's time string is its start on the clock, in the same format clockText gives.
    EXPECT_EQ(top.timeString(), Item::clockText(at(3, 10, 10, 0)));
    // Sealed items take no more children.
    top.addChild(std::make_shared<Item>());
    // Still the two minutes 10:01 and 10:02. The added child was dropped.
    EXPECT_EQ(top.children().size(), 2);
}

// One locale case: the test name, the locale to apply, and the text expected for 14:00.
struct ClockCase {
    const char* name;
    const char* locale;
    const char* afternoon;
};

class JournalClockTest : public ::testing::TestWithParam<ClockCase> {};

// The block times read as the other tabs' clock times: "2:00 PM" on a 12-hour clock, not "2:00 pm".
TEST_P(JournalClockTest, BlocksShowTheClockOfTheOtherTabs)
{
    // The locale applies only while this object lives, so each case reads clock texts in its own
    // locale.
    const ScopedLocale locale(GetParam().locale);
    const qint64 afternoon = TestSupport::localTime(2026, 3, 10, 14, 0, 0);
    const QString shown = Item::clockText(afternoon);
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().afternoon));
    // The block clock text must match the shared formatter given the seconds since midnight, for
    // both an afternoon time and a morning time.
    EXPECT_EQ(shown, TimeTools::timeStringFromSeconds(14 * 3600, true, false));
    EXPECT_EQ(Item::clockText(TestSupport::localTime(2026, 3, 10, 9, 30, 0)),
              TimeTools::timeStringFromSeconds(9 * 3600 + 30 * 60, true, false));
}

// Each case is named by its name field, so a failure shows which locale broke.
INSTANTIATE_TEST_SUITE_P(JournalViewModelTest, JournalClockTest,
                         ::testing::Values(ClockCase{"TwelveHourClock", "en_US", "2:00 PM"},
                                           ClockCase{"TwentyFourHourClock", "en_GB", "14:00"},
                                           ClockCase{"GermanClock", "de_DE", "14:00"}),
                         TestNames::ByName());

TEST_F(JournalViewModelTest, ABlockSummarisesItsThreeLargestNamesAndCountsTheRest)
{
    const auto chat = build.activity(QStringLiteral("org.example.Chat"), QStringLiteral("team"), 222);
    // The same text in another application counts as the same name.
    const auto otherInbox = build.activity(QStringLiteral("org.example.Mail"), QStringLiteral("Inbox"), 111);
    ASSERT_TRUE(chat && otherInbox);
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 240));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 4), 60));
    // Inbox from the other application adds 90 s to mail's 60 s, giving one name with 150 s.
    ASSERT_TRUE(build.historySpan(*otherInbox, at(3, 10, 10, 5), 90));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 10, 7), 60));
    ASSERT_TRUE(build.historySpan(*chat, at(3, 10, 10, 8), 30));
    showDay(todayStart());

    auto& top = *journal.outlineRootItems().at(0);
    top.seal();
    const auto duration = [](qint64 seconds) { return TimeTools::localizedDurationStringFor(seconds, 4); };
    // Names are ranked by total time: plan.txt 240 s, Inbox 150 s, news.example 60 s. The fourth
    // name, team (30 s), is only counted in "1 more".
    EXPECT_EQ(top.activityName(),
              QStringLiteral("plan.txt [%1] \u2022 Inbox [%2] \u2022 news.example [%3] \u2022 1 more")
                  .arg(duration(240), duration(150), duration(60)));
    // The bracketed durations are the quieter parts.
    QStringList secondary;
    for (const Item::TextPart& part : top.activityNameParts())
        if (part.secondary)
            secondary << part.text;
    EXPECT_EQ(secondary, (QStringList{"[" + duration(240) + "]", "[" + duration(150) + "]", "[" + duration(60) + "]"}));
    // A minute with one name shows it alone.
    auto& minute = *top.children().at(0);
    minute.seal();
    // Minute 10:00 holds only the first 60 s of the editor span, so it shows one name with its own
    // duration.
    EXPECT_EQ(minute.activityName(), QStringLiteral("plan.txt [%1]").arg(duration(60)));
}

TEST_F(JournalViewModelTest, ExpansionsSurviveAnotherPeriodCodeButNotAnotherDay)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 120));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 10, 0), 120));
    showDay(todayStart());
    // This expands the 10:00 block and its second minute, 10:01. Only these two go into the
    // remembered keys.
    journal.setItem(block(0), true);
    journal.setItem(*block(0).children().at(1), true);
    // Pieces are never remembered.
    journal.setItem(*block(0).children().at(0)->children().at(0), true);
    // There is one key per level remembered: one block and one minute. The piece expanded above
    // left no key.
    EXPECT_EQ(journal.expandedTenMinuteKeys().size(), 1);
    EXPECT_EQ(journal.expandedMinuteKeys().size(), 1);

    // Today chosen as "today" rather than as a custom day: the same day.
    shared.changeTimeRange(TimeRange{todayStart(), todayStart() + 86399, DisplayPeriod::today, 0, 86399});
    // Only the named period changes, not the day, so rebuilding brings back both expansions on the
    // new item objects.
    journal.reloadData();
    ASSERT_EQ(journal.expandedItems().size(), 2);
    // expandedItems holds raw pointers to the current items, so they are compared against the
    // items of this rebuild.
    EXPECT_EQ(journal.expandedItems().at(0), journal.outlineRootItems().at(0).get());
    EXPECT_EQ(journal.expandedItems().at(1), block(0).children().at(1).get());

    // Moving to the day before, at its 05:00 day start, drops every remembered key.
    showDay(at(3, 9, 5));
    EXPECT_TRUE(journal.expandedTenMinuteKeys().isEmpty());
    EXPECT_TRUE(journal.expandedMinuteKeys().isEmpty());
    showDay(todayStart());
    // Coming back to today does not restore what was forgotten when the day changed.
    EXPECT_TRUE(journal.expandedItems().isEmpty());

    journal.setItem(block(0), true);
    // Collapsing removes the key that expanding added.
    journal.setItem(block(0), false);
    EXPECT_TRUE(journal.expandedTenMinuteKeys().isEmpty());
}

// Item objects are reused: a remembered expansion must never end up on another block.
TEST_F(JournalViewModelTest, AnExpandedBlockThatIsGoneIsForgottenRatherThanPointingAtAnother)
{
    // Two blocks are made, at 10:00 and 10:30. Only the first one gets expanded.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 0), 60));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 30), 60));
    showDay(todayStart());
    journal.setItem(block(0), true);

    // Removing the ten minutes from 10:00 leaves the 10:30 block as the only one. Its item may be
    // the object that stood for 10:00 before.
    ASSERT_TRUE(model->removeHistoryDayRanges({HistoryDayRange{at(3, 10, 10, 0), 600}}));
    model->updateHistoryTotalsFor(shared.currentTimeRange(), 3600);
    // refilterData rebuilds from the model's refreshed totals, so those totals have to be updated
    // first.
    journal.refilterData();
    ASSERT_EQ(journal.outlineRootItems().size(), 1);
    EXPECT_EQ(block(0).startTime(), at(3, 10, 10, 30));
    EXPECT_TRUE(journal.expandedItems().isEmpty());
    EXPECT_TRUE(journal.expandedTenMinuteKeys().isEmpty());

    // Time tracked again in the forgotten block does not come back expanded.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 10, 2), 60));
    // The block at 10:00 is back, but its key was dropped, so it comes back collapsed.
    journal.reloadData();
    EXPECT_TRUE(journal.expandedItems().isEmpty());
}

TEST_F(JournalViewModelTest, ARecycledPieceKeepsNoLongNameOfWhatItStoodForBefore)
{
    const QString appName = mail->app()->localizedName();
    // This activity's title is just the application's name, while mail's title is "Inbox".
    const auto mailApp = build.activity(mail->app()->bundleId(), appName, 111);
    ASSERT_TRUE(mailApp);
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 10, 0), 30));
    showDay(todayStart());
    const Item& before = *block(0).children().at(0)->children().at(0);
    EXPECT_EQ(before.activityLongName(), QStringLiteral("Inbox (%1)").arg(appName));
    // The number of pooled objects is noted before the swap, to prove that the rebuild reuses
    // objects instead of adding new ones.
    const qsizetype made = journal.pooledObjectCount();

    ASSERT_TRUE(model->removeHistoryDayRanges({HistoryDayRange{at(3, 10, 10, 0), 60}}));
    ASSERT_TRUE(build.historySpan(*mailApp, at(3, 10, 10, 0), 30));
    model->updateHistoryTotalsFor(shared.currentTimeRange(), 3600);
    journal.refilterData();
    const Item& after = *block(0).children().at(0)->children().at(0);
    EXPECT_EQ(after.activityName(), appName);
    // A title that equals the application name has no long name, and the reused piece must not
    // keep the old "Inbox (…)".
    EXPECT_EQ(after.activityLongName(), std::nullopt);
    EXPECT_EQ(journal.pooledObjectCount(), made);
}

// The day the journal shows, as the report period every screen shares holds it. A named period of a
// day ("Today") stays named, so it moves on to the new day when the day start passes; a longer one
// shows today; and a read never changes what is stored.
struct StoredPeriodCase {
    // The case name that the instantiation's name generator uses.
    const char* name;
    // The stored period, made from now (10 March 2026, 11:00; days start at 05:00).
    std::function<TimeRange(const Clock&)> stored;
    // Whether the journal answers the stored period itself; else today, named as today.
    bool answersItself;
};

class JournalStoredPeriodTest : public JournalViewModelTest, public ::testing::WithParamInterface<StoredPeriodCase> {};

TEST_P(JournalStoredPeriodTest, AnswersTheStoredDayOrTodayAndLeavesTheStoredPeriodAlone)
{
    // The stored period is built from the fixture clock, so named periods come out relative to the
    // test's now.
    const TimeRange stored = GetParam().stored(clock);
    ASSERT_NE(stored.start, 0);
    state().uiState().setTimeRange(stored);
    // Today as the journal names it: the whole user day from its start, with the period today.
    const TimeRange today{todayStart(), todayStart() + 86399, DisplayPeriod::today, 0, 86399};

    // A day period (named or chosen) is answered as stored. A longer period is answered as today.
    EXPECT_EQ(journal.currentTimeRange(), GetParam().answersItself ? stored : today);
    EXPECT_EQ(state().uiState().timeRange(), stored);
    // The outline reads every second of that day, and reading it changes nothing stored either.
    journal.reloadData();
    // The outline's own range starts on the answered day but is always a custom day, even when the
    // answer is named today.
    EXPECT_EQ(journal.shownDay().start, journal.currentTimeRange().start);
    EXPECT_EQ(journal.shownDay().period, DisplayPeriod::customDay);
    EXPECT_EQ(state().uiState().timeRange(), stored);
    EXPECT_EQ(journal.currentTimeRange(), GetParam().answersItself ? stored : today);
}

INSTANTIATE_TEST_SUITE_P(
    JournalViewModelTest, JournalStoredPeriodTest,
    ::testing::Values(StoredPeriodCase{"Today",
                                       [](const Clock& clock) {
                                           // 18000 s is a day start at 05:00, which matches the
                                           // fixture's days.
                                           return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, clock);
                                       },
                                       true},
                      StoredPeriodCase{"ThisWeek",
                                       [](const Clock& clock) {
                                           return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, 18000,
                                                                                    clock);
                                       },
                                       false},
                      StoredPeriodCase{"LastSevenDays",
                                       [](const Clock& clock) {
                                           return TimeTools::rangeFromDisplayPeriod(DisplayPeriod::last7Days, 18000,
                                                                                    clock);
                                       },
                                       false},
                      StoredPeriodCase{"ADayChosenInTheCalendar",
                                       [](const Clock&) {
                                           // A day in the past, chosen as a custom day starting at
                                           // its 05:00 day start.
                                           const qint64 start = TestSupport::localTime(2026, 3, 2, 5, 0, 0);
                                           return TimeRange{start, start + 86399, DisplayPeriod::customDay, 0, 86399};
                                       },
                                       true},
                      // The user day across the clocks going back lasts 25 hours: still one day.
                      StoredPeriodCase{"ADayOfTwentyFiveHours",
                                       [](const Clock&) {
                                           // The user day from 24 October 05:00 runs across the 25
                                           // October fall-back, so it is 25 hours long.
                                           return TimesheetSharedViewModel::dayStartingAt(
                                               TestSupport::localTime(2026, 10, 24, 5, 0, 0), 18000);
                                       },
                                       true}),
    TestNames::ByName());

// A day is read from its start to its last second, whatever end it was stored with: here the user
// day across the clocks going back (25 hours) stored as 24 hours long.
TEST_F(JournalViewModelTest, TheOutlineHoldsEverySecondOfTheDayAndNoneOfTheNext)
{
    // 04:59:59 on 25 October is the last second of the user day that starts at 05:00 on 24
    // October, even though it lies past a 24-hour end. The mail span at 05:00 falls on the next
    // day.
    ASSERT_TRUE(build.historySpan(*editor, at(10, 25, 4, 59, 59), 1));
    ASSERT_TRUE(build.historySpan(*mail, at(10, 25, 5), 60));
    const TimeRange stored = dayFrom(at(10, 24, 5));
    state().uiState().setTimeRange(stored);
    journal.reloadData();
    ASSERT_EQ(journal.outlineRootItems().size(), 1);
    // The one-second span makes its own block at 04:50. The 05:00 span makes none.
    EXPECT_EQ(block(0).startTime(), at(10, 25, 4, 50));
    EXPECT_EQ(block(0).children().at(0)->children().at(0)->duration(), 1);
    EXPECT_EQ(state().uiState().timeRange(), stored);
}

TEST_F(JournalViewModelTest, ADayWithoutHistoryHasAnEmptyOutlineAndProjectsComeActiveFirst)
{
    // The third argument marks this project as archived.
    const auto archived = build.project(QStringLiteral("Old"), QStringLiteral("#112233"), true);
    const auto active = build.project(QStringLiteral("New"));
    ASSERT_TRUE(archived && active);
    showDay(todayStart());
    EXPECT_TRUE(journal.outlineRootItems().isEmpty());
    // Active projects come before archived ones, whatever order they were made in.
    EXPECT_EQ(journal.sortedProjectIds(), (QList<int>{active->databaseId(), archived->databaseId()}));
    EXPECT_EQ(journal.allProjects().size(), 2);
}

} // namespace
