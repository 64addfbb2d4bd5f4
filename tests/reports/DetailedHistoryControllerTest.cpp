/*
 * Drives DetailedHistoryController through a HistoryFixture history, with fake dialogs and a URL
 * opener that only records what it is asked to open. SetUp builds the screen, gives it a
 * DetailedHistoryViewModel over the fixture model and attaches a fatal QAbstractItemModelTester,
 * so every later model change is checked for consistency. Tests mostly show the screen, switch its
 * table mode through chooseMode, and read rows back through the view's model and header cells.
 * They cover the refresh timer and the shared period, each mode's headers and controls, sorting,
 * the selection after a removed row, drilling into an application's windows, empty-table hints,
 * filters, the row cap, and how link buttons turn text into host-only URLs.
 */
#include "FakeDialogs.h"
#include "HistoryFixture.h"
#include "LogCapture.h"
#include "TextInk.h"

#include "core/Localizer.h"
#include "reports/DetailedHistoryController.h"
#include "reports/DetailedHistoryTableModel.h"
#include "reports/DetailedTableCells.h"
#include "shell/base/ScreenServices.h"
#include "shell/kit/CustomTableHeader.h"
#include "shell/kit/EmptyTableHint.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/selectors/PeriodSelectorController.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

class DetailedHistoryControllerTest : public ::testing::Test, public HistoryFixture {
protected:
    void SetUp() override
    {
        buildHistory();
        // The opener appends each URL to openedUrls and reports success, so link tests can check
        // exactly what was asked to open without leaving the process.
        screen = std::make_unique<DetailedHistoryController>(ScreenServices{dialogs,
                                                                            [this](const QUrl& url) {
                                                                                openedUrls.append(url);
                                                                                return true;
                                                                            },
                                                                            [] { return true; }});
        screen->setViewModel(std::make_unique<DetailedHistoryViewModel>(*model));
        // Fatal mode stops the test at the first inconsistency the tester finds in the table
        // model, at any point in any test.
        tester = std::make_unique<QAbstractItemModelTester>(screen->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void showScreen()
    {
        screen->show();
        // Lets pending events run before a test reads the widgets.
        QApplication::processEvents();
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        // Reads through the view's model, so titles come in the shown order and with the search
        // field and switches applied, as the filter and row-cap tests rely on.
        const QAbstractItemModel* rows = screen->tableView()->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            titles << rows->index(row, DetailedHistoryViewModel::activityColumn).data().toString();
        return titles;
    }
    QString headerTitle(int column) const
    {
        // The cast relies on the screen installing a CustomTableHeaderView as the horizontal
        // header.
        const auto* header = static_cast<const CustomTableHeaderView*>(screen->tableView()->horizontalHeader());
        return header->headerCell(column)->text();
    }
    // The user clicks the segment of the mode.
    void chooseMode(qint64 mode)
    {
        // Segments count from 0 and modes from 1, so mode 3 is segment 2; both the segment and its
        // handler are driven, as a click would drive them.
        screen->typeSelection()->setSelectedSegment(static_cast<int>(mode - 1));
        screen->onTypeSelectionChanged(static_cast<int>(mode - 1));
    }
    int selectedRow() const
    {
        const QModelIndexList rows = screen->tableView()->selectionModel()->selectedRows();
        // Exactly one selected row gives its index; otherwise the result is -1 minus the count, so
        // none gives -1 and two give -3, which no real row can match.
        return rows.size() == 1 ? rows.first().row() : -1 - static_cast<int>(rows.size());
    }
    qint64 mode() const { return screen->viewModel()->tableMode(); }

    FakeDialogs dialogs;
    QList<QUrl> openedUrls;
    std::unique_ptr<DetailedHistoryController> screen;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DetailedHistoryControllerTest, ShowingTheScreenShowsTodayAndRefreshesEveryMinuteWhileShown)
{
    QSignalSpy refreshes(screen.get(), &DetailedHistoryController::refreshed);
    showScreen();
    // Showing refreshes once and puts today into the shared state, the model's totals range and
    // the period selector.
    EXPECT_EQ(refreshes.count(), 1);
    EXPECT_EQ(screen->property("identifier").toString(), QStringLiteral("detailed-history-root-view"));
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->state()->uiState().timeRange(), today()));
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->currentTotalsRange(), today()));
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(screen->periodSelectorController()->timeRange(), today()));
    EXPECT_EQ(shownTitles().size(), 6);
    // A single-shot one-minute timer has to be re-armed by each refresh.
    EXPECT_TRUE(screen->refreshTodayTimer()->isActive());
    EXPECT_TRUE(screen->refreshTodayTimer()->isSingleShot());
    EXPECT_EQ(screen->refreshTodayTimer()->interval(), 60000);

    // With a 10 ms interval, reaching four refreshes within 5 s shows that each shot re-arms the
    // next.
    screen->refreshTodayTimer()->setInterval(10);
    screen->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&refreshes] { return refreshes.count() >= 4; }, 5000));

    screen->hide();
    // Hiding stops the timer, so a hidden screen does not refresh.
    EXPECT_FALSE(screen->refreshTodayTimer()->isActive());
}

