// The rules pane on a real Model: the shown rules and their texts, the filter, the order kept by
// dragging (filtered or not, with rules of archived projects around), the popover's add, edit and
// delete, and the regular expressions refused before they reach the store.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "core/Alert.h"
#include "core/NotificationCenter.h"
#include "settings/RuleEditingPopoverController.h"
#include "settings/RulesController.h"
#include "settings/RulesTableModel.h"
#include "settings/RulesViewModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Fixture on a real Model. SetUp empties the stored rules, then adds three projects and the
// Meetings container. Each test stores its rules and builds the pane itself.
class RulesPaneTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        // Every later step needs a model that started without a problem. ASSERT ends SetUp at once
        // otherwise.
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        // Whatever a first launch stores is left out, so the rules below are the whole list.
        for (const RuleRecord& rule : model->findRules())
            ASSERT_TRUE(model->overwriteRuleRecord(rule, std::nullopt));
        // Each project gets its own colour so icon pixels can be checked. "Old client" is archived
        // only later, by storeMixedRules, after its rule is stored.
        client = build.project(QStringLiteral("Client"), QStringLiteral("#CC3333"));
        archived = build.project(QStringLiteral("Old client"), QStringLiteral("#33CC33"));
        intern = build.project(QStringLiteral("Internal"), QStringLiteral("#3333CC"));
        ASSERT_TRUE(client && archived && intern);
        meetings = addContainer(QStringLiteral("Meetings"));
        ASSERT_TRUE(meetings);
    }

    // Stores a container activity titled name, then finds it again by scanning the containers for
    // that title, because the store call's result is not used. The first container with that title
    // is returned, or nullopt if none matches.
    std::optional<ActivityRecord> addContainer(const QString& name)
    {
        model->overwriteActivityRecord(
            std::nullopt, ActivityRecord(-1, *Title::titleWithText(name, 888), model->findOrAddContainerWrapper(),
                                         build.categoryId(QStringLiteral("uncategorized")), false));
        for (const ActivityRecord& container : model->findContainers()) {
            if (container.title().text() == name)
                return container;
        }
        return std::nullopt;
    }

    // Rules "a".."f": project, container, archived project, project, container, other project.
    void storeMixedRules()
    {
        // The six rules are stored in order a to f. The move cases' stored strings show them at
        // positions 0 to 5, with "ccc" at 2.
        ASSERT_TRUE(build.rule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("aaa"),
                               RuleTargetType::project, client->databaseId()));
        ASSERT_TRUE(build.rule(RuleSourceType::pageUrl, RuleMatchType::equals, QStringLiteral("bbb"),
                               RuleTargetType::container, meetings->databaseId()));
        ASSERT_TRUE(build.rule(RuleSourceType::anySource, RuleMatchType::contains, QStringLiteral("ccc"),
                               RuleTargetType::project, archived->databaseId()));
        ASSERT_TRUE(build.rule(RuleSourceType::documentPath, RuleMatchType::regex, QStringLiteral("^ddd"),
                               RuleTargetType::project, client->databaseId()));
        ASSERT_TRUE(build.rule(RuleSourceType::chatName, RuleMatchType::contains, QStringLiteral("eee"),
                               RuleTargetType::container, meetings->databaseId()));
        ASSERT_TRUE(build.rule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("fff"),
                               RuleTargetType::project, intern->databaseId()));
        // Rewrites the project with the archived flag set after its rule exists. "ccc" stays in
        // the store but drops out of the shown list, which exercises hidden rules in every
        // ordering test.
        ProjectRecord archivedNow(archived->databaseId(), archived->title(), archived->hexColor(), true,
                                  archived->position());
        model->overwriteProjectRecord(*archived, archivedNow);
    }

    void makePane()
    {
        // The view model is attached after construction. The item model tester is fatal, so any
        // inconsistent reset, move or row count in the table model ends the test.
        pane = std::make_unique<RulesController>(services);
        pane->setViewModel(std::make_unique<RulesViewModel>(*model));
        tester = std::make_unique<QAbstractItemModelTester>(pane->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        pane->resize(900, 460);
        pane->show();
        // Waiting for exposure makes sure rows are laid out before clicks use their visual rects.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    RulesViewModel& viewModel() const { return *pane->viewModel(); }
    RuleEditingPopoverController& popover() const { return *pane->ruleEditingPopoverController(); }

    // The match texts in the order the tracker walks them, each with its stored position.
    static QStringList storedOrder(Model& model)
    {
        QStringList order;
        for (const RuleRecord& rule : model.findRules())
            order << QStringLiteral("%1@%2").arg(rule.matchString()).arg(rule.position());
        return order;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (const RuleRecord& rule : viewModel().shownRules())
            texts << rule.matchString();
        return texts;
    }
    // The set drops duplicates, so if two rules share a position the set ends up smaller than the
    // rule list and the check fails.
    static bool positionsAreDistinct(Model& model)
    {
        std::set<int> positions;
        const QList<RuleRecord> rules = model.findRules();
        for (const RuleRecord& rule : rules)
            positions.insert(rule.position());
        return positions.size() == size_t(rules.size());
    }
    // A negative id selects the one-argument withMode used by the "all" filters. reloadWith wraps
    // the filter change so the table model resets around it, under the tester's checks.
    void applyFilter(int mode, qint32 databaseId = -1)
    {
        const std::optional<RulesFilterItem> item =
            databaseId < 0 ? RulesFilterItem::withMode(mode) : RulesFilterItem::withMode(mode, databaseId);
        ASSERT_TRUE(item);
        pane->tableModel()->reloadWith([&] { viewModel().applyFilterWithItem(*item); });
    }
    std::unique_ptr<QMimeData> dragOf(int row) const
    {
        // The payload is built from the row's column-1 index. mimeData hands back a new object,
        // which the unique_ptr takes over.
        return std::unique_ptr<QMimeData>(pane->tableModel()->mimeData({pane->tableModel()->index(row, 1)}));
    }
    bool drop(int from, int to)
    {
        const std::unique_ptr<QMimeData> data = dragOf(from);
        // Drops the payload between rows: row to, column 0 and an invalid parent, which is where a
        // view drops "above row to".
        return pane->tableModel()->dropMimeData(data.get(), Qt::MoveAction, to, 0, QModelIndex());
    }
    void openRow(int row)
    {
        // Clicks the centre of the rule cell. The popover opens through the event loop, so the
        // helper waits until it is shown.
        QTest::mouseClick(pane->tableView()->viewport(), Qt::LeftButton, {},
                          pane->tableView()->visualRect(pane->tableModel()->index(row, 1)).center());
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->ruleEditingPopover()->isShown(); }));
    }
    void closePopover()
    {
        // Closing is what stores an edit. Waiting until the controller is no longer active makes
        // sure that store has happened before the test checks the model.
        pane->ruleEditingPopover()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popover().active(); }));
    }
    void clickPopoverButton()
    {
        QTest::mouseClick(popover().addDeleteBtn(), Qt::LeftButton);
        // The same button adds a new rule or deletes an existing one. The wait for an inactive
        // popover covers either outcome.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popover().active(); }));
    }

    // Member initialisers run in the constructor, before SetUp, so start() has already created the
    // model that SetUp uses.
    ModelBuilder build{start()};
    FakeDialogs dialogs;
    // ScreenServices built on FakeDialogs, so alerts are recorded for later checks instead of
    // being shown.
    ScreenServices services{dialogs, {}, {}};
    std::optional<ProjectRecord> client;
    std::optional<ProjectRecord> archived;
    std::optional<ProjectRecord> intern;
    std::optional<ActivityRecord> meetings;
    std::unique_ptr<RulesController> pane;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(RulesPaneTest, ShowsTheRulesOfShownTargetsWithTheirTextsAndIcons)
{
    storeMixedRules();
    // Six rules are stored but only five shown, because "ccc" targets the archived project.
    makePane();
    EXPECT_EQ(pane->property("identifier").toString(), QStringLiteral("rules-root-view"));
    // The archived project's rule stays stored but is not shown.
    EXPECT_EQ(model->findRules().size(), 6);
    EXPECT_EQ(shown(), (QStringList{"aaa", "bbb", "^ddd", "eee", "fff"}));

    const RulesTableModel& table = *pane->tableModel();
    // Reads a cell's display text.
    const auto cell = [&table](int row, int column) { return table.data(table.index(row, column)).toString(); };
    EXPECT_EQ(cell(0, RulesTableModel::sourceColumn), RuleRecord::nameForSourceType(RuleSourceType::windowTitle));
    // Contains and equals put the text in typographic quotes, while a regular expression is shown
    // between slashes.
    EXPECT_EQ(cell(0, RulesTableModel::ruleColumn), QStringLiteral("Contains “aaa”"));
    EXPECT_EQ(cell(1, RulesTableModel::ruleColumn), QStringLiteral("Equals “bbb”"));
    EXPECT_EQ(cell(2, RulesTableModel::ruleColumn), QStringLiteral("Matches /^ddd/"));
    EXPECT_EQ(cell(0, RulesTableModel::targetColumn), QStringLiteral("Client"));
    EXPECT_EQ(cell(1, RulesTableModel::targetColumn), QStringLiteral("Meetings"));
    EXPECT_EQ(table.headerData(RulesTableModel::targetColumn, Qt::Horizontal).toString(), QStringLiteral("Target"));

    // The project's colour as a small square, the container picture for a container.
    const QImage projectIcon = viewModel().iconForProject(client->databaseId());
    // The project icon is a 10 by 10 square whose centre pixel is exactly the project's colour.
    ASSERT_EQ(projectIcon.size(), QSize(10, 10));
    EXPECT_EQ(projectIcon.pixelColor(5, 5), QColor(QStringLiteral("#CC3333")));
    // Rounded corners.
    EXPECT_LT(projectIcon.pixelColor(0, 0).alpha(), 255);
    // A project id that is not stored gives a fully transparent icon rather than a null one.
    EXPECT_EQ(viewModel().iconForProject(987).pixelColor(5, 5).alpha(), 0);
    // Row 1 is "bbb", which targets the Meetings container, so its target cell carries a container
    // picture as decoration.
    EXPECT_FALSE(
        table.data(table.index(1, RulesTableModel::targetColumn), Qt::DecorationRole).value<QPixmap>().isNull());
}

