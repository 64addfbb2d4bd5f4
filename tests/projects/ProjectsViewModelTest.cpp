/*
 * Exercises ProjectsViewModel over a real Model: projects grouped under an active and an archived
 * heading, moves inside a group and the positions they store, and what archiving, removing and
 * adding do to those positions. It also checks how alphabetical sorting relates to the manual
 * order. Further tests cover selection by row, the panel mode, the sub view models, the rule count
 * in a subtitle, invoiced totals per currency and the template for a new invoice. Two helpers
 * render the rows as text and copy a project with only its archived flag changed.
 */
#include "ProjectsTestSupport.h"

#include "core/records/RuleRecord.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/InvoicesTableViewModel.h"
#include "projects/ProjectHistoryViewModel.h"
#include "projects/ProjectsViewModel.h"

namespace {

// The rows as the table shows them: "#" for a heading, else "title@position".
QStringList shownRows(const ProjectsViewModel& projects)
{
    // Heading rows test false and print as #; a project prints as title@position, for example A@0.
    QStringList rows;
    for (const ProjectsViewModel::Row& row : projects.groupedProjects())
        rows << (row ? QStringLiteral("%1@%2").arg(row->title()).arg(row->position()) : QStringLiteral("#"));
    return rows;
}

ProjectRecord archived(const ProjectRecord& project, bool isArchived)
{
    // Keeps the id, title, colour and position, so overwriting a project with this copy changes
    // only its group.
    return ProjectRecord(project.databaseId(), project.title(), project.hexColor(), isArchived, project.position());
}

class ProjectsListTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros work only in functions that return void; on
    // failure a default ProjectRecord is returned.
    ProjectRecord add(const char* title, bool isArchived = false)
    {
        const std::optional<ProjectRecord> made =
            build.project(QString::fromLatin1(title), QStringLiteral("#336699"), isArchived);
        EXPECT_TRUE(made);
        return made.value_or(ProjectRecord());
    }

    ModelFixture fixture;
    Model& model = fixture.start();
    ModelBuilder build{model};
};

} // namespace

// With no projects the list still holds both headings, so the archived heading sits at row 1, and
// every selection query reports none.
TEST_F(ProjectsListTest, WithoutProjectsTheListHoldsTheTwoHeadings)
{
    ProjectsViewModel projects(model);
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "#"}));
    EXPECT_EQ(projects.secondGroupTitleRow(), 1);
    EXPECT_FALSE(projects.isProjectRow(0));
    EXPECT_FALSE(projects.isProjectRow(1));
    EXPECT_EQ(projects.lastSelectedProjectRow(), -1);
    EXPECT_EQ(projects.selectedProjectId(), -1);
    EXPECT_EQ(projects.totalInvoicedAmountForSelectedProject(false), QString());
    EXPECT_EQ(projects.createProjectHistoryViewModel(), nullptr);
}

TEST_F(ProjectsListTest, MovingDownPutsTheProjectAtTheTargetRowOfTheShortenedList)
{
    add("A");
    add("B");
    add("C");
    add("D", true);
    add("E", true);
    ProjectsViewModel projects(model);
    ASSERT_EQ(shownRows(projects), (QStringList{"#", "A@0", "B@1", "C@2", "#", "D@3", "E@4"}));

    projects.moveProjectFromRow(1, 3);
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "B@0", "C@1", "A@2", "#", "D@3", "E@4"}));
    projects.moveProjectFromRow(3, 1);
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "A@0", "B@1", "C@2", "#", "D@3", "E@4"}));
    // A heading does not move; a target past the end is the last row.
    projects.moveProjectFromRow(0, 2);
    projects.moveProjectFromRow(4, 1);
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "A@0", "B@1", "C@2", "#", "D@3", "E@4"}));
    // 99 is taken as the last row, so D goes below E and the archived positions become E3 D4,
    // continuing the active run.
    projects.moveProjectFromRow(5, 99);
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "A@0", "B@1", "C@2", "#", "E@3", "D@4"}));
}

