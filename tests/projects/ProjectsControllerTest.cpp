// The projects screen over a real Model: selection and panels, the project popovers and what each
// way of closing them stores, the sorting menu, the list's width and the invoice window.
#include "FakeDialogs.h"
#include "ProjectsTestSupport.h"
#include "TestNames.h"

#include "projects/ArchivedProjectPopoverController.h"
#include "projects/InvoiceSettingsController.h"
#include "projects/InvoiceWindowController.h"
#include "projects/InvoiceWindowViewModel.h"
#include "projects/InvoicesTableController.h"
#include "projects/InvoicesTableViewModel.h"
#include "projects/ProjectEditingPopoverController.h"
#include "projects/ProjectHistoryController.h"
#include "projects/ProjectsController.h"
#include "projects/ProjectsEmptyPanelController.h"
#include "projects/ProjectsPanelController.h"
#include "projects/ProjectsTableModel.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/ColorButton.h"
#include "shell/kit/ColorGrid.h"
#include "shell/kit/NumberTextField.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledPopUpButton.h"
#include "shell/kit/StyledSegmentedControl.h"
#include "shell/kit/StyledTextField.h"

#include "core/Localizer.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Queued as the alert's answer where a test wants the screen to go ahead after a question, as with
// deleting.
constexpr int alertConfirmed = 1000;

// The screen shown over the fixture's Model (project "Website", active), with fake dialogs.
class ProjectsScreenTest : public ProjectsModelTest {
protected:
    void SetUp() override
    {
        ProjectsModelTest::SetUp();
        // Stops if the base setup failed fatally, so no screen is built over a fixture that is not
        // ready.
        if (HasFatalFailure())
            return;
        // The screen owns its view model. The tester then watches the table model the screen
        // exposes, with Fatal reporting.
        screen.setViewModel(std::make_unique<ProjectsViewModel>(model));
        tester = std::make_unique<QAbstractItemModelTester>(screen.tableModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Shown and exposed, so geometry, focus and popover placement behave as they do on screen.
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }

    // Stores a project through the builder and refreshes the screen so that it appears in the
    // table. On failure the test is marked failed but goes on with a default record.
    ProjectRecord add(const char* title, bool archived = false)
    {
        const std::optional<ProjectRecord> made =
            build.project(QString::fromLatin1(title), QStringLiteral("#336699"), archived);
        EXPECT_TRUE(made);
        screen.refresh();
        return made.value_or(ProjectRecord());
    }
    void select(int row) { screen.tableView()->selectRow(row); }
    ProjectsViewModel& projects() { return *screen.viewModel(); }
    // The titles of the rows, "#" for a heading.
    QStringList rows()
    {
        QStringList shown;
        for (int row = 0; row < screen.tableModel()->rowCount(); ++row) {
            // recordForRow gives nothing for heading rows, and these become "#".
            const std::optional<ProjectRecord> project = projects().recordForRow(row);
            shown << (project ? project->title() : QStringLiteral("#"));
        }
        return shown;
    }
    // Looks the project up in both the active and the archived list, so it is found in either;
    // nullopt means it is no longer stored.
    std::optional<ProjectRecord> stored(qint32 id)
    {
        for (const bool active : {true, false}) {
            for (const ProjectRecord& project : model.findActiveProjects(active)) {
                if (project.databaseId() == id)
                    return project;
            }
        }
        return std::nullopt;
    }

    // The edit button opens the editing popover for an active project and the archived popover for
    // an archived one, so the wait accepts either.
    void openEditor()
    {
        screen.editBtn()->click();
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return screen.projectEditingPopover()->isShown() || screen.archivedProjectPopover()->isShown();
        }));
    }
    // Closes the open popover as a click elsewhere would, and waits until it has reported.
    void closeOutside(CustomPopover* popover, const DelayedPopoverController* content)
    {
        popover->close();
        // Waiting on the content's active() rather than on the popover lets the test read what the
        // close stored.
        ASSERT_TRUE(QTest::qWaitFor([content] { return !content->active(); }));
    }
    // The same wait as closeOutside, but the popover is closed by one of its own buttons.
    void clickAndWait(QAbstractButton* button, const DelayedPopoverController* content)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([content] { return !content->active(); }));
    }
    ProjectEditingPopoverController* editor() { return screen.projectEditingPopoverController(); }
    ArchivedProjectPopoverController* archivedEditor() { return screen.archivedProjectPopoverController(); }

    FakeDialogs dialogs;
    // The screen gets the fake dialogs, so alerts are recorded and answered from the queue rather
    // than shown.
    ProjectsController screen{ScreenServices{dialogs, {}, {}}};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(ProjectsScreenTest, WithoutProjectsOnlyTheHeadingsShowAndTheHintAsksForAFirstProject)
{
    // An archived project is made only to be deleted below, leaving no projects at all.
    ASSERT_TRUE(build.project(QStringLiteral("Old"), QStringLiteral("#336699"), true));
    // Storing nullopt over a record removes the project, as the rows checked next show.
    model.overwriteProjectRecord(project, std::nullopt);
    for (const ProjectRecord& old : model.findActiveProjects(false))
        model.overwriteProjectRecord(old, std::nullopt);
    screen.refresh();
    // Only the two section headings remain.
    EXPECT_EQ(rows(), (QStringList{"#", "#"}));
    select(0);
    // Neither heading can be selected.
    select(1);
    EXPECT_TRUE(screen.tableView()->selectionModel()->selectedRows().isEmpty());
    // -1 means that no project row is selected.
    EXPECT_EQ(projects().lastSelectedProjectRow(), -1);
    EXPECT_FALSE(screen.editBtn()->isEnabled());
    EXPECT_TRUE(screen.emptyPanel()->isVisible());
    EXPECT_FALSE(screen.projectsPanel()->isVisible());
    EXPECT_EQ(screen.emptyPanel()->projectHint()->text(),
              Localizer::text(QStringLiteral("projects.empty-panel.add-new.label")));

    // With only an archived project, the hint asks to pick an existing one instead of adding one.
    add("Archived only", true);
    EXPECT_EQ(screen.emptyPanel()->projectHint()->text(),
              Localizer::text(QStringLiteral("projects.empty-panel.select-existing.label")));
}

