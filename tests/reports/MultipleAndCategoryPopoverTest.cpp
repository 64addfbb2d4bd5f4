/*
 * Drives the multiple activities popover and the category popover through EditingPopoverStage on a
 * HistoryFixture Model, checking what each reports for each way of closing. Each fixture makes its
 * controller, wraps it in a CustomPopover and appends every callback to a list. A test opens the
 * popover, sets its controls directly, then closes it through the stage, which waits for the
 * disappeared signal before reports are read. The multiple activities tests work on the
 * uncategorized Viewer application and café.example domain; the category tests use the Model's
 * default categories and a user category built in code. A parameterized suite checks which single
 * edits to a category are reported and which fields change.
 */
#include "EditingPopoverStage.h"
#include "HistoryFixture.h"

#include "core/Localizer.h"
#include "reports/CategoryEditingPopoverController.h"
#include "reports/MultipleActivitiesEditingPopoverController.h"
#include "shell/base/CommonViewModel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"
#include "shell/kit/StyledSegmentedControl.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// One callback of the multiple activities popover: the records it was opened on, and either the
// new records, in the order the rows were given, or nothing after a deletion.
struct MultipleReport {
    QList<ActivityRecord> oldRecords;
    std::optional<QList<ActivityOrAppRecord>> newRecords;
};

class MultipleActivitiesPopoverTest : public ::testing::Test, public HistoryFixture {
protected:
    // The history is built first because open reads the viewer and cafe records it fills in.
    void SetUp() override
    {
        buildHistory();
        content = new MultipleActivitiesEditingPopoverController(clock);
        popover = std::make_unique<CustomPopover>(content);
        content->setOnMultipleActivitiesAndAppsSettingsChanged(
            [this](const QList<ActivityRecord>& oldRecords, const std::optional<QList<ActivityOrAppRecord>>& newRecords,
                   CategorySelectionViewModel&) {
                // The picker passed to the callback is not kept; only the records are checked.
                reports.append({oldRecords, newRecords});
            });
    }
    // The uncategorized application and web domain, 300 s and 600 s.
    void open(qint64 totalDuration = 900, std::optional<int> uncategorizedId = std::nullopt)
    {
        // The total is passed apart from the records, so the popover can show a time other than
        // their sum; the uncategorized id names the category that counts as no choice, and -1
        // names none.
        CommonViewModel owner(*model);
        content->setupActivities({*viewer, *cafe}, totalDuration, owner.categorySelectionViewModel(),
                                 uncategorizedId.value_or(builder.categoryId(QStringLiteral("uncategorized"))));
        ASSERT_TRUE(stage.open(*popover));
    }
    // The Model's category of that name, or a default record when none is found.
    CategoryRecord category(const QString& name) { return model->findAllCategories().value(builder.categoryId(name)); }

    EditingPopoverStage stage;
    MultipleActivitiesEditingPopoverController* content = nullptr;
    std::unique_ptr<CustomPopover> popover;
    QList<MultipleReport> reports;
};

TEST_F(MultipleActivitiesPopoverTest, ShowsHowManyRowsAndTheirTimeAndOpensOnUncategorized)
{
    // 1800 + 5400 = 7200 s, not the rows' own 900 s, so the label shows the passed total rather
    // than a sum of the rows.
    open(1800 + 5400);
    EXPECT_EQ(content->activitiesCount()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.activities.multiple-popover.count")).arg(2));
    // The English text checks that the count 2 lands in the localized string's placeholder.
    EXPECT_EQ(content->activitiesCount()->text(), QStringLiteral("2 activities selected"));
    EXPECT_EQ(content->activitiesTotalTime()->text(),
              QStringLiteral("%1 in total").arg(TimeTools::localizedDurationStringFor(7200, 4)));
    const std::optional<CategoryRecord> shown = content->categoryController()->recordForSelectedCategory();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->name(), QStringLiteral("uncategorized"));
}

