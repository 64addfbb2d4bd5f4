/*
 * Drives the activity editing popover the way a user would: each test opens it on an activity from
 * the history the fixture builds, ticks boxes, picks categories or presses buttons, then closes it
 * and inspects what the callbacks received. SetUp wires every callback into lists and counters on
 * the fixture before any popover is shown, and open loads the activity into the controller before
 * the stage shows the popover. Reports arrive only once the popover has gone, whether by a plain
 * close, by the delete or window-list buttons, or by the create-category entry; closing with
 * nothing changed reports nothing. The parameterised cases check when the box that offers to send
 * the category choice is enabled and ticked, and that the report's submit flag follows it.
 */
#include "EditingPopoverStage.h"
#include "HistoryFixture.h"

#include "core/Localizer.h"
#include "reports/ActivityEditingPopoverController.h"
#include "reports/PopoverLayout.h"
#include "shell/base/CommonViewModel.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledCheckbox.h"

#include <QLabel>

namespace {

// One activity-settings callback; a newRecord without a value is a deletion.
struct ActivityReport {
    // The activity as it was when the popover opened.
    ActivityRecord oldRecord;
    // The activity as it is after the edits; no value after a deletion.
    std::optional<ActivityRecord> newRecord;
    // Whether the user asked for the category choice to be sent.
    bool submit = false;
};
// One app-settings callback, sent instead of an activity report for an application's own row.
struct AppReport {
    AppRecord oldRecord;
    AppRecord newRecord;
    bool submit = false;
};

class ActivityEditingPopoverTest : public ::testing::Test, public HistoryFixture {
protected:
    void SetUp() override
    {
        buildHistory();
        // Submissions are allowed unless a test switches them off; the offer parameter cases set
        // this themselves.
        model->state()->setAllowSubmissions(true);
        // The controller is kept as a raw pointer beside the popover built over it, so tests can
        // reach its buttons.
        content = new ActivityEditingPopoverController(clock);
        popover = std::make_unique<CustomPopover>(content);
        content->setState(model->state());
        // The lambda reads canSend on each call, so a test may change it before opening.
        content->setCanSendSuggestions([this] { return canSend; });
        content->setOnActivitySettingsChanged([this](const ActivityRecord& oldRecord,
                                                     const std::optional<ActivityRecord>& newRecord,
                                                     CategorySelectionViewModel&, bool submit) {
            // Every callback is kept in order; the category selection model is not needed by these
            // tests.
            activityReports.append({oldRecord, newRecord, submit});
        });
        content->setOnAppSettingsChanged(
            [this](const AppRecord& oldRecord, const AppRecord& newRecord, CategorySelectionViewModel&, bool submit) {
                appReports.append({oldRecord, newRecord, submit});
            });
        // Counts the calls, so a test can check the create entry reached the callback exactly
        // once.
        content->setOnAddCategoryCallback([this] { ++addCategoryCalls; });
        content->setOnViewAppWindowList([this](const QString& bundleId) { windowLists << bundleId; });
    }

    void open(const std::optional<ActivityRecord>& activity)
    {
        ASSERT_TRUE(activity.has_value());
        // The category selection model handed to the controller comes from a view model built over
        // the fixture's model.
        CommonViewModel owner(*model);
        content->setupActivity(*activity, owner.categorySelectionViewModel());
        // ASSERT stops only this helper when the stage cannot show the popover.
        ASSERT_TRUE(stage.open(*popover));
    }
    // Closing is what makes the controller send its reports.
    void close() { ASSERT_TRUE(EditingPopoverStage::close(*popover)); }
    // Looked up by the builder's id for the name; a name with no category gives a default record.
    CategoryRecord category(const QString& name) { return model->findAllCategories().value(builder.categoryId(name)); }
    void pick(const QString& name) { ASSERT_TRUE(pickCategory(*content->categoryController(), category(name))); }
    // A category the user made, not a built-in one.
    CategoryRecord userCategory()
    {
        // The record passed has id -1 and no name, so the stored one is found again by its display
        // name to learn its real id.
        model->overwriteCategoryRecord(
            std::nullopt, CategoryRecord(-1, QString(), QStringLiteral("Side project"), -1, true, false, false));
        for (const CategoryRecord& made : model->findAllCategories()) {
            if (made.displayName() == QStringLiteral("Side project"))
                return made;
        }
        ADD_FAILURE() << "the user category was not made";
        return {};
    }
    std::optional<ActivityRecord> browserRow()
    {
        // A browser's row titled by its application name.
        return builder.activity(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"),
                                TitleSource::applicationName);
    }