TEST_F(DetailedHistoryControllerTest, ANewDayIsShownOnceTheShownTodayHasEnded)
{
    // The stored today is built from a clock one day earlier, so its day is already over when the
    // screen shows.
    model->state()->uiState().setTimeRange(
        TimeTools::rangeFromDisplayPeriod(DisplayPeriod::today, 18000, FakeClock((startTime - 86400) * 1000)));
    showScreen();
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->state()->uiState().timeRange(), today()));
    EXPECT_EQ(shownTitles().size(), 6);
}

TEST_F(DetailedHistoryControllerTest, ALongerPeriodIsRebuiltOnlyOnceItsTotalsAreADayOld)
{
    const TimeRange week = TimeTools::rangeFromDisplayPeriod(DisplayPeriod::thisWeek, 18000, clock);
    model->state()->uiState().setTimeRange(week);
    showScreen();
    // The week's totals are stamped with the fixture's start time.
    EXPECT_EQ(model->lastTotalsUpdate(), startTime);
    EXPECT_EQ(shownTitles().size(), 6);

    // A new activity is tracked, but an hour later refresh keeps the old totals and the six rows.
    track(QStringLiteral("org.example.Late"), QStringLiteral("Late"), TitleSource::applicationName,
          QStringLiteral("development"), 60);
    clock.setNowMs((startTime + 3600) * 1000);
    screen->refresh();
    EXPECT_EQ(model->lastTotalsUpdate(), startTime);
    EXPECT_EQ(shownTitles().size(), 6);

    // A full day after the stamp, refresh recomputes: the new activity makes seven rows, and the
    // shared range is still the week.
    clock.setNowMs((startTime + 86400) * 1000);
    screen->refresh();
    EXPECT_EQ(model->lastTotalsUpdate(), startTime + 86400);
    EXPECT_EQ(shownTitles().size(), 7);
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->state()->uiState().timeRange(), week));
}

TEST_F(DetailedHistoryControllerTest, APeriodPickedInTheSelectorBecomesTheSharedPeriod)
{
    showScreen();
    // The left button steps back one day and yields a customDay range, which becomes both the
    // shared period and the totals range; the history has nothing on that day, so the table is
    // empty.
    screen->periodSelectorController()->onLeftBtn();
    const TimeRange yesterday{dayStart - 86400, dayStart - 1, DisplayPeriod::customDay, 0, 86399};
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->state()->uiState().timeRange(), yesterday));
    EXPECT_TRUE(TimeTools::timeRangeIsEqualTo(model->currentTotalsRange(), yesterday));
    EXPECT_TRUE(shownTitles().isEmpty());
}

struct ModeCase {
    const char* name;
    // 1 to 5 in segment order; chooseMode converts it to a segment index.
    qint64 mode;
    const char* activityTitle;
    const char* categoryTitle;
    // The search field and the add-category button are shown in turn, never together.
    bool searchShown;
    // Of the five modes, only uncategorized allows extended selection.
    QAbstractItemView::SelectionMode selection;
    const char* hintKey;
};

