// The Model's one edit pattern for every record kind (no old record adds, no new record removes, both
// write the changed fields), the two all-or-nothing removals, the alert and reminder resets, manual
// time and the maintenance steps.
#include "LogCapture.h"
#include "ModelBuilder.h"
#include "ModelFixture.h"
#include "TestNames.h"

#include "core/State.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/money/InvoiceItem.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

Title titleOf(const QString& text, int source)
{
    return *Title::titleWithText(text, source);
}

class ModelEditsTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override
    {
        start();
        ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none);
        alertCalls.clear();
        exportCalls.clear();
    }

    // How many times today's totals were rebuilt since the spy began.
    static qsizetype totalsUpdates(const QSignalSpy& posted)
    {
        qsizetype count = 0;
        for (const QList<QVariant>& arguments : posted) {
            if (arguments.at(0).toString() == Notifications::todayTotalsUpdated)
                ++count;
        }
        return count;
    }

    std::optional<ActivityRecord> containerNamed(const QString& name)
    {
        for (const ActivityRecord& container : model->findContainers()) {
            if (container.title().text() == name)
                return container;
        }
        return std::nullopt;
    }
    std::optional<ActivityRecord> manualActivityNamed(const QString& name)
    {
        for (const ActivityRecord& activity : model->findManualActivities()) {
            if (activity.title().text() == name)
                return activity;
        }
        return std::nullopt;
    }
    QList<RuleRecord> rulesFor(int targetType, int targetId)
    {
        QList<RuleRecord> found;
        for (const RuleRecord& rule : model->findRules()) {
            if (rule.targetType() == targetType && rule.targetDatabaseId() == targetId)
                found.append(rule);
        }
        return found;
    }
    std::optional<ProjectRecord> projectTitled(const QString& title)
    {
        for (bool active : {true, false}) {
            for (const ProjectRecord& project : model->findActiveProjects(active)) {
                if (project.title() == title)
                    return project;
            }
        }
        return std::nullopt;
    }
    ProjectRecord addProject(const QString& title)
    {
        model->overwriteProjectRecord(std::nullopt, ProjectRecord(-1, title, QStringLiteral("#336699"), false, 0));
        return projectTitled(title).value_or(ProjectRecord());
    }
    // A project with a rule, 600 s of time an hour ago and an invoice.
    ProjectRecord addProjectWithRuleTimeAndInvoice(const QString& title)
    {
        const ProjectRecord project = addProject(title);
        model->overwriteRuleRecord(std::nullopt,
                                   RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::contains, title.toLower(),
                                              RuleTargetType::project, project.databaseId(), 5));
        recordManualTime(QStringLiteral("Working"), startTime - 3600, 600, project.databaseId());
        InvoiceRecord invoice(-1, false, project.databaseId(), false);
        invoice.setupNumber(QStringLiteral("1"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
        invoice.setupInvoicedRanges({}, {InvoiceItem(QStringLiteral("Work"), 600, Decimal(), true)},
                                    InvoiceRecord::itemsModeManual);
        invoice.setupCurrencyCode(QStringLiteral("EUR"), true, false);
        invoice.seal();
        model->overwriteInvoiceRecord(std::nullopt, invoice);
        return project;
    }
    // Manual time of the manual activity, [start, start + seconds), filed under the project (-1: none).
    bool recordManualTime(const QString& activityName, qint64 start, qint64 seconds, int projectId = -1)
    {
        return ModelBuilder(*model).manualTime(activityName, start, seconds, projectId);
    }
    // 20 s in the editor, waiting in the tracker's buffer.
    void bufferTwentySecondsInTheEditor()
    {
        desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
        clock.advance(20);
        desktop.activate(QStringLiteral("Terminal"), 4002, QStringLiteral("shell"));
    }
    QString historyTable() const { return DatabaseHistoryTables::tableNameForTime(startTime); }
    qint64 historyRows(const QString& condition = QStringLiteral("1"))
    {
        return countRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2;").arg(historyTable(), condition));
    }
};

