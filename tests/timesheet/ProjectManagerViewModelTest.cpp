// The project manager's lists on a real Model: tags, the lists' defaults and fall-backs, the rows
// and their filters, the moves of time between the lists and the steps to a project's other days.
#include "LogCapture.h"
#include "TestNames.h"
#include "TimesheetFixture.h"

#include "core/SavedUIState.h"
#include "core/TimeTools.h"
#include "shell/kit/ThemeManager.h"
#include "shell/selectors/PeriodSelection.h"
#include "timesheet/ProjectManagerViewModel.h"
#include "tracking/Model.h"

namespace {

using PM = ProjectManagerViewModel;

// Each case gives a tag, the project id expected from it, and whether a log line is expected.
struct TagCase {
    const char* name;
    qint64 tag;
    int projectId;
    bool logged;
};

class TagConversionTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagConversionTest, TagGivesProjectId)
{
    LogCapture log;
    EXPECT_EQ(PM::projectIdFromTag(GetParam().tag), GetParam().projectId);
    // A case counts as logged when any line at all was captured.
    EXPECT_EQ(!log.lines().isEmpty(), GetParam().logged);
    if (GetParam().logged) {
        EXPECT_TRUE(log.lines().at(0).startsWith(QStringLiteral("~x~> Can't get project id from wrong")));
    }
}