class ModeTest : public DetailedHistoryControllerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, EachModeHasItsHeadersControlsAndSelection)
{
    const ModeCase& c = GetParam();
    showScreen();
    chooseMode(c.mode);
    EXPECT_EQ(mode(), c.mode);
    EXPECT_EQ(headerTitle(0), QStringLiteral("Share"));
    EXPECT_EQ(headerTitle(1), QStringLiteral("Time"));
    EXPECT_EQ(headerTitle(2), QString::fromLatin1(c.activityTitle));
    EXPECT_EQ(headerTitle(3), QString::fromLatin1(c.categoryTitle));
    EXPECT_EQ(screen->searchField()->isVisible(), c.searchShown);
    EXPECT_EQ(screen->addCustomCategoryBtn()->isVisible(), !c.searchShown);
    EXPECT_FALSE(screen->backBtn()->isVisible());
    EXPECT_EQ(screen->tableView()->selectionMode(), c.selection);
    EXPECT_EQ(screen->hint()->text(), Localizer::text(QString::fromLatin1(c.hintKey)));
    // With fewer rows than the cap, the view shows every record.
    EXPECT_EQ(screen->tableView()->model()->rowCount(), screen->viewModel()->recordsCount());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTest,
    ::testing::Values(ModeCase{"activities", 1, "Activity", "Category", true, QAbstractItemView::SingleSelection,
                               "detailed-history.table.hint.main"},
                      ModeCase{"uncategorized", 2, "Activity", "Category", true, QAbstractItemView::ExtendedSelection,
                               "detailed-history.table.hint.multiple"},
                      ModeCase{"categories", 3, "Category", "Productivity", false, QAbstractItemView::SingleSelection,
                               "detailed-history.table.hint.main"},
                      ModeCase{"applications", 4, "Activity", "Category", true, QAbstractItemView::SingleSelection,
                               "detailed-history.table.hint.main"},
                      ModeCase{"ignored", 5, "Activity", "Category", true, QAbstractItemView::SingleSelection,
                               "detailed-history.table.hint.main"}),
    [](const auto& info) { return testName(info.param.name); });

TEST_F(DetailedHistoryControllerTest, TheUncategorizedSegmentCountsItsRows)
{
    // The count of uncategorized rows (2 here) is added to the label only once the shown screen
    // has loaded its data.
    EXPECT_EQ(screen->typeSelection()->label(1), QStringLiteral("Uncategorized"));
    showScreen();
    EXPECT_EQ(screen->typeSelection()->label(1), QStringLiteral("Uncategorized (2)"));
    EXPECT_EQ(screen->findUncategorizedName(), QStringLiteral("Uncategorized"));
    EXPECT_EQ(screen->findUncategorizedId(), builder.categoryId(QStringLiteral("uncategorized")));
}