TEST_F(ModelEditsTest, ContainersAndManualActivitiesAreAddedChangedAndRemoved)
{
    const AppRecord containerWrapper = *model->findOrAddContainerWrapper();
    const AppRecord manualWrapper = *model->findOrAddManualActivityWrapper();
    const int general = model->categoryIdByName(QStringLiteral("general"));
    const int leisure = model->categoryIdByName(QStringLiteral("leisure"));
    ASSERT_GT(general, 0);
    ASSERT_GT(leisure, 0);

    model->overwriteActivityRecord(std::nullopt,
                                   ActivityRecord(-1, titleOf(QStringLiteral("Clients"), TitleSource::container),
                                                  containerWrapper, general, false));
    model->overwriteActivityRecord(std::nullopt,
                                   ActivityRecord(-1, titleOf(QStringLiteral("Reading"), TitleSource::manualActivity),
                                                  manualWrapper, general, false));
    const std::optional<ActivityRecord> container = containerNamed(QStringLiteral("Clients"));
    ASSERT_TRUE(container);
    ASSERT_TRUE(manualActivityNamed(QStringLiteral("Reading")));
    EXPECT_EQ(model->findManualActivities().last().title().text(), QStringLiteral("Reading"));

    model->overwriteActivityRecord(
        container, ActivityRecord(container->databaseId(), titleOf(QStringLiteral("Customers"), TitleSource::container),
                                  containerWrapper, leisure, true));
    const std::optional<ActivityRecord> changed = containerNamed(QStringLiteral("Customers"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->databaseId(), container->databaseId());
    EXPECT_EQ(changed->categoryId(), leisure);
    EXPECT_TRUE(changed->isIgnored());

    model->overwriteActivityRecord(manualActivityNamed(QStringLiteral("Reading")), std::nullopt);
    EXPECT_FALSE(manualActivityNamed(QStringLiteral("Reading")));
}

TEST_F(ModelEditsTest, AnActivityOfAnotherSourceIsNotAddedButTheTotalsAreRebuilt)
{
    const AppRecord app = *model->findOrAddContainerWrapper();
    QSignalSpy posted(&center, &NotificationCenter::posted);
    const qint64 activitiesBefore = countRows(QStringLiteral("SELECT COUNT(*) FROM Activities;"));
    model->overwriteActivityRecord(
        std::nullopt,
        ActivityRecord(-1, titleOf(QStringLiteral("Editor"), TitleSource::applicationName), app, 1, false));
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM Activities;")), activitiesBefore);
    EXPECT_EQ(totalsUpdates(posted), 1);
}

TEST_F(ModelEditsTest, RemovingAContainerTakesItsRulesWithIt)
{
    const std::optional<ActivityRecord> container = containerNamed(QStringLiteral("Google Trends"));
    ASSERT_TRUE(container);
    ASSERT_EQ(rulesFor(RuleTargetType::container, container->databaseId()).size(), 1);
    model->overwriteActivityRecord(container, std::nullopt);
    EXPECT_FALSE(containerNamed(QStringLiteral("Google Trends")));
    EXPECT_TRUE(rulesFor(RuleTargetType::container, container->databaseId()).isEmpty());
    EXPECT_EQ(model->findRules().size(), 2);
}

TEST_F(ModelEditsTest, RemovingAContainerIsAllOrNothing)
{
    const std::optional<ActivityRecord> container = containerNamed(QStringLiteral("Facebook Business"));
    ASSERT_TRUE(container);
    // Either step failing keeps the container with both its rules, and today's totals are not rebuilt.
    for (const QString& refusedTable : {QStringLiteral("Rules"), QStringLiteral("Activities")}) {
        ASSERT_TRUE(refuse(QStringLiteral("DELETE"), refusedTable));
        QSignalSpy posted(&center, &NotificationCenter::posted);
        model->overwriteActivityRecord(container, std::nullopt);
        EXPECT_TRUE(containerNamed(QStringLiteral("Facebook Business"))) << refusedTable.toStdString();
        EXPECT_EQ(rulesFor(RuleTargetType::container, container->databaseId()).size(), 2) << refusedTable.toStdString();
        EXPECT_EQ(totalsUpdates(posted), 0) << refusedTable.toStdString();
        ASSERT_TRUE(allow(QStringLiteral("DELETE"), refusedTable));
    }
}

TEST_F(ModelEditsTest, EditingAManualActivityFirstWritesTheBufferedHistory)
{
    // On a local disk every pass is written at once; where the buffer holds a minute (network file
    // systems) the edit must write it first. Either way the 20 s end up stored once.
    bufferTwentySecondsInTheEditor();

    const std::optional<ActivityRecord> working = manualActivityNamed(QStringLiteral("Working"));
    ASSERT_TRUE(working);
    model->overwriteActivityRecord(working,
                                   ActivityRecord(working->databaseId(),
                                                  titleOf(QStringLiteral("Deep work"), TitleSource::manualActivity),
                                                  working->app(), working->categoryId(), false));
    EXPECT_EQ(historyRows(), 1);
    EXPECT_EQ(countRows(QStringLiteral("SELECT SUM(duration) FROM %1;").arg(historyTable())), 20);
    EXPECT_TRUE(manualActivityNamed(QStringLiteral("Deep work")));
}

TEST_F(ModelEditsTest, BookingManualTimeFirstWritesTheBufferedHistoryAndIsRefusedOverIt)
{
    // Written at once on a local disk, else first by the booking: the booking sees the 20 s either way.
    bufferTwentySecondsInTheEditor();

    const std::optional<ActivityRecord> working = manualActivityNamed(QStringLiteral("Working"));
    ASSERT_TRUE(working);
    SingleHistoryRecord booking(*working);
    SingleTimeRecord time(startTime + 10);
    time.addDuration(10);
    booking.setTime(time);
    EXPECT_EQ(model->bookManualTime(booking), ManualTimeBooking::overlapsHistory);
    EXPECT_EQ(countRows(QStringLiteral("SELECT SUM(duration) FROM %1;").arg(historyTable())), 20);
    EXPECT_EQ(historyRows(QStringLiteral("activity_id = %1").arg(working->databaseId())), 0);

    // Each refusal says why.
    SingleTimeRecord future(startTime + 10);
    future.addDuration(60);
    booking.setTime(future);
    EXPECT_EQ(model->bookManualTime(booking), ManualTimeBooking::endsInFuture);
    booking.setTime(SingleTimeRecord(startTime - 600));
    EXPECT_EQ(model->bookManualTime(booking), ManualTimeBooking::noLength);
    SingleTimeRecord before(startTime - 600);
    before.addDuration(60);
    booking.setTime(before);
    EXPECT_EQ(model->bookManualTime(booking), ManualTimeBooking::booked);
}

TEST_F(ModelEditsTest, ApplicationFieldsAreWrittenButApplicationsAreNotRemoved)
{
    desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
    const int editorId = int(countRows(QStringLiteral("SELECT _id FROM Apps WHERE bundle='editor';")));
    ASSERT_GT(editorId, 0);
    const int leisure = model->categoryIdByName(QStringLiteral("leisure"));
    const AppRecord editor(editorId, QStringLiteral("editor"), QStringLiteral("Editor"), 1, false, false, false);
    model->overwriteAppRecord(
        editor, AppRecord(editorId, QStringLiteral("editor"), QStringLiteral("Editor"), leisure, true, true, true));
    const QList<ActivityRecord> ignored = model->findIgnoredActivitiesAndApps();
    ASSERT_FALSE(ignored.isEmpty());
    EXPECT_EQ(ignored.first().databaseId(), -1);
    EXPECT_EQ(ignored.first().title(), titleOf(QStringLiteral("Editor"), TitleSource::applicationName));
    EXPECT_EQ(ignored.first().categoryId(), leisure);
    EXPECT_EQ(
        countRows(
            QStringLiteral("SELECT track_windows + show_windows_as_activities FROM Apps WHERE _id=%1;").arg(editorId)),
        2);

    model->overwriteAppRecord(editor, std::nullopt);
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM Apps WHERE _id=%1;").arg(editorId)), 1);
}

TEST_F(ModelEditsTest, DefaultCategoriesKeepTheirNamesUserCategoriesChangeFreely)
{
    QSignalSpy posted(&center, &NotificationCenter::posted);
    model->overwriteCategoryRecord(
        std::nullopt, CategoryRecord(-1, QString(), QStringLiteral("Side Projects"), 1, true, false, false));
    const int sideProjects = model->categoryIdByName(QStringLiteral("sideprojects"));
    ASSERT_GT(sideProjects, 0);
    EXPECT_EQ(totalsUpdates(posted), 1);

    const CategoryRecord general = model->findAllCategories().value(model->categoryIdByName(QStringLiteral("general")));
    ASSERT_TRUE(general.isDefault());
    CategoryRecord renamed(general.databaseId(), general.name(), QStringLiteral("Everything"), -1, general.canBeIdle(),
                           true, general.isHidden());
    model->overwriteCategoryRecord(general, renamed);
    const CategoryRecord reread = model->findAllCategories().value(general.databaseId());
    EXPECT_EQ(reread.displayName(), general.displayName());
    EXPECT_EQ(reread.productivity(), -1);

    // A default category is never removed; a user category is.
    model->overwriteCategoryRecord(reread, std::nullopt);
    EXPECT_TRUE(model->findAllCategories().contains(general.databaseId()));
    const CategoryRecord side = model->findAllCategories().value(sideProjects);
    model->overwriteCategoryRecord(side, CategoryRecord(sideProjects, side.name(), QStringLiteral("Hobbies"),
                                                        side.productivity(), false, false, true));
    EXPECT_EQ(model->findAllCategories().value(sideProjects).displayName(), QStringLiteral("Hobbies"));
    EXPECT_TRUE(model->findAllCategories().value(sideProjects).isHidden());
    model->overwriteCategoryRecord(model->findAllCategories().value(sideProjects), std::nullopt);
    EXPECT_FALSE(model->findAllCategories().contains(sideProjects));
}

TEST_F(ModelEditsTest, ProjectsAreAddedChangedAndListedByTitleWhenAsked)
{
    const ProjectRecord beta = addProject(QStringLiteral("beta"));
    const ProjectRecord upperAlpha = addProject(QStringLiteral("Alpha"));
    addProject(QStringLiteral("alpha"));
    ASSERT_GT(beta.databaseId(), 0);
    model->overwriteProjectRecord(upperAlpha, ProjectRecord(upperAlpha.databaseId(), QStringLiteral("Alpha"),
                                                            QStringLiteral("#aa0000"), false, 7));
    EXPECT_EQ(projectTitled(QStringLiteral("Alpha"))->hexColor().toLower(), QStringLiteral("#aa0000"));
    EXPECT_EQ(projectTitled(QStringLiteral("Alpha"))->position(), 7);

    auto titles = [this] {
        QStringList found;
        for (const ProjectRecord& project : model->findActiveProjects(true))
            found.append(project.title());
        return found;
    };
    model->state()->uiState().setProjectsListSortingMode(2);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta")}));
    model->state()->uiState().setProjectsListSortingMode(1);
    EXPECT_EQ(titles().last(), QStringLiteral("Alpha"));

    model->overwriteProjectRecord(
        beta, ProjectRecord(beta.databaseId(), QStringLiteral("beta"), beta.hexColor(), true, beta.position()));
    EXPECT_FALSE(titles().contains(QStringLiteral("beta")));
    EXPECT_EQ(model->findActiveProjects(false).size(), 1);
}

TEST_F(ModelEditsTest, RemovingAProjectTakesItsRulesInvoicesAndTimeAssignmentsWithIt)
{
    const ProjectRecord project = addProjectWithRuleTimeAndInvoice(QStringLiteral("Client"));
    ASSERT_EQ(rulesFor(RuleTargetType::project, project.databaseId()).size(), 1);
    ASSERT_EQ(model->invoicesForProject(project.databaseId()).size(), 1);
    ASSERT_EQ(model->findDurationForProjectId(project.databaseId()), 600);

    model->overwriteProjectRecord(project, std::nullopt);
    EXPECT_FALSE(projectTitled(QStringLiteral("Client")));
    EXPECT_TRUE(rulesFor(RuleTargetType::project, project.databaseId()).isEmpty());
    EXPECT_TRUE(model->invoicesForProject(project.databaseId()).isEmpty());
    EXPECT_FALSE(model->templateForProject(project.databaseId()));
    EXPECT_EQ(historyRows(QStringLiteral("project_id IS NOT NULL")), 0);
    // The time itself stays, without a project.
    EXPECT_EQ(countRows(QStringLiteral("SELECT SUM(duration) FROM %1;").arg(historyTable())), 600);
}

TEST_F(ModelEditsTest, RemovingAProjectIsAllOrNothing)
{
    const ProjectRecord project = addProjectWithRuleTimeAndInvoice(QStringLiteral("Client"));
    ASSERT_EQ(rulesFor(RuleTargetType::project, project.databaseId()).size(), 1);
    ASSERT_EQ(model->invoicesForProject(project.databaseId()).size(), 1);
    ASSERT_EQ(model->findDurationForProjectId(project.databaseId()), 600);

    // Each step failing in turn leaves the project whole: its rule, its invoice and its time.
    for (const QString& refusedTable : {QStringLiteral("Invoices"), historyTable(), QStringLiteral("Projects")}) {
        const QString operation = refusedTable == historyTable() ? QStringLiteral("UPDATE") : QStringLiteral("DELETE");
        ASSERT_TRUE(refuse(operation, refusedTable));
        model->overwriteProjectRecord(project, std::nullopt);
        EXPECT_TRUE(projectTitled(QStringLiteral("Client"))) << refusedTable.toStdString();
        EXPECT_EQ(rulesFor(RuleTargetType::project, project.databaseId()).size(), 1) << refusedTable.toStdString();
        EXPECT_EQ(model->invoicesForProject(project.databaseId()).size(), 1) << refusedTable.toStdString();
        EXPECT_EQ(model->findDurationForProjectId(project.databaseId()), 600) << refusedTable.toStdString();
        ASSERT_TRUE(allow(operation, refusedTable));
    }
    model->overwriteProjectRecord(project, std::nullopt);
    EXPECT_FALSE(projectTitled(QStringLiteral("Client")));
}

TEST_F(ModelEditsTest, RulesAreAddedChangedAndRemoved)
{
    const ProjectRecord project = addProject(QStringLiteral("Client"));
    const ActivityRecord container = *containerNamed(QStringLiteral("Google Trends"));
    model->overwriteRuleRecord(std::nullopt,
                               RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::contains,
                                          QStringLiteral("client"), RuleTargetType::project, project.databaseId(), 9));
    ASSERT_EQ(rulesFor(RuleTargetType::project, project.databaseId()).size(), 1);
    const RuleRecord added = rulesFor(RuleTargetType::project, project.databaseId()).first();
    model->overwriteRuleRecord(added, RuleRecord(added.databaseId(), RuleSourceType::pageUrl, RuleMatchType::equals,
                                                 QStringLiteral("example.org"), RuleTargetType::container,
                                                 container.databaseId(), 10));
    EXPECT_TRUE(rulesFor(RuleTargetType::project, project.databaseId()).isEmpty());
    const QList<RuleRecord> moved = rulesFor(RuleTargetType::container, container.databaseId());
    ASSERT_EQ(moved.size(), 2);
    const RuleRecord changed = moved.last();
    EXPECT_EQ(changed.sourceType(), RuleSourceType::pageUrl);
    EXPECT_EQ(changed.matchType(), RuleMatchType::equals);
    EXPECT_EQ(changed.matchString(), QStringLiteral("example.org"));
    EXPECT_EQ(changed.position(), 10);
    model->overwriteRuleRecord(changed, std::nullopt);
    EXPECT_EQ(rulesFor(RuleTargetType::container, container.databaseId()).size(), 1);
}

