/*
 * Checks the view model behind the detailed history table without any widgets: which rows each
 * table mode lists, their share, time text and icons, how productivity switches, search and an
 * application filter narrow them, how each column sorts, and what an empty table says. The fixture
 * builds one day of history; show() sets the mode, sorts by the first column's rule and sets
 * today's range last. The range change is the call the tests rely on to fill the rows, so edits to
 * the fixture or to the sort rules come before it. Static helpers for share text, duration
 * precision, search keys and the ignored-mode order are tested alone with parameter tables.
 */
#include "HistoryFixture.h"
#include "LogCapture.h"
#include "TestNames.h"

#include "core/Localizer.h"
#include "core/totals/TotalsSnapshot.h"

namespace {

// Formats the expected time text the same way the view model does, so the tests compare against
// the shared formatter and not against fixed strings.
QString duration(qint64 seconds, int precision)
{
    return TimeTools::localizedDurationStringFor(seconds, precision);
}

class DetailedHistoryViewModelTest : public ::testing::Test, public HistoryFixture {
protected:
    void SetUp() override { buildHistory(); }

    // Shows today in the mode, sorted by the first column's rule.
    void show(qint64 mode)
    {
        viewModel.changeTableMode(mode);
        viewModel.setSortDescriptors({viewModel.sortDescriptorForColumn(0)});
        viewModel.changeTimeRange(today());
    }

    // Built on the fixture's model; it has no rows until a time range is set.
    DetailedHistoryViewModel viewModel{*model};
};

TEST_F(DetailedHistoryViewModelTest, ActivitiesAreListedLargestFirstWithTheirFigures)
{
    show(DetailedHistoryViewModel::activitiesMode);
    EXPECT_EQ(rowTitles(viewModel),
              (QStringList{"Editor", "Notes", "news.example", "#release", "café.example", "Viewer"}));

    const DetailedTableRowViewModel editor = viewModel.dataForRow(0);
    // 7200 * 100 / 13200 is 54.5, shown as 54% because shares are truncated. The 13200 s are the
    // 10200 productive seconds plus 3000 neutral and distracting ones.
    EXPECT_EQ(editor.percent, QStringLiteral("54%")); // 7200 of 13200
    EXPECT_EQ(editor.totalTime, duration(7200, 3));
    EXPECT_EQ(editor.totalTime, QStringLiteral("2h 0m"));
    EXPECT_EQ(editor.categoryName, QStringLiteral("Development"));
    EXPECT_FALSE(editor.useLink);
    EXPECT_FALSE(editor.activityIcon.isNull());
    EXPECT_FALSE(editor.categoryIcon.isNull());

    const DetailedTableRowViewModel viewer = viewModel.dataForRow(5);
    // 300 * 100 / 13200 is 2.27, truncated to 2%. Viewer has less than an hour, so its time uses
    // precision 4.
    EXPECT_EQ(viewer.percent, QStringLiteral("2%")); // 300 of 13200
    EXPECT_EQ(viewer.totalTime, duration(300, 4));
    EXPECT_EQ(viewer.categoryName, QStringLiteral("Uncategorized"));
    // A web domain offers its link only among the uncategorized rows.
    EXPECT_FALSE(viewModel.dataForRow(2).useLink);
    EXPECT_EQ(viewModel.activityRecordForRow(2)->databaseId(), news->databaseId());
    EXPECT_EQ(viewModel.totalDurationForRow(2), 1200);
    // Activity rows carry an activity record and their seconds but no category record.
    EXPECT_FALSE(viewModel.categoryRecordForRow(2).has_value());
}

TEST_F(DetailedHistoryViewModelTest, TheRangeBecomesTheSharedPeriodAndItsTotalsAreRebuilt)
{
    const TimeRange range = today();
    viewModel.changeTimeRange(range);
    // Changing the range also writes it into the shared ui state, so other screens see the same
    // period.
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->state()->uiState().timeRange(), range));
    EXPECT_EQ(model->state()->uiState().timeRange().period, DisplayPeriod::today);
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->currentTotalsRange(), range));
    ASSERT_TRUE(model->historyTotals());
    // The totals the model rebuilt for the range use frames of 3600 s and are stamped with the
    // fixture's start time.
    EXPECT_EQ(model->historyTotals()->frameLength(), 3600);
    EXPECT_EQ(model->lastTotalsUpdate(), ModelFixture::startTime);
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(viewModel.currentTimeRange(), range));
    EXPECT_EQ(viewModel.dayStartTime(), 18000);
}

TEST_F(DetailedHistoryViewModelTest, UncategorizedModeListsTheUncategorizedRowsAndOffersDomainLinks)
{
    qint64 reported = -1;
    // The callback only records the last count reported, so -1 means it was never called.
    viewModel.setOnUncategorizedCountUpdate([&reported](qint64 count) { reported = count; });
    show(DetailedHistoryViewModel::uncategorizedMode);
    EXPECT_EQ(rowTitles(viewModel), (QStringList{"café.example", "Viewer"}));
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(viewModel.dataForRow(0).useLink);
    EXPECT_FALSE(viewModel.dataForRow(1).useLink);
    // The share is of the whole period, not of the uncategorized rows.
    EXPECT_EQ(viewModel.dataForRow(0).percent, QStringLiteral("4%"));
}