// Tag 99 is unassigned time (-1), and 100 + id names a project: 101 gives 1, and 100 gives 0
// without a log line. Tags below 99 give 0 and are logged.
INSTANTIATE_TEST_SUITE_P(ProjectManager, TagConversionTest,
                         ::testing::Values(TagCase{"Unassigned", 99, -1, false}, TagCase{"FirstProject", 101, 1, false},
                                           TagCase{"BaseItself", 100, 0, false}, TagCase{"Nothing", 0, 0, true},
                                           TagCase{"BelowProjects", 50, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IdCase {
    const char* name;
    int projectId;
    qint64 tag;
    bool logged;
};

class ProjectIdConversionTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(ProjectIdConversionTest, ProjectIdGivesTag)
{
    LogCapture log;
    EXPECT_EQ(PM::tagFromProjectId(GetParam().projectId), GetParam().tag);
    EXPECT_EQ(!log.lines().isEmpty(), GetParam().logged);
}

// The mapping runs the other way: -1 gives 99 and 7 gives 107. Zero and ids below -1 give 0 and
// are logged.
INSTANTIATE_TEST_SUITE_P(ProjectManager, ProjectIdConversionTest,
                         ::testing::Values(IdCase{"NoProject", -1, 99, false}, IdCase{"Project", 7, 107, false},
                                           IdCase{"Zero", 0, 0, true}, IdCase{"BelowMinusOne", -5, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two projects, Client and then Internal, with no history. Each test adds its own spans.
class ProjectManagerViewModelTest : public TimesheetFixture {
protected:
    void SetUp() override
    {
        TimesheetFixture::SetUp();
        client = build.project(QStringLiteral("Client"));
        internal = build.project(QStringLiteral("Internal"));
        ASSERT_TRUE(client && internal);
        manager.setShared(&shared);
    }

    void showDay(qint64 start) { showDay(dayFrom(start)); }
    // After changing the day, history or tags, tests call this so the manager's rows and list tags
    // are read again from the shared state.
    void showDay(const TimeRange& day)
    {
        shared.loadDay(day);
        manager.refilterData();
    }
    QStringList titles(const QList<TotalHistoryRecord>& rows) const
    {
        QStringList result;
        for (const TotalHistoryRecord& row : rows)
            result << row.activityRecord().title().unicodeText();
        return result;
    }
    static qint64 tagOf(const std::optional<ProjectRecord>& project)
    {
        // Dereferences the optional. SetUp has already asserted that both projects exist.
        return PM::tagFromProjectId(project->databaseId());
    }

    std::optional<ProjectRecord> client;
    std::optional<ProjectRecord> internal;
    ProjectManagerViewModel manager{*model};
};

TEST_F(ProjectManagerViewModelTest, WithoutStoredChoicesTheListsAreUnassignedTimeAndTheFirstProject)
{
    showDay(todayStart());
    // With no stored choice, the left list shows unassigned time and the right list shows the
    // first project built.
    EXPECT_EQ(manager.leftListsTag(), PM::unassignedTag);
    EXPECT_EQ(manager.rightListsTag(), tagOf(client));

    manager.setRightListsTag(tagOf(internal));
    manager.setLeftListsTag(tagOf(client));
    // Setting the left tag also stores it in the saved UI state.
    EXPECT_EQ(state().uiState().timesheetProjectsLeftListsTag(), tagOf(client));
    EXPECT_EQ(manager.leftListsTag(), tagOf(client));
    EXPECT_EQ(manager.rightListsTag(), tagOf(internal));
}

TEST_F(ProjectManagerViewModelTest, WithoutActiveProjectsTheRightListShowsNothing)
{
    model->overwriteProjectRecord(client, std::nullopt);
    model->overwriteProjectRecord(internal, std::nullopt);
    showDay(todayStart());
    // With no active project the right list falls to noListTag, which has no duration string at
    // all.
    EXPECT_EQ(manager.rightListsTag(), PM::noListTag);
    EXPECT_EQ(manager.durationStringForTag(PM::noListTag), std::nullopt);
}

TEST_F(ProjectManagerViewModelTest, AnArchivedProjectStaysOnTheLeftButLeavesTheRight)
{
    manager.setLeftListsTag(tagOf(internal));
    manager.setRightListsTag(tagOf(internal));
    const ProjectRecord archived(internal->databaseId(), internal->title(), internal->hexColor(), true,
                                 internal->position());
    model->overwriteProjectRecord(internal, archived);
    showDay(todayStart());
    // An archived project stays available on the left list, but the right list moves on to the
    // first active project.
    EXPECT_EQ(manager.leftListsTag(), tagOf(internal));
    EXPECT_EQ(manager.rightListsTag(), tagOf(client));
}

// A project deleted while its list was chosen: the left list shows unassigned time, the right one
// the first active project, and neither title nor move reaches the missing project.
TEST_F(ProjectManagerViewModelTest, ADeletedProjectFallsBackToNoProjectOnEitherList)
{
    manager.setLeftListsTag(tagOf(internal));
    manager.setRightListsTag(tagOf(internal));
    model->overwriteProjectRecord(internal, std::nullopt);
    showDay(todayStart());
    EXPECT_EQ(manager.leftListsTag(), PM::unassignedTag);
    EXPECT_EQ(manager.rightListsTag(), tagOf(client));
    // Only the first ten characters are compared: the title of a tag whose project is gone begins
    // with "NO PROJECT".
    EXPECT_EQ(manager.listTitleForTag(tagOf(internal)).left(10), QStringLiteral("NO PROJECT"));
}

TEST_F(ProjectManagerViewModelTest, TimeIsNotMovedOntoAProjectDeletedAfterTheListsWereRead)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 120));
    manager.setRightListsTag(tagOf(internal));
    showDay(todayStart());
    ASSERT_EQ(manager.rightListsTag(), tagOf(internal));
    // The lists were read while Internal still existed, and it is deleted just before the move.
    model->overwriteProjectRecord(internal, std::nullopt);

    LogCapture log;
    // The move is refused and logged, and the editor's time stays unassigned.
    EXPECT_FALSE(manager.reassignRecords({editor->databaseId()}, internal->databaseId()));
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("plan.txt")});
    EXPECT_TRUE(manager.sortedTotalsForProject(internal->databaseId()).isEmpty());
    EXPECT_FALSE(log.lines().isEmpty());
    // The lists were read again: the right one no longer names the deleted project.
    EXPECT_EQ(manager.rightListsTag(), tagOf(client));
}

TEST_F(ProjectManagerViewModelTest, RowsAreTheDaysActivitiesOfTheListLargestFirst)
{
    // Two editor spans on Client (120 + 300 seconds) and 240 seconds of mail on Client. The
    // browser's 60 seconds stay unassigned.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 120, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 14, 0), 300, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 30), 240, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 10, 0), 60));
    showDay(todayStart());

    const QList<TotalHistoryRecord> rows = manager.sortedTotalsForProject(client->databaseId());
    // Rows are largest first: plan.txt with 420 seconds, then Inbox with 240.
    EXPECT_EQ(titles(rows), (QStringList{QStringLiteral("plan.txt"), QStringLiteral("Inbox")}));
    // The editor's hours add up over the day.
    EXPECT_EQ(rows.at(0).time().durationWithoutChildrenForProject(client->databaseId()), 420);
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("news.example")});
    // The Client list's time is 420 + 240 = 660 seconds.
    EXPECT_EQ(manager.durationStringForTag(tagOf(client)), TimeTools::localizedDurationStringFor(660, 5));
}