TEST_F(ModelEditsTest, AnAlertIsResetWhenTheLastFieldWrittenWasStored)
{
    const QString everyDay = QStringLiteral("1111111");
    model->overwriteAlertRecord(std::nullopt, AlertRecord::productivityAlert(-1, 3600, 0, 1, everyDay));
    // Adding does not reset.
    EXPECT_EQ(alertCalls.calls, QStringList{QStringLiteral("refresh")});
    const AlertRecord stored = model->findAlertsAndReminders().alerts.value(0);
    ASSERT_GT(stored.databaseId(), 0);
    const int general = model->categoryIdByName(QStringLiteral("general"));
    const QString reset = QStringLiteral("resetAlert %1").arg(stored.databaseId());

    struct Case {
        const char* what;
        AlertRecord changed;
        QStringList calls;
        bool stored;
    };
    const QList<Case> cases{
        {"productivity to category",
         AlertRecord::categoryAlert(stored.databaseId(), 3600, 0, general, everyDay),
         {reset, QStringLiteral("refresh")},
         true},
        {"category back to productivity",
         AlertRecord::productivityAlert(stored.databaseId(), 3600, 0, 1, everyDay),
         {reset, QStringLiteral("refresh")},
         true},
        {"nothing changed",
         AlertRecord::productivityAlert(stored.databaseId(), 3600, 0, 1, everyDay),
         {QStringLiteral("refresh")},
         true},
        // The threshold would be written, but the last setter (a mask of the wrong length) fails: the
        // edit is stored whole or not at all, and nothing is reset.
        {"last setter failed",
         AlertRecord::productivityAlert(stored.databaseId(), 1800, 1, 1, QStringLiteral("01")),
         {QStringLiteral("refresh")},
         false},
    };
    for (const Case& item : cases) {
        const AlertRecord before = model->findAlertsAndReminders().alerts.value(0);
        alertCalls.clear();
        EXPECT_EQ(model->overwriteAlertRecord(before, item.changed), item.stored) << item.what;
        EXPECT_EQ(alertCalls.calls, item.calls) << item.what;
        const AlertRecord after = model->findAlertsAndReminders().alerts.value(0);
        const AlertRecord& expected = item.stored ? item.changed : before;
        EXPECT_EQ(after.isSpecificCategory(), expected.isSpecificCategory()) << item.what;
        EXPECT_EQ(after.thresholdSec(), expected.thresholdSec()) << item.what;
        EXPECT_EQ(after.periodType(), expected.periodType()) << item.what;
    }
    EXPECT_EQ(model->findAlertsAndReminders().alerts.value(0).daysMask(), everyDay);

    alertCalls.clear();
    model->overwriteAlertRecord(model->findAlertsAndReminders().alerts.value(0), std::nullopt);
    EXPECT_TRUE(model->findAlertsAndReminders().alerts.isEmpty());
    EXPECT_EQ(alertCalls.calls, (QStringList{reset, QStringLiteral("refresh")}));
}