TEST_F(DetailedHistoryControllerTest, TheColumnSortStaysAmongActivityModesAndResetsAroundCategoriesAndIgnored)
{
    showScreen();
    // Activity titles sort ascending ignoring case, so news.example comes before Notes.
    screen->onHeaderClicked(DetailedHistoryViewModel::activityColumn);
    EXPECT_EQ(shownTitles(), (QStringList{"#release", "café.example", "Editor", "news.example", "Notes", "Viewer"}));
    // Applications and uncategorized modes keep the activity sort; the applications list holds
    // only the three apps.
    chooseMode(DetailedHistoryViewModel::applicationsMode);
    EXPECT_EQ(screen->sortColumn(), DetailedHistoryViewModel::activityColumn);
    EXPECT_EQ(shownTitles(), (QStringList{"Editor", "Notes", "Viewer"}));
    chooseMode(DetailedHistoryViewModel::uncategorizedMode);
    EXPECT_EQ(screen->sortColumn(), DetailedHistoryViewModel::activityColumn);

    // Categories mode resets the sort to the percent column, by total duration, descending.
    chooseMode(DetailedHistoryViewModel::categoriesMode);
    EXPECT_EQ(screen->sortColumn(), DetailedHistoryViewModel::percentColumn);
    EXPECT_EQ(screen->sortDescriptors().value(0).key, DetailedSortRule::Key::totalDuration);
    EXPECT_EQ(screen->tableView()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Back in activities mode the sort is the view model's rule for column 0, not the earlier
    // activity sort, so Editor is first again.
    chooseMode(DetailedHistoryViewModel::activitiesMode);
    EXPECT_EQ(screen->sortDescriptors(), QList<DetailedSortRule>{screen->viewModel()->sortDescriptorForColumn(0)});
    EXPECT_EQ(shownTitles().value(0), QStringLiteral("Editor"));
}

TEST_F(DetailedHistoryControllerTest, ClickingTheSortingColumnAgainTurnsItsDirection)
{
    showScreen();
    // The percent column starts descending, so one click turns it ascending and the smallest
    // share, Viewer, comes first.
    screen->onHeaderClicked(DetailedHistoryViewModel::percentColumn);
    EXPECT_EQ(screen->tableView()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(shownTitles().value(0), QStringLiteral("Viewer"));
    // The time column sorts by the same seconds: one more turn.
    screen->onHeaderClicked(DetailedHistoryViewModel::totalTimeColumn);
    EXPECT_EQ(screen->tableView()->horizontalHeader()->sortIndicatorSection(),
              DetailedHistoryViewModel::totalTimeColumn);
    EXPECT_EQ(shownTitles().value(0), QStringLiteral("Editor"));
    // By category, then by seconds within a category.
    screen->onHeaderClicked(DetailedHistoryViewModel::categoryColumn);
    // A category sort adds a second rule, seconds within each category, giving two descriptors.
    EXPECT_EQ(screen->sortDescriptors().size(), 2);
    EXPECT_EQ(shownTitles(), (QStringList{"Editor", "Notes", "#release", "news.example", "café.example", "Viewer"}));
}

struct KeptRowCase {
    const char* name;
    qint64 mode;
    // -1 for no selection.
    int selected;
    // -1 for no row taken out.
    qint64 removed;
    int expected; // -1: none selected
};

class KeptSelectionTest : public DetailedHistoryControllerTest, public ::testing::WithParamInterface<KeptRowCase> {};

TEST_P(KeptSelectionTest, TheSelectionMovesUpOnlyWhereAnUncategorizedRowWasTakenOut)
{
    const KeptRowCase& c = GetParam();
    // Five more uncategorized apps give at least seven rows, so rows 5 and 6 exist in both modes.
    for (const char* name : {"org.example.A", "org.example.B", "org.example.C", "org.example.D", "org.example.E"})
        track(QString::fromLatin1(name), QString::fromLatin1(name), TitleSource::applicationName,
              QStringLiteral("uncategorized"), 30);
    showScreen();
    chooseMode(c.mode);
    ASSERT_GE(screen->tableView()->model()->rowCount(), 7);
    if (c.selected >= 0)
        screen->tableView()->selectRow(c.selected);
    // The row taken out is set before reloadData, which uses it for the selection and then resets
    // it to -1.
    screen->setRemovedRow(c.removed);
    screen->reloadData();
    EXPECT_EQ(selectedRow(), c.expected == -1 ? -1 : c.expected);
    EXPECT_EQ(screen->removedRow(), -1);
}

// In uncategorized mode, a row taken out at or above the selected one moves the selection up one
// (5 becomes 4); a row below, or none, keeps it; in activities mode it never moves.
INSTANTIATE_TEST_SUITE_P(Rows, KeptSelectionTest,
                         ::testing::Values(KeptRowCase{"uncategorized row 5 taken out", 2, 5, 5, 4},
                                           KeptRowCase{"uncategorized row above taken out", 2, 5, 2, 4},
                                           KeptRowCase{"uncategorized row below taken out", 2, 5, 6, 5},
                                           KeptRowCase{"uncategorized nothing taken out", 2, 5, -1, 5},
                                           KeptRowCase{"uncategorized nothing selected", 2, -1, 3, -1},
                                           KeptRowCase{"activities never move", 1, 5, 5, 5}),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(DetailedHistoryControllerTest, DrillingIntoAnApplicationAndBack)
{
    // Two windows of Editor, 120 s and 240 s; the longer README.md is listed first.
    track(QStringLiteral("org.example.Editor"), QStringLiteral("main.cpp"), TitleSource::windowTitle,
          QStringLiteral("development"), 120);
    track(QStringLiteral("org.example.Editor"), QStringLiteral("README.md"), TitleSource::windowTitle,
          QStringLiteral("development"), 240);
    showScreen();
    chooseMode(DetailedHistoryViewModel::applicationsMode);
    // keyClicks types into the field, so the filter runs as it does on real input.
    QTest::keyClicks(screen->searchField(), QStringLiteral("edi"));
    EXPECT_EQ(shownTitles(), QStringList{"Editor"});

    // Drilling in switches to activities mode for that bundle's windows, remembers applications as
    // the mode to return to and clears the search.
    screen->onViewAppWindowList(QStringLiteral("org.example.Editor"));
    EXPECT_EQ(mode(), DetailedHistoryViewModel::activitiesMode);
    EXPECT_EQ(screen->previousTableMode(), DetailedHistoryViewModel::applicationsMode);
    EXPECT_EQ(shownTitles(), (QStringList{"README.md", "main.cpp"}));
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
    EXPECT_FALSE(screen->typeSelection()->isVisible());
    EXPECT_TRUE(screen->backBtn()->isVisible());
    EXPECT_TRUE(screen->drillDownTitle()->isVisible());
    EXPECT_EQ(screen->drillDownTitle()->text(), QStringLiteral("Windows of Editor"));

    // Back restores the mode and the whole list, since the search was cleared on the way in.
    screen->backBtn()->click();
    EXPECT_EQ(mode(), DetailedHistoryViewModel::applicationsMode);
    EXPECT_EQ(shownTitles(), (QStringList{"Editor", "Notes", "Viewer"}));
    EXPECT_TRUE(screen->typeSelection()->isVisible());
    EXPECT_FALSE(screen->backBtn()->isVisible());
    EXPECT_FALSE(screen->drillDownTitle()->isVisible());
}

TEST_F(DetailedHistoryControllerTest, DrillingDownFromTheIgnoredItemsSortsTheWindowsByTheirOwnRule)
{
    track(QStringLiteral("org.example.Editor"), QStringLiteral("main.cpp"), TitleSource::windowTitle,
          QStringLiteral("development"), 120);
    showScreen();
    chooseMode(DetailedHistoryViewModel::ignoredMode);
    screen->onViewAppWindowList(QStringLiteral("org.example.Editor"));
    // Windows drilled into from ignored sort by all durations; going back restores that mode's
    // name sort.
    EXPECT_EQ(screen->sortDescriptors().value(0).key, DetailedSortRule::Key::allDurations);
    screen->onBackBtn();
    EXPECT_EQ(mode(), DetailedHistoryViewModel::ignoredMode);
    EXPECT_EQ(screen->sortDescriptors().value(0).key, DetailedSortRule::Key::name);
}

TEST_F(DetailedHistoryControllerTest, AnEmptyTableSaysWhyOverItsRows)
{
    showScreen();
    // Activities have rows, so no hint; the ignored list is empty in this history.
    EXPECT_FALSE(screen->emptyTableHint()->isVisible());
    chooseMode(DetailedHistoryViewModel::ignoredMode);
    EXPECT_TRUE(screen->emptyTableHint()->isVisible());
    EXPECT_EQ(screen->emptyTableHint()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.empty.ignored")));
    // The hint lies exactly over the viewport, where rows would be.
    EXPECT_EQ(screen->emptyTableHint()->geometry(), screen->tableView()->viewport()->rect());

    // A search that finds nothing says so, quoting the search as typed (never as markup); clearing it
    // brings the rows and hides the hint.
    chooseMode(DetailedHistoryViewModel::activitiesMode);
    QTest::keyClicks(screen->searchField(), QStringLiteral("<b>zz"));
    EXPECT_EQ(screen->emptyTableHint()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.empty.no-match")).arg(QStringLiteral("<b>zz")));
    // PlainText keeps the typed <b> from being rendered as markup.
    EXPECT_EQ(screen->emptyTableHint()->textFormat(), Qt::PlainText);
    screen->searchField()->clear();
    EXPECT_FALSE(screen->emptyTableHint()->isVisible());
}

TEST_F(DetailedHistoryControllerTest, TheSearchFieldAndTheProductivitySwitchesFilterAsTheyChange)
{
    showScreen();
    // "cafe" finds café.example, so the search ignores accents.
    QTest::keyClicks(screen->searchField(), QStringLiteral("cafe"));
    EXPECT_EQ(shownTitles(), QStringList{"café.example"});
    screen->searchField()->clear();
    EXPECT_EQ(shownTitles().size(), 6);

    // Turning off productive hides Editor and Notes; turning off distracting then also hides
    // news.example.
    screen->productiveSwitch()->click();
    EXPECT_FALSE(screen->viewModel()->showProductive());
    EXPECT_EQ(shownTitles(), (QStringList{"news.example", "#release", "café.example", "Viewer"}));
    screen->distractiveSwitch()->click();
    EXPECT_EQ(shownTitles(), (QStringList{"#release", "café.example", "Viewer"}));
}

// The productivity switches above the table show their titles whole: the picture of the screen
// holds every pixel of each title, the tail of the "g" of "Distracting" included.
TEST_F(DetailedHistoryControllerTest, TheProductivitySwitchesShowTheirTitlesWhole)
{
    showScreen();
    // grab renders the shown screen into an image that is measured below.
    const QImage picture = screen->grab().toImage();
    for (const StyledCheckbox* productivitySwitch :
         {screen->productiveSwitch(), screen->neutralSwitch(), screen->distractiveSwitch()}) {
        SCOPED_TRACE(productivitySwitch->text().toStdString());
        // The region starts at titleLeft inside each switch, past its box, and spans the rest of
        // its width and height.
        const QRect shown(productivitySwitch->mapTo(screen.get(), QPoint(StyledCheckbox::titleLeft, 0)),
                          QSize(productivitySwitch->width() - StyledCheckbox::titleLeft, productivitySwitch->height()));
        // inkBounds measures the drawn pixels in that region; equality with the ink of the whole
        // title in the switch's font means no part was clipped.
        EXPECT_EQ(inkBounds(picture, shown).size(),
                  wholeTextInk(productivitySwitch->text(), productivitySwitch->font()));
    }
}

TEST_F(DetailedHistoryControllerTest, TheCreateEntryOfAPickerLeadsToTheCategories)
{
    showScreen();
    // From a drilled-in window list, the create entry returns to the top level: categories mode
    // (segment 2), no app filter, no back button, sorting by total duration.
    screen->onViewAppWindowList(QStringLiteral("org.example.Editor"));
    screen->onAddCategoryFromPopover();
    EXPECT_EQ(mode(), DetailedHistoryViewModel::categoriesMode);
    EXPECT_EQ(screen->typeSelection()->selectedSegment(), 2);
    EXPECT_FALSE(screen->viewModel()->appBundleFilter().has_value());
    EXPECT_TRUE(screen->typeSelection()->isVisible());
    EXPECT_FALSE(screen->backBtn()->isVisible());
    EXPECT_TRUE(screen->addCustomCategoryBtn()->isVisible());
    EXPECT_EQ(screen->sortDescriptors().value(0).key, DetailedSortRule::Key::totalDuration);
}

TEST_F(DetailedHistoryControllerTest, TheTableShowsAtMostTenThousandRows)
{
    const int appId = editor->app()->databaseId();
    // The recursive CTE counts 1 to 10001 and inserts that many ignored activities straight into
    // the database, one past the cap.
    ASSERT_TRUE(runOnUserDatabase(
        QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, is_ignored, "
                       "latest_use) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001) "
                       "SELECT 'page ' || i, 111, %1, %2, 0, 1, 0 FROM n;")
            .arg(appId)
            .arg(builder.categoryId(QStringLiteral("news")))));
    showScreen();
    chooseMode(DetailedHistoryViewModel::ignoredMode);
    EXPECT_EQ(screen->viewModel()->recordsCount(), 10001);
    // The view model keeps all 10001 records, but the table stops at 10000, and its last row is
    // still one of the inserted pages.
    EXPECT_EQ(screen->tableView()->model()->rowCount(), 10000);
    EXPECT_TRUE(screen->tableView()->model()->index(9999, 2).data().toString().startsWith(QStringLiteral("page ")));
}

TEST_F(DetailedHistoryControllerTest, TheLinkButtonOfAnUncategorizedDomainOpensItsAddress)
{
    // Gives the table a known size before the button rectangle is computed.
    screen->resize(900, 580);
    showScreen();
    chooseMode(DetailedHistoryViewModel::uncategorizedMode);
    QTableView* table = screen->tableView();
    const QModelIndex cafe = table->model()->index(0, DetailedHistoryViewModel::activityColumn);
    // Row 0 of uncategorized is café.example and offers a link; row 1 does not.
    ASSERT_TRUE(cafe.data(DetailedHistoryTableModel::UseLinkRole).toBool());
    ASSERT_FALSE(table->model()->index(1, 2).data(DetailedHistoryTableModel::UseLinkRole).toBool());
    // linkButtonRect belongs to the cell delegate, so the test fails clearly if another delegate
    // is installed.
    const auto* delegate = qobject_cast<const DetailedTableCellDelegate*>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QRect button = delegate->linkButtonRect(*table, cafe);
    // Just after the title.
    EXPECT_LT(button.left(), table->visualRect(cafe).center().x());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_EQ(openedUrls.size(), 1);
    // The host is opened in its punycode form, with http.
    EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("http://xn--caf-dma.example")));
    EXPECT_EQ(openedUrls[0].scheme(), QStringLiteral("http"));

    // A click elsewhere on the title opens nothing.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(button.left() - 30, button.center().y()));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(button.right() + 30, button.center().y()));
    EXPECT_EQ(openedUrls.size(), 1);
}

TEST_F(DetailedHistoryControllerTest, OnlyAHostNameIsEverOpened)
{
    LogCapture log;
    // "abc" is refused without a log line, while the path and the file address are refused with
    // one line each; of these inputs, only the bare host reaches the opener.
    screen->onLinkBtn(QStringLiteral("abc"));
    EXPECT_TRUE(log.lines().isEmpty());
    screen->onLinkBtn(QStringLiteral("example.org/../../etc"));
    screen->onLinkBtn(QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(openedUrls.isEmpty());
    EXPECT_EQ(log.lines().size(), 2);
    screen->onLinkBtn(QStringLiteral("example.org"));
    EXPECT_EQ(openedUrls, QList<QUrl>{QUrl(QStringLiteral("http://example.org"))});
}

struct LinkCase {
    const char* name;
    const char* text;
    const char* expected; // empty: nothing is opened
};

class LinkUrlTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkUrlTest, IsBuiltAndCheckedAsAHostName)
{
    const LinkCase& c = GetParam();
    // linkUrlForText is static; the URL is compared fully encoded, and no URL compares as an empty
    // string.
    const std::optional<QUrl> url = DetailedTableLinkedActivityCell::linkUrlForText(QString::fromUtf8(c.text));
    EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded) : QString(), QString::fromLatin1(c.expected));
}