TEST_F(ProjectsScreenTest, SelectingAProjectShowsItsPanelAndARefreshKeepsTheRow)
{
    // Row 0 is the active heading, so row 1 is Website.
    select(1);
    EXPECT_EQ(projects().selectedProjectId(), project.databaseId());
    EXPECT_TRUE(screen.editBtn()->isEnabled());
    EXPECT_TRUE(screen.projectsPanel()->isVisible());
    EXPECT_FALSE(screen.emptyPanel()->isVisible());
    // The panel's history follows the selected project.
    EXPECT_EQ(screen.projectsPanel()->projectHistoryController()->viewModel()->projectId(), project.databaseId());

    // refresh emits refreshed once and puts the selection back on the same row.
    QSignalSpy refreshed(&screen, &ProjectsController::refreshed);
    screen.refresh();
    EXPECT_EQ(refreshed.size(), 1);
    EXPECT_EQ(projects().lastSelectedProjectRow(), 1);
    EXPECT_EQ(screen.tableView()->selectionModel()->selectedRows().value(0).row(), 1);
}

TEST_F(ProjectsScreenTest, TheFilterBoxFollowsTheTabAndEachFilterKeepsItsOwnState)
{
    // Two days tracked, 7200 and 3600 seconds, and the invoice bills the first day whole.
    track(localTime(2026, 3, 2, 9), 7200);
    track(localTime(2026, 3, 3, 9), 3600);
    ASSERT_TRUE(
        storeInvoice(QStringLiteral("1"), {InvoiceRange(localTime(2026, 3, 2, 5), 86400, 7200)},
                     {InvoiceItem(QStringLiteral("Work"), 7200, *Decimal::fromString(QStringLiteral("50")), true)},
                     QStringLiteral("EUR"), true));
    select(1);
    ProjectsPanelController& panel = *screen.projectsPanel();
    ProjectHistoryController& history = *panel.projectHistoryController();
    EXPECT_EQ(panel.negativeFilterBtn()->text(), QStringLiteral("Only time not invoiced yet"));
    EXPECT_FALSE(panel.negativeFilterBtn()->isChecked());
    EXPECT_TRUE(panel.infoLabel()->text().startsWith(QStringLiteral("Tracked: ")));
    // The all-time total, used to check that the filter takes away exactly the invoiced 7200.
    const qint64 allTime = history.viewModel()->totalDuration();

    // On the history tab the negative filter switches the view model to uninvoiced mode.
    panel.negativeFilterBtn()->click();
    EXPECT_EQ(history.viewModel()->mode(), quint64(ProjectHistoryViewModel::uninvoicedMode));
    EXPECT_EQ(history.viewModel()->totalDuration(), allTime - 7200);
    EXPECT_TRUE(panel.infoLabel()->text().startsWith(QStringLiteral("Not invoiced yet: ")));

    // The tab already shown: nothing is read again.
    const ProjectHistoryViewModel* shown = history.viewModel();
    panel.onTabClicked(0);
    EXPECT_EQ(history.viewModel(), shown);

    // The invoices tab hides the history and gives the filter button its own text and state.
    panel.onTabClicked(1);
    EXPECT_TRUE(panel.invoicesTableController()->isVisible());
    EXPECT_FALSE(history.isVisible());
    EXPECT_EQ(panel.negativeFilterBtn()->text(), QStringLiteral("Only unpaid invoices"));
    EXPECT_FALSE(panel.negativeFilterBtn()->isChecked());
    EXPECT_EQ(panel.invoicesTableController()->viewModel()->invoicesCount(), 1);
    EXPECT_TRUE(panel.infoLabel()->text().startsWith(QStringLiteral("Invoiced: ")));
    // Filtering to unpaid invoices leaves none of the one stored, and the label then shows a dash
    // instead of an amount.
    panel.negativeFilterBtn()->click();
    EXPECT_EQ(panel.invoicesTableController()->viewModel()->invoicesCount(), 0);
    EXPECT_EQ(panel.infoLabel()->text(), QStringLiteral("Unpaid: \u2013"));

    // Back on the history tab the filter is checked again: each tab keeps its own filter state.
    panel.onTabClicked(0);
    EXPECT_TRUE(panel.negativeFilterBtn()->isChecked());
    EXPECT_EQ(panel.negativeFilterBtn()->text(), QStringLiteral("Only time not invoiced yet"));
    EXPECT_EQ(panel.tabSelection()->selectedSegment(), 0);
}