TEST_F(ModelEditsTest, AReminderIsResetWhenAddedChangedOrRemoved)
{
    const QString weekdays = QStringLiteral("0111110");
    model->overwriteReminderRecord(std::nullopt, ReminderRecord(-1, 1800, QStringLiteral("Stretch"), weekdays));
    const ReminderRecord stored = model->findAlertsAndReminders().reminders.value(0);
    ASSERT_GT(stored.databaseId(), 0);
    const QString reset = QStringLiteral("resetReminderTime %1").arg(stored.databaseId());
    EXPECT_EQ(alertCalls.calls, (QStringList{reset, QStringLiteral("refresh")}));

    alertCalls.clear();
    model->overwriteReminderRecord(stored, stored);
    EXPECT_EQ(alertCalls.calls, QStringList{QStringLiteral("refresh")});

    alertCalls.clear();
    model->overwriteReminderRecord(stored, ReminderRecord(stored.databaseId(), 2400, QStringLiteral("Walk"), weekdays));
    EXPECT_EQ(alertCalls.calls, (QStringList{reset, QStringLiteral("refresh")}));
    EXPECT_EQ(model->findAlertsAndReminders().reminders.value(0).name(), QStringLiteral("Walk"));
    EXPECT_EQ(model->findAlertsAndReminders().reminders.value(0).intervalSec(), 2400);

    // An empty name is refused: as the last setter failed, nothing is reset.
    alertCalls.clear();
    model->overwriteReminderRecord(model->findAlertsAndReminders().reminders.value(0),
                                   ReminderRecord(stored.databaseId(), 2400, QString(), weekdays));
    EXPECT_EQ(alertCalls.calls, QStringList{QStringLiteral("refresh")});

    alertCalls.clear();
    model->overwriteReminderRecord(model->findAlertsAndReminders().reminders.value(0), std::nullopt);
    EXPECT_TRUE(model->findAlertsAndReminders().reminders.isEmpty());
    EXPECT_EQ(alertCalls.calls, (QStringList{reset, QStringLiteral("refresh")}));
}