TEST_F(DetailedHistoryViewModelTest, TheUncategorizedCountIncludesIgnoredAndSearchedOutRows)
{
    // Viewer is ignored before the table is shown, yet it still counts as uncategorized: the count
    // stays 2.
    ignoreActivity(*viewer);
    qint64 reported = -1;
    viewModel.setOnUncategorizedCountUpdate([&reported](qint64 count) { reported = count; });
    show(DetailedHistoryViewModel::activitiesMode);
    viewModel.changeSearchFilter(QStringLiteral("news"));
    EXPECT_EQ(rowTitles(viewModel), QStringList{"news.example"});
    // Searching for news leaves one row while the reported count is still 2: the count ignores the
    // search.
    EXPECT_EQ(reported, 2);

    show(DetailedHistoryViewModel::uncategorizedMode);
    // The search is kept across the mode change, so "news" hides both uncategorized rows.
    EXPECT_EQ(rowTitles(viewModel), QStringList()); // the search still holds "news"
    viewModel.changeSearchFilter(QString());
    // With the search cleared only café remains, since ignored Viewer is never listed here.
    EXPECT_EQ(rowTitles(viewModel), QStringList{"café.example"});
    EXPECT_EQ(reported, 2);

    // Categories and applications leave the count alone.
    reported = -1;
    show(DetailedHistoryViewModel::categoriesMode);
    show(DetailedHistoryViewModel::applicationsMode);
    // Neither categories nor applications mode calls the callback, but ignored mode does.
    EXPECT_EQ(reported, -1);
    show(DetailedHistoryViewModel::ignoredMode);
    EXPECT_EQ(reported, 2);
}

TEST_F(DetailedHistoryViewModelTest, CategoriesModeListsCategoriesWithTheirShareOfTheCategoriesSum)
{
    // Only productive categories are shown, which also hides any other category from the rows and
    // the sum.
    viewModel.setShowNeutral(false);
    viewModel.setShowDistractive(false);
    show(DetailedHistoryViewModel::categoriesMode);
    // Every productive category, those without time too.
    ASSERT_GT(viewModel.recordsCount(), 1);
    EXPECT_EQ(viewModel.dataForRow(0).title, QStringLiteral("Development"));
    // 10200 s is Editor's 7200 plus Notes' 3000, both in development.
    EXPECT_EQ(viewModel.categoriesDurationSum(), 10200);
    const DetailedTableRowViewModel development = viewModel.dataForRow(0);
    // Development holds all 10200 s of the categories' sum, so its share is 100%.
    EXPECT_EQ(development.percent, QStringLiteral("100%"));
    EXPECT_EQ(development.totalTime, duration(10200, 3));
    EXPECT_EQ(development.categoryName, QStringLiteral("Productive"));
    EXPECT_TRUE(development.activityIcon.isNull());
    EXPECT_FALSE(development.categoryIcon.isNull());
    EXPECT_EQ(viewModel.dataForRow(1).percent, QStringLiteral("0%"));
    // A category with no time shows 0% and an en dash for its time, not an empty text.
    EXPECT_EQ(viewModel.dataForRow(1).totalTime, QStringLiteral("\u2013"));
    EXPECT_EQ(viewModel.categoryRecordForRow(0)->name(), QStringLiteral("development"));
    EXPECT_FALSE(viewModel.activityRecordForRow(0).has_value());
    // Category rows report 0 seconds through totalDurationForRow even when the category has time.
    EXPECT_EQ(viewModel.totalDurationForRow(0), 0);
}

TEST_F(DetailedHistoryViewModelTest, CategoriesWithoutTimeShowAHyphenForTheirShare)
{
    viewModel.changeTableMode(DetailedHistoryViewModel::categoriesMode);
    // The day before today has no tracked time, so every category row has no share.
    viewModel.changeTimeRange(TimeRange::withBounds(dayStart - 86400, dayStart - 1));
    ASSERT_GT(viewModel.recordsCount(), 0);
    EXPECT_EQ(viewModel.categoriesDurationSum(), 0);
    // With a sum of 0 the share is a plain hyphen, unlike the en dash shown for a category without
    // time in a period that has time.
    EXPECT_EQ(viewModel.dataForRow(0).percent, QStringLiteral("-"));
}

TEST_F(DetailedHistoryViewModelTest, AHiddenCategoryThatCannotBeIdleShowsBothMarks)
{
    const QMap<int, CategoryRecord> all = model->findAllCategories();
    const CategoryRecord news = all.value(builder.categoryId(QStringLiteral("news")));
    // The fifth argument turns off canBeIdle and the last one hides the category.
    model->overwriteCategoryRecord(news, CategoryRecord(news.databaseId(), news.name(), news.displayName(),
                                                        news.productivity(), false, news.isDefault(), true));
    viewModel.setShowProductive(false);
    viewModel.setShowNeutral(false);
    show(DetailedHistoryViewModel::categoriesMode);
    const QStringList titles = rowTitles(viewModel);
    // Both marks appear together in the title: the symbol before the name and the word in brackets
    // after it.
    EXPECT_TRUE(titles.contains(QStringLiteral("\u221E News (hidden)"))) << titles.join(", ").toStdString();
}