TEST_F(ProjectManagerViewModelTest, SearchIgnoresCaseAndAccents)
{
    // The title carries an accent, and the search below uses the plain spelling.
    const auto menu = build.activity(QStringLiteral("org.example.Cafe"), QStringLiteral("Café Menu"), 111);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(build.historySpan(*menu, at(3, 10, 9, 0), 60));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 1), 60));
    showDay(todayStart());
    manager.changeSearchFilter(QStringLiteral("cafe"));
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("Café Menu")});
    // The list's time does not follow the search.
    EXPECT_EQ(manager.durationStringForTag(PM::unassignedTag), TimeTools::localizedDurationStringFor(120, 5));
    // Clearing the filter brings both rows back.
    manager.changeSearchFilter(QString());
    EXPECT_EQ(manager.sortedTotalsForProject(-1).size(), 2);
}

TEST_F(ProjectManagerViewModelTest, ProductivityFlagsKeepOnlyTheirActivities)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 180));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 5), 120));
    ASSERT_TRUE(build.historySpan(*browser, at(3, 10, 9, 10), 60));
    showDay(todayStart());
    // Only the productive editor row survives once neutral and distracting time are hidden.
    manager.setShowNeutral(false);
    manager.setShowDistractive(false);
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("plan.txt")});
    EXPECT_EQ(manager.productivityColorForCategory(editor->categoryId()), ThemeManager::sharedInstance().productive());
    // An unknown category has no colour.
    EXPECT_EQ(manager.productivityColorForCategory(987654), std::nullopt);
}

TEST_F(ProjectManagerViewModelTest, MovingTimeGoesFromTheOtherListToTheTarget)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 120));
    ASSERT_TRUE(build.historySpan(*mail, at(3, 10, 9, 5), 60));
    // This editor span lies on the day before the one displayed.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 9, 0), 60));
    showDay(todayStart());

    // Both activities move from unassigned time to Client. Only the spans of the displayed day
    // move.
    EXPECT_TRUE(manager.reassignRecords({editor->databaseId(), mail->databaseId()}, client->databaseId()));
    EXPECT_TRUE(manager.sortedTotalsForProject(-1).isEmpty());
    EXPECT_EQ(titles(manager.sortedTotalsForProject(client->databaseId())),
              (QStringList{QStringLiteral("plan.txt"), QStringLiteral("Inbox")}));
    // Only the displayed day moved.
    showDay(at(3, 9, 5));
    // The earlier day's editor minute is still unassigned.
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("plan.txt")});

    // A double click in the right list sends the activity back to the left one.
    showDay(todayStart());
    // The second argument is the list the activity sits in. Mail leaves Client for the other list,
    // unassigned time.
    EXPECT_TRUE(manager.reassignRecord(mail->databaseId(), client->databaseId()));
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("Inbox")});
}

// Codes 1 and 2 in `left`, `right` and `target` name Client and Internal. Other values are used as
// given. An empty `logged` means no log line is expected.
struct RefusedMove {
    const char* name;
    qint64 left;
    qint64 right;
    int target;
    const char* logged;
};

class RefusedMoveTest : public ProjectManagerViewModelTest, public ::testing::WithParamInterface<RefusedMove> {};