TEST_F(ModelEditsTest, AlertEventsAreReplacedAndRemoved)
{
    model->overwriteAlertRecord(std::nullopt,
                                AlertRecord::productivityAlert(-1, 3600, 0, 1, QStringLiteral("1111111")));
    const AlertRecord alert = model->findAlertsAndReminders().alerts.value(0);
    alertCalls.clear();
    const AlertWebhook webhook(-1, QStringLiteral("https://hooks.example.org/t"), AlertWebhook::methodPost, {});
    const AlertScript script(-1, AlertScript::typeScriptSource, QStringLiteral("echo hi"));
    model->updateEventsForAlert(alert, webhook, script);
    EXPECT_TRUE(model->findAlertsAndReminders().alerts.value(0).hasEvents());
    model->updateEventsForAlert(alert, std::nullopt, std::nullopt);
    EXPECT_FALSE(model->findAlertsAndReminders().alerts.value(0).hasEvents());
    EXPECT_TRUE(alertCalls.calls.isEmpty());
}

TEST_F(ModelEditsTest, NotesAreAddedChangedAndRemoved)
{
    const TimeRange hour = TimeRange::withBounds(startTime - 3600, startTime);
    model->overwriteNoteRecord(std::nullopt, NoteRecord(-1, startTime - 60, QStringLiteral("call")));
    const NoteRecord stored = model->findNotesForTimeRange(hour).value(0);
    ASSERT_GT(stored.databaseId(), 0);
    model->overwriteNoteRecord(stored,
                               NoteRecord(stored.databaseId(), stored.timestamp(), QStringLiteral("call back")));
    EXPECT_EQ(model->findNotesForTimeRange(hour).value(0).text(), QStringLiteral("call back"));
    model->overwriteNoteRecord(model->findNotesForTimeRange(hour).value(0), std::nullopt);
    EXPECT_TRUE(model->findNotesForTimeRange(hour).isEmpty());
}

