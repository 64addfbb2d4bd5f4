#include "StoreTestSupport.h"

#include "LogCapture.h"
#include "core/Title.h"
#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseProjects.h"
#include "core/database/DatabaseRules.h"

#include <gtest/gtest.h>

namespace {

class DatabaseRulesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        rules = manager->rules();
        ASSERT_NE(rules, nullptr);
        const std::optional<ProjectRecord> project = manager->projects()->addNewProject(
            ProjectRecord(-1, QStringLiteral("Target"), QStringLiteral("#112233"), false, 0));
        ASSERT_TRUE(project.has_value());
        projectId = project->databaseId();
        containerId = addActivity(QStringLiteral("Container"));
    }

    RuleRecord projectRule(int position, const QString& text = QStringLiteral("example.org"))
    {
        return RuleRecord(-1, RuleSourceType::pageUrl, RuleMatchType::contains, text, RuleTargetType::project,
                          projectId, position);
    }

    RuleRecord add(const RuleRecord& rule)
    {
        const std::optional<RuleRecord> stored = rules->addNewRule(rule);
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(rule);
    }

    QList<int> positions()
    {
        QList<int> result;
        for (const RuleRecord& rule : rules->findRules())
            result.append(rule.position());
        return result;
    }

    // A stored container activity for the default rules.
    ActivityRecord container(const QString& title)
    {
        return ActivityRecord(addActivity(title), *Title::titleWithText(title, 888), std::nullopt, anyCategoryId(),
                              false);
    }

    DatabaseRules* rules = nullptr;
    int projectId = -1;
    int containerId = -1;
};

TEST_F(DatabaseRulesTest, RulesComeInPositionOrder)
{
    EXPECT_TRUE(rules->findRules().isEmpty());
    add(projectRule(5));
    add(projectRule(0));
    add(projectRule(2));
    EXPECT_EQ(positions(), (QList<int>{0, 2, 5}));
}

TEST_F(DatabaseRulesTest, AddedRuleReadsBackWithEveryField)
{
    const RuleRecord stored =
        add(RuleRecord(-1, RuleSourceType::windowTitle, RuleMatchType::regex, QStringLiteral("^Report \\d+$"),
                       RuleTargetType::container, containerId, 7));
    EXPECT_GT(stored.databaseId(), 0);
    EXPECT_EQ(stored.sourceType(), RuleSourceType::windowTitle);
    EXPECT_EQ(stored.matchType(), RuleMatchType::regex);
    EXPECT_EQ(stored.matchString(), QStringLiteral("^Report \\d+$"));
    EXPECT_EQ(stored.targetType(), RuleTargetType::container);
    EXPECT_EQ(stored.targetDatabaseId(), containerId);
    EXPECT_EQ(stored.position(), 7);
}

TEST_F(DatabaseRulesTest, RuleWithAMissingTargetIsRefused)
{
    struct Case {
        int targetType;
        int targetId;
    };
    for (const Case& refused :
         {Case{RuleTargetType::project, 9999}, Case{RuleTargetType::container, 9999}, Case{83, projectId}}) {
        LogCapture log;
        EXPECT_FALSE(rules
                         ->addNewRule(RuleRecord(-1, RuleSourceType::pageUrl, RuleMatchType::contains,
                                                 QStringLiteral("x"), refused.targetType, refused.targetId, 0))
                         .has_value());
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> No foreign key for target: %1 (id: %2)")
                                               .arg(refused.targetType)
                                               .arg(refused.targetId)});
    }
    EXPECT_EQ(countRows(QStringLiteral("Rules")), 0);
}

