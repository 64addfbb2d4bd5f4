// The containers pane on a real Model: the list with rule counts and categories from the
// categories store, sorting by each column, the popover's add, rename, refile and delete, the
// duplicate refusals and the deletion that takes the container's rules and time with it.
#include "FakeDialogs.h"
#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"
#include "TestSupport.h"

#include "core/Alert.h"
#include "core/TimeRange.h"
#include "settings/ContainerEditingPopoverController.h"
#include "settings/ContainersController.h"
#include "settings/ContainersTableModel.h"
#include "settings/ContainersViewModel.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The model is started by the build member's initializer, before SetUp runs. Members are destroyed
// in reverse order, so tester goes before the pane whose table model it watches.
class ContainersPaneTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        // The first launch's own containers are left out, so the list below is the whole list.
        for (const ActivityRecord& container : model->findContainers())
            model->overwriteActivityRecord(container, std::nullopt);
        ASSERT_TRUE(model->findContainers().isEmpty());
        // Its project is the target of a rule that must not count for any container.
        project = build.project(QStringLiteral("Client"));
        ASSERT_TRUE(project);
    }

    // A new record (id -1) with a title of source 888, the container wrapper application and the
    // named category is added by passing no old record; it is then read back by name so its
    // database id is the stored one.
    ActivityRecord addContainer(const QString& name, const QString& category)
    {
        const ActivityRecord made(-1, *Title::titleWithText(name, 888), model->findOrAddContainerWrapper(),
                                  build.categoryId(category), false);
        model->overwriteActivityRecord(std::nullopt, made);
        return named(name);
    }
    // The first container whose name matches exactly, letter case included; on a miss the test is
    // marked failed and a record with id -1 is returned so the caller can go on.
    ActivityRecord named(const QString& name) const
    {
        for (const ActivityRecord& container : model->findContainers()) {
            if (container.title().text() == name)
                return container;
        }
        ADD_FAILURE() << name.toStdString();
        return ActivityRecord(-1, *Title::titleWithText(name, 888), std::nullopt, 0, false);
    }
    // Names in findContainers order, which the tests expect to be the order they were stored in.
    QStringList names() const
    {
        QStringList listed;
        for (const ActivityRecord& container : model->findContainers())
            listed << container.title().text();
        return listed;
    }
    // Window-title rules "<name> 0", "<name> 1" and so on, all distinct, each targeting the
    // container.
    void addRules(const ActivityRecord& container, int count)
    {
        for (int index = 0; index < count; ++index) {
            ASSERT_TRUE(build.rule(RuleSourceType::windowTitle, RuleMatchType::contains,
                                   QStringLiteral("%1 %2").arg(container.title().text()).arg(index),
                                   RuleTargetType::container, container.databaseId()));
        }
    }
    // Three containers stored in an order no column sorts to: "Support" (1 rule, news), "calls"
    // (3 rules, email), "Meetings" (no rule, development).
    void storeContainers()
    {
        addRules(addContainer(QStringLiteral("Support"), QStringLiteral("news")), 1);
        addRules(addContainer(QStringLiteral("calls"), QStringLiteral("email")), 3);
        addContainer(QStringLiteral("Meetings"), QStringLiteral("development"));
        // A project rule counts for no container.
        ASSERT_TRUE(build.rule(RuleSourceType::pageUrl, RuleMatchType::contains, QStringLiteral("client.example"),
                               RuleTargetType::project, project->databaseId()));
    }

    // The tester checks the table model's consistency on every change and ends the test at the
    // first breach. The size and the wait for exposure let mouse clicks land on real cells.
    void makePane()
    {
        pane = std::make_unique<ContainersController>(services);
        pane->setViewModel(std::make_unique<ContainersViewModel>(*model));
        tester = std::make_unique<QAbstractItemModelTester>(pane->tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        pane->resize(900, 420);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }

    ContainersViewModel& viewModel() const { return *pane->viewModel(); }
    ContainerEditingPopoverController& popover() const { return *pane->containerEditingPopoverController(); }
    // The display text of one cell of the pane's table model.
    QString cell(int row, int column) const
    {
        return pane->tableModel()->data(pane->tableModel()->index(row, column)).toString();
    }
    // Names in the order the table shows them, so they reflect any sorting.
    QStringList shownNames() const
    {
        QStringList shown;
        for (int row = 0; row < pane->tableModel()->rowCount(); ++row)
            shown << cell(row, ContainersViewModel::nameColumn);
        return shown;
    }
    void openRow(int row)
    {
        // A click on the centre of the row's column-1 cell, then a wait until the popover is on
        // screen.
        QTest::mouseClick(pane->tableView()->viewport(), Qt::LeftButton, {},
                          pane->tableView()->visualRect(pane->tableModel()->index(row, 1)).center());
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->containerEditingPopover()->isShown(); }));
    }
    void closePopover()
    {
        // Closing is when the popover stores an edit; the wait lasts until its controller is no
        // longer active.
        pane->containerEditingPopover()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popover().active(); }));
    }
    void pickCategory(const QString& name)
    {
        auto picker = popover().categoryController()->viewModel();
        // The pick goes into the picker's view model, and setting the controller up again makes it
        // show and report that pick as the selected category.
        picker->selectCategory(build.categoryId(name));
        popover().categoryController()->setupWithViewModel(picker);
    }

    ModelBuilder build{start()};
    FakeDialogs dialogs;
    // Built from dialogs, which is declared above it and so exists first.
    ScreenServices services{dialogs, {}, {}};
    std::optional<ProjectRecord> project;
    std::unique_ptr<ContainersController> pane;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(ContainersPaneTest, ListsContainersWithRuleCountsAndCategoriesFromTheStore)
{
    storeContainers();
    // No report has been built: the category names still come from the categories store.
    ASSERT_FALSE(model->historyTotals());
    makePane();
    EXPECT_EQ(pane->property("identifier").toString(), QStringLiteral("containers-root-view"));
    ASSERT_EQ(shownNames(), (QStringList{"Support", "calls", "Meetings"}));
    // Counts only the rules that target each container: 1, 3 and 0, without the project rule.
    EXPECT_EQ(cell(0, ContainersViewModel::rulesColumn), QStringLiteral("1"));
    EXPECT_EQ(cell(1, ContainersViewModel::rulesColumn), QStringLiteral("3"));
    EXPECT_EQ(cell(2, ContainersViewModel::rulesColumn), QStringLiteral("0"));
    // The expected category text: the store's display name for that category, or empty when it has
    // none.
    const auto displayName = [this](const char* category) {
        return model->findAllCategories()
            .value(build.categoryId(QString::fromLatin1(category)))
            .displayName()
            .value_or(QString());
    };
    EXPECT_EQ(cell(1, ContainersViewModel::categoryColumn), displayName("email"));
    // Guards against both sides being empty and so matching trivially.
    EXPECT_FALSE(cell(1, ContainersViewModel::categoryColumn).isEmpty());
    const ContainersTableModel& table = *pane->tableModel();
    // The name and category cells also carry a picture.
    EXPECT_FALSE(
        table.data(table.index(0, ContainersViewModel::nameColumn), Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(
        table.data(table.index(0, ContainersViewModel::categoryColumn), Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(table.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Rules"));
    // An unknown category: no name, the neutral picture.
    EXPECT_FALSE(viewModel().categoryNameForId(98765));
    // An id the store does not know yields no name and the same icon as having no category record.
    EXPECT_EQ(viewModel().categoryIconForId(98765), viewModel().categoryIconForRecord(std::nullopt));
}

namespace {

// One header sort: the case's name, the column, the order and the expected names joined by spaces.
struct SortCase {
    const char* name;
    int column;
    Qt::SortOrder order;
    const char* shown;
};

class ContainersSortTest : public ContainersPaneTest, public testing::WithParamInterface<SortCase> {};

} // namespace

TEST_P(ContainersSortTest, AHeaderClickSortsByItsColumn)
{
    const SortCase& c = GetParam();
    storeContainers();
    makePane();
    pane->tableView()->sortByColumn(c.column, c.order);
    // sortByColumn acts as a header click would; the table must show the expected order.
    EXPECT_EQ(shownNames().join(QLatin1Char(' ')), QString::fromLatin1(c.shown));
    // A reload keeps the order the header shows.
    pane->viewWillAppear();
    EXPECT_EQ(shownNames().join(QLatin1Char(' ')), QString::fromLatin1(c.shown));
}

// Expected orders follow from storeContainers: calls has 3 rules and email, Support 1 rule and
// news, Meetings none and development. ByName names each test after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Containers, ContainersSortTest,
    testing::Values(
        // Ascending by rules puts the container with the most rules first.
        SortCase{"RulesAscending", ContainersViewModel::rulesColumn, Qt::AscendingOrder, "calls Support Meetings"},
        SortCase{"RulesDescending", ContainersViewModel::rulesColumn, Qt::DescendingOrder, "Meetings Support calls"},
        // Letter case does not count.
        SortCase{"NameAscending", ContainersViewModel::nameColumn, Qt::AscendingOrder, "calls Meetings Support"},
        // By the categories' internal names: development, email, news.
        SortCase{"CategoryAscending", ContainersViewModel::categoryColumn, Qt::AscendingOrder,
                 "Meetings calls Support"},
        SortCase{"CategoryDescending", ContainersViewModel::categoryColumn, Qt::DescendingOrder,
                 "Support calls Meetings"}),
    TestNames::ByName{});

namespace {

// Containers by category: the categories' names in the order asked for, the containers' names within
// one category, and the containers whose category is unknown last in either order, by name. The
// stored order is the first row's; whatever order the list was in before, the sort gives one order.
struct CategorySortCase {
    const char* name;
    // Name and category ("" for an unknown category) of each container, in stored order.
    std::vector<std::pair<const char*, const char*>> stored;
    Qt::SortOrder order;
    const char* sorted;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CategorySortCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ContainersCategorySortTest : public ContainersPaneTest, public testing::WithParamInterface<CategorySortCase> {};

} // namespace

TEST_P(ContainersCategorySortTest, UnknownCategoriesComeLastAndEveryStartingOrderSortsAlike)
{
    const CategorySortCase& c = GetParam();
    for (const auto& [name, category] : c.stored) {
        const ActivityRecord made =
            addContainer(QString::fromLatin1(name), QString::fromLatin1(*category ? category : "general"));
        // A category the store no longer knows, as a database written elsewhere can hold.
        if (!*category) {
            ASSERT_TRUE(runOnUserDatabase(
                QStringLiteral("UPDATE Activities SET category_id = 98765 WHERE _id = %1;").arg(made.databaseId())));
        }
    }
    // Every container was stored, so the names in each case must differ.
    ASSERT_EQ(names().size(), qsizetype(c.stored.size()));
    // A view model on its own, without a pane, sorted directly.
    ContainersViewModel containers(*model);
    const auto sortedNames = [&containers] {
        QStringList shown;
        for (const ActivityRecord& container : containers.containers())
            shown << container.title().text();
        return shown.join(QLatin1Char(' '));
    };
    const ContainersViewModel::Sorting byCategory{ContainersViewModel::categoryColumn, c.order};
    containers.sortRecordsWithDescriptors(byCategory);
    EXPECT_EQ(sortedNames(), QString::fromLatin1(c.sorted));
    // Sorting by name either way and then by category again must give the same order, so the
    // category sort decides the whole order itself.
    for (const Qt::SortOrder nameOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        containers.sortRecordsWithDescriptors(ContainersViewModel::Sorting{ContainersViewModel::nameColumn, nameOrder});
        containers.sortRecordsWithDescriptors(byCategory);
        EXPECT_EQ(sortedNames(), QString::fromLatin1(c.sorted)) << "after sorting by name " << nameOrder;
    }
}

// In OneCategoryByName, descending puts email (Billing, calls) before development (Archive), names
// stay ascending within email regardless of letter case, and the unknown "later" comes last.
INSTANTIATE_TEST_SUITE_P(
    Containers, ContainersCategorySortTest,
    testing::Values(CategorySortCase{"UnknownBetweenTwoKnown",
                                     {{"b", "news"}, {"unknown", ""}, {"a", "email"}},
                                     Qt::AscendingOrder,
                                     "a b unknown"},
                    CategorySortCase{"UnknownBetweenTwoKnownDescending",
                                     {{"b", "news"}, {"unknown", ""}, {"a", "email"}},
                                     Qt::DescendingOrder,
                                     "b a unknown"},
                    CategorySortCase{"UnknownOnesByName",
                                     {{"zed", ""}, {"b", "news"}, {"Yak", ""}, {"a", "email"}},
                                     Qt::AscendingOrder,
                                     "a b Yak zed"},
                    CategorySortCase{
                        "OneCategoryByName",
                        {{"calls", "email"}, {"Archive", "development"}, {"Billing", "email"}, {"later", ""}},
                        Qt::DescendingOrder,
                        "Billing calls Archive later"}),
    TestNames::ByName{});

TEST_F(ContainersPaneTest, TheAddButtonAddsWithThePickedCategoryAndRemembersThePick)
{
    makePane();
    QTest::mouseClick(pane->addContainerBtn(), Qt::LeftButton);
    ASSERT_TRUE(pane->containerEditingPopover()->isShown());
    // No container means the popover is adding, and its button is the add button.
    EXPECT_FALSE(popover().container());
    EXPECT_EQ(popover().addDeleteBtn()->identifier(), QStringLiteral("containers.table.edit.popover.add.btn"));
    pickCategory(QStringLiteral("email"));
    popover().containerNameField()->setText(QStringLiteral("Support tickets"));
    QTest::mouseClick(popover().addDeleteBtn(), Qt::LeftButton);
    // The add click stores the container and closes the popover by itself.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popover().active(); }));

    EXPECT_EQ(names(), QStringList{QStringLiteral("Support tickets")});
    EXPECT_EQ(named(QStringLiteral("Support tickets")).categoryId(), build.categoryId(QStringLiteral("email")));
    EXPECT_EQ(pane->tableModel()->rowCount(), 1);
    // The next popover starts from that pick.
    QTest::mouseClick(pane->addContainerBtn(), Qt::LeftButton);
    ASSERT_TRUE(pane->containerEditingPopover()->isShown());
    // The new popover preselects email, the category picked for the last addition.
    EXPECT_EQ(popover().categoryController()->recordForSelectedCategory()->databaseId(),
              build.categoryId(QStringLiteral("email")));
    closePopover();
    // Closing an add popover with no name typed stores nothing.
    EXPECT_EQ(names().size(), 1);
}

TEST_F(ContainersPaneTest, ANameAnotherContainerHasIsRefusedWithAnAlertAndNothingIsStored)
{
    storeContainers();
    makePane();
    LogCapture log;
    const ActivityRecord meetings = named(QStringLiteral("Meetings"));
    // Adding: letter case does not count.
    pane->onContainerSettingsChanged(
        std::nullopt, ActivityRecord(-1, *Title::titleWithText(QStringLiteral("CALLS"), 888),
                                     viewModel().containerApp(), build.categoryId(QStringLiteral("news")), false));
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("A container with this name already exists"));
    EXPECT_EQ(names().size(), 3);
    // Renaming onto another container's name would be lost by the store: refused the same way,
    // and the container keeps its name and category.
    ActivityRecord renamed = meetings;
    Title title = meetings.title();
    title.setText(QStringLiteral("Calls"));
    renamed =
        ActivityRecord(meetings.databaseId(), title, meetings.app(), build.categoryId(QStringLiteral("news")), false);
    pane->onContainerSettingsChanged(meetings, renamed);
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_EQ(named(QStringLiteral("Meetings")).categoryId(), meetings.categoryId());
    // The refusal is also written to the log.
    EXPECT_TRUE(log.contains("~x~> A container named \"Calls\" exists already"));
    // Its own name in another letter case is a rename, not a duplicate.
    title.setText(QStringLiteral("MEETINGS"));
    pane->onContainerSettingsChanged(
        meetings, ActivityRecord(meetings.databaseId(), title, meetings.app(), meetings.categoryId(), false));
    EXPECT_EQ(dialogs.shownAlerts().size(), 2);
    EXPECT_TRUE(names().contains(QStringLiteral("MEETINGS")));
}

TEST_F(ContainersPaneTest, DeletingAsksFirstAndTakesTheRulesAndRecordedTimeWithIt)
{
    storeContainers();
    const ActivityRecord calls = named(QStringLiteral("calls"));
    // Nine o'clock on 10 March 2026: calls gets 1200 seconds from then and Support 600 seconds
    // right after.
    const qint64 nine = TestSupport::localTime(2026, 3, 10, 9);
    ASSERT_TRUE(build.historySpan(calls, nine, 1200));
    const ActivityRecord support = named(QStringLiteral("Support"));
    ASSERT_TRUE(build.historySpan(support, nine + 1200, 600));
    // 05:00 on that day to 05:00 the next, which holds both spans.
    const TimeRange today{TestSupport::localTime(2026, 3, 10, 5), TestSupport::localTime(2026, 3, 11, 5),
                          DisplayPeriod::customDay, 0, 86399};
    // 1200 + 600 seconds.
    ASSERT_EQ(model->calcIndividualTotalsSnapshot(today, 3600).allDurationsSum(), 1800);
    makePane();

    // Cancelled: the container and its rules stay.
    dialogs.queueAlertAnswer(AlertAnswer::secondButton);
    pane->onContainerSettingsChanged(calls, std::nullopt);
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().first().message, QStringLiteral("Delete the container “calls”?"));
    EXPECT_EQ(dialogs.shownAlerts().first().style, AlertStyle::critical);
    EXPECT_TRUE(names().contains(QStringLiteral("calls")));
    // Five rules: calls' 3, Support's 1 and the project rule.
    EXPECT_EQ(model->findRules().size(), 5);

    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    pane->onContainerSettingsChanged(calls, std::nullopt);
    EXPECT_FALSE(names().contains(QStringLiteral("calls")));
    EXPECT_EQ(pane->tableModel()->rowCount(), 2);
    // Its three rules and its twenty minutes are gone; the others' are kept.
    EXPECT_EQ(model->findRules().size(), 2);
    for (const RuleRecord& rule : model->findRules())
        EXPECT_NE(rule.targetDatabaseId(), calls.databaseId());
    // Only Support's 600 seconds remain in the day's totals.
    EXPECT_EQ(model->calcIndividualTotalsSnapshot(today, 3600).allDurationsSum(), 600);
}

TEST_F(ContainersPaneTest, ClosingThePopoverStoresARenameOrRefileAndTheButtonAsksBeforeDeleting)
{
    storeContainers();
    makePane();
    // Row 2 is Meetings, the third container stored, in an unsorted table.
    openRow(2);
    // An existing container puts the popover in editing mode with the delete button.
    ASSERT_TRUE(popover().container());
    EXPECT_EQ(popover().containerNameField()->text(), QStringLiteral("Meetings"));
    EXPECT_EQ(popover().categoryController()->recordForSelectedCategory()->databaseId(),
              build.categoryId(QStringLiteral("development")));
    EXPECT_EQ(popover().addDeleteBtn()->identifier(), QStringLiteral("containers.table.edit.popover.delete.btn"));
    popover().containerNameField()->setText(QStringLiteral("Team meetings"));
    pickCategory(QStringLiteral("email"));
    closePopover();
    const ActivityRecord changed = named(QStringLiteral("Team meetings"));
    EXPECT_EQ(changed.categoryId(), build.categoryId(QStringLiteral("email")));
    // The edited row keeps its place and shows the new name.
    EXPECT_EQ(cell(2, ContainersViewModel::nameColumn), QStringLiteral("Team meetings"));
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());

    // Unchanged: closing stores nothing and asks nothing.
    openRow(2);
    closePopover();
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());

    // The button deletes, after the question (dismissed here).
    openRow(2);
    QTest::mouseClick(popover().addDeleteBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popover().active(); }));
    // The one alert is the delete question; with it dismissed, the container stays.
    EXPECT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_TRUE(names().contains(QStringLiteral("Team meetings")));
}