TEST_F(ProjectsScreenTest, ANewProjectNeedsATitleAndIsAddedOnlyByTheButton)
{
    // A new project opens the editing popover with Add disabled until a title is typed.
    screen.addBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen.projectEditingPopover()->isShown(); }));
    EXPECT_EQ(editor()->addArchiveBtn()->title(), QStringLiteral("Add"));
    EXPECT_FALSE(editor()->addArchiveBtn()->isEnabled());
    QTest::keyClicks(editor()->titleField(), QStringLiteral("Typed then abandoned"));
    EXPECT_TRUE(editor()->addArchiveBtn()->isEnabled());
    // Closing outside discards a new project even when it has a title, so the list is unchanged.
    closeOutside(screen.projectEditingPopover(), editor());
    EXPECT_EQ(rows(), (QStringList{"#", "Website", "#"}));

    screen.addBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen.projectEditingPopover()->isShown(); }));
    // The popover starts empty again; the abandoned text is not kept.
    EXPECT_TRUE(editor()->titleField()->text().isEmpty());
    editor()->colorGridController()->selectButton(editor()->colorGridController()->buttons().at(5));
    QTest::keyClicks(editor()->titleField(), QStringLiteral("Brochure"));
    // Only the Add button stores the new project.
    clickAndWait(editor()->addArchiveBtn(), editor());
    ASSERT_EQ(rows(), (QStringList{"#", "Website", "Brochure", "#"}));
    const std::optional<ProjectRecord> added = projects().recordForRow(2);
    // Position 1 puts it right after Website, at the end of the active list.
    EXPECT_EQ(added->position(), 1);
    EXPECT_EQ(added->hexColor(), ColorGridSelection::hexText(ColorGridSelection::colors().at(5)));
    // The new project is selected and its panel shown.
    EXPECT_EQ(projects().lastSelectedProjectRow(), 2);
    EXPECT_TRUE(screen.projectsPanel()->isVisible());
}