TEST_F(MultipleActivitiesPopoverTest, ClosingWithUncategorizedStillPickedReportsNothing)
{
    open();
    // Uncategorized is the preselected no choice, so leaving it picked files nothing.
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(MultipleActivitiesPopoverTest, APickFilesTheApplicationAsAnApplicationAndTheDomainAsAnActivity)
{
    open();
    ASSERT_TRUE(pickCategory(*content->categoryController(), category(QStringLiteral("reference"))));
    // Moving the clock 30 s before closing shows that both new records are stamped with the
    // closing time, startTime + 30.
    clock.advance(30);
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    ASSERT_EQ(reports.size(), 1);
    const MultipleReport& report = reports.first();
    ASSERT_EQ(report.oldRecords.size(), 2);
    ASSERT_TRUE(report.newRecords.has_value());
    ASSERT_EQ(report.newRecords->size(), 2);
    const int reference = builder.categoryId(QStringLiteral("reference"));

    // Viewer's own activity comes back as its application record filed under reference, with
    // everything else kept, while the domain keeps its application and is filed as an activity.
    ASSERT_TRUE(std::holds_alternative<AppRecord>(report.newRecords->at(0)));
    const AppRecord& app = std::get<AppRecord>(report.newRecords->at(0));
    EXPECT_EQ(app.databaseId(), viewer->app()->databaseId());
    EXPECT_EQ(app.bundleId(), viewer->app()->bundleId());
    EXPECT_EQ(app.localizedName(), viewer->app()->localizedName());
    EXPECT_EQ(app.trackWindows(), viewer->app()->trackWindows());
    EXPECT_EQ(app.isIgnored(), viewer->app()->isIgnored());
    EXPECT_EQ(app.categoryId(), reference);
    EXPECT_EQ(app.latestUse(), startTime + 30);

    ASSERT_TRUE(std::holds_alternative<ActivityRecord>(report.newRecords->at(1)));
    const ActivityRecord& domain = std::get<ActivityRecord>(report.newRecords->at(1));
    EXPECT_EQ(domain.databaseId(), cafe->databaseId());
    EXPECT_EQ(domain.title(), cafe->title());
    EXPECT_EQ(domain.app(), cafe->app());
    EXPECT_EQ(domain.isIgnored(), cafe->isIgnored());
    EXPECT_EQ(domain.categoryId(), reference);
    EXPECT_EQ(domain.latestUse(), startTime + 30);
}

TEST_F(MultipleActivitiesPopoverTest, DeletingAfterAPickReportsOnlyTheDeletion)
{
    open();
    ASSERT_TRUE(pickCategory(*content->categoryController(), category(QStringLiteral("reference"))));
    // Delete after a pick gives one report with no new records, so the pick is dropped.
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*popover, [this] { content->deleteBtn()->click(); }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().oldRecords.size(), 2);
    EXPECT_FALSE(reports.first().newRecords.has_value());
}

TEST_F(MultipleActivitiesPopoverTest, WithoutAnUncategorizedCategoryWhateverIsPickedIsApplied)
{
    // With -1 no category counts as uncategorized, so picking it is an ordinary change and is
    // reported.
    open(900, -1);
    ASSERT_TRUE(pickCategory(*content->categoryController(), category(QStringLiteral("uncategorized"))));
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(std::get<AppRecord>(reports.first().newRecords->at(0)).categoryId(),
              builder.categoryId(QStringLiteral("uncategorized")));
}

TEST_F(MultipleActivitiesPopoverTest, AHiddenUncategorizedCategoryLeavesNothingPickedAndNothingFiled)
{
    const CategoryRecord uncategorized = category(QStringLiteral("uncategorized"));
    // Rewritten with the same id and names, productivity 0 and all three flags set, making it
    // hidden; the popover then opens with nothing picked and closing files nothing.
    model->overwriteCategoryRecord(uncategorized, CategoryRecord(uncategorized.databaseId(), uncategorized.name(),
                                                                 uncategorized.displayName(), 0, true, true, true));
    open();
    EXPECT_FALSE(content->categoryController()->recordForSelectedCategory().has_value());
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    EXPECT_TRUE(reports.isEmpty());
}

// The old record is absent for an added category, the new record for a deleted one.
struct CategoryReport {
    std::optional<CategoryRecord> oldRecord;
    std::optional<CategoryRecord> newRecord;
};

// No history is built here: these tests need only the Model's categories and State.
class CategoryPopoverTest : public ::testing::Test, public HistoryFixture {
protected:
    void SetUp() override
    {
        content = new CategoryEditingPopoverController();
        popover = std::make_unique<CustomPopover>(content);
        // The idle hint reads its minutes from this State, so changing model->state() shows on the
        // next open.
        content->setState(model->state());
        content->setOnCategorySettingsChanged(
            [this](const std::optional<CategoryRecord>& oldRecord, const std::optional<CategoryRecord>& newRecord) {
                reports.append({oldRecord, newRecord});
            });
    }
    void open(const std::optional<CategoryRecord>& category)
    {
        content->setupCategory(category);
        ASSERT_TRUE(stage.open(*popover));
    }
    CategoryRecord category(const QString& name) { return model->findAllCategories().value(builder.categoryId(name)); }
    // Built in code and never stored in the Model, with id 40 and productivity 1; comparing it to
    // reports checks that the popover returns the record it was given.
    CategoryRecord userCategory() const
    {
        return CategoryRecord(40, QStringLiteral("user_1"), QStringLiteral("Side project"), 1, true, false, false);
    }
    // Segments map to productivity 0 → 1, 1 → 0 and 2 → -1, as ProductivityOfEachSegment checks.
    void chooseProductivitySegment(int segment) { content->productivityType()->setSelectedSegment(segment); }

