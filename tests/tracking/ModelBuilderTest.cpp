// The test support's builders store what they say, where the screens will read it: through the
// Model's own queries.
#include "ModelBuilder.h"
#include "ModelFixture.h"

#include "core/database/DatabaseHistoryTables.h"

#include <gtest/gtest.h>

namespace {

class ModelBuilderTest : public ::testing::Test, public ModelFixture {
protected:
    void SetUp() override { ASSERT_EQ(model->startupProblem(), Model::StartupProblem::none); }

    ModelBuilder build{start()};
};

TEST_F(ModelBuilderTest, TrackedTimeIsCutAtEveryMinuteAndCountsInTheTotals)
{
    const std::optional<ActivityRecord> editor = build.activity(
        QStringLiteral("org.gnome.TextEditor"), QStringLiteral("plan.txt"), 111, QStringLiteral("development"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->categoryId(), build.categoryId(QStringLiteral("development")));
    // 10:59:30 to 11:01:10 is written as 30 + 60 + 10 seconds.
    ASSERT_TRUE(build.historySpan(*editor, startTime - 30, 100));
    // Older time is stored too: the builder is not the tracker.
    ASSERT_TRUE(build.historySpan(*editor, startTime - 3600, 60));
    EXPECT_EQ(
        countRows(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(DatabaseHistoryTables::tableNameForTime(startTime))),
        4);
    model->refreshTodayDynamicTotals();
    EXPECT_EQ(model->todayDynamicTotals()->productiveDurationsSum(), 160);
}

TEST_F(ModelBuilderTest, ManualTimeIsBookedAsTheEntryBooksIt)
{
    const std::optional<ProjectRecord> client = build.project(QStringLiteral("Client"));
    ASSERT_TRUE(client);
    EXPECT_TRUE(build.manualTime(QStringLiteral("Meeting"), startTime - 7200, 1800, client->databaseId()));
    // The Model refuses an overlap, and so does the builder.
    EXPECT_FALSE(build.manualTime(QStringLiteral("Meeting"), startTime - 6000, 60));
    EXPECT_TRUE(build.manualActivity(QStringLiteral("Meeting")));
    EXPECT_EQ(model->findDurationForProjectId(client->databaseId()), 1800);
}

TEST_F(ModelBuilderTest, ProjectsRatesAndInvoices)
{
    const std::optional<ProjectRecord> first = build.project(QStringLiteral("First"));
    const std::optional<ProjectRecord> rated =
        build.projectWithRates(QStringLiteral("Rated"), Decimal::fromString(QStringLiteral("80")).value(),
                               {{QStringLiteral("Design"), Decimal::fromString(QStringLiteral("95.50")).value()}});
    ASSERT_TRUE(first && rated);
    EXPECT_EQ(rated->position(), first->position() + 1);
    const QHash<QString, Decimal> rates = model->ratesForProject(rated->databaseId());
    EXPECT_EQ(rates.value(QString()), Decimal::fromString(QStringLiteral("80")).value());
    EXPECT_EQ(rates.value(QStringLiteral("Design")), Decimal::fromString(QStringLiteral("95.5")).value());

    const std::optional<InvoiceRecord> invoice =
        build.invoice(*rated, QStringLiteral("2026-007"),
                      {InvoiceItem(QStringLiteral("Work"), 3600, Decimal::fromString(QStringLiteral("80")), true)});
    ASSERT_TRUE(invoice);
    EXPECT_GT(invoice->databaseId(), 0);
    const QList<InvoiceRecord> all = model->findAllInvoices();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const InvoiceRecord& each) { return !each.isTemplate(); }), 1);
}

TEST_F(ModelBuilderTest, RulesAlertsRemindersAndNotes)
{
    const std::optional<ProjectRecord> client = build.project(QStringLiteral("Client"));
    ASSERT_TRUE(client);
    const qsizetype rulesBefore = model->findRules().size();
    const std::optional<RuleRecord> rule =
        build.rule(RuleSourceType::windowTitle, RuleMatchType::contains, QStringLiteral("client"),
                   RuleTargetType::project, client->databaseId());
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->matchString(), QStringLiteral("client"));
    EXPECT_EQ(model->findRules().size(), rulesBefore + 1);

    const std::optional<AlertRecord> alert = build.productivityAlert(7200, -1);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->thresholdSec(), 7200);
    const std::optional<ReminderRecord> reminder = build.reminder(1800, QStringLiteral("Stretch"));
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->intervalSec(), 1800);

    const std::optional<NoteRecord> note = build.note(startTime - 600, QStringLiteral("Call with the client"));
    ASSERT_TRUE(note);
    EXPECT_GT(note->databaseId(), 0);
}

} // namespace