TEST_F(ContainersPaneTest, ARecordThatIsNoContainerIsRefusedByThePopover)
{
    LogCapture log;
    makePane();
    // Source 111, not the containers' 888, so the popover must not take the record as its
    // container.
    const ActivityRecord window(5, *Title::titleWithText(QStringLiteral("Inbox"), 111), std::nullopt, 1, false);
    popover().setupContainer(window, viewModel().categorySelectionViewModel(), viewModel().containerApp());
    EXPECT_FALSE(popover().container());
    EXPECT_TRUE(log.contains("~x~> Container record with a wrong source"));
}

TEST_F(ContainersPaneTest, AContainerInAHiddenCategoryIsRenamedAndKeepsItsCategory)
{
    storeContainers();
    const CategoryRecord email = model->findAllCategories().value(build.categoryId(QStringLiteral("email")));
    // The same category stored again with its last flag set to true, which the comment below
    // treats as hidden.
    ASSERT_TRUE(model->overwriteCategoryRecord(email, CategoryRecord(email.databaseId(), email.name(),
                                                                     email.displayName(), email.productivity(),
                                                                     email.canBeIdle(), email.isDefault(), true)));
    makePane();
    LogCapture log;
    // The picker cannot show the hidden category; closing untouched writes nothing (the database
    // would refuse any change of the container) and asks nothing.
    ASSERT_TRUE(refuse(QStringLiteral("UPDATE"), QStringLiteral("Activities")));
    openRow(1);
    ASSERT_EQ(popover().containerNameField()->text(), QStringLiteral("calls"));
    // The picker has no selection, since it cannot show the hidden category.
    EXPECT_FALSE(popover().categoryController()->recordForSelectedCategory());
    closePopover();
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    // Any write would be refused with a logged ~x~> line, so an empty log proves nothing was
    // written.
    EXPECT_FALSE(log.contains("~x~>")) << log.text();
    ASSERT_TRUE(allow(QStringLiteral("UPDATE"), QStringLiteral("Activities")));

    openRow(1);
    popover().containerNameField()->setText(QStringLiteral("Phone calls"));
    closePopover();
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    // A rename with the picker still empty keeps the container's stored category.
    EXPECT_EQ(named(QStringLiteral("Phone calls")).categoryId(), email.databaseId());
    EXPECT_EQ(cell(1, ContainersViewModel::nameColumn), QStringLiteral("Phone calls"));
}