TEST_F(ProjectsScreenTest, TypingAtOnceNamesTheNewProjectAndThePopoverOpensBesideItsButton)
{
    screen.addBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen.projectEditingPopover()->isShown(); }));
    // The title field has focus as soon as the popover shows, so typing goes straight into it.
    EXPECT_EQ(QApplication::focusWidget(), editor()->titleField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Brochure"));
    EXPECT_EQ(editor()->titleField()->text(), QStringLiteral("Brochure"));
    // The add button's rect in global coordinates, to compare with the popover's global geometry.
    const QRect button(screen.addBtn()->mapToGlobal(QPoint(0, 0)), screen.addBtn()->size());
    const QRect popover = screen.projectEditingPopover()->geometry();
    // The popover sits either to the right or to the left of the button, CustomPopover::gap pixels
    // away from it.
    EXPECT_TRUE(popover.left() == button.right() + 1 + CustomPopover::gap ||
                popover.right() == button.left() - 1 - CustomPopover::gap);
    // The popover also lies wholly within the screen's available area.
    EXPECT_TRUE(screen.screen()->availableGeometry().contains(popover));
    closeOutside(screen.projectEditingPopover(), editor());

    // Editing: the name is selected, so typing replaces it.
    select(1);
    openEditor();
    EXPECT_EQ(QApplication::focusWidget(), editor()->titleField());
    // On an existing project the title opens fully selected.
    EXPECT_EQ(editor()->titleField()->selectedText(), QStringLiteral("Website"));
    closeOutside(screen.projectEditingPopover(), editor());
}

namespace {

// One way of closing the editor over Website, and what must be stored after it.
struct CloseCase {
    // Used as the test's name.
    const char* name;
    // The title typed over the project's ("Website"); none leaves it.
    const char* title;
    // A colour chosen from the grid; -1 leaves it.
    int colour;
    // true closes with the Archive button, false closes the popover from outside.
    bool withButton;
    // What is stored afterwards.
    const char* storedTitle;
    // Whether the stored colour is the grid's colour at index 7 rather than the project's own.
    bool colourChanged;
    bool archived;
};

class ProjectCloseTest : public ProjectsScreenTest, public ::testing::WithParamInterface<CloseCase> {};

} // namespace

TEST_P(ProjectCloseTest, WhatClosingTheEditorStores)
{
    const CloseCase& closing = GetParam();
    select(1);
    openEditor();
    ASSERT_TRUE(screen.projectEditingPopover()->isShown());
    // Editing an active project shows its title, and the Add button's place holds Archive.
    EXPECT_EQ(editor()->titleField()->text(), QStringLiteral("Website"));
    EXPECT_EQ(editor()->addArchiveBtn()->title(), QStringLiteral("Archive"));
    EXPECT_TRUE(editor()->addArchiveBtn()->isEnabled());
    if (closing.title)
        editor()->titleField()->setText(QString::fromUtf8(closing.title));
    // Archive stays enabled even with the title cleared.
    EXPECT_TRUE(editor()->addArchiveBtn()->isEnabled());
    // The colour the cases choose, index 7, as stored hex text.
    const QString otherColour = ColorGridSelection::hexText(ColorGridSelection::colors().at(7));
    if (closing.colour >= 0)
        editor()->colorGridController()->selectButton(editor()->colorGridController()->buttons().at(closing.colour));
    if (closing.withButton)
        clickAndWait(editor()->addArchiveBtn(), editor());
    else
        closeOutside(screen.projectEditingPopover(), editor());

    // Read back from the model, in whichever list the project now is.
    const std::optional<ProjectRecord> after = stored(project.databaseId());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->title(), QString::fromUtf8(closing.storedTitle));
    EXPECT_EQ(after->hexColor(), closing.colourChanged ? otherColour : project.hexColor());
    EXPECT_EQ(after->isArchived(), closing.archived);
    // Archiving takes the project out of the selection; an edit keeps it selected.
    EXPECT_EQ(projects().lastSelectedProjectRow(), closing.archived ? -1 : 1);
    // The empty panel shows exactly when archiving left nothing selected.
    EXPECT_EQ(screen.emptyPanel()->isVisible(), closing.archived);
}