TEST_F(ProjectsListTest, MovesStayInsideOneGroup)
{
    add("A");
    add("B");
    add("C");
    add("D", true);
    add("E", true);
    const ProjectsViewModel projects(model);
    ASSERT_EQ(projects.secondGroupTitleRow(), 4);
    struct Case {
        qsizetype from, to;
        bool allowed;
    };
    // For an active source, targets 0, 4 and 5 are refused; for an archived source, 2 and 4 are
    // refused, because those lines lie outside the source's group once it is taken out. {0, 2,
    // true} shows the check accepts heading row 0 as a source when the target is in the active
    // group.
    const Case cases[] = {{1, 3, true}, {3, 1, true}, {1, 0, false}, {1, 4, false}, {1, 5, false}, {5, 6, true},
                          {6, 5, true}, {5, 7, true}, {5, 4, false}, {5, 2, false}, {4, 5, false}, {0, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(projects.canMoveProjectFromRow(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST_F(ProjectsListTest, ArchivingMakesAProjectFirstOfTheArchivedAndUnarchivingLastOfTheActive)
{
    add("A");
    const ProjectRecord b = add("B");
    add("C");
    add("D", true);
    ProjectsViewModel projects(model);

    // B leaves the active group and becomes the first archived project; C closes the gap, so the
    // positions run A0 C1 B2 D3.
    projects.overwriteProjectRecord(b, archived(b, true));
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "A@0", "C@1", "#", "B@2", "D@3"}));

    // Row 5 is D, the last archived project; once unarchived it ends last of the active group,
    // which pushes B to 3.
    const ProjectRecord d = *projects.recordForRow(5);
    projects.overwriteProjectRecord(d, archived(d, false));
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "A@0", "C@1", "D@2", "#", "B@3"}));

    // Removing a project closes the gap; adding one at the end keeps the run.
    projects.overwriteProjectRecord(*projects.recordForRow(1), std::nullopt);
    // After A is removed, E is added as active and lands at 2, last of its group, and B moves on
    // to 3.
    projects.overwriteProjectRecord(std::nullopt, ProjectRecord(-1, QStringLiteral("E"), QStringLiteral("#aa0000"),
                                                                false, int(projects.rowsCount())));
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "C@0", "D@1", "E@2", "#", "B@3"}));
}

// Sorting alphabetically changes only the shown order: the positions stay 2, 0, 1 until a project
// is overwritten, which then stores the alphabetical order as the manual one.
TEST_F(ProjectsListTest, AlphabeticalOrderBecomesTheManualOrderOnlyOnceSomethingChanges)
{
    add("Charlie");
    add("alpha");
    add("Bravo");
    ProjectsViewModel projects(model);
    ASSERT_EQ(projects.sortingMode(), quint64(ProjectsViewModel::manualSorting));

    projects.setSortingMode(ProjectsViewModel::alphabeticalSorting);
    projects.reloadData();
    // Case-sensitive, as the store compares titles.
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "Bravo@2", "Charlie@0", "alpha@1", "#"}));
    // The mode is saved to the settings file, where alphabeticalSorting is stored as 2.
    EXPECT_EQ(fixture.settingsFile.settings().value(QStringLiteral("projectsListSortingMode")).toInt(), 2);

    projects.setSortingMode(ProjectsViewModel::manualSorting);
    projects.reloadData();
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "Charlie@0", "alpha@1", "Bravo@2", "#"}));

    projects.setSortingMode(ProjectsViewModel::alphabeticalSorting);
    projects.reloadData();
    // In alphabetical order row 3 holds alpha; renaming it to Alpha moves it first, and the store
    // then takes Alpha0 Bravo1 Charlie2 as the manual order.
    const ProjectRecord alpha = *projects.recordForRow(3);
    projects.overwriteProjectRecord(
        alpha, ProjectRecord(alpha.databaseId(), QStringLiteral("Alpha"), alpha.hexColor(), false, alpha.position()));
    projects.setSortingMode(ProjectsViewModel::manualSorting);
    projects.reloadData();
    EXPECT_EQ(shownRows(projects), (QStringList{"#", "Alpha@0", "Bravo@1", "Charlie@2", "#"}));
}

TEST_F(ProjectsListTest, SelectionPanelModeAndTheSubViewModels)
{
    const ProjectRecord a = add("A");
    const ProjectRecord b = add("B");
    ProjectsViewModel projects(model);
    // Row 0 is the active heading, so no project is selected; row 2 is B, and row 9, past the end,
    // gives id -1.
    projects.setLastSelectedProjectRow(0);
    EXPECT_FALSE(projects.selectedProject());
    projects.setLastSelectedProjectRow(2);
    EXPECT_EQ(projects.selectedProjectId(), b.databaseId());
    const std::unique_ptr<ProjectHistoryViewModel> history = projects.createProjectHistoryViewModel();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->projectId(), b.databaseId());
    EXPECT_NE(projects.createProjectHistoryViewModel().get(), history.get());
    EXPECT_NE(projects.createInvoicesTableViewModel(), nullptr);
    EXPECT_NE(projects.createInvoicesWindowViewModel(), nullptr);
    projects.setLastSelectedProjectRow(9);
    EXPECT_EQ(projects.selectedProjectId(), -1);

    EXPECT_EQ(projects.panelMode(), quint64(ProjectsViewModel::noPanelMode));
    // changePanelMode returns true only when the mode changes.
    EXPECT_TRUE(projects.changePanelMode(ProjectsViewModel::historyPanelMode));
    EXPECT_FALSE(projects.changePanelMode(ProjectsViewModel::historyPanelMode));
    EXPECT_TRUE(projects.changePanelMode(ProjectsViewModel::invoicesPanelMode));
    EXPECT_EQ(projects.panelMode(), quint64(ProjectsViewModel::invoicesPanelMode));

    // Only rules that file time into this project count.
    ASSERT_TRUE(build.rule(43, 61, QStringLiteral("website"), RuleTargetType::project, a.databaseId()));
    ASSERT_TRUE(build.rule(41, 61, QStringLiteral("example.com"), RuleTargetType::project, a.databaseId()));
    ASSERT_TRUE(build.rule(43, 61, QStringLiteral("other"), RuleTargetType::project, b.databaseId()));
    ASSERT_TRUE(build.rule(43, 61, QStringLiteral("box"), 84, a.databaseId()));
    EXPECT_EQ(projects.subtitleForProject(a), QStringLiteral("Rules: 2"));
    EXPECT_EQ(projects.subtitleForProject(b), QStringLiteral("Rules: 1"));
}