    EditingPopoverStage stage;
    // Set in SetUp before each test.
    ActivityEditingPopoverController* content = nullptr;
    std::unique_ptr<CustomPopover> popover;
    // Read each time the controller asks whether suggestions can be sent.
    bool canSend = true;
    // Filled by the activity callback, one entry per report.
    QList<ActivityReport> activityReports;
    QList<AppReport> appReports;
    int addCategoryCalls = 0;
    // The bundle ids for which the window list was asked.
    QStringList windowLists;
};

// The offer to send a category choice: who is offered it, for which pick, with which settings.
struct OfferCase {
    const char* description;
    // "domain" the uncategorized web domain, "app" the uncategorized application, "filed" a domain
    // already filed, "channel" an uncategorized chat channel.
    const char* row;
    // The category picked; "user" a category the user made.
    const char* picked;
    // The value set on the state before the popover opens.
    bool allowSubmissions;
    // Whether the box is enabled and ticked after the pick, and the submit flag of the report.
    bool offered;
};

class SubmitOfferTest : public ActivityEditingPopoverTest, public ::testing::WithParamInterface<OfferCase> {};

std::string offerCaseName(const ::testing::TestParamInfo<OfferCase>& info)
{
    // The case's description, through testName, names each instantiation.
    return testName(info.param.description);
}

TEST_P(SubmitOfferTest, TheBoxIsEnabledAndTickedExactlyWhileTheOfferApplies)
{
    const OfferCase& given = GetParam();
    model->state()->setAllowSubmissions(given.allowSubmissions);
    const QString row = QString::fromLatin1(given.row);
    // The chat channel row is built here, as the history has no uncategorized channel.
    std::optional<ActivityRecord> activity =
        row == QLatin1String("domain")  ? cafe
        : row == QLatin1String("app")   ? viewer
        : row == QLatin1String("filed") ? news
                                        : builder.activity(QStringLiteral("slack"), QStringLiteral("#random"),
                                                           TitleSource::slackChannel, QStringLiteral("uncategorized"));
    const QString picked = QString::fromLatin1(given.picked);
    const CategoryRecord target = picked == QLatin1String("user") ? userCategory() : category(picked);
    open(activity);
    // Before any pick there is nothing to offer, so the box is disabled and unticked.
    EXPECT_FALSE(content->submitBtn()->isEnabled());
    EXPECT_FALSE(content->submitBtn()->isChecked());

    ASSERT_TRUE(pickCategory(*content->categoryController(), target));
    EXPECT_EQ(content->submitBtn()->isEnabled(), given.offered);
    EXPECT_EQ(content->submitBtn()->isChecked(), given.offered);
    close();
    // Picking the category the row already has is no change: e.g. an uncategorized domain kept
    // uncategorized reports nothing, every other case reports once.
    ASSERT_EQ(activityReports.size() + appReports.size(), target.databaseId() == activity->categoryId() ? 0 : 1);
    if (!activityReports.isEmpty()) {
        // Whichever report came, its submit flag follows the offer.
        EXPECT_EQ(activityReports.first().submit, given.offered);
    }
    if (!appReports.isEmpty()) {
        EXPECT_EQ(appReports.first().submit, given.offered);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ActivityEditingPopover, SubmitOfferTest,
    ::testing::Values(OfferCase{"uncategorized domain to a built-in category", "domain", "news", true, true},
                      OfferCase{"uncategorized application to a built-in category", "app", "development", true, true},
                      OfferCase{"uncategorized domain to a user category", "domain", "user", true, false},
                      OfferCase{"uncategorized domain kept uncategorized", "domain", "uncategorized", true, false},
                      OfferCase{"submissions switched off", "domain", "news", false, false},
                      OfferCase{"a domain filed before", "filed", "videos", true, false},
                      OfferCase{"an uncategorized chat channel", "channel", "email", true, false}),
    offerCaseName);

TEST_F(ActivityEditingPopoverTest, AnUntickedOfferStaysUntickedForThisShowingOnly)
{
    open(cafe);
    pick(QStringLiteral("news"));
    // The user unticks the offer.
    content->submitBtn()->click();
    EXPECT_FALSE(content->submitBtn()->isChecked());
    pick(QStringLiteral("videos"));
    EXPECT_TRUE(content->submitBtn()->isEnabled());
    // The user's no holds for later picks while the popover stays open.
    EXPECT_FALSE(content->submitBtn()->isChecked()) << "the user said no in this showing";
    // Back to uncategorized and on again: still the user's no.
    pick(QStringLiteral("uncategorized"));
    // Going back to uncategorized withdraws the offer and disables the box.
    EXPECT_FALSE(content->submitBtn()->isEnabled());
    pick(QStringLiteral("news"));
    EXPECT_FALSE(content->submitBtn()->isChecked());
    close();
    ASSERT_EQ(activityReports.size(), 1);
    // The one report at close carries the user's no.
    EXPECT_FALSE(activityReports.first().submit);

    // Cleared so the second showing starts with no reports.
    activityReports.clear();
    open(cafe);
    pick(QStringLiteral("news"));
    EXPECT_TRUE(content->submitBtn()->isChecked()) << "a new showing offers it again";
}

TEST_F(ActivityEditingPopoverTest, WithoutAServiceToSendToTheOfferIsNotShownAndNothingIsSubmitted)
{
    canSend = false;
    open(cafe);
    // isVisibleTo judges visibility within the controller, whether or not the popover window
    // itself is shown.
    EXPECT_FALSE(content->offerToSubmitSubview()->isVisibleTo(content));
    pick(QStringLiteral("news"));
    close();
    ASSERT_EQ(activityReports.size(), 1);
    // The change is still reported, but without a request to send it.
    EXPECT_FALSE(activityReports.first().submit);
}

TEST_F(ActivityEditingPopoverTest, ClosingUntouchedReportsNothing)
{
    // An uncategorized domain, an application and a categorized activity, each opened and closed
    // untouched.
    for (const std::optional<ActivityRecord>& activity : {cafe, editor, release}) {
        open(activity);
        close();
    }
    EXPECT_TRUE(activityReports.isEmpty());
    EXPECT_TRUE(appReports.isEmpty());
}

TEST_F(ActivityEditingPopoverTest, DeletingAfterAPickReportsOnlyTheDeletion)
{
    open(release);
    pick(QStringLiteral("news"));
    content->ignoreBtn()->setChecked(true);
    // Edits are only reported when the popover goes, not as they are made.
    EXPECT_TRUE(activityReports.isEmpty()) << "nothing before the popover has gone";
    // The delete button closes the popover itself; the helper waits until it has disappeared.
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*popover, [this] { content->deleteBtn()->click(); }));
    ASSERT_EQ(activityReports.size(), 1);
    EXPECT_EQ(activityReports.first().oldRecord.databaseId(), release->databaseId());
    // The deletion replaces the pick and the ignore box: no new record and no submission.
    EXPECT_FALSE(activityReports.first().newRecord.has_value());
    EXPECT_FALSE(activityReports.first().submit);
}