    EditingPopoverStage stage;
    CategoryEditingPopoverController* content = nullptr;
    std::unique_ptr<CustomPopover> popover;
    QList<CategoryReport> reports;
};

TEST_F(CategoryPopoverTest, ADefaultCategoryShowsItsNameWithTheSuffixAndNoButton)
{
    const CategoryRecord news = category(QStringLiteral("news"));
    open(news);
    // A default category has no button, so the popover takes the shorter height.
    EXPECT_EQ(content->height(), CategoryEditingPopoverController::heightWithoutButton);
    EXPECT_EQ(content->actionTitle()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.categories.popover.title.modify")));
    EXPECT_TRUE(content->uneditableName()->isVisibleTo(content));
    EXPECT_FALSE(content->editableName()->isVisibleTo(content));
    EXPECT_EQ(content->uneditableName()->text(),
              *news.displayName() +
                  Localizer::text(QStringLiteral("detailed-history.table.categories.popover.name.default")));
    EXPECT_FALSE(content->saveDeleteBtn()->isVisibleTo(content));
    // news is distracting, which is segment 2 (productivity -1).
    EXPECT_EQ(content->productivityType()->selectedSegment(), 2);
    EXPECT_EQ(content->trackingHint()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.categories.popover.idle.hint"))
                  .arg(model->state()->minutesUntilIdle()));
}

TEST_F(CategoryPopoverTest, TheIdleHintCountsTheMinutesInTheRightForm)
{
    // 1 and then 2 minutes check the singular and plural forms of the same hint.
    model->state()->setMinutesUntilIdle(1);
    open(category(QStringLiteral("news")));
    EXPECT_EQ(content->trackingHint()->text(),
              QStringLiteral("Time in this category counts even after 1 minute without keyboard or mouse use."));
    ASSERT_TRUE(EditingPopoverStage::close(*popover));

    model->state()->setMinutesUntilIdle(2);
    open(category(QStringLiteral("news")));
    EXPECT_EQ(content->trackingHint()->text(),
              QStringLiteral("Time in this category counts even after 2 minutes without keyboard or mouse use."));
}

TEST_F(CategoryPopoverTest, AUserCategoryAndANewOneShowTheirButton)
{
    open(userCategory());
    EXPECT_EQ(content->height(), CategoryEditingPopoverController::heightWithButton);
    EXPECT_EQ(content->editableName()->text(), QStringLiteral("Side project"));
    EXPECT_EQ(content->saveDeleteBtn()->title(),
              Localizer::text(QStringLiteral("detailed-history.table.categories.popover.delete-category.btn")));
    ASSERT_TRUE(EditingPopoverStage::close(*popover));

    open(std::nullopt);
    EXPECT_EQ(content->height(), CategoryEditingPopoverController::heightWithButton);
    EXPECT_TRUE(content->editableName()->text().isEmpty());
    // A new category starts on segment 1, productivity 0, with neither box ticked.
    EXPECT_EQ(content->productivityType()->selectedSegment(), 1);
    EXPECT_FALSE(content->isHiddenBtn()->isChecked());
    EXPECT_FALSE(content->alwaysTrackTimeBtn()->isChecked());
    EXPECT_EQ(content->saveDeleteBtn()->title(),
              Localizer::text(QStringLiteral("detailed-history.table.categories.popover.add-category.btn")));
}

// The category change test: what the user did, on which category, and whether it is reported.
struct CategoryChangeCase {
    const char* description;
    // True opens the default email category, false the userCategory.
    bool defaultCategory;
    // "name", "productivity", "hidden", "always-track" or "nothing".
    const char* edit;
    // Whether exactly one report is expected after closing.
    bool reported;
};

// Each case gets a fresh CategoryPopoverTest fixture, so the report list starts empty.
class CategoryChangeTest : public CategoryPopoverTest, public ::testing::WithParamInterface<CategoryChangeCase> {};

std::string categoryChangeName(const ::testing::TestParamInfo<CategoryChangeCase>& info)
{
    // For example "user category renamed" becomes UserCategoryRenamed.
    return testName(info.param.description);
}

TEST_P(CategoryChangeTest, IsReportedOnlyWhenSomethingDiffers)
{
    const CategoryChangeCase& given = GetParam();
    const CategoryRecord shown = given.defaultCategory ? category(QStringLiteral("email")) : userCategory();
    open(shown);
    const QString edit = QString::fromLatin1(given.edit);
    // "nothing" matches no branch, so the popover is closed untouched.
    if (edit == QLatin1String("name"))
        content->editableName()->setText(QStringLiteral("Renamed"));
    else if (edit == QLatin1String("productivity"))
        chooseProductivitySegment(2);
    else if (edit == QLatin1String("hidden"))
        content->isHiddenBtn()->setChecked(!content->isHiddenBtn()->isChecked());
    else if (edit == QLatin1String("always-track"))
        content->alwaysTrackTimeBtn()->setChecked(!content->alwaysTrackTimeBtn()->isChecked());
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    ASSERT_EQ(reports.size(), given.reported ? 1 : 0);
    if (!given.reported)
        return;
    const CategoryReport& report = reports.first();
    // The old record is the one shown; the new one keeps id, name and default flag and differs
    // only in the edited field.
    EXPECT_EQ(report.oldRecord, shown);
    ASSERT_TRUE(report.newRecord.has_value());
    EXPECT_EQ(report.newRecord->databaseId(), shown.databaseId());
    EXPECT_EQ(report.newRecord->name(), shown.name());
    EXPECT_EQ(report.newRecord->isDefault(), shown.isDefault());
    EXPECT_EQ(report.newRecord->displayName(),
              edit == QLatin1String("name") ? std::optional<QString>(QStringLiteral("Renamed")) : shown.displayName());
    // The productivity edit picks segment 2, hence -1.
    EXPECT_EQ(report.newRecord->productivity(), edit == QLatin1String("productivity") ? -1 : shown.productivity());
    // Hidden and always-track edits toggle a box, so != flips the shown flag only for that edit;
    // ticking always track makes canBeIdle the opposite of before.
    EXPECT_EQ(report.newRecord->isHidden(), (edit == QLatin1String("hidden")) != shown.isHidden());
    EXPECT_EQ(report.newRecord->canBeIdle(), (edit == QLatin1String("always-track")) != shown.canBeIdle());
}

// User cases cover nothing, name, hidden and always-track; default cases cover nothing,
// productivity and always-track, with no rename since a default category's name is shown
// uneditable.
INSTANTIATE_TEST_SUITE_P(
    CategoryEditingPopover, CategoryChangeTest,
    ::testing::Values(CategoryChangeCase{"user category untouched", false, "nothing", false},
                      CategoryChangeCase{"default category untouched", true, "nothing", false},
                      CategoryChangeCase{"user category renamed", false, "name", true},
                      CategoryChangeCase{"default category productivity keeps its own name", true, "productivity",
                                         true},
                      CategoryChangeCase{"user category hidden", false, "hidden", true},
                      CategoryChangeCase{"always track ticked means it cannot be idle", false, "always-track", true},
                      CategoryChangeCase{"default category always track", true, "always-track", true}),
    categoryChangeName);

TEST_F(CategoryPopoverTest, ClosingTheCreatePopoverWithoutTheAddButtonCreatesNothing)
{
    open(std::nullopt);
    content->editableName()->setText(QStringLiteral("Reading"));
    // Typing a name and closing outside discards it; only the button adds.
    ASSERT_TRUE(EditingPopoverStage::close(*popover));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CategoryPopoverTest, TheAddButtonReportsTheNewCategory)
{
    open(std::nullopt);
    content->editableName()->setText(QStringLiteral("Reading"));
    // Segment 0 maps to productivity 1, and ticking always track makes canBeIdle false.
    chooseProductivitySegment(0);
    content->alwaysTrackTimeBtn()->setChecked(true);
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*popover, [this] { content->saveDeleteBtn()->click(); }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports.first().oldRecord.has_value());
    ASSERT_TRUE(reports.first().newRecord.has_value());
    const CategoryRecord& made = *reports.first().newRecord;
    EXPECT_EQ(made.databaseId(), -1);
    EXPECT_EQ(made.displayName(), QStringLiteral("Reading"));
    EXPECT_EQ(made.productivity(), 1);
    EXPECT_FALSE(made.canBeIdle());
    EXPECT_FALSE(made.isDefault());
}

TEST_F(CategoryPopoverTest, TheDeleteButtonReportsOnlyTheDeletion)
{
    open(userCategory());
    // The rename before Delete is dropped: the report holds the unchanged userCategory and no new
    // record.
    content->editableName()->setText(QStringLiteral("Renamed"));
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*popover, [this] { content->saveDeleteBtn()->click(); }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().oldRecord, userCategory());
    EXPECT_FALSE(reports.first().newRecord.has_value());
}

TEST_F(CategoryPopoverTest, ProductivityOfEachSegment)
{
    open(std::nullopt);
    // Each pair is a segment and the productivity it must select.
    const std::pair<int, qint32> segments[] = {{0, 1}, {1, 0}, {2, -1}};
    for (const auto& [segment, productivity] : segments) {
        chooseProductivitySegment(segment);
        EXPECT_EQ(content->selectedProductivity(), productivity) << segment;
    }
}

} // namespace