TEST_F(RulesPaneTest, UnknownCodesShowPlaceholdersAndALogLine)
{
    LogCapture log;
    makePane();
    // A record whose source, match and target codes belong to no known type: each description
    // falls back to a placeholder, and the description also logs a line.
    const RuleRecord odd(90, 40, 70, QStringLiteral("xyz"), 99, 1, 0);
    EXPECT_EQ(viewModel().ruleDescriptionForRule(odd), QStringLiteral("<NONE>"));
    EXPECT_TRUE(log.contains("~x~> Can't create description for rule!"));
    EXPECT_EQ(viewModel().targetNameForRule(odd), QStringLiteral("<MISSING>"));
    EXPECT_TRUE(viewModel().targetIconForRule(odd).isNull());
    // A valid project target whose id 4321 is not stored also shows <MISSING>.
    const RuleRecord goneProject(91, RuleSourceType::pageUrl, RuleMatchType::contains, QStringLiteral("xyz"),
                                 RuleTargetType::project, 4321, 0);
    EXPECT_EQ(viewModel().targetNameForRule(goneProject), QStringLiteral("<MISSING>"));
}

TEST_F(RulesPaneTest, TheFilterMenuListsActiveProjectsAndContainersByName)
{
    storeMixedRules();
    ASSERT_TRUE(addContainer(QStringLiteral("Calls")));
    makePane();
    QStringList titles;
    for (const RulesFilterItem& item : viewModel().createFilterPopupMenu())
        titles << (item.mode == RulesFilterItem::separator ? QStringLiteral("--") : item.title);
    QStringList expected{"All rules", "--", "All projects", "Client  ", "Internal  ", "--", "All containers"};
    EXPECT_EQ(titles.mid(0, expected.size()), expected);
    // The containers follow by name; the first launch's own containers are among them.
    const QStringList containerTitles = titles.mid(expected.size());
    EXPECT_TRUE(containerTitles.contains(QStringLiteral("Calls  ")));
    EXPECT_TRUE(containerTitles.contains(QStringLiteral("Meetings  ")));
    // Sorting a copy with localeAwareCompare and finding it unchanged proves the containers were
    // already listed in that order.
    QStringList sorted = containerTitles;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(containerTitles, sorted);
    // The pop-up shows the same entries, all rules chosen.
    EXPECT_EQ(pane->filterPopup()->currentText(), QStringLiteral("All rules"));
    // withMode returns no item for these mode and id combinations, so applyFilter's ASSERT would
    // stop on any of them.
    EXPECT_FALSE(RulesFilterItem::withMode(5));
    EXPECT_FALSE(RulesFilterItem::withMode(0));
    EXPECT_FALSE(RulesFilterItem::withMode(3, 4));
}