TEST_F(ModelEditsTest, InvoicesAreAddedFromTemplatesChangedPaidAndRemoved)
{
    const ProjectRecord project = addProject(QStringLiteral("Client"));
    InvoiceRecord issued(-1, false, project.databaseId(), false);
    issued.setupNumber(QStringLiteral("7"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"));
    issued.seal();
    ASSERT_TRUE(model->overwriteInvoiceRecord(std::nullopt, issued));
    const std::optional<InvoiceRecord> projectTemplate = model->templateForProject(project.databaseId());
    ASSERT_TRUE(projectTemplate);

    // A template turned into an invoice is a new invoice; the template stays.
    InvoiceRecord fromTemplate(projectTemplate->databaseId(), false, project.databaseId(), false);
    fromTemplate.setupNumber(QStringLiteral("8"), QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30"));
    fromTemplate.seal();
    ASSERT_TRUE(model->overwriteInvoiceRecord(projectTemplate, fromTemplate));
    QList<InvoiceRecord> invoices = model->invoicesForProject(project.databaseId());
    ASSERT_EQ(invoices.size(), 2);
    EXPECT_TRUE(model->templateForProject(project.databaseId()));

    const InvoiceRecord first = invoices.first();
    EXPECT_TRUE(model->setInvoiceWithId(first.databaseId(), true));
    InvoiceRecord renumbered(first.databaseId(), false, project.databaseId(), true);
    renumbered.setupNumber(QStringLiteral("7a"), first.issueDay(), first.payDueDay());
    renumbered.seal();
    EXPECT_TRUE(model->overwriteInvoiceRecord(first, renumbered));
    invoices = model->invoicesForProject(project.databaseId());
    EXPECT_EQ(invoices.first().number(), QStringLiteral("7a"));
    EXPECT_TRUE(invoices.first().isPaid());

    EXPECT_TRUE(model->overwriteInvoiceRecord(invoices.first(), std::nullopt));
    EXPECT_EQ(model->invoicesForProject(project.databaseId()).size(), 1);
    EXPECT_FALSE(model->overwriteInvoiceRecord(std::nullopt, std::nullopt));
}

TEST_F(ModelEditsTest, ManualTimeIsRecordedAndRemovedOnlyForManualActivities)
{
    QSignalSpy posted(&center, &NotificationCenter::posted);
    ASSERT_TRUE(recordManualTime(QStringLiteral("Thinking"), startTime - 3600, 150));
    EXPECT_EQ(totalsUpdates(posted), 1);
    // Cut at minute boundaries.
    EXPECT_EQ(historyRows(), 3);
    // Overlapping time is refused.
    EXPECT_FALSE(recordManualTime(QStringLiteral("Working"), startTime - 3600 + 60, 60));

    const TimeRange hour = TimeRange::withBounds(startTime - 3600, startTime);
    const ActivityRecord container = *containerNamed(QStringLiteral("Google Trends"));
    EXPECT_FALSE(model->removeManualTime(container.databaseId(), hour));
    EXPECT_EQ(historyRows(), 3);
    EXPECT_TRUE(model->removeManualTime(manualActivityNamed(QStringLiteral("Thinking"))->databaseId(), hour));
    EXPECT_EQ(historyRows(), 0);
    EXPECT_EQ(model->todayDynamicTotals()->allDurationsSum(), 0);

    QList<ActivityRecord> reordered = model->findManualActivities();
    std::reverse(reordered.begin(), reordered.end());
    ASSERT_TRUE(model->setManualActivityPositions(reordered));
    EXPECT_EQ(model->findManualActivities().first().title().text(), reordered.first().title().text());
}

TEST_F(ModelEditsTest, HistoryFromTheFutureIsRemovedOnlyAfterTheSafetyBackup)
{
    ASSERT_TRUE(recordManualTime(QStringLiteral("Working"), startTime - 600, 60));
    // A span "from the future": the clock was wrong when it was written.
    ASSERT_TRUE(runOnUserDatabase(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration) SELECT "
                                                 "activity_id, %2, 60 FROM %1 LIMIT 1;")
                                      .arg(historyTable())
                                      .arg(startTime + 3600)));
    ASSERT_EQ(historyRows(), 2);

    // A folder where the backup file has to go makes the backup fail.
    const QString backupName =
        QStringLiteral("Backup_%1.sqlite")
            .arg(QDateTime::fromSecsSinceEpoch(startTime).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    QDir folder(programFolder());
    ASSERT_TRUE(folder.mkpath(backupName + QStringLiteral("/occupied")));
    EXPECT_FALSE(model->removeHistoryFromFuture());
    EXPECT_EQ(historyRows(), 2);

    ASSERT_TRUE(QDir(folder.filePath(backupName)).removeRecursively());
    EXPECT_TRUE(model->removeHistoryFromFuture());
    EXPECT_EQ(historyRows(), 1);
    EXPECT_TRUE(QFileInfo(folder.filePath(backupName)).isFile());
    EXPECT_EQ(model->firstHistoryRecordStartTime(), startTime - 600);
}

TEST_F(ModelEditsTest, DayRangesAreAssignedAndRemoved)
{
    const ProjectRecord project = addProject(QStringLiteral("Client"));
    ASSERT_TRUE(recordManualTime(QStringLiteral("Working"), startTime - 3600, 120));
    const QList<HistoryDayRange> ranges{{startTime - 3600, 120}};
    EXPECT_TRUE(model->assignHistoryDayRanges(ranges, project.databaseId()));
    EXPECT_EQ(model->findDurationForProjectId(project.databaseId()), 120);
    EXPECT_EQ(model->findProjectTimestampBefore(project.databaseId(), startTime), startTime - 3600 + 60);
    EXPECT_EQ(model->findProjectTimestampAfter(project.databaseId(), startTime - 7200), startTime - 3600);
    EXPECT_EQ(model->findGroupedDurationsForProjectId(project.databaseId(), 86400).size(), 1);
    EXPECT_TRUE(model->removeHistoryDayRanges(ranges));
    EXPECT_EQ(model->findDurationForProjectId(project.databaseId()), 0);
}

} // namespace

namespace {

TEST_F(ModelEditsTest, MaintenanceStepsAndQueriesReachTheStores)
{
    const ProjectRecord project = addProject(QStringLiteral("Client"));
    ASSERT_TRUE(recordManualTime(QStringLiteral("Working"), startTime - 3600, 60));
    const ActivityRecord working = *manualActivityNamed(QStringLiteral("Working"));
    const TimeRange hour = TimeRange::withBounds(startTime - 3600, startTime);

    EXPECT_TRUE(model->assignRecords({working.databaseId()}, hour, -1, project.databaseId()));
    EXPECT_EQ(model->findDurationForProjectId(project.databaseId()), 60);
    EXPECT_FALSE(model->assignRecords({working.databaseId()}, hour, project.databaseId(), project.databaseId()));
    EXPECT_EQ(model->findCategoriesForActivityIds({working.databaseId()}).value(working.databaseId()),
              working.categoryId());

    EXPECT_TRUE(model->createCleanupBackup());
    EXPECT_FALSE(QDir(programFolder()).entryList({QStringLiteral("Backup_*.sqlite")}, QDir::Files).isEmpty());
    // This month's table is not old: nothing is dropped.
    EXPECT_TRUE(model->findOldTables().isEmpty());
    EXPECT_FALSE(model->dropOldTables({historyTable()}));
    EXPECT_EQ(historyRows(), 1);

    // Manual activities never age; nothing else was used.
    EXPECT_TRUE(model->findActivityIdsOlderThan(startTime + 60).isEmpty());
    EXPECT_TRUE(model->cleanupActivitiesByIds({}));
    EXPECT_TRUE(model->cleanupAppsByIds({}));
    // The manual activities' wrapper never ages either.
    EXPECT_FALSE(
        model->findAppIdsOlderThan(startTime + 60).contains(model->findOrAddManualActivityWrapper()->databaseId()));
}

} // namespace

namespace {

// Edits whose second field the database refuses, one per record kind: the Model answers false, logs
// the kind, leaves the row as it was and resets no alert or reminder.
struct SecondFieldRefusedCase {
    const char* name;
    const char* table;
    const char* secondColumn;
    // Adds a record of the kind and answers its row id.
    std::function<int(ModelFixture&)> add;
    // Asks the Model to change the record's first two fields; answers the Model's answer.
    std::function<bool(ModelFixture&, int id)> editFirstTwoFields;
};

int categoryNamed(ModelFixture& fixture, const char* name)
{
    return fixture.model->categoryIdByName(QString::fromLatin1(name));
}

std::optional<ProjectRecord> projectWithId(ModelFixture& fixture, int id)
{
    for (const ProjectRecord& project : fixture.model->findActiveProjects(true)) {
        if (project.databaseId() == id)
            return project;
    }
    return std::nullopt;
}

const QString everyDay = QStringLiteral("1111111");

const SecondFieldRefusedCase secondFieldRefusedCases[] = {
    {"Activity", "Activities", "category_id",
     [](ModelFixture& f) {
         const ActivityRecord reading(-1, titleOf(QStringLiteral("Reading"), TitleSource::manualActivity),
                                      f.model->findOrAddManualActivityWrapper(), categoryNamed(f, "general"), false);
         f.model->overwriteActivityRecord(std::nullopt, reading);
         const QList<ActivityRecord> added = f.model->findManualActivities();
         return added.isEmpty() ? -1 : added.first().databaseId();
     },
     [](ModelFixture& f, int) {
         const ActivityRecord before = f.model->findManualActivities().first();
         return f.model->overwriteActivityRecord(
             before,
             ActivityRecord(before.databaseId(), before.title(), before.app(), categoryNamed(f, "leisure"), true));
     }},
    {"Application", "Apps", "category_id",
     [](ModelFixture& f) {
         f.desktop.activate(QStringLiteral("Editor"), 4001, QStringLiteral("notes.txt"));
         return int(f.countRows(QStringLiteral("SELECT _id FROM Apps WHERE bundle='editor';")));
     },
     [](ModelFixture& f, int id) {
         const int category = int(f.countRows(QStringLiteral("SELECT category_id FROM Apps WHERE _id=%1;").arg(id)));
         const AppRecord before(id, QStringLiteral("editor"), QStringLiteral("Editor"), category, false, false, false);
         return f.model->overwriteAppRecord(before, AppRecord(id, QStringLiteral("editor"), QStringLiteral("Editor"),
                                                              categoryNamed(f, "leisure"), false, false, true));
     }},
    {"Category", "Categories", "productivity",
     [](ModelFixture& f) {
         f.model->overwriteCategoryRecord(
             std::nullopt, CategoryRecord(-1, QString(), QStringLiteral("Side Projects"), 1, true, false, false));
         return categoryNamed(f, "sideprojects");
     },
     [](ModelFixture& f, int id) {
         const CategoryRecord before = f.model->findAllCategories().value(id);
         return f.model->overwriteCategoryRecord(before, CategoryRecord(id, before.name(), QStringLiteral("Hobbies"),
                                                                        -1, before.canBeIdle(), false, false));
     }},
    {"Project", "Projects", "hex_color",
     [](ModelFixture& f) {
         f.model->overwriteProjectRecord(
             std::nullopt, ProjectRecord(-1, QStringLiteral("Client"), QStringLiteral("#336699"), false, 0));
         return f.model->findActiveProjects(true).value(0).databaseId();
     },
     [](ModelFixture& f, int id) {
         const ProjectRecord before = projectWithId(f, id).value_or(ProjectRecord());
         return f.model->overwriteProjectRecord(
             before,
             ProjectRecord(id, QStringLiteral("Customer"), QStringLiteral("#aa0000"), false, before.position()));
     }},
    {"Rule", "Rules", "match_type",
     [](ModelFixture& f) {
         f.model->overwriteProjectRecord(
             std::nullopt, ProjectRecord(-1, QStringLiteral("Client"), QStringLiteral("#336699"), false, 0));
         f.model->overwriteRuleRecord(std::nullopt,
                                      RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::contains,
                                                 QStringLiteral("client"), RuleTargetType::project,
                                                 f.model->findActiveProjects(true).value(0).databaseId(), 9));
         return f.model->findRules().last().databaseId();
     },
     [](ModelFixture& f, int id) {
         const RuleRecord before = f.model->findRules().last();
         return f.model->overwriteRuleRecord(before, RuleRecord(id, RuleSourceType::pageUrl, RuleMatchType::equals,
                                                                before.matchString(), before.targetType(),
                                                                before.targetDatabaseId(), before.position()));
     }},
    {"Alert", "Alerts", "period_type",
     [](ModelFixture& f) {
         f.model->overwriteAlertRecord(std::nullopt, AlertRecord::productivityAlert(-1, 3600, 0, 1, everyDay));
         return f.model->findAlertsAndReminders().alerts.value(0).databaseId();
     },
     [](ModelFixture& f, int id) {
         const AlertRecord before = f.model->findAlertsAndReminders().alerts.value(0);
         return f.model->overwriteAlertRecord(before, AlertRecord::productivityAlert(id, 1800, 1, 1, everyDay));
     }},
    {"Reminder", "Reminders", "name",
     [](ModelFixture& f) {
         f.model->overwriteReminderRecord(std::nullopt, ReminderRecord(-1, 1800, QStringLiteral("Stretch"), everyDay));
         return f.model->findAlertsAndReminders().reminders.value(0).databaseId();
     },
     [](ModelFixture& f, int id) {
         const ReminderRecord before = f.model->findAlertsAndReminders().reminders.value(0);
         return f.model->overwriteReminderRecord(before, ReminderRecord(id, 2400, QStringLiteral("Walk"), everyDay));
     }},
};

class SecondFieldRefusedTest : public ModelEditsTest, public ::testing::WithParamInterface<SecondFieldRefusedCase> {
protected:
    // Every column of the record's row, as text.
    QStringList row(int id)
    {
        DatabaseConnection connection(userDatabasePath());
        if (!connection.open())
            return {};
        DatabaseCursor cursor = connection.query(
            QStringLiteral("SELECT * FROM %1 WHERE _id=%2;").arg(QLatin1String(GetParam().table)).arg(id));
        QStringList columns;
        if (cursor.next()) {
            for (int column = 0; column < cursor.columnCount(); ++column)
                columns.append(cursor.textValue(column).value_or(QStringLiteral("NULL")));
        }
        return columns;
    }
};

} // namespace