TEST_F(DatabaseRulesTest, RemovingLeavesAGapAndRepositioningChangesOneRow)
{
    add(projectRule(0));
    const RuleRecord middle = add(projectRule(1));
    const RuleRecord last = add(projectRule(2));
    EXPECT_TRUE(rules->removeRule(middle));
    EXPECT_EQ(positions(), (QList<int>{0, 2}));
    EXPECT_TRUE(rules->removeRule(middle));

    const std::optional<RuleRecord> moved = rules->setRuleToPosition(last, -1);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->position(), -1);
    EXPECT_EQ(last.position(), 2);
    EXPECT_EQ(positions(), (QList<int>{-1, 0}));
    EXPECT_EQ(rules->findRules().at(0).databaseId(), last.databaseId());
}

TEST_F(DatabaseRulesTest, SettersChangeOneFieldEach)
{
    const RuleRecord rule = add(projectRule(0));
    EXPECT_EQ(rules->setRuleToSourceType(rule, RuleSourceType::chatName)->sourceType(), RuleSourceType::chatName);
    EXPECT_EQ(rules->setRuleToMatchType(rule, RuleMatchType::equals)->matchType(), RuleMatchType::equals);
    EXPECT_EQ(rules->setRuleToMatchString(rule, QStringLiteral("new text"))->matchString(), QStringLiteral("new text"));
    const RuleRecord stored = rules->findRules().at(0);
    EXPECT_EQ(stored.sourceType(), RuleSourceType::chatName);
    EXPECT_EQ(stored.matchType(), RuleMatchType::equals);
    EXPECT_EQ(stored.matchString(), QStringLiteral("new text"));
}

TEST_F(DatabaseRulesTest, EmptyMatchTextChangesNothing)
{
    const RuleRecord rule = add(projectRule(0, QStringLiteral("kept")));
    LogCapture log;
    EXPECT_FALSE(rules->setRuleToMatchString(rule, QString()).has_value());
    EXPECT_FALSE(rules->setRuleToMatchString(rule, std::nullopt).has_value());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(rules->findRules().at(0).matchString(), QStringLiteral("kept"));
}

TEST_F(DatabaseRulesTest, TargetChangesOnlyToAStoredTarget)
{
    const RuleRecord rule = add(projectRule(0));
    const std::optional<RuleRecord> changed = rules->setRuleToTargetType(rule, RuleTargetType::container, containerId);
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->targetType(), RuleTargetType::container);
    EXPECT_EQ(changed->targetDatabaseId(), containerId);

    LogCapture log;
    EXPECT_FALSE(rules->setRuleToTargetType(*changed, RuleTargetType::container, 5555).has_value());
    EXPECT_EQ(log.lines().size(), 1);
    const RuleRecord stored = rules->findRules().at(0);
    EXPECT_EQ(stored.targetType(), RuleTargetType::container);
    EXPECT_EQ(stored.targetDatabaseId(), containerId);
}

TEST_F(DatabaseRulesTest, SetterOnARemovedRuleLogsTheReadBack)
{
    const RuleRecord rule = add(projectRule(0));
    ASSERT_TRUE(rules->removeRule(rule));
    LogCapture log;
    EXPECT_FALSE(rules->setRuleToMatchType(rule, RuleMatchType::equals).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't get changed rule (match_type) from the table!")});
}

TEST_F(DatabaseRulesTest, FailedUpdateIsLoggedWithTheDatabaseError)
{
    const RuleRecord rule = add(projectRule(3));
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TRIGGER keep_rules BEFORE UPDATE ON Rules BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    LogCapture log;
    EXPECT_FALSE(rules->setRuleToPosition(rule, 0).has_value());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't update rule position: refused")});
    EXPECT_EQ(positions(), QList<int>{3});
}

TEST_F(DatabaseRulesTest, RemovingATargetsRulesLeavesOtherKindsWithTheSameId)
{
    // A container whose id equals the project's id, so only the type tells the targets apart.
    ASSERT_TRUE(
        user().execute(QStringLiteral("UPDATE Activities SET _id=:new WHERE _id=:old;"), {projectId, containerId}));
    add(projectRule(4));
    add(projectRule(0));
    add(RuleRecord(-1, RuleSourceType::anySource, RuleMatchType::contains, QStringLiteral("c"),
                   RuleTargetType::container, projectId, 1));

    EXPECT_TRUE(rules->removeRulesForTargetType(RuleTargetType::project, projectId));
    const QList<RuleRecord> left = rules->findRules();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).targetType(), RuleTargetType::container);
    EXPECT_TRUE(rules->removeRulesForTargetType(RuleTargetType::project, projectId));
}