// Each amount is hours times rate: 1 h at 20 gives USD 20.00, 1.5 h at 100 gives EUR 150 (paid),
// and 0.5 h at 1000.5 gives EUR 500.25 (unpaid). The euro total is 650.25, and the unpaid total
// leaves out the paid 150.
TEST_F(ProjectsModelTest, InvoicedAmountsAreSummedPerCurrency)
{
    ProjectsViewModel projects(model);
    projects.setLastSelectedProjectRow(1);
    ASSERT_EQ(projects.selectedProjectId(), project.databaseId());
    EXPECT_EQ(projects.totalInvoicedAmountForSelectedProject(false), QStringLiteral("Invoiced: \u2013"));

    const auto hours = [](qint64 seconds, const char* hourlyRate) {
        return InvoiceItem(QStringLiteral("Work"), seconds, Decimal::fromString(QString::fromLatin1(hourlyRate)), true);
    };
    // useSpace false is why the dollar amount shows no space after its sign, unlike the euro
    // amounts.
    ASSERT_TRUE(storeInvoice(QStringLiteral("U-1"), {}, {hours(3600, "20")}, QStringLiteral("USD"), false,
                             QStringLiteral("2026-03-31"), false));
    ASSERT_TRUE(storeInvoice(QStringLiteral("E-1"), {}, {hours(5400, "100")}, QStringLiteral("EUR"), true));
    ASSERT_TRUE(storeInvoice(QStringLiteral("E-2"), {}, {hours(1800, "1000.5")}, QStringLiteral("EUR"), false));

    EXPECT_EQ(projects.totalInvoicedAmountForSelectedProject(false), QStringLiteral("Invoiced: € 650.25, $20.00"));
    EXPECT_EQ(projects.totalInvoicedAmountForSelectedProject(true), QStringLiteral("Unpaid: € 500.25, $20.00"));
}

TEST_F(ProjectsModelTest, ANewInvoiceStartsFromTheProjectsTemplateElseTheLastElseEmpty)
{
    ProjectsViewModel projects(model);
    projects.setLastSelectedProjectRow(1);
    // With no invoice yet, the template is empty apart from the project id and a USD currency.
    const InvoiceRecord empty = projects.templateForNewInvoice();
    EXPECT_TRUE(empty.isTemplate());
    EXPECT_TRUE(empty.sealed());
    EXPECT_EQ(empty.projectDatabaseId(), project.databaseId());
    EXPECT_EQ(empty.currencyCode(), QStringLiteral("USD"));
    EXPECT_EQ(empty.number(), QStringLiteral("260310"));

    // An issued invoice leaves the project's template behind, with its currency and recipient.
    InvoiceRecord issued(-1, false, project.databaseId(), false);
    issued.setupNumber(QStringLiteral("W-1"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-15"));
    issued.setupFromInfo(QStringLiteral("Me"), QStringLiteral("Website owner"), QStringLiteral("Thanks"));
    issued.setupCurrencyCode(QStringLiteral("EUR"), true, false);
    issued.seal();
    ASSERT_TRUE(model.overwriteInvoiceRecord(std::nullopt, issued));

    const InvoiceRecord fromProject = projects.templateForNewInvoice();
    EXPECT_EQ(fromProject.currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(fromProject.toInfo(), QStringLiteral("Website owner"));
    EXPECT_EQ(fromProject.number(), QStringLiteral("260310"));
    // Id -1 makes the template a new record instead of the stored invoice.
    EXPECT_EQ(fromProject.databaseId(), -1);

    // Another project has no template of its own: the last one gives the sender, not the recipient.
    ASSERT_TRUE(build.project(QStringLiteral("Shop")));
    // Shop was added to the store after the view model was built, so a reload is needed; after it,
    // Shop is row 2, below Website.
    projects.reloadData();
    projects.setLastSelectedProjectRow(2);
    const InvoiceRecord fromLast = projects.templateForNewInvoice();
    EXPECT_EQ(fromLast.projectDatabaseId(), projects.selectedProjectId());
    EXPECT_EQ(fromLast.currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(fromLast.fromInfo(), QStringLiteral("Me"));
    EXPECT_EQ(fromLast.toInfo(), QString());
}