// Closing outside stores title and colour edits, even a change of letter case alone. A cleared
// title outside stores nothing, dropping the colour as well. Archiving stores the edits too, but
// keeps the old title when the field was cleared.
INSTANTIATE_TEST_SUITE_P(
    Closing, ProjectCloseTest,
    ::testing::Values(CloseCase{"OnlyTheColourOutside", nullptr, 7, false, "Website", true, false},
                      CloseCase{"RenamedOutside", "Website 2026", -1, false, "Website 2026", false, false},
                      CloseCase{"LetterCaseOutside", "website", -1, false, "website", false, false},
                      CloseCase{"ClearedTitleOutsideSavesNothing", "", 7, false, "Website", false, false},
                      CloseCase{"UnchangedOutside", nullptr, -1, false, "Website", false, false},
                      CloseCase{"ArchiveCarriesTheEdits", "Website old", 7, true, "Website old", true, true},
                      CloseCase{"ArchiveWithTheTitleClearedKeepsTheTitle", "", -1, true, "Website", false, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return TestNames::from(info.param.name); });

TEST_F(ProjectsScreenTest, UnarchivingPutsTheProjectLastAmongTheActiveOnesAndSelectsIt)
{
    add("Second");
    // Rows: Website and Second are active, and Old is under the archived heading at row 4.
    const ProjectRecord old = add("Old", true);
    ASSERT_EQ(rows(), (QStringList{"#", "Website", "Second", "#", "Old"}));
    select(4);
    openEditor();
    // An archived project opens the archived popover, which shows its title as a label.
    ASSERT_TRUE(screen.archivedProjectPopover()->isShown());
    EXPECT_EQ(archivedEditor()->titleLabel()->text(), QStringLiteral("Old"));
    // Unarchiving moves Old to the end of the active list, at position 2 after Website and Second,
    // and the archived heading drops below it.
    clickAndWait(archivedEditor()->unarchiveBtn(), archivedEditor());
    EXPECT_EQ(rows(), (QStringList{"#", "Website", "Second", "Old", "#"}));
    EXPECT_EQ(stored(old.databaseId())->position(), 2);
    // The unarchived project is selected at its new row 3.
    EXPECT_EQ(projects().lastSelectedProjectRow(), 3);
    EXPECT_TRUE(screen.projectsPanel()->isVisible());
}

TEST_F(ProjectsScreenTest, DeletingAsksFirstAndOnlyAYesDeletes)
{
    const ProjectRecord old = add("Old", true);
    select(3);
    openEditor();
    // No answer is queued for this first question: the project survives and its row stays
    // selected.
    clickAndWait(archivedEditor()->deleteBtn(), archivedEditor());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_EQ(dialogs.shownAlerts().at(0).message, QStringLiteral("Delete project \u201cOld\u201d?"));
    EXPECT_TRUE(stored(old.databaseId()));
    EXPECT_EQ(projects().lastSelectedProjectRow(), 3);

    // The confirming answer is queued for the next alert before asking again.
    dialogs.queueAlertAnswer(alertConfirmed);
    openEditor();
    clickAndWait(archivedEditor()->deleteBtn(), archivedEditor());
    // Gone from both lists, with the archived section empty and no project selected.
    EXPECT_FALSE(stored(old.databaseId()));
    EXPECT_EQ(rows(), (QStringList{"#", "Website", "#"}));
    EXPECT_EQ(projects().lastSelectedProjectRow(), -1);
    EXPECT_TRUE(screen.emptyPanel()->isVisible());
}

TEST_F(ProjectsScreenTest, InAlphabeticalOrderTheProjectJustAddedOrRenamedIsTheOneSelected)
{
    add("Zebra");
    // In alphabetical order, Website comes before Zebra.
    screen.onSortingModeSelected(ProjectsViewModel::alphabeticalSorting);
    ASSERT_EQ(rows(), (QStringList{"#", "Website", "Zebra", "#"}));
    // A new project (no old record, id -1) is given the last active position, yet in alphabetical
    // order it shows first.
    screen.onProjectSettingsChanged(std::nullopt, ProjectRecord(-1, QStringLiteral("Atlas"), QStringLiteral("#336699"),
                                                                false, int(projects().secondGroupTitleRow() - 1)));
    ASSERT_EQ(rows(), (QStringList{"#", "Atlas", "Website", "Zebra", "#"}));
    // The new project is selected wherever sorting placed it.
    EXPECT_EQ(projects().selectedProject()->title(), QStringLiteral("Atlas"));

    const ProjectRecord atlas = *projects().selectedProject();
    // Renaming Atlas to Zulu moves it to the end of the active list, and the selection follows it.
    screen.onProjectSettingsChanged(
        atlas, ProjectRecord(atlas.databaseId(), QStringLiteral("Zulu"), atlas.hexColor(), false, atlas.position()));
    EXPECT_EQ(rows(), (QStringList{"#", "Website", "Zebra", "Zulu", "#"}));
    EXPECT_EQ(projects().selectedProject()->title(), QStringLiteral("Zulu"));
    // The order shown became the stored order.
    EXPECT_EQ(stored(atlas.databaseId())->position(), 2);
}

TEST_F(ProjectsScreenTest, AButtonClickedWhileAPopoverIsOpenOpensItsPopoverOnceThatHasGone)
{
    select(1);
    openEditor();
    ASSERT_TRUE(screen.projectEditingPopover()->isShown());
    // The add button's handler runs while the editor is open; the shown popover stays on the
    // project being edited.
    screen.onAddProjectBtn();
    EXPECT_EQ(editor()->projectRecord()->databaseId(), project.databaseId());
    // Once the open popover has gone, the waiting add popover opens, now for a new project with no
    // record.
    closeOutside(screen.projectEditingPopover(), editor());
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen.projectEditingPopover()->isShown(); }));
    EXPECT_FALSE(editor()->projectRecord());
    EXPECT_EQ(editor()->addArchiveBtn()->title(), QStringLiteral("Add"));
    // The project stays selected while popovers come and go.
    EXPECT_EQ(projects().lastSelectedProjectRow(), 1);
    // The second popover is closed the same way so the test ends with none shown.
    closeOutside(screen.projectEditingPopover(), editor());
}