TEST_P(RefusedMoveTest, NothingMoves)
{
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 120));
    // Lists and targets name the first project as 1 and the second as 2.
    const auto project = [this](qint64 code) {
        // Maps the codes to real ids, because database ids are only known after SetUp.
        return code == 1 ? client->databaseId() : code == 2 ? internal->databaseId() : int(code);
    };
    const auto list = [&project](qint64 code) {
        return code == 1 || code == 2 ? PM::tagFromProjectId(project(code)) : code;
    };
    manager.setLeftListsTag(list(GetParam().left));
    manager.setRightListsTag(list(GetParam().right));
    showDay(todayStart());
    LogCapture log;
    EXPECT_FALSE(manager.reassignRecords({editor->databaseId()}, project(GetParam().target)));
    EXPECT_EQ(titles(manager.sortedTotalsForProject(-1)), QStringList{QStringLiteral("plan.txt")});
    const QString expected = QString::fromLatin1(GetParam().logged);
    if (expected.isEmpty()) {
        EXPECT_TRUE(log.lines().isEmpty());
    } else {
        EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> ") + expected)) << log.lines().join('\n').toStdString();
    }
}

// Target 0 is refused with a log line. Internal is refused because neither list shows it. A move
// where both lists show Client is refused without a log line. In every case the editor's time
// stays unassigned.
INSTANTIATE_TEST_SUITE_P(ProjectManager, RefusedMoveTest,
                         ::testing::Values(RefusedMove{"TargetZero", 99, 1, 0,
                                                       "Wrong target project ID to assign records."},
                                           RefusedMove{"TargetOnNoList", 99, 1, 2, "Can't find source project ID!"},
                                           RefusedMove{"BothListsOnOneProject", 1, 1, 1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectManagerViewModelTest, HeaderTitlesAndMenusNameTheListsWithTheirTime)
{
    // Titles of 22 and 23 characters show that a title is cut to 22 characters with an ellipsis
    // only when it is longer than that.
    const auto exact = build.project(QString(22, QLatin1Char('a')));
    const auto longer = build.project(QString(23, QLatin1Char('b')));
    const auto archived = build.project(QStringLiteral("Old"), QStringLiteral("#123456"), true);
    ASSERT_TRUE(exact && longer && archived);
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 3600, client->databaseId()));
    showDay(todayStart());

    const QString none = TimeTools::localizedDurationStringFor(0, 5);
    EXPECT_EQ(manager.listTitleForTag(tagOf(exact)), QString(22, QLatin1Char('a')) + " (" + none + ")");
    EXPECT_EQ(manager.listTitleForTag(tagOf(longer)), QString(22, QLatin1Char('b')) + "\u2026 (" + none + ")");
    EXPECT_EQ(manager.listTitleForTag(tagOf(client)),
              "Client (" + TimeTools::localizedDurationStringFor(3600, 5) + ")");
    EXPECT_EQ(manager.listTitleForTag(PM::unassignedTag), "UNASSIGNED TIME (" + none + ")");
    // The no-list tag shows an en dash in place of a duration.
    EXPECT_EQ(manager.listTitleForTag(PM::noListTag), QStringLiteral("NO PROJECT (\u2013)"));

    // The left menu never offers what the right list shows, nor archived projects.
    QList<qint64> tags;
    // The choices leave out the given tag and the archived "Old". Unassigned time comes first,
    // then the active projects in the order they were built here.
    for (const PM::ListChoice& choice : manager.listChoicesBesides(tagOf(client)))
        tags << choice.tag;
    EXPECT_EQ(tags, (QList<qint64>{PM::unassignedTag, tagOf(internal), tagOf(exact), tagOf(longer)}));
    tags.clear();
    for (const PM::ListChoice& choice : manager.listChoicesBesides(PM::unassignedTag))
        tags << choice.tag;
    EXPECT_EQ(tags, (QList<qint64>{tagOf(client), tagOf(internal), tagOf(exact), tagOf(longer)}));
    // Each choice's title matches its header title, time included.
    EXPECT_EQ(manager.listChoicesBesides(PM::unassignedTag).at(0).title,
              "Client (" + TimeTools::localizedDurationStringFor(3600, 5) + ")");
}