TEST_F(DetailedHistoryViewModelTest, ApplicationsModeListsTheApplications)
{
    show(DetailedHistoryViewModel::applicationsMode);
    EXPECT_EQ(rowTitles(viewModel), (QStringList{"Editor", "Notes", "Viewer"}));
    EXPECT_EQ(viewModel.dataForRow(0).percent, QStringLiteral("54%"));
    EXPECT_FALSE(viewModel.dataForRow(0).useLink);
}

TEST_F(DetailedHistoryViewModelTest, AnApplicationShowingItsWindowsAsActivitiesHasNoFiguresOfItsOwn)
{
    // Notes is switched to show its windows as activities; its row then keeps its place but shows
    // en dashes instead of figures.
    changeApp(*notes, true, true, false);
    show(DetailedHistoryViewModel::applicationsMode);
    ASSERT_EQ(viewModel.dataForRow(1).title, QStringLiteral("Notes"));
    EXPECT_EQ(viewModel.dataForRow(1).totalTime, QStringLiteral("\u2013"));
    EXPECT_EQ(viewModel.dataForRow(1).percent, QStringLiteral("\u2013"));
    // Editor's share is still 54%, so the total it is divided by does not drop.
    EXPECT_EQ(viewModel.dataForRow(0).percent, QStringLiteral("54%"));
}

TEST_F(DetailedHistoryViewModelTest, AnIgnoredApplicationIsListedWithoutFigures)
{
    changeApp(*viewer, true, false, true);
    show(DetailedHistoryViewModel::applicationsMode);
    ASSERT_EQ(viewModel.dataForRow(2).title, QStringLiteral("Viewer"));
    // An ignored application shows empty texts, not dashes, in applications mode.
    EXPECT_EQ(viewModel.dataForRow(2).totalTime, QString());
    EXPECT_EQ(viewModel.dataForRow(2).percent, QString());
    // Nor is it among the activities.
    show(DetailedHistoryViewModel::activitiesMode);
    EXPECT_FALSE(rowTitles(viewModel).contains(QStringLiteral("Viewer")));
}

TEST_F(DetailedHistoryViewModelTest, APeriodWithoutCountedTimeLogsAndLeavesTheShareEmpty)
{
    // Only an ignored application was used: its time counts in no productivity.
    model->overwriteActivityRecord(*editor, std::nullopt);
    model->overwriteActivityRecord(*notes, std::nullopt);
    model->overwriteActivityRecord(*news, std::nullopt);
    model->overwriteActivityRecord(*release, std::nullopt);
    model->overwriteActivityRecord(*cafe, std::nullopt);
    changeApp(*viewer, true, false, true);
    show(DetailedHistoryViewModel::applicationsMode);
    ASSERT_EQ(viewModel.recordsCount(), 1);
    // The capture starts after show, so only the log line written when the share is asked for is
    // seen.
    LogCapture log;
    // A total of 0 gives an empty share and logs the row's title and category name.
    EXPECT_EQ(viewModel.dataForRow(0).percent, QString());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Total duration is 0 for: Viewer (Uncategorized)")});
}

TEST_F(DetailedHistoryViewModelTest, IgnoredModeListsIgnoredApplicationsThenActivities)
{
    ignoreActivity(*release);
    changeApp(*viewer, true, false, true);
    ignoreActivity(*news);
    show(DetailedHistoryViewModel::ignoredMode);
    // By name without regard to case; the application stands in as its name.
    EXPECT_EQ(rowTitles(viewModel), (QStringList{"#release", "news.example", "Viewer"}));
    const DetailedTableRowViewModel viewerRow = viewModel.dataForRow(2);
    EXPECT_EQ(viewerRow.totalTime, QStringLiteral("\u2013"));
    EXPECT_EQ(viewerRow.percent, QStringLiteral("\u2013"));
    EXPECT_EQ(viewerRow.categoryName, QStringLiteral("Uncategorized"));
    EXPECT_FALSE(viewerRow.activityIcon.isNull());
    // The application row is not a stored activity: it has the id -1 and a title taken from the
    // application's name.
    EXPECT_EQ(viewModel.activityRecordForRow(2)->databaseId(), -1);
    EXPECT_EQ(viewModel.activityRecordForRow(2)->title().source(), TitleSource::applicationName);
    // Ignored rows have no figures; their time and share are en dashes and their seconds 0.
    EXPECT_EQ(viewModel.totalDurationForRow(2), 0);
}

TEST_F(DetailedHistoryViewModelTest, WithoutAnyProductivityOnlyTheIgnoredItemsRemain)
{
    ignoreActivity(*release);
    qint64 reported = -1;
    viewModel.setOnUncategorizedCountUpdate([&reported](qint64 count) { reported = count; });
    viewModel.setShowProductive(false);
    viewModel.setShowNeutral(false);
    viewModel.setShowDistractive(false);
    // The numbers are the activities, uncategorized, categories and applications modes, the four
    // modes the productivity switches narrow.
    for (const qint64 mode : {1, 2, 3, 4}) {
        show(mode);
        EXPECT_EQ(viewModel.recordsCount(), 0) << mode;
    }
    // With every productivity off the uncategorized count is 0.
    EXPECT_EQ(reported, 0);
    // Ignored items do not depend on productivity, so #release is still listed.
    show(DetailedHistoryViewModel::ignoredMode);
    EXPECT_EQ(rowTitles(viewModel), QStringList{"#release"});
}