TEST_F(ProjectsScreenTest, TheSortingMenuShowsTheModeAndReordersTheList)
{
    add("Alpha");
    ASSERT_EQ(rows(), (QStringList{"#", "Website", "Alpha", "#"}));
    EXPECT_TRUE(screen.sortingMenuBtn()->isVisible());
    const QRect heading = screen.tableView()->visualRect(screen.tableModel()->index(0, 0));
    // The sorting button sits inside the first heading row's cell.
    EXPECT_TRUE(heading.contains(screen.sortingMenuBtn()->geometry().center()));

    screen.openSortingPopupMenu();
    const QList<QAction*> items = screen.sortingMenu()->actions();
    // Three entries: the first disabled, the second (alphabetical) unchecked and the third checked
    // for the current mode.
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isChecked());
    // Triggering the alphabetical entry resorts the list at once.
    items[1]->trigger();
    screen.sortingMenu()->close();
    EXPECT_EQ(rows(), (QStringList{"#", "Alpha", "Website", "#"}));
    EXPECT_EQ(projects().sortingMode(), quint64(ProjectsViewModel::alphabeticalSorting));
    // Reopening the menu reuses the same actions, now with their checks swapped.
    screen.openSortingPopupMenu();
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());
    screen.sortingMenu()->close();
}

namespace {

struct WidthCase {
    const char* name;
    // The handle position as a fraction of its span.
    float fraction;
    // The list width expected after resizing.
    int width;
};

class ProjectsListWidthTest : public ProjectsScreenTest, public ::testing::WithParamInterface<WidthCase> {};

} // namespace

TEST_P(ProjectsListWidthTest, StaysBetween160And287)
{
    // From the cases: 0.1 gives 160 + 37 = 197 and 0.34 gives 160 + 126 = 286. 0.345 gives 160 +
    // 128 = 288, which is held at 287, as is 1.0. Negative fractions are held at 160.
    screen.resizeHolders(GetParam().fraction);
    EXPECT_EQ(screen.projectTableHolderWidth(), GetParam().width);
}

// The handle's span is 372: d = 372 f truncated.
INSTANTIATE_TEST_SUITE_P(Fractions, ProjectsListWidthTest,
                         ::testing::Values(WidthCase{"Negative", -0.2f, 160}, WidthCase{"Zero", 0.0f, 160},
                                           WidthCase{"Tenth", 0.1f, 197}, WidthCase{"JustBelow288", 0.34f, 286},
                                           WidthCase{"Reaching288", 0.345f, 287}, WidthCase{"Whole", 1.0f, 287}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             return TestNames::from(info.param.name);
                         });