TEST_F(ActivityEditingPopoverTest, AnActivityReportCarriesTheNewCategoryTheIgnoreBoxAndNow)
{
    open(release);
    pick(QStringLiteral("news"));
    content->ignoreBtn()->setChecked(true);
    // Time passes between the edits and the close.
    clock.advance(90);
    close();
    ASSERT_EQ(activityReports.size(), 1);
    const ActivityReport& report = activityReports.first();
    EXPECT_EQ(report.oldRecord.categoryId(), release->categoryId());
    ASSERT_TRUE(report.newRecord.has_value());
    EXPECT_EQ(report.newRecord->databaseId(), release->databaseId());
    EXPECT_EQ(report.newRecord->title(), release->title());
    EXPECT_EQ(report.newRecord->app(), release->app());
    EXPECT_EQ(report.newRecord->categoryId(), builder.categoryId(QStringLiteral("news")));
    EXPECT_TRUE(report.newRecord->isIgnored());
    // The latest use is taken after the advance: the start time plus 90.
    EXPECT_EQ(report.newRecord->latestUse(), startTime + 90);
}

TEST_F(ActivityEditingPopoverTest, TheIgnoreBoxAloneIsAChange)
{
    open(release);
    content->ignoreBtn()->setChecked(true);
    close();
    ASSERT_EQ(activityReports.size(), 1);
    // The category stays the one the activity had, as none was picked.
    EXPECT_EQ(activityReports.first().newRecord->categoryId(), release->categoryId());
    EXPECT_TRUE(activityReports.first().newRecord->isIgnored());
}