TEST_P(SecondFieldRefusedTest, LeavesTheRecordAsItWasAndAnswersFalse)
{
    const SecondFieldRefusedCase& kind = GetParam();
    const int id = kind.add(*this);
    ASSERT_GT(id, 0);
    const QStringList before = row(id);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(runOnUserDatabase(QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE OF %1 ON %2 "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                      .arg(QLatin1String(kind.secondColumn), QLatin1String(kind.table))));
    alertCalls.clear();
    LogCapture log;
    EXPECT_FALSE(kind.editFirstTwoFields(*this, id));
    EXPECT_EQ(row(id), before);
    EXPECT_TRUE(log.contains("~x~> The ")) << log.text();
    EXPECT_TRUE(alertCalls.calls.filter(QStringLiteral("reset")).isEmpty())
        << alertCalls.calls.join(u' ').toStdString();

    // Without the refusal the same edit is stored whole.
    ASSERT_TRUE(runOnUserDatabase(QStringLiteral("DROP TRIGGER refuse_second;")));
    EXPECT_TRUE(kind.editFirstTwoFields(*this, id));
    EXPECT_NE(row(id), before);
}

INSTANTIATE_TEST_SUITE_P(ModelEditsTest, SecondFieldRefusedTest, ::testing::ValuesIn(secondFieldRefusedCases),
                         TestNames::ByName());
