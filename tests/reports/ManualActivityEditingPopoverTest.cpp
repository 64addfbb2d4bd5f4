// The manual activity popover on a real Model's categories: what it reports for each way of
// closing, and the fields of the records it makes.
#include "LogCapture.h"
#include "ReportsFixture.h"

#include "reports/ManualActivityEditingPopoverController.h"
#include "shell/base/CategorySelectionController.h"
#include "shell/base/CustomPopover.h"
#include "shell/kit/StyledButton.h"
#include "shell/kit/StyledTextField.h"

#include <QTest>

namespace {

// One call of the popover's change callback: the record it was opened on, absent when adding, and
// the record it reports, absent after a deletion.
struct Report {
    std::optional<ActivityRecord> oldRecord;
    std::optional<ActivityRecord> newRecord;
};

// Runs the manual activity popover on the fixture's Model: SetUp makes a manual activity named
// Reading in development, puts an anchor widget on screen, and keeps every report the popover
// sends, in order, with the picker view model it passed last.
class ManualActivityEditingPopoverTest : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Every test opens the popover on this record or on nothing, so failing to make it stops
        // the test here.
        reading = build.manualActivity(QStringLiteral("Reading"), QStringLiteral("development"));
        ASSERT_TRUE(reading);
        anchor.resize(300, 200);
        anchor.show();
        // The popover is placed relative to the anchor, so the anchor must be exposed before any
        // test calls open.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
        // The callback only stores what it gets; the tests read reports and lastPicker once the
        // popover is no longer active.
        popover->setOnManualActivityChanged([this](const std::optional<ActivityRecord>& oldRecord,
                                                   const std::optional<ActivityRecord>& newRecord,
                                                   const std::shared_ptr<CategorySelectionViewModel>& picker) {
            reports.append(Report{oldRecord, newRecord});
            lastPicker = picker;
        });
    }

    // Fills the popover for a record, or for adding when it is absent, with a fresh picker over
    // all the Model's categories and the Model's manual activity application, then shows it beside
    // the anchor, so the content is set before it appears.
    void open(const std::optional<ActivityRecord>& record)
    {
        popover->setupManualActivity(record, std::make_shared<CategorySelectionViewModel>(model->findAllCategories()),
                                     model->findOrAddManualActivityWrapper());
        ASSERT_TRUE(shown.showRelativeToRect(QRect(10, 10, 40, 20), &anchor));
    }
    // Closes the popover as a click elsewhere would, and waits until it has reported.
    void closeOutside()
    {
        shown.close();
        // The report is sent as the popover stops being active, so waiting for that keeps the
        // checks on reports from running too early.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popover->active(); }));
    }
    void clickButton()
    {
        // The same button is Delete when editing and Add when adding, as the tests check by its
        // title.
        QTest::mouseClick(popover->addDeleteBtn(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popover->active(); }));
    }
    // Selects the category in the picker's own view model, then sets the controller up again with
    // that view model so it shows the new selection as a user pick would.
    void pickCategory(const QString& name)
    {
        const int id = build.categoryId(name);
        auto picker = popover->categoryController()->viewModel();
        picker->selectCategory(id);
        popover->categoryController()->setupWithViewModel(picker);
    }

    std::optional<ActivityRecord> reading;
    QWidget anchor;
    ManualActivityEditingPopoverController* popover = new ManualActivityEditingPopoverController(clock);
    // Declared after popover, so it is built around the controller already created above.
    CustomPopover shown{popover};
    QList<Report> reports;
    std::shared_ptr<CategorySelectionViewModel> lastPicker;
};

} // namespace

TEST_F(ManualActivityEditingPopoverTest, EditShowsTheRecordAndAChangeOfLetterCaseIsReportedOnClose)
{
    open(reading);
    EXPECT_EQ(popover->manualActivityNameField()->text(), QStringLiteral("Reading"));
    EXPECT_EQ(popover->addDeleteBtn()->title(), QStringLiteral("Delete"));
    EXPECT_EQ(popover->categoryController()->recordForSelectedCategory()->databaseId(), reading->categoryId());

    // Only the letter case differs, and the popover still counts it as a change.
    popover->manualActivityNameField()->setText(QStringLiteral("reading"));
    EXPECT_TRUE(popover->settingsWereChanged());
    // The clock moves 42 s after the edit, so latestUse matching clock.now() shows the stamp is
    // taken at closing, not at opening.
    clock.advance(42);
    closeOutside();
    ASSERT_EQ(reports.size(), 1);
    ASSERT_TRUE(reports[0].oldRecord && reports[0].newRecord);
    const ActivityRecord& changed = *reports[0].newRecord;
    EXPECT_EQ(changed.title().text(), QStringLiteral("reading"));
    EXPECT_EQ(changed.title().source(), 999);
    // The change keeps the record's id, application and ignored flag and is stamped with now.
    EXPECT_EQ(changed.databaseId(), reading->databaseId());
    EXPECT_EQ(changed.app()->bundleId(), reading->app()->bundleId());
    EXPECT_EQ(changed.isIgnored(), reading->isIgnored());
    EXPECT_EQ(changed.latestUse(), clock.now());
    // Equal shared pointers: the callback passes the controller's own picker view model.
    EXPECT_EQ(lastPicker, popover->categoryController()->viewModel());
}