TEST_F(ActivityEditingPopoverTest, AnApplicationShowsItsWindowSettingsAndReportsThem)
{
    open(release);
    // The height of an activity row without the application section, used as the baseline.
    const int plainHeight = content->popoverHeight();
    close();
    open(editor);
    EXPECT_EQ(content->popoverHeight(),
              plainHeight + content->appSubview()->sizeHint().height() + PopoverLayout::spacing);
    EXPECT_TRUE(content->appSubview()->isVisibleTo(content));
    // An application's row cannot be deleted.
    EXPECT_FALSE(content->deleteBtn()->isVisibleTo(content));
    EXPECT_EQ(content->ignoreBtn()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.activities.popover.ignore.btn.app")));
    EXPECT_EQ(content->trackWindowsBtn()->isChecked(), editor->app()->trackWindows());
    // Flips the track-windows box from whatever the application had.
    content->trackWindowsBtn()->setChecked(!editor->app()->trackWindows());
    clock.advance(5);
    close();
    ASSERT_EQ(appReports.size(), 1);
    // An application's row reports through the app callback only.
    EXPECT_TRUE(activityReports.isEmpty());
    const AppRecord& changed = appReports.first().newRecord;
    EXPECT_EQ(appReports.first().oldRecord, *editor->app());
    EXPECT_EQ(changed.databaseId(), editor->app()->databaseId());
    EXPECT_EQ(changed.bundleId(), editor->app()->bundleId());
    EXPECT_EQ(changed.localizedName(), editor->app()->localizedName());
    EXPECT_EQ(changed.categoryId(), editor->categoryId());
    EXPECT_EQ(changed.trackWindows(), !editor->app()->trackWindows());
    EXPECT_EQ(changed.showWindowsAsActivities(), editor->app()->showWindowsAsActivities());
    EXPECT_FALSE(changed.isIgnored());
    // The latest use is the start time plus the 5 seconds advanced before closing.
    EXPECT_EQ(changed.latestUse(), startTime + 5);
}

TEST_F(ActivityEditingPopoverTest, AnApplicationsCategoryAloneIsAChange)
{
    open(editor);
    pick(QStringLiteral("documents"));
    close();
    ASSERT_EQ(appReports.size(), 1);
    EXPECT_EQ(appReports.first().newRecord.categoryId(), builder.categoryId(QStringLiteral("documents")));
    // Window tracking is kept as it was, so only the category changed.
    EXPECT_EQ(appReports.first().newRecord.trackWindows(), editor->app()->trackWindows());
}

TEST_F(ActivityEditingPopoverTest, ABrowsersRowHasNoWindowSettingsNoDeleteAndIsNeverIgnored)
{
    std::optional<ActivityRecord> browser = browserRow();
    ASSERT_TRUE(browser.has_value());
    // The browser has its own capture behaviour in the state, which is what makes it a custom
    // application below.
    ASSERT_TRUE(model->state()->isCustomAppBehaviour(browser->app()->bundleId()));
    // Ignored before it got its own capture profile.
    const AppRecord& app = *browser->app();
    // Stores the application as ignored with its window settings unchanged.
    changeApp(*browser, app.trackWindows(), app.showWindowsAsActivities(), true);
    // The local row is rebuilt so it matches the stored, ignored application.
    browser = ActivityRecord(browser->databaseId(), browser->title(),
                             AppRecord(app.databaseId(), app.bundleId(), app.localizedName(), app.categoryId(),
                                       app.trackWindows(), app.showWindowsAsActivities(), true),
                             browser->categoryId(), true);
    open(browser);
    EXPECT_TRUE(content->isCustomApp());
    EXPECT_FALSE(content->appSubview()->isVisibleTo(content));
    EXPECT_FALSE(content->deleteBtn()->isVisibleTo(content));
    // The ignore box is disabled and shown unticked even though the stored application is ignored.
    EXPECT_FALSE(content->ignoreBtn()->isEnabled());
    EXPECT_FALSE(content->ignoreBtn()->isChecked());
    close();
    // Nothing changed that the user could change, so nothing is reported.
    EXPECT_TRUE(appReports.isEmpty()) << "the disabled box is no change";

    open(browser);
    pick(QStringLiteral("reference"));
    close();
    ASSERT_EQ(appReports.size(), 1);
    // The report after a pick carries the application as not ignored.
    EXPECT_FALSE(appReports.first().newRecord.isIgnored());
    EXPECT_EQ(appReports.first().newRecord.categoryId(), builder.categoryId(QStringLiteral("reference")));
}

TEST_F(ActivityEditingPopoverTest, AWindowShowsItsApplicationADeleteButtonAndTheWindowIgnoreTitle)
{
    const std::optional<ActivityRecord> window =
        builder.activity(QStringLiteral("org.example.Editor"), QStringLiteral("report.tex"), TitleSource::windowTitle,
                         QStringLiteral("development"));
    open(window);
    // A window row shows its source with the application's name in parentheses.
    EXPECT_EQ(content->activityType()->text(),
              QStringLiteral("%1 (%2)").arg(*ActivityRecord::activitySourceDisplayName(TitleSource::windowTitle),
                                            window->app()->localizedName()));
    EXPECT_TRUE(content->deleteBtn()->isVisibleTo(content));
    EXPECT_FALSE(content->appSubview()->isVisibleTo(content));
    // Window rows use their own ignore button text.
    EXPECT_EQ(content->ignoreBtn()->text(),
              Localizer::text(QStringLiteral("detailed-history.table.activities.popover.ignore.btn.window")));
    EXPECT_EQ(content->activityName()->text(), QStringLiteral("report.tex"));
}

TEST_F(ActivityEditingPopoverTest, KindTexts)
{
    // The fields hold no id the lookups need; only the localized name "Firefox" appears in the
    // text.
    const AppRecord app(4, QStringLiteral("firefox"), QStringLiteral("Firefox"), 17, false, false, false);
    const QString domain = *ActivityRecord::activitySourceDisplayName(TitleSource::webDomain);
    // A web domain's source text names the browser it came from.
    EXPECT_EQ(ActivityEditingPopoverController::typeText(TitleSource::webDomain, app),
              QStringLiteral("%1 (Firefox)").arg(domain));
    // A chat channel's source text has no application name.
    EXPECT_EQ(ActivityEditingPopoverController::typeText(TitleSource::slackChannel, app),
              *ActivityRecord::activitySourceDisplayName(TitleSource::slackChannel));
    EXPECT_EQ(ActivityEditingPopoverController::typeText(12345, app), QStringLiteral("??"));
}

TEST_F(ActivityEditingPopoverTest, AManualActivityCannotBeIgnored)
{
    const std::optional<ActivityRecord> meeting =
        builder.manualActivity(QStringLiteral("Team meeting"), QStringLiteral("management"));
    open(meeting);
    // A manual activity offers no ignore box, though it can be deleted.
    EXPECT_FALSE(content->ignoreBtn()->isEnabled());
    EXPECT_FALSE(content->ignoreBtn()->isChecked());
    EXPECT_TRUE(content->deleteBtn()->isVisibleTo(content));
}

// The create entry opens the new category's popover: what was changed before is kept, as a click
// outside keeps it, and the entry itself is never taken as the pick.
TEST_F(ActivityEditingPopoverTest, TheCreateEntryKeepsTheEditsMadeBeforeIt)
{
    open(release);
    content->ignoreBtn()->setChecked(true);
    QComboBox* popup = content->categoryController()->categoryPopup();
    ASSERT_TRUE(EditingPopoverStage::waitForDisappearance(*popover, [popup, this] {
        // The create entry is the popup's last one.
        popup->setCurrentIndex(popup->count() - 1);
        // The controller is told of the changed selection directly, as a user's choice would.
        content->categoryController()->onCategoryChanged();
    }));
    // The create callback ran once, and the popover closed with it.
    EXPECT_EQ(addCategoryCalls, 1);
    ASSERT_EQ(activityReports.size(), 1);
    ASSERT_TRUE(activityReports.first().newRecord);
    EXPECT_TRUE(activityReports.first().newRecord->isIgnored());
    // The entry is not taken as the pick: the category stays as it was, while the ignore edit is
    // kept.
    EXPECT_EQ(activityReports.first().newRecord->categoryId(), release->categoryId());
}

TEST_F(ActivityEditingPopoverTest, TheWindowListIsAskedForAndTheEditsAreStillReported)
{
    open(editor);
    content->ignoreBtn()->setChecked(true);
    ASSERT_TRUE(
        EditingPopoverStage::waitForDisappearance(*popover, [this] { content->viewWindowsListBtn()->click(); }));
    // The list is asked for exactly once, for the row's application.
    EXPECT_EQ(windowLists, QStringList{editor->app()->bundleId()});
    ASSERT_EQ(appReports.size(), 1);
    // The edit made before the button is still reported.
    EXPECT_TRUE(appReports.first().newRecord.isIgnored());
}

TEST_F(ActivityEditingPopoverTest, AnActivityInAHiddenCategoryKeepsItWhenNothingIsPicked)
{
    const CategoryRecord news = category(QStringLiteral("news"));
    // Rewrites the news category with its last two flags set; after that the popover shows no
    // selected category for a news row.
    model->overwriteCategoryRecord(news, CategoryRecord(news.databaseId(), news.name(), news.displayName(),
                                                        news.productivity(), news.canBeIdle(), true, true));
    // this->news is the fixture's news activity, not the local news category.
    open(this->news);
    EXPECT_FALSE(content->categoryController()->recordForSelectedCategory().has_value());
    close();
    // No pick means no change, even though nothing was shown as selected.
    EXPECT_TRUE(activityReports.isEmpty()) << "no pick is no change";

    open(this->news);
    content->ignoreBtn()->setChecked(true);
    close();
    ASSERT_EQ(activityReports.size(), 1);
    // The ignore edit keeps the activity's category unchanged.
    EXPECT_EQ(activityReports.first().newRecord->categoryId(), news.databaseId());
}

} // namespace