TEST_F(DatabaseRulesTest, DefaultContainersGetTheirThreeRulesOnce)
{
    const ActivityRecord business = container(DatabaseRules::facebookBusinessContainerTitle());
    const ActivityRecord trends = container(DatabaseRules::googleTrendsContainerTitle());
    rules->addRulesForDefaultContainers({business, trends});

    const QList<RuleRecord> added = rules->findRules();
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(positions(), (QList<int>{0, 1, 2}));
    for (const RuleRecord& rule : added) {
        EXPECT_EQ(rule.sourceType(), RuleSourceType::pageUrl);
        EXPECT_EQ(rule.targetType(), RuleTargetType::container);
    }
    EXPECT_EQ(added.at(0).targetDatabaseId(), business.databaseId());
    EXPECT_EQ(added.at(0).matchType(), RuleMatchType::contains);
    EXPECT_TRUE(added.at(0).matchString().endsWith(QStringLiteral("/business")));
    EXPECT_TRUE(added.at(1).matchString().endsWith(QStringLiteral("/campaign")));
    EXPECT_EQ(added.at(2).targetDatabaseId(), trends.databaseId());
    EXPECT_EQ(added.at(2).matchType(), RuleMatchType::regex);
    RuleRecord pattern = added.at(2);
    EXPECT_TRUE(
        pattern.ruleAppliesFor(QStringLiteral("https://www.google.co.uk/trends/explore"), RuleSourceType::pageUrl));
    EXPECT_FALSE(pattern.ruleAppliesFor(QStringLiteral("https://www.google.co.uk/search"), RuleSourceType::pageUrl));

    rules->addRulesForDefaultContainers({business, trends});
    EXPECT_EQ(rules->findRules().size(), 3);
}

TEST_F(DatabaseRulesTest, FirstLaunchContainersGetTheirRules)
{
    ASSERT_TRUE(user().execute(QStringLiteral("DELETE FROM Activities WHERE _id=:id;"), {containerId}));
    const std::optional<QList<ActivityRecord>> containers = manager->activities()->createDefaultContainers();
    ASSERT_TRUE(containers.has_value());
    rules->addRulesForDefaultContainers(*containers);
    EXPECT_EQ(positions(), (QList<int>{0, 1, 2}));
    for (const RuleRecord& rule : rules->findRules())
        EXPECT_TRUE(rules->foreignKeyExists(rule.targetDatabaseId(), RuleTargetType::container));
}

TEST_F(DatabaseRulesTest, DefaultRulesNeedExactlyTheTwoContainersOnAnEmptyTable)
{
    const ActivityRecord business = container(DatabaseRules::facebookBusinessContainerTitle());
    const ActivityRecord trends = container(DatabaseRules::googleTrendsContainerTitle());
    const ActivityRecord other = container(QStringLiteral("Mail"));
    const ActivityRecord another = container(QStringLiteral("facebook business"));
    for (const QList<ActivityRecord>& given :
         {QList<ActivityRecord>{}, QList<ActivityRecord>{business}, QList<ActivityRecord>{business, trends, other},
          QList<ActivityRecord>{other, another}}) {
        rules->addRulesForDefaultContainers(given);
        EXPECT_TRUE(rules->findRules().isEmpty());
    }

    add(projectRule(0));
    rules->addRulesForDefaultContainers({business, trends});
    EXPECT_EQ(rules->findRules().size(), 1);
}

} // namespace