TEST_F(ProjectsScreenTest, TheInvoiceWindowOpensForTheSelectedProjectOrWithout)
{
    select(1);
    // With a project selected, the panel's button opens the invoice window for that project.
    screen.projectsPanel()->newInvoiceBtn()->click();
    InvoiceWindowController* window = screen.invoiceWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(window->viewModel()->initialInvoiceRecord());
    EXPECT_EQ(window->viewModel()->initialInvoiceRecord()->projectDatabaseId(), project.databaseId());
    window->close();
    ASSERT_FALSE(window->isVisible());

    // Clearing the selection brings up the empty panel, whose button opens a window without a
    // project, id -1.
    screen.tableView()->clearSelection();
    ASSERT_TRUE(screen.emptyPanel()->isVisible());
    screen.emptyPanel()->newInvoiceBtn()->click();
    // The same window object is reused.
    EXPECT_EQ(screen.invoiceWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->viewModel()->initialInvoiceRecord()->projectDatabaseId(), -1);
    // The hidden window started afresh: nothing was asked.
    EXPECT_TRUE(dialogs.shownAlerts().isEmpty());
    window->viewModel()->setInitialInvoiceRecord(std::nullopt);
    window->close();

    LogCapture log;
    // Asking with no record logs one error line and leaves the window hidden.
    screen.showInvoiceWindowWithRecord(std::nullopt);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Invoice Record is nil, can't show invoice window!")});
    EXPECT_FALSE(window->isVisible());
}

// Another new invoice asked for while the one shown holds a tax it cannot use, and that one
// finalized in its close question: the refusal goes over it, and it comes forward as the refusal
// left it, the tax field with the keys. Nothing is stored.
TEST_F(ProjectsScreenTest, AnInvoiceKeptByARefusalComesForwardWithItsFieldFocused)
{
    select(1);
    screen.projectsPanel()->newInvoiceBtn()->click();
    InvoiceWindowController* window = screen.invoiceWindow();
    ASSERT_TRUE(window && window->isVisible());
    InvoiceSettingsController& settings = *window->settingsController();
    // A percent tax whose text is not a number.
    settings.firstTaxTypePopup()->selectItemWithTag(InvoiceRecord::amountTypePercent);
    settings.firstTaxField()->setText(QStringLiteral("7.5x"));

    // One answer is queued for the close question; the refusal that follows is a second alert.
    dialogs.queueAlertAnswer(AlertAnswer::firstButton);
    screen.projectsPanel()->newInvoiceBtn()->click();
    ASSERT_EQ(dialogs.shownAlerts().size(), 2);
    // Both alerts belong to the shown invoice window.
    EXPECT_EQ(dialogs.alertOwners(), (QList<const QWidget*>{window, window}));
    EXPECT_TRUE(window->isVisible());
    // The tax field holds the keys, as the refusal left it.
    EXPECT_EQ(window->focusWidget(), settings.firstTaxField());
    EXPECT_TRUE(model.invoicesForProject(project.databaseId()).isEmpty());
    window->viewModel()->setInitialInvoiceRecord(std::nullopt);
    window->close();
}

TEST_F(ProjectsScreenTest, DeletingTheShownInvoiceClosesItsWindowWithoutOfferingToSaveIt)
{
    // A stored invoice with one item and no ranges.
    const std::optional<InvoiceRecord> invoice =
        storeInvoice(QStringLiteral("260310-1"), {},
                     {InvoiceItem(QStringLiteral("Work"), 3600, *Decimal::fromString(QStringLiteral("80")), true)});
    ASSERT_TRUE(invoice);
    select(1);
    screen.projectsPanel()->onTabClicked(1);
    screen.showInvoiceWindowWithRecord(invoice);
    InvoiceWindowController* window = screen.invoiceWindow();
    ASSERT_TRUE(window && window->isVisible());
    // An unsaved edit in the window would make closing offer to save.
    window->settingsController()->invoiceNumberField()->setText(QStringLiteral("260310-9"));
    ASSERT_TRUE(window->settingsWereChanged());

    InvoicesTableController& list = *screen.projectsPanel()->invoicesTableController();
    // The queued answer confirms the deletion question.
    dialogs.queueAlertAnswer(alertConfirmed);
    list.onInvoiceDeleted(*list.viewModel()->recordForRow(0));
    // The window closes without a save question: only the one deletion alert is recorded.
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(dialogs.shownAlerts().size(), 1);
    EXPECT_TRUE(model.invoicesForProject(project.databaseId()).isEmpty());
    // With no invoice left, the invoiced total shows a dash.
    EXPECT_EQ(screen.projectsPanel()->infoLabel()->text(), QStringLiteral("Invoiced: \u2013"));
}