TEST_F(ProjectManagerViewModelTest, StepsGoToTheProjectsOtherDaysAndStopAtItsFirst)
{
    // Client has time on the 4th and the 10th, and the 7th is displayed.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 4, 9, 0), 60, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 10, 9, 0), 60, client->databaseId()));
    showDay(at(3, 7, 5));

    const TimeRange previous = manager.goToPrevProjectDay(client->databaseId());
    // The step returns that day's whole range, from 05:00 to 86399 seconds later, and loads it
    // into the shared state.
    EXPECT_EQ(previous, (TimeRange{at(3, 4, 5), at(3, 4, 5) + 86399, DisplayPeriod::customDay, 0, 86399}));
    EXPECT_EQ(shared.currentTimeRange(), previous);

    const TimeRange none = manager.goToPrevProjectDay(client->databaseId());
    // With no earlier day, the step returns a range whose period is 0 and leaves the shared range
    // unchanged.
    EXPECT_EQ(none, (TimeRange{0, 0, 0, 0, 86399}));
    EXPECT_EQ(shared.currentTimeRange(), previous);

    // Stepping forward from the 4th skips the empty days up to today.
    EXPECT_EQ(manager.goToNextProjectDay(client->databaseId()).start, todayStart());
}

TEST_F(ProjectManagerViewModelTest, StepsLandOnTheWholeUserDayAcrossTheClocksGoingBack)
{
    // 04:30 on 25 October 2026 is after the clocks went back and before the 05:00 day start: it
    // belongs to the day that began at 05:00 summer time on the 24th and lasts 25 hours.
    clock.setNow(at(11, 2, 12));
    ASSERT_TRUE(build.historySpan(*editor, at(10, 25, 4, 30), 60, client->databaseId()));
    showDay(at(10, 27, 5));
    const TimeRange previous = manager.goToPrevProjectDay(client->databaseId());
    // The range runs up to the second before the 25th's 05:00, which is 25 hours.
    EXPECT_EQ(previous, (TimeRange{at(10, 24, 5), at(10, 25, 5) - 1, DisplayPeriod::customDay, 0, 86399}));
    EXPECT_EQ(previous.end + 1 - previous.start, 25 * 3600);
}

TEST_F(ProjectManagerViewModelTest, StepsStopAtEveryDayWithTimeFromItsFirstToItsLastSecond)
{
    // 8 and 9 March hold the project's time only from their first second on, 10 March only in its
    // last minute.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 8, 5), 60, client->databaseId()));
    ASSERT_TRUE(build.historySpan(*editor, at(3, 9, 5), 60, client->databaseId()));
    // A minute starting at 04:59 on the 11th still belongs to the day that began on the 10th. That
    // makes the 10th a day with time even though nothing falls on its calendar date after 05:00.
    ASSERT_TRUE(build.historySpan(*editor, at(3, 11, 4, 59), 60, client->databaseId()));
    clock.setNow(at(3, 12, 12));
    showDay(at(3, 7, 5));

    QList<qint64> forward;
    // Steps until a period of 0 signals that no further day exists.
    for (TimeRange day = manager.goToNextProjectDay(client->databaseId()); day.period != 0;
         day = manager.goToNextProjectDay(client->databaseId()))
        forward << day.start;
    EXPECT_EQ(forward, (QList<qint64>{at(3, 8, 5), at(3, 9, 5), at(3, 10, 5)}));
    // The last successful step leaves the shared range on the 10th's day.
    EXPECT_EQ(shared.currentTimeRange(),
              (TimeRange{at(3, 10, 5), at(3, 11, 5) - 1, DisplayPeriod::customDay, 0, 86399}));

    QList<qint64> back;
    // Going back from the 10th visits the 9th and the 8th, then stops.
    for (TimeRange day = manager.goToPrevProjectDay(client->databaseId()); day.period != 0;
         day = manager.goToPrevProjectDay(client->databaseId()))
        back << day.start;
    EXPECT_EQ(back, (QList<qint64>{at(3, 9, 5), at(3, 8, 5)}));
}

// However the day was chosen, a move takes every second the lists show for it: on 9 March, two
// minutes at 10:00, the day's first minute and its last (04:59-05:00 on the 10th), but not the
// minutes on either side of it.
struct ChosenDay {
    const char* name;
    // Captureless lambdas convert to this plain function pointer. Each way of choosing must end on
    // the day starting 9 March at 05:00.
    TimeRange (*choose)(ProjectManagerViewModel& manager, TimesheetSharedViewModel& shared, FakeClock& clock,
                        int projectId);
};