struct EmptyTableCase {
    const char* name;
    qint64 mode;
    // Makes the table of the mode empty.
    std::function<void(HistoryFixture&, DetailedHistoryViewModel&)> empty;
    // Localizer key of the expected text.
    const char* reasonKey;
    // Filled into the text with arg() when not empty, for texts that quote the search.
    QString reasonArgument;
};

class EmptyTableTextTest : public DetailedHistoryViewModelTest, public ::testing::WithParamInterface<EmptyTableCase> {};

TEST_P(EmptyTableTextTest, AnEmptyTableSaysWhy)
{
    const EmptyTableCase& row = GetParam();
    row.empty(*this, viewModel);
    show(row.mode);
    ASSERT_EQ(viewModel.recordsCount(), 0);
    QString expected = Localizer::text(QString::fromLatin1(row.reasonKey));
    if (!row.reasonArgument.isEmpty())
        expected = expected.arg(row.reasonArgument);
    // Guards against a missing key: an empty text would otherwise match an empty emptyTableText().
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(viewModel.emptyTableText(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    DetailedHistoryViewModelTest, EmptyTableTextTest,
    ::testing::Values(EmptyTableCase{"NothingIgnored",
                                     DetailedHistoryViewModel::ignoredMode,
                                     [](HistoryFixture&, DetailedHistoryViewModel&) {},
                                     "detailed-history.table.empty.ignored",
                                     {}},
                      EmptyTableCase{"NoIgnoredItemMatchesTheSearch", DetailedHistoryViewModel::ignoredMode,
                                     [](HistoryFixture& history, DetailedHistoryViewModel& model) {
                                         // One ignored row exists, so the empty table is due to
                                         // the search and not to having nothing ignored.
                                         history.ignoreActivity(*history.release);
                                         model.changeSearchFilter(QStringLiteral("zz"));
                                     },
                                     "detailed-history.table.empty.no-match", QStringLiteral("zz")},
                      EmptyTableCase{"NoActivityMatchesTheSearch", DetailedHistoryViewModel::activitiesMode,
                                     [](HistoryFixture&, DetailedHistoryViewModel& model) {
                                         model.changeSearchFilter(QStringLiteral("zz"));
                                     },
                                     "detailed-history.table.empty.no-match", QStringLiteral("zz")},
                      EmptyTableCase{"NoProductivityChosen",
                                     DetailedHistoryViewModel::applicationsMode,
                                     [](HistoryFixture&, DetailedHistoryViewModel& model) {
                                         model.setShowProductive(false);
                                         model.setShowNeutral(false);
                                         model.setShowDistractive(false);
                                     },
                                     "detailed-history.table.empty.productivity",
                                     {}},
                      EmptyTableCase{"EverythingHasACategory",
                                     DetailedHistoryViewModel::uncategorizedMode,
                                     [](HistoryFixture& history, DetailedHistoryViewModel&) {
                                         // Removing the only two uncategorized activities leaves
                                         // every remaining row with a category.
                                         history.model->overwriteActivityRecord(*history.cafe, std::nullopt);
                                         history.model->overwriteActivityRecord(*history.viewer, std::nullopt);
                                     },
                                     "detailed-history.table.empty.uncategorized",
                                     {}},
                      EmptyTableCase{"NothingTrackedInThePeriod",
                                     DetailedHistoryViewModel::activitiesMode,
                                     [](HistoryFixture& history, DetailedHistoryViewModel&) {
                                         // Removing all six activities leaves the period with
                                         // nothing tracked.
                                         for (const auto& activity : {history.editor, history.notes, history.news,
                                                                      history.release, history.cafe, history.viewer})
                                             history.model->overwriteActivityRecord(*activity, std::nullopt);
                                     },
                                     "detailed-history.table.empty.period",
                                     {}}),
    TestNames::ByName());

TEST_F(DetailedHistoryViewModelTest, ATableWithRowsNeedsNoReason)
{
    show(DetailedHistoryViewModel::activitiesMode);
    ASSERT_GT(viewModel.recordsCount(), 0);
    // Any row means no reason text is given.
    EXPECT_TRUE(viewModel.emptyTableText().isEmpty());
}

TEST_F(DetailedHistoryViewModelTest, ShownSecondsAndSharesFollowTheProductivitySwitches)
{
    viewModel.setShowProductive(false);
    show(DetailedHistoryViewModel::activitiesMode);
    // With productive hidden, Editor and Notes drop out; the rows keep largest first.
    EXPECT_EQ(rowTitles(viewModel), (QStringList{"news.example", "#release", "café.example", "Viewer"}));
    // 1200 of the 3000 neutral and distracting seconds.
    EXPECT_EQ(viewModel.dataForRow(0).percent, QStringLiteral("40%"));
}

TEST_F(DetailedHistoryViewModelTest, DrillDownListsTheWindowsOfOneApplication)
{
    // Two window titles are tracked under the Editor application, 120 s and 240 s.
    const auto mainCpp = track(QStringLiteral("org.example.Editor"), QStringLiteral("main.cpp"),
                               TitleSource::windowTitle, QStringLiteral("development"), 120);
    const auto readme = track(QStringLiteral("org.example.Editor"), QStringLiteral("README.md"),
                              TitleSource::windowTitle, QStringLiteral("development"), 240);
    show(DetailedHistoryViewModel::activitiesMode);
    viewModel.changeSearchFilter(QStringLiteral("zzz"));
    // The bundle filter is matched without regard to case, and setting it drops the search filter
    // set just before.
    viewModel.setAppBundleFilter(QStringLiteral("ORG.EXAMPLE.EDITOR"));
    EXPECT_FALSE(viewModel.searchFilter().has_value());
    viewModel.refilterData();
    // Only Editor's window rows remain, largest first: README.md (240 s) before main.cpp (120 s).
    EXPECT_EQ(rowTitles(viewModel), (QStringList{"README.md", "main.cpp"}));

    viewModel.setAppBundleFilter(QStringLiteral("org.example.nothing"));
    viewModel.refilterData();
    // A bundle that matches no application does not empty the table: six rows remain.
    EXPECT_EQ(viewModel.recordsCount(), 6);
}

struct SortRuleCase {
    const char* name;
    qint64 mode;
    int column;
    DetailedSortRule::Key key;
    bool ascending;
};

class SortRuleTableTest : public DetailedHistoryViewModelTest, public ::testing::WithParamInterface<SortRuleCase> {};

TEST_P(SortRuleTableTest, EachColumnHasItsRule)
{
    const SortRuleCase& c = GetParam();
    viewModel.changeTableMode(c.mode);
    // The rule depends on the mode as well as the column, so the mode is set before asking.
    const DetailedSortRule rule = viewModel.sortDescriptorForColumn(c.column);
    EXPECT_EQ(rule.key, c.key);
    EXPECT_EQ(rule.ascending, c.ascending);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SortRuleTableTest,
    ::testing::Values(SortRuleCase{"activities share", 1, 0, DetailedSortRule::Key::allDurations, false},
                      SortRuleCase{"uncategorized time", 2, 1, DetailedSortRule::Key::allDurations, false},
                      SortRuleCase{"applications title", 4, 2, DetailedSortRule::Key::activityTitle, true},
                      SortRuleCase{"activities category", 1, 3, DetailedSortRule::Key::categoryOrder, true},
                      SortRuleCase{"categories share", 3, 0, DetailedSortRule::Key::totalDuration, false},
                      SortRuleCase{"categories time", 3, 1, DetailedSortRule::Key::totalDuration, false},
                      SortRuleCase{"categories name", 3, 2, DetailedSortRule::Key::displayName, true},
                      SortRuleCase{"categories productivity", 3, 3, DetailedSortRule::Key::productivity, false},
                      SortRuleCase{"ignored share", 5, 0, DetailedSortRule::Key::name, true},
                      SortRuleCase{"ignored time", 5, 1, DetailedSortRule::Key::name, true},
                      SortRuleCase{"ignored title", 5, 2, DetailedSortRule::Key::name, true},
                      SortRuleCase{"ignored category", 5, 3, DetailedSortRule::Key::categoryId, false}),
    [](const auto& info) { return testName(info.param.name); });

struct SortCase {
    const char* name;
    qint64 mode;
    int column;
    bool reversed;
    QStringList expected;
};

class SortOrderTest : public DetailedHistoryViewModelTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortOrderTest, RowsFollowTheColumnRule)
{
    const SortCase& c = GetParam();
    // With news and #release ignored and Viewer's application ignored, activities mode lists only
    // Editor, Notes and café.
    ignoreActivity(*news);
    ignoreActivity(*release);
    changeApp(*viewer, true, false, true);
    viewModel.changeTableMode(c.mode);
    DetailedSortRule rule = viewModel.sortDescriptorForColumn(c.column);
    // Flips the column's own direction when the case is reversed and keeps it otherwise.
    rule.ascending = rule.ascending != c.reversed;
    viewModel.setSortDescriptors({rule});
    // The range comes last so the rows are built under the rule just set.
    viewModel.changeTimeRange(today());
    QStringList titles = rowTitles(viewModel);
    if (c.mode == DetailedHistoryViewModel::categoriesMode)
        titles = titles.mid(0, c.expected.size());
    EXPECT_EQ(titles, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortOrderTest,
    ::testing::Values(SortCase{"activities by time", 1, 1, false, {"Editor", "Notes", "café.example"}},
                      SortCase{"activities by time reversed", 1, 1, true, {"café.example", "Notes", "Editor"}},
                      SortCase{"activities by title ignoring case", 1, 2, false, {"café.example", "Editor", "Notes"}},
                      // Development before Uncategorized; equal categories keep largest first.
                      SortCase{"activities by category", 1, 3, false, {"Editor", "Notes", "café.example"}},
                      SortCase{"activities by category reversed", 1, 3, true, {"café.example", "Editor", "Notes"}},
                      SortCase{"categories by time", 3, 0, false, {"Development"}},
                      SortCase{"ignored by name", 5, 0, false, {"#release", "news.example", "Viewer"}},
                      SortCase{"ignored by name reversed", 5, 2, true, {"Viewer", "news.example", "#release"}},
                      // Category ids, largest first: news 21, uncategorized 17, email 9.
                      SortCase{"ignored by category id", 5, 3, false, {"news.example", "Viewer", "#release"}}),
    [](const auto& info) { return testName(info.param.name); });

// The ignored mode's order over rows some of which have no name: a strict weak ordering (never before
// itself, never both ways, before and equal both transitive), whatever the rules, with the nameless
// rows last whichever way the name rule runs.
struct IgnoredOrderCase {
    const char* name;
    QList<DetailedSortRule> rules;
    // The rows' names after a stable sort of the rows below, "" for a row without a name, each with
    // its category id.
    QStringList expected;
};

class IgnoredOrderTest : public ::testing::TestWithParam<IgnoredOrderCase> {
protected:
    static ActivityRecord row(int id, const QString& name, int categoryId)
    {
        // The title is made with a fixed text and then given the wanted name, which may be empty.
        Title title = *Title::titleWithText(QStringLiteral("x"), TitleSource::windowTitle);
        title.setText(name);
        return ActivityRecord(id, title, std::nullopt, categoryId, true);
    }
    // As the ignored mode gets them: applications, then activities, each by id.
    static QList<ActivityRecord> rows()
    {
        // Rows with the id -1 stand for applications and come first, the rest by rising id; two
        // names differ only by case.
        return {row(-1, QStringLiteral("beta"), 5),
                row(-1, QString(), 9),
                row(3, QStringLiteral("Alpha"), 9),
                row(4, QString(), 5),
                row(5, QStringLiteral("alpha"), 5),
                row(6, QStringLiteral("Gamma"), 9),
                row(7, QString(), 9)};
    }
    bool before(const ActivityRecord& a, const ActivityRecord& b) const
    {
        return DetailedHistoryViewModel::ignoredRowSortsBefore(a, b, GetParam().rules);
    }
    // Two rows are equal when neither sorts before the other.
    bool equal(const ActivityRecord& a, const ActivityRecord& b) const { return !before(a, b) && !before(b, a); }
    static QString label(const ActivityRecord& row)
    {
        return QStringLiteral("%1/%2").arg(row.title().text()).arg(row.categoryId());
    }
};

TEST_P(IgnoredOrderTest, IsAStrictWeakOrderingWithNamelessRowsLast)
{
    const QList<ActivityRecord> all = rows();
    // Checks over all 7 * 7 * 7 triples that no row sorts before itself, that no pair sorts both
    // ways, and that both sorting before and being equal pass on through a third row.
    for (const ActivityRecord& a : all) {
        EXPECT_FALSE(before(a, a)) << label(a).toStdString();
        for (const ActivityRecord& b : all) {
            EXPECT_FALSE(before(a, b) && before(b, a)) << label(a).toStdString() << " " << label(b).toStdString();
            for (const ActivityRecord& c : all) {
                const std::string three =
                    label(a).toStdString() + " " + label(b).toStdString() + " " + label(c).toStdString();
                if (before(a, b) && before(b, c)) {
                    EXPECT_TRUE(before(a, c)) << three;
                }
                if (equal(a, b) && equal(b, c)) {
                    EXPECT_TRUE(equal(a, c)) << three;
                }
            }
        }
    }
    QList<ActivityRecord> sorted = all;
    // A stable sort keeps equal rows in input order: Alpha/9 (id 3) stays before alpha/5 (id 5) in
    // the case by name, since the names compare as equal.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const ActivityRecord& a, const ActivityRecord& b) { return before(a, b); });
    QStringList order;
    for (const ActivityRecord& row : sorted)
        order.append(label(row));
    EXPECT_EQ(order, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IgnoredOrderTest,
    ::testing::Values(
        IgnoredOrderCase{"by name",
                         {{DetailedSortRule::Key::name, true}},
                         {"Alpha/9", "alpha/5", "beta/5", "Gamma/9", "/9", "/5", "/9"}},
        IgnoredOrderCase{"by name reversed",
                         {{DetailedSortRule::Key::name, false}},
                         {"Gamma/9", "beta/5", "Alpha/9", "alpha/5", "/9", "/5", "/9"}},
        IgnoredOrderCase{"by category then name",
                         {{DetailedSortRule::Key::categoryId, false}, {DetailedSortRule::Key::name, true}},
                         {"Alpha/9", "Gamma/9", "/9", "/9", "alpha/5", "beta/5", "/5"}},
        IgnoredOrderCase{"by name then category",
                         {{DetailedSortRule::Key::name, true}, {DetailedSortRule::Key::categoryId, false}},
                         {"Alpha/9", "alpha/5", "beta/5", "Gamma/9", "/9", "/9", "/5"}}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(DetailedHistoryViewModelTest, RowsTheRulesLeaveEqualAlwaysComeInTheSameOrder)
{
    // Three applications of the same seconds: the rule by seconds cannot tell them apart.
    for (const char* name : {"org.example.Zeta", "org.example.Alpha", "org.example.Mid"})
        track(QString::fromLatin1(name), QString::fromLatin1(name), TitleSource::applicationName,
              QStringLiteral("development"), 60);
    show(DetailedHistoryViewModel::applicationsMode);
    const QStringList first = rowTitles(viewModel);
    // They sit after Editor, Notes and Viewer, and their equal seconds leave them in the order of
    // their row ids.
    EXPECT_EQ(first.mid(3, 3), (QStringList{"Zeta", "Alpha", "Mid"})); // by row id
    for (int again = 0; again < 3; ++again) {
        // Reloading three times must give the same list each time, so ties never depend on the
        // order rows come back in.
        viewModel.reloadData();
        EXPECT_EQ(rowTitles(viewModel), first);
    }
}

struct SearchCase {
    const char* name;
    qint64 mode;
    const char* search;
    QStringList expected;
};

class SearchTest : public DetailedHistoryViewModelTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, FindsTitlesWithoutRegardToCaseOrDiacritics)
{
    const SearchCase& c = GetParam();
    // A second domain with an accent is tracked and ignored, so the search can be tried on ignored
    // rows.
    const auto creme = track(QStringLiteral("firefox"), QStringLiteral("crème.example"), TitleSource::webDomain,
                             QStringLiteral("news"), 60);
    ignoreActivity(*creme);
    show(c.mode);
    viewModel.changeSearchFilter(QString::fromUtf8(c.search));
    QStringList titles = rowTitles(viewModel);
    if (c.mode == DetailedHistoryViewModel::categoriesMode)
        titles = QStringList{QString::number(titles.size() > 5)};
    EXPECT_EQ(titles, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchTest,
    ::testing::Values(SearchCase{"plain letters find an accented title", 2, "cafe", {"café.example"}},
                      SearchCase{"capitals and accents", 1, "CAFÉ", {"café.example"}},
                      SearchCase{"ignored rows are searched too", 5, "creme", {"crème.example"}},
                      SearchCase{"decomposed accent", 5, "cre\xcc\x80me", {"crème.example"}},
                      SearchCase{"activities", 1, "EDIT", {"Editor"}},
                      SearchCase{"part of a domain", 1, "Example", {"news.example", "café.example"}},
                      SearchCase{"applications", 4, "no", {"Notes"}}, SearchCase{"nothing matches", 1, "zzz", {}},
                      SearchCase{"empty search keeps all", 4, "", {"Editor", "Notes", "Viewer"}},
                      SearchCase{"categories are never searched", 3, "zzz", {"1"}}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(DetailedHistoryViewModelTest, SearchKeyDropsAccentsAndCase)
{
    // Accents and case are both removed, so "Café Crème" and "cafe creme" give the same key.
    EXPECT_EQ(DetailedHistoryViewModel::searchKey(QStringLiteral("Café Crème")), QStringLiteral("cafe creme"));
    EXPECT_EQ(DetailedHistoryViewModel::searchKey(QStringLiteral("ÅNGSTRÖM")), QStringLiteral("angstrom"));
    // Greek in lower and upper case gives one key, so case folding is not limited to Latin
    // letters.
    EXPECT_EQ(DetailedHistoryViewModel::searchKey(QStringLiteral("Ελληνικά")),
              DetailedHistoryViewModel::searchKey(QStringLiteral("ΕΛΛΗΝΙΚΑ")));
}

struct ShareCase {
    const char* name;
    qint64 part;
    qint64 total;
    const char* expected;
};

class ShareTextTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareTextTest, WholePercentsTruncated)
{
    const ShareCase& c = GetParam();
    // The share is the whole percent below part * 100 / total; the cases check it is never rounded
    // up.
    EXPECT_EQ(DetailedHistoryViewModel::shareText(c.part, c.total), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareTextTest,
                         ::testing::Values(ShareCase{"exactly one percent", 1, 100, "1%"},
                                           ShareCase{"just under one percent", 99, 10000, "0%"},
                                           ShareCase{"nothing", 0, 3600, "0%"},
                                           ShareCase{"just under all", 999, 1000, "99%"},
                                           ShareCase{"all", 3600, 3600, "100%"}, ShareCase{"a third", 1, 3, "33%"},
                                           // 0.29 in single precision times 100 is 28.99999...
                                           ShareCase{"exact where a float falls short", 29, 100, "29%"},
                                           ShareCase{"exact where a float falls short too", 57, 100, "57%"},
                                           ShareCase{"a year of seconds", 31535999, 31536000, "99%"}),
                         [](const auto& info) { return testName(info.param.name); });

struct PrecisionCase {
    const char* name;
    qint64 seconds;
    bool hours;
    int expected;
};

class PrecisionTest : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(PrecisionTest, SecondsBelowAnHourThenMinutesOrHours)
{
    const PrecisionCase& c = GetParam();
    // The flag is the show-hours-instead-of-days setting, which only changes the result from an
    // hour up.
    EXPECT_EQ(DetailedHistoryViewModel::precisionForDuration(c.seconds, c.hours), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Precisions, PrecisionTest,
                         ::testing::Values(PrecisionCase{"under an hour", 3599, false, 4},
                                           PrecisionCase{"under an hour in hours", 3599, true, 4},
                                           PrecisionCase{"an hour", 3600, false, 3},
                                           PrecisionCase{"an hour in hours", 3600, true, 5},
                                           PrecisionCase{"days", 200000, false, 3}),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(DetailedHistoryViewModelTest, PrecisionFollowsTheRowsWholeTimeNotTheShownTime)
{
    // 3599 s all told, 3000 of them productive: seconds are shown although only 599 s count.
    const auto mixed = track(QStringLiteral("org.example.Mixed"), QStringLiteral("Mixed"), TitleSource::applicationName,
                             QStringLiteral("development"), 3000);
    track(QStringLiteral("org.example.Mixed"), QStringLiteral("main.cpp"), TitleSource::windowTitle,
          QStringLiteral("news"), 599);
    // With productive hidden only the 599 s are shown, but the precision comes from all 3599 s,
    // which is still under an hour.
    viewModel.setShowProductive(false);
    show(DetailedHistoryViewModel::applicationsMode);
    const int row = static_cast<int>(rowTitles(viewModel).indexOf(QStringLiteral("Mixed")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(viewModel.totalDurationForRow(row), 3599);
    EXPECT_EQ(viewModel.dataForRow(row).totalTime, duration(599, 4));

    // With hours instead of days, Editor's 7200 s uses precision 5, as PrecisionTest gives for an
    // hour or more.
    model->state()->setShowHoursInsteadOfDays(true);
    viewModel.setShowProductive(true);
    viewModel.refilterData();
    EXPECT_EQ(viewModel.dataForRow(0).totalTime, duration(7200, 5));
}

TEST_F(DetailedHistoryViewModelTest, AnInvalidModeLogsAndShowsNothing)
{
    show(DetailedHistoryViewModel::activitiesMode);
    LogCapture log;
    // Switching to the invalid mode reports true the first time and false when repeated.
    EXPECT_TRUE(viewModel.changeTableMode(DetailedHistoryViewModel::invalidMode));
    EXPECT_FALSE(viewModel.changeTableMode(DetailedHistoryViewModel::invalidMode));
    viewModel.refilterData();
    // With the invalid mode, refiltering lists no rows and writes a single log line.
    EXPECT_EQ(viewModel.recordsCount(), 0);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Wrong Table Mode!")});
}

TEST_F(DetailedHistoryViewModelTest, EditsReachTheModelAndTheTotalsAreRebuilt)
{
    show(DetailedHistoryViewModel::uncategorizedMode);
    ASSERT_EQ(viewModel.recordsCount(), 2);
    const ActivityRecord filed(cafe->databaseId(), cafe->title(), cafe->app(), builder.categoryId("news"), false);
    // The clock is set in milliseconds, five seconds after the fixture's start.
    clock.setNowMs((ModelFixture::startTime + 5) * 1000);
    // Filing café under news rebuilds the totals at the new time and removes café from the
    // uncategorized rows.
    viewModel.overwriteActivityRecord(cafe, filed);
    EXPECT_EQ(model->lastTotalsUpdate(), ModelFixture::startTime + 5);
    EXPECT_EQ(rowTitles(viewModel), QStringList{"Viewer"});

    viewModel.overwriteCategoryRecord(
        std::nullopt, CategoryRecord(-1, QStringLiteral("reading"), QStringLiteral("Reading"), 1, true, false, false));
    // A category created through the view model is found in its categories under the builder's id
    // for its name.
    EXPECT_TRUE(viewModel.categories().value(builder.categoryId(QStringLiteral("reading"))).displayName() ==
                QStringLiteral("Reading"));
}

TEST_F(DetailedHistoryViewModelTest, ACategoryMadeLaterSortsAfterEveryNumberedOne)
{
    model->overwriteCategoryRecord(
        std::nullopt, CategoryRecord(-1, QStringLiteral("aaa"), QStringLiteral("Aaa"), 1, true, false, false));
    // Notes' application is filed under the new category, so the Notes row moves to it.
    fileApplication(*notes, builder.categoryId("aaa"));
    viewModel.changeTableMode(DetailedHistoryViewModel::activitiesMode);
    // "Aaa" would come first by name, but it has no place in the order numbered before it was made: its
    // rows come last whichever way the rule runs; rows of one category stay largest first.
    DetailedSortRule byCategory = viewModel.sortDescriptorForColumn(3);
    viewModel.setSortDescriptors({byCategory});
    viewModel.changeTimeRange(today());
    // Ascending, development (Editor) leads and Notes, in the new category, comes last.
    EXPECT_EQ(rowTitles(viewModel),
              (QStringList{"Editor", "#release", "news.example", "café.example", "Viewer", "Notes"}));
    byCategory.ascending = false;
    viewModel.setSortDescriptors({byCategory});
    viewModel.refilterData();
    // Descending reverses the numbered categories, yet Notes still comes last.
    EXPECT_EQ(rowTitles(viewModel),
              (QStringList{"café.example", "Viewer", "news.example", "#release", "Editor", "Notes"}));
}

} // namespace