namespace {

// One parameter set per filter: the mode, which stored target to pass, and the expected shown
// texts joined by spaces.
struct FilterCase {
    const char* name;
    int mode;
    // 'c' the client project, 'm' the Meetings container, 'n' none.
    char target;
    const char* shown;
};

class RulesFilterTest : public RulesPaneTest, public testing::WithParamInterface<FilterCase> {};

} // namespace

TEST_P(RulesFilterTest, ShowsTheRulesOfTheChosenTargets)
{
    const FilterCase& c = GetParam();
    storeMixedRules();
    makePane();
    // Maps the target letter to a database id. 'n' gives -1, which makes applyFilter use the
    // id-less withMode.
    const qint32 id = c.target == 'c' ? client->databaseId() : c.target == 'm' ? meetings->databaseId() : -1;
    applyFilter(c.mode, id);
    EXPECT_EQ(shown().join(QLatin1Char(' ')), QString::fromLatin1(c.shown));
}

// "ccc" is missing from every expected list because its project is archived. The container cases
// show the two Meetings rules.
INSTANTIATE_TEST_SUITE_P(Rules, RulesFilterTest,
                         testing::Values(FilterCase{"AllRules", RulesFilterItem::allRules, 'n', "aaa bbb ^ddd eee fff"},
                                         FilterCase{"AllProjects", RulesFilterItem::allProjects, 'n', "aaa ^ddd fff"},
                                         FilterCase{"AllContainers", RulesFilterItem::allContainers, 'n', "bbb eee"},
                                         FilterCase{"OneProject", RulesFilterItem::oneProject, 'c', "aaa ^ddd"},
                                         FilterCase{"OneContainer", RulesFilterItem::oneContainer, 'm', "bbb eee"}),
                         TestNames::ByName{});