const ChosenDay chosenDays[] = {
    {"PreviousDayArrow",
     [](ProjectManagerViewModel&, TimesheetSharedViewModel& shared, FakeClock& clock, int) {
         return PeriodSelection::previousRange(shared.todayRange(), shared.dayStartTime(), clock);
     }},
    {"Calendar",
     [](ProjectManagerViewModel&, TimesheetSharedViewModel& shared, FakeClock&, int) {
         return PeriodSelection::calendarPick(QDate(2026, 3, 9), QDate(2026, 3, 9), shared.dayStartTime());
     }},
    {"Today",
     [](ProjectManagerViewModel&, TimesheetSharedViewModel& shared, FakeClock& clock, int) {
         // At 04:59:59 on the 10th, today is still the day that began on the 9th.
         clock.setNow(TestSupport::localTime(2026, 3, 10, 4, 59, 59));
         return shared.todayRange();
     }},
    {"PreviousProjectDayButton",
     [](ProjectManagerViewModel& manager, TimesheetSharedViewModel& shared, FakeClock&, int projectId) {
         // Loading today first makes the step search back to the 9th, where mail's Client minute
         // lies.
         shared.loadDay(shared.todayRange());
         return manager.goToPrevProjectDay(projectId);
     }},
    {"ADayFromTheProjectHistory",
     [](ProjectManagerViewModel&, TimesheetSharedViewModel& shared, FakeClock&, int) {
         return TimesheetSharedViewModel::dayStartingAt(TestSupport::localTime(2026, 3, 9, 5), shared.dayStartTime());
     }},
    {"ADayEndingAtTheNextDaysFirstSecond",
     [](ProjectManagerViewModel&, TimesheetSharedViewModel&, FakeClock&, int) {
         // This range ends at the 10th's first second, one second later than the other ranges.
         return TimeRange{TestSupport::localTime(2026, 3, 9, 5), TestSupport::localTime(2026, 3, 10, 5),
                          DisplayPeriod::customDay, 0, 86399};
     }},
};

class MoveOfAChosenDayTest : public ProjectManagerViewModelTest, public ::testing::WithParamInterface<ChosenDay> {};

TEST_P(MoveOfAChosenDayTest, TakesEverySecondOfTheDay)
{
    // The 10:00 span of 120 seconds, the 05:00 minute and the 04:59 minute on the 10th fall inside
    // the 9th's day, 240 seconds in all. The 04:59 minute on the 9th and the 05:00 minute on the
    // 10th lie just outside it.
    for (const qint64 start : {at(3, 9, 10), at(3, 9, 5), at(3, 10, 4, 59), at(3, 9, 4, 59), at(3, 10, 5)})
        ASSERT_TRUE(build.historySpan(*editor, start, start == at(3, 9, 10) ? 120 : 60));
    // The project's own time of the day, for its day button.
    ASSERT_TRUE(build.historySpan(*mail, at(3, 9, 12), 60, client->databaseId()));
    const TimeRange chosen = GetParam().choose(manager, shared, clock, client->databaseId());
    ASSERT_EQ(chosen.start, at(3, 9, 5));
    showDay(chosen);
    // The list's seconds must be exactly the three inside spans before anything moves.
    ASSERT_EQ(listSeconds(manager, -1), 240);

    // Both resulting rows carry Client time: the editor with all 240 seconds, and mail with its
    // own 60.
    EXPECT_TRUE(manager.reassignRecords({editor->databaseId()}, client->databaseId()));
    EXPECT_TRUE(manager.sortedTotalsForProject(-1).isEmpty());
    EXPECT_EQ(manager.dayFlatActivities().size(), 2);
    for (const TotalHistoryRecord& row : manager.dayFlatActivities())
        EXPECT_EQ(row.time().durationWithoutChildrenForProject(client->databaseId()),
                  row.activityRecord().databaseId() == editor->databaseId() ? 240 : 60);
    // The days on either side keep their minutes.
    for (const qint64 otherDay : {at(3, 8, 5), at(3, 10, 5)}) {
        showDay(dayFrom(otherDay));
        // Each neighbouring day keeps its single unassigned minute.
        EXPECT_EQ(listSeconds(manager, -1), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectManager, MoveOfAChosenDayTest, ::testing::ValuesIn(chosenDays), TestNames::ByName{});

} // namespace