// A bare host name is lower-cased and converted to punycode; a.b is refused while a.io passes. A
// path, port, user part, query, fragment, blank, line break, backslash, scheme or empty text gives
// no URL.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkUrlTest,
    ::testing::Values(LinkCase{"a domain", "example.com", "http://example.com"},
                      LinkCase{"four letters", "a.io", "http://a.io"}, LinkCase{"three letters", "a.b", ""},
                      LinkCase{"capitals", "Example.COM", "http://example.com"},
                      LinkCase{"an international domain", "bücher.de", "http://xn--bcher-kva.de"},
                      LinkCase{"a path", "example.com/path", ""}, LinkCase{"a port", "example.com:8080", ""},
                      LinkCase{"user details", "user@example.com", ""}, LinkCase{"a query", "example.com?q=1", ""},
                      LinkCase{"a fragment", "example.com#top", ""}, LinkCase{"a blank", "exa mple.com", ""},
                      LinkCase{"a line break", "example.com\nevil.com", ""},
                      LinkCase{"a backslash", "example.com\\evil", ""},
                      LinkCase{"another scheme", "javascript:alert(1)", ""},
                      LinkCase{"a file address", "file:///etc/passwd", ""}, LinkCase{"empty", "", ""}),
    [](const auto& info) { return testName(info.param.name); });

struct HeaderCase {
    const char* identifier;
    int shift;
    Qt::Alignment alignment;
    const char* title;
};

class HeaderCellTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCellTest, MovesAndAlignsItsTitle)
{
    const HeaderCase& c = GetParam();
    // A cell is made from its identifier alone.
    const DetailedTableHeaderCell cell(QString::fromLatin1(c.identifier));
    EXPECT_EQ(cell.determineShift(), c.shift);
    EXPECT_EQ(cell.determineAlignment(), c.alignment);
    EXPECT_EQ(cell.text(), QString::fromLatin1(c.title));
}

// An unknown identifier gives no shift, left alignment and an empty title.
INSTANTIATE_TEST_SUITE_P(Identifiers, HeaderCellTest,
                         ::testing::Values(HeaderCase{"percent", 6, Qt::AlignHCenter, "Share"},
                                           HeaderCase{"total-time", -30, Qt::AlignRight, "Time"},
                                           HeaderCase{"activity", 11, Qt::AlignLeft, "Activity"},
                                           HeaderCase{"category", 11, Qt::AlignLeft, "Category"},
                                           HeaderCase{"other", 0, Qt::AlignLeft, ""}),
                         [](const auto& info) { return testName(info.param.identifier); });

} // namespace