namespace {

// from and to are rows of the shown, possibly filtered, table. A drop at row to lands the moved
// rule before the rule shown there.
struct MoveCase {
    const char* name;
    // Applied first: 0 none, else a filter mode over the client project.
    int filterMode;
    int from;
    int to;
    const char* shownAfter;
    const char* storedAfter;
};

class RulesMoveTest : public RulesPaneTest, public testing::WithParamInterface<MoveCase> {};

} // namespace

// Every move keeps one order over all stored rules, the archived project's rule ("ccc") included,
// with no two rules on one position; a filter stays applied after the move.
TEST_P(RulesMoveTest, KeepsOneOrderWithDistinctPositions)
{
    const MoveCase& c = GetParam();
    storeMixedRules();
    makePane();
    if (c.filterMode)
        applyFilter(c.filterMode, c.filterMode == RulesFilterItem::oneProject ? client->databaseId() : -1);
    ASSERT_TRUE(drop(c.from, c.to));
    EXPECT_EQ(shown().join(QLatin1Char(' ')), QString::fromLatin1(c.shownAfter));
    EXPECT_EQ(storedOrder(*model).join(QLatin1Char(' ')), QString::fromLatin1(c.storedAfter));
    EXPECT_TRUE(positionsAreDistinct(*model));
    // After the move the table's row count still matches the view model, so the reset kept the two
    // in step.
    EXPECT_EQ(pane->tableModel()->rowCount(), int(viewModel().shownRules().size()));
}

// FourthAboveFirst: the shown rows are aaa bbb ^ddd eee fff, and eee (row 3) dropped at row 0 goes
// before aaa. All six positions are renumbered 0 to 5, with ccc kept between bbb and ^ddd.
// PastTheLastRow: row 99 lies beyond the last row, so bbb goes to the end.
INSTANTIATE_TEST_SUITE_P(Rules, RulesMoveTest,
                         testing::Values(MoveCase{"FourthAboveFirst", 0, 3, 0, "eee aaa bbb ^ddd fff",
                                                  "eee@0 aaa@1 bbb@2 ccc@3 ^ddd@4 fff@5"},
                                         MoveCase{"FirstAboveThird", 0, 0, 2, "bbb ^ddd aaa eee fff",
                                                  "bbb@0 ccc@1 ^ddd@2 aaa@3 eee@4 fff@5"},
                                         MoveCase{"PastTheLastRow", 0, 1, 99, "aaa ^ddd eee fff bbb",
                                                  "aaa@0 ccc@1 ^ddd@2 eee@3 fff@4 bbb@5"},
                                         // Filtered to the projects: the moved rule goes right before the shown rule it
                                         // was dropped above, the containers' rules keep their places.
                                         MoveCase{"FilteredLastAboveFirst", RulesFilterItem::allProjects, 2, 0,
                                                  "fff aaa ^ddd", "fff@0 aaa@1 bbb@2 ccc@3 ^ddd@4 eee@5"},
                                         MoveCase{"FilteredFirstToTheEnd", RulesFilterItem::oneProject, 0, 2,
                                                  "^ddd aaa", "bbb@0 ccc@1 ^ddd@2 aaa@3 eee@4 fff@5"}),
                         TestNames::ByName{});