TEST_F(ContainersPaneTest, AnEditTheDatabaseRefusesIsToldAndNothingChanges)
{
    storeContainers();
    makePane();
    const ActivityRecord calls = named(QStringLiteral("calls"));
    // A new container named Billing, for the add case.
    const ActivityRecord added(-1, *Title::titleWithText(QStringLiteral("Billing"), 888), viewModel().containerApp(),
                               build.categoryId(QStringLiteral("news")), false);
    ActivityRecord renamed = calls;
    Title title = calls.title();
    title.setText(QStringLiteral("Phone calls"));
    renamed = ActivityRecord(calls.databaseId(), title, calls.app(), calls.categoryId(), false);
    struct Case {
        const char* what;
        const char* refused;
        std::optional<ActivityRecord> oldRecord;
        std::optional<ActivityRecord> newRecord;
    };
    // Each case refuses its own SQL statement on Activities: INSERT for adding, UPDATE for
    // renaming and DELETE for deleting.
    const Case cases[] = {{"add", "INSERT", std::nullopt, added},
                          {"rename", "UPDATE", calls, renamed},
                          {"delete", "DELETE", calls, std::nullopt}};
    for (const Case& c : cases) {
        ASSERT_TRUE(refuse(QString::fromLatin1(c.refused), QStringLiteral("Activities"))) << c.what;
        // Only a deletion asks first; answering with the first button lets it reach the database.
        if (!c.newRecord)
            dialogs.queueAlertAnswer(AlertAnswer::firstButton);
        const qsizetype before = dialogs.shownAlerts().size();
        pane->onContainerSettingsChanged(c.oldRecord, c.newRecord);
        // One alert for a refused add or rename, two for a refused delete: the question and then
        // the failure.
        ASSERT_EQ(dialogs.shownAlerts().size(), before + (c.newRecord ? 1 : 2)) << c.what;
        const Alert& told = dialogs.shownAlerts().last();
        EXPECT_EQ(told.message, QStringLiteral("The change was not stored")) << c.what;
        EXPECT_EQ(told.style, AlertStyle::critical) << c.what;
        // The stored list, the table and the rule count are all left as they were.
        EXPECT_EQ(names(), (QStringList{"Support", "calls", "Meetings"})) << c.what;
        EXPECT_EQ(shownNames(), names()) << c.what;
        EXPECT_EQ(model->findRules().size(), 5) << c.what;
        // Allowed again so the next case starts from a database that takes every change.
        ASSERT_TRUE(allow(QString::fromLatin1(c.refused), QStringLiteral("Activities"))) << c.what;
    }
}