TEST_F(ManualActivityEditingPopoverTest, ANewCategoryIsAChange)
{
    open(reading);
    pickCategory(QStringLiteral("email"));
    closeOutside();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].newRecord->categoryId(), build.categoryId(QStringLiteral("email")));
    EXPECT_EQ(reports[0].newRecord->title().text(), QStringLiteral("Reading"));
}

TEST_F(ManualActivityEditingPopoverTest, ClosingWithoutChangesReportsNothingAndDeleteReportsOnlyTheDeletion)
{
    open(reading);
    closeOutside();
    EXPECT_TRUE(reports.isEmpty());

    // The first close changed nothing and sent nothing; here the rename is followed by Delete, and
    // the single report has no new record, so the rename is dropped.
    open(reading);
    popover->manualActivityNameField()->setText(QStringLiteral("Renamed but deleted"));
    clickButton();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].oldRecord->databaseId(), reading->databaseId());
    EXPECT_FALSE(reports[0].newRecord);
    EXPECT_TRUE(popover->wasClosedWithButton());
}

TEST_F(ManualActivityEditingPopoverTest, AddingNeedsANameAndACategoryAndClosingOutsideDiscardsIt)
{
    open(std::nullopt);
    EXPECT_TRUE(popover->manualActivityNameField()->text().isEmpty());
    EXPECT_EQ(popover->addDeleteBtn()->title(), QStringLiteral("Add"));
    pickCategory(QStringLiteral("development"));
    // A category alone leaves Add disabled, and a name of only spaces does too, so a blank name
    // counts as no name.
    EXPECT_FALSE(popover->addDeleteBtn()->isEnabled());
    popover->manualActivityNameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(popover->addDeleteBtn()->isEnabled());
    popover->manualActivityNameField()->setText(QStringLiteral("Phone call"));
    EXPECT_TRUE(popover->addDeleteBtn()->isEnabled());
    // Closing outside with a valid name and category still reports nothing: only the button or
    // Return adds.
    closeOutside();
    EXPECT_TRUE(reports.isEmpty());

    // Typed again and added with the button (Return in the field does the same).
    open(std::nullopt);
    // Reopening starts with an empty field, so the discarded name is not kept.
    EXPECT_TRUE(popover->manualActivityNameField()->text().isEmpty());
    pickCategory(QStringLiteral("development"));
    popover->manualActivityNameField()->setText(QStringLiteral("Phone call"));
    QTest::keyClick(popover->manualActivityNameField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !popover->active(); }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].oldRecord);
    ASSERT_TRUE(reports[0].newRecord);
    EXPECT_EQ(reports[0].newRecord->databaseId(), -1);
    EXPECT_EQ(reports[0].newRecord->title().text(), QStringLiteral("Phone call"));
    EXPECT_EQ(reports[0].newRecord->categoryId(), build.categoryId(QStringLiteral("development")));
    // The new record's application is the wrapper passed in open, checked by its bundle id.
    EXPECT_EQ(reports[0].newRecord->app()->bundleId(), QStringLiteral("com.pelinor.zentalo.manualactivitywrapper"));
}

TEST_F(ManualActivityEditingPopoverTest, ARecordThatIsNotAManualActivityIsRefusedAndThePopoverAdds)
{
    const std::optional<ActivityRecord> window =
        build.activity(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("plan.txt"));
    ASSERT_TRUE(window);
    LogCapture log;
    // The window's title does not have the manual activity source, so the popover drops the
    // record, logs the refusal and falls back to adding.
    open(window);
    EXPECT_FALSE(popover->manualActivityRecord());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> Manual activity record with a wrong source")));
    EXPECT_EQ(popover->addDeleteBtn()->title(), QStringLiteral("Add"));
    closeOutside();
}