TEST_F(RulesPaneTest, ADragCarriesTheRowAndOnlyDropsBetweenRowsAreTaken)
{
    storeMixedRules();
    makePane();
    RulesTableModel& table = *pane->tableModel();
    // A drag offers a single private MIME type whose payload is the dragged row number as text,
    // "3" here.
    EXPECT_EQ(table.mimeTypes(), QStringList{QStringLiteral("com.pelinor.zentalo.rules")});
    const std::unique_ptr<QMimeData> data = dragOf(3);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("com.pelinor.zentalo.rules")), QByteArray("3"));
    // Items can be dragged but are not drop targets, so a drop can only land between rows.
    EXPECT_TRUE(table.flags(table.index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_FALSE(table.flags(table.index(0, 0)).testFlag(Qt::ItemIsDropEnabled));

    // Row 5 is one past the last of the five shown rows, and a drop there, at the end, is
    // accepted.
    EXPECT_TRUE(table.canDropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_TRUE(table.canDropMimeData(data.get(), Qt::MoveAction, 5, 0, QModelIndex()));
    // On a row, above no row, as a copy, or without a row to move: refused, nothing changes.
    const QStringList before = storedOrder(*model);
    // In order: dropped onto row 1, with no row given, as a copy, a payload of another type, and a
    // row number 17 that no shown row has. Each drop returns false.
    EXPECT_FALSE(table.dropMimeData(data.get(), Qt::MoveAction, -1, -1, table.index(1, 0)));
    EXPECT_FALSE(table.dropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex()));
    EXPECT_FALSE(table.dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData foreign;
    foreign.setData(QStringLiteral("com.pelinor.zentalo.projects"), "1");
    EXPECT_FALSE(table.dropMimeData(&foreign, Qt::MoveAction, 0, 0, QModelIndex()));
    QMimeData pastTheList;
    pastTheList.setData(QStringLiteral("com.pelinor.zentalo.rules"), "17");
    EXPECT_FALSE(table.dropMimeData(&pastTheList, Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(storedOrder(*model), before);
}

TEST_F(RulesPaneTest, NewRulesGoAfterEveryStoredRuleHiddenOnesIncluded)
{
    makePane();
    // With no rules stored, the first new rule gets position 0.
    EXPECT_EQ(viewModel().positionForNewRule(), 0);
    storeMixedRules();
    // The archived project's rule moved last: a new rule must not land on its position.
    const RuleRecord hidden = [&] {
        for (const RuleRecord& rule : model->findRules())
            if (rule.matchString() == QStringLiteral("ccc"))
                return rule;
        return model->findRules().first();
    }();
    // Stores "ccc" again at position 40. viewWillAppear reloads, so the next position is 41, one
    // past the hidden rule rather than past the last shown one.
    ASSERT_TRUE(model->overwriteRuleRecord(hidden, RuleRecord::createWithRecord(hidden, 40)));
    pane->viewWillAppear();
    EXPECT_EQ(viewModel().positionForNewRule(), 41);

    // Added through the popover with a filter on.
    applyFilter(RulesFilterItem::allContainers);
    QTest::mouseClick(pane->addRuleBtn(), Qt::LeftButton);
    ASSERT_TRUE(pane->ruleEditingPopover()->isShown());
    // Add stays disabled until the match text is long enough.
    EXPECT_FALSE(popover().addDeleteBtn()->isEnabled());
    popover().matchStringField()->setText(QStringLiteral("Standup"));
    EXPECT_TRUE(popover().addDeleteBtn()->isEnabled());
    popover().targetTypeTab()->setSelectedSegment(RuleEditingPopoverController::containerSegment);
    // onTargetTypeChanged is called directly so the target pop-up is refilled with containers
    // before Meetings is picked by its tag.
    popover().onTargetTypeChanged();
    ASSERT_TRUE(popover().targetPopup()->selectItemWithTag(meetings->databaseId()));
    clickPopoverButton();

    EXPECT_TRUE(positionsAreDistinct(*model));
    // findRules lists rules in stored order, so the new rule is last, at 41, with no position
    // shared with the hidden "ccc".
    const RuleRecord added = model->findRules().last();
    EXPECT_EQ(added.matchString(), QStringLiteral("Standup"));
    EXPECT_EQ(added.position(), 41);
    EXPECT_EQ(added.targetType(), RuleTargetType::container);
    EXPECT_EQ(added.targetDatabaseId(), meetings->databaseId());
    // After a change the table shows every rule again.
    EXPECT_EQ(pane->filterPopup()->currentIndex(), 0);
    EXPECT_EQ(viewModel().recordsCount(), 6);
}

TEST_F(RulesPaneTest, AddNeedsThreeCharactersAndATargetOfTheChosenKind)
{
    // Removes every container, the first launch's own included, so the container kind has nothing
    // to offer.
    for (const ActivityRecord& container : model->findContainers())
        model->overwriteActivityRecord(container, std::nullopt);
    makePane();
    QTest::mouseClick(pane->addRuleBtn(), Qt::LeftButton);
    ASSERT_TRUE(pane->ruleEditingPopover()->isShown());
    popover().matchStringField()->setText(QStringLiteral("ab"));
    EXPECT_FALSE(popover().addDeleteBtn()->isEnabled());
    popover().matchStringField()->setText(QStringLiteral("abc"));
    EXPECT_TRUE(popover().addDeleteBtn()->isEnabled());
    // No containers: the container kind offers nothing to file under.
    popover().targetTypeTab()->setSelectedSegment(RuleEditingPopoverController::containerSegment);
    popover().onTargetTypeChanged();
    EXPECT_EQ(popover().targetPopup()->count(), 0);
    // With text valid but no target to pick, Add stays disabled.
    EXPECT_FALSE(popover().addDeleteBtn()->isEnabled());
    EXPECT_TRUE(popover().noTargetsHint()->isHidden());
    closePopover();
    // Closing a popover that could not add stores nothing.
    EXPECT_TRUE(model->findRules().isEmpty());
}

TEST_F(RulesPaneTest, AnEditIsStoredWhenThePopoverClosesAndTheButtonDeletesAtOnce)
{
    storeMixedRules();
    makePane();
    // The id is kept to show that the edit overwrites the same record instead of replacing it with
    // a new one.
    const int firstId = model->findRules().first().databaseId();
    openRow(0);
    ASSERT_TRUE(popover().rule());
    EXPECT_EQ(popover().addDeleteBtn()->identifier(), QStringLiteral("rules.table.edit.popover.delete.btn"));
    EXPECT_EQ(popover().matchStringField()->text(), QStringLiteral("aaa"));
    EXPECT_EQ(popover().targetPopup()->selectedTag(), client->databaseId());
    // These changes live only in the popover until it closes.
    popover().matchStringField()->setText(QStringLiteral("Quarterly report"));
    popover().sourceTypePopup()->selectItemWithTag(RuleSourceType::anySource);
    closePopover();
    RuleRecord first = model->findRules().first();
    EXPECT_EQ(first.matchString(), QStringLiteral("Quarterly report"));
    EXPECT_EQ(first.sourceType(), RuleSourceType::anySource);
    EXPECT_EQ(first.databaseId(), firstId);
    // The table row refreshes after the store and shows the new text.
    EXPECT_EQ(pane->tableModel()->data(pane->tableModel()->index(0, 1)).toString(),
              QStringLiteral("Contains “Quarterly report”"));

    // Two characters are not enough: closing keeps the rule as it was.
    openRow(0);
    // Shorter than three characters: the edit is dropped on close and the stored text stays
    // "Quarterly report".
    popover().matchStringField()->setText(QStringLiteral("Qu"));
    closePopover();
    EXPECT_EQ(model->findRules().first().matchString(), QStringLiteral("Quarterly report"));

    // The button deletes without asking.
    openRow(0);
    // On an existing rule the button deletes (its identifier is checked above). No alert is
    // recorded, so nothing asks for confirmation.
    clickPopoverButton();
    EXPECT_EQ(model->findRules().size(), 5);
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
}

TEST_F(RulesPaneTest, ARegularExpressionThatDoesNotCompileIsNamedInThePopoverAndNeverStored)
{
    storeMixedRules();
    makePane();
    const QStringList before = storedOrder(*model);

    // Typed into a new rule: the reason shows under the field and Add stays off.
    QTest::mouseClick(pane->addRuleBtn(), Qt::LeftButton);
    ASSERT_TRUE(pane->ruleEditingPopover()->isShown());
    popover().matchTypePopup()->selectItemWithTag(RuleMatchType::regex);
    popover().onMatchTypeChanged();
    EXPECT_EQ(popover().matchStringField()->placeholderText(), QStringLiteral("Regular expression, e.g. ^Ticket \\d+"));
    // The unclosed parenthesis fails to compile. The label shows the regular-expression library's
    // error code, and Add turns off until the pattern is valid.
    popover().matchStringField()->setText(QStringLiteral("Ticket (\\d+"));
    EXPECT_TRUE(popover().patternErrorLabel()->isVisible());
    EXPECT_TRUE(popover().patternErrorLabel()->text().contains(QStringLiteral("U_REGEX_MISMATCHED_PAREN")));
    EXPECT_FALSE(popover().addDeleteBtn()->isEnabled());
    popover().matchStringField()->setText(QStringLiteral("Ticket (\\d+)"));
    EXPECT_FALSE(popover().patternErrorLabel()->isVisible());
    EXPECT_TRUE(popover().addDeleteBtn()->isEnabled());
    closePopover();

    // An existing regular expression edited into a broken one: closing stores nothing.
    openRow(2);
    // Row 2 of the shown list is "^ddd", the one regular-expression rule.
    ASSERT_EQ(popover().rule()->matchType(), RuleMatchType::regex);
    popover().matchStringField()->setText(QStringLiteral("^ddd["));
    EXPECT_TRUE(popover().patternErrorLabel()->isVisible());
    // While the pattern is broken the popover reports no changed settings, which is why closing
    // stores nothing.
    EXPECT_FALSE(popover().settingsWereChanged());
    closePopover();
    EXPECT_EQ(storedOrder(*model), before);

    // Whatever reaches the pane is checked again: refused with a log line and an alert.
    LogCapture log;
    // The minimum repeat count above the maximum does not compile. Handing it straight to
    // onRuleSettingsChanged bypasses the popover and tests the pane's own check.
    const RuleRecord broken(-1, RuleSourceType::windowTitle, RuleMatchType::regex, QStringLiteral("a{2,1}"),
                            RuleTargetType::project, client->databaseId(), viewModel().positionForNewRule());
    pane->onRuleSettingsChanged(std::nullopt, broken);
    EXPECT_EQ(storedOrder(*model), before);
    EXPECT_TRUE(log.contains("~x~> Rule pattern \"a{2,1}\" does not compile"));
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("The rule was not saved"));
    // Contains and equals take any text, brackets included.
    const RuleRecord literal(-1, RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("a{2,1}"),
                             RuleTargetType::project, client->databaseId(), viewModel().positionForNewRule());
    // The same text with the contains kind is saved as is, because the pattern check applies only
    // to regular expressions.
    EXPECT_EQ(viewModel().overwriteRuleRecord(std::nullopt, literal).outcome, RuleEdit::saved);
}

TEST_F(RulesPaneTest, ARowClickedWhileThePopoverIsOpenWaitsUntilTheEditIsStored)
{
    storeMixedRules();
    makePane();
    openRow(0);
    popover().matchStringField()->setText(QStringLiteral("first edit"));
    // A row clicked while the popover is open is held. The popover still holds the first rule's
    // original text.
    pane->onRowClicked(1);
    EXPECT_EQ(popover().rule()->matchString(), QStringLiteral("aaa"));
    closePopover();
    // Once closing has stored "first edit", the held row's popover opens by itself, for the "bbb"
    // rule.
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->ruleEditingPopover()->isShown(); }));
    EXPECT_EQ(popover().rule()->matchString(), QStringLiteral("bbb"));
    EXPECT_EQ(model->findRules().first().matchString(), QStringLiteral("first edit"));
    closePopover();
}

TEST_F(RulesPaneTest, TheConsoleButtonAsksForTheConsole)
{
    makePane();
    // The spy records every notification the center posts. The button must post exactly one, named
    // showConsoleWindow.
    QSignalSpy posted(&model->notificationCenter(), &NotificationCenter::posted);
    QTest::mouseClick(pane->consoleBtn(), Qt::LeftButton);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().first().toString(), QStringLiteral("showConsoleWindow"));
}
