#include "CatalogueTestSupport.h"

#include "LogCapture.h"
#include "core/database/DatabaseTransaction.h"

#include <gtest/gtest.h>

namespace {

class DatabaseContainersAndManualActivitiesTest : public CatalogueTest {
protected:
    static QStringList titlesOf(const QList<ActivityRecord>& records)
    {
        QStringList titles;
        for (const ActivityRecord& record : records)
            titles.append(record.title().text());
        return titles;
    }

    ActivityRecord manualRecord(const QString& text, const QString& categoryKey = QStringLiteral("general"))
    {
        return ActivityRecord(-1, *Title::titleWithText(text, TitleSource::manualActivity),
                              apps().findOrAddManualActivityWrapper(), categoryId(categoryKey), false);
    }

    QList<int> positionsInListOrder()
    {
        const QHash<int, int> positions = activities().findManualActivityPositions();
        QList<int> ordered;
        for (const ActivityRecord& record : activities().findManualActivities())
            ordered.append(positions.value(record.databaseId(), -1));
        return ordered;
    }

    void injectFailureWhen(const QString& event, const QString& table, const QString& condition)
    {
        ASSERT_TRUE(user().executeScript(QStringLiteral("CREATE TRIGGER injected_failure BEFORE %1 ON %2 WHEN %3 "
                                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                                             .arg(event, table, condition)));
    }
};

TEST_F(DatabaseContainersAndManualActivitiesTest, DefaultContainersAreMadeOnce)
{
    const std::optional<QList<ActivityRecord>> containers = activities().createDefaultContainers();
    ASSERT_TRUE(containers);
    EXPECT_EQ(titlesOf(*containers),
              (QStringList{QStringLiteral("Facebook Business"), QStringLiteral("Google Trends")}));
    const AppRecord wrapper = *apps().findOrAddContainerWrapper();
    for (const ActivityRecord& container : *containers) {
        EXPECT_GT(container.databaseId(), 0);
        EXPECT_EQ(container.title().source(), TitleSource::container);
        EXPECT_EQ(container.app()->databaseId(), wrapper.databaseId());
        EXPECT_EQ(container.categoryId(), categoryId(QStringLiteral("general")));
        EXPECT_FALSE(container.isIgnored());
    }
    const QStringList before = contentDump();
    EXPECT_FALSE(activities().createDefaultContainers());
    EXPECT_EQ(contentDump(), before);
    EXPECT_EQ(titlesOf(activities().findContainers()), titlesOf(*containers));
}

TEST_F(DatabaseContainersAndManualActivitiesTest, DefaultManualActivitiesAreMadeOnceInOrder)
{
    const std::optional<QList<ActivityRecord>> made = activities().createDefaultManualActivities();
    ASSERT_TRUE(made);
    EXPECT_EQ(titlesOf(*made), (QStringList{QStringLiteral("Working"), QStringLiteral("Thinking"),
                                            QStringLiteral("Conversations"), QStringLiteral("Distractions")}));
    const QStringList keys = {QStringLiteral("general"), QStringLiteral("general"), QStringLiteral("management"),
                              QStringLiteral("leisure")};
    for (qsizetype index = 0; index < made->size(); ++index) {
        EXPECT_EQ(made->at(index).categoryId(), categoryId(keys.at(index)));
        EXPECT_EQ(made->at(index).title().source(), TitleSource::manualActivity);
        EXPECT_EQ(made->at(index).app()->bundleId(), QStringLiteral("com.pelinor.zentalo.manualactivitywrapper"));
    }
    EXPECT_EQ(positionsInListOrder(), (QList<int>{0, 1, 2, 3}));
    const QStringList before = contentDump();
    EXPECT_FALSE(activities().createDefaultManualActivities());
    EXPECT_EQ(contentDump(), before);
}

TEST_F(DatabaseContainersAndManualActivitiesTest, DefaultsAreAllOrNothing)
{
    // The second container fails: the first is taken back.
    injectFailureWhen(QStringLiteral("INSERT"), QStringLiteral("Activities"),
                      QStringLiteral("NEW.title='Google Trends'"));
    apps().findOrAddContainerWrapper();
    apps().findOrAddManualActivityWrapper();
    const QStringList before = contentDump();
    EXPECT_FALSE(activities().createDefaultContainers());
    EXPECT_EQ(contentDump(), before);
    ASSERT_TRUE(user().execute(QStringLiteral("DROP TRIGGER injected_failure;")));

    // The third manual activity's position fails: no manual activity is left.
    injectFailureWhen(QStringLiteral("INSERT"), QStringLiteral("ManualActivities"), QStringLiteral("NEW.position=2"));
    EXPECT_FALSE(activities().createDefaultManualActivities());
    EXPECT_EQ(contentDump(), before);
    EXPECT_FALSE(user().isInTransaction());
    ASSERT_TRUE(user().execute(QStringLiteral("DROP TRIGGER injected_failure;")));

    EXPECT_TRUE(activities().createDefaultContainers());
    EXPECT_TRUE(activities().createDefaultManualActivities());
}

TEST_F(DatabaseContainersAndManualActivitiesTest, WrongSourcesAreRefused)
{
    const AppRecord containerWrapper = *apps().findOrAddContainerWrapper();
    const ActivityRecord manual = manualRecord(QStringLiteral("Call"));
    const ActivityRecord container(-1, *Title::titleWithText(QStringLiteral("Box"), TitleSource::container),
                                   containerWrapper, categoryId(QStringLiteral("general")), false);
    LogCapture log;
    EXPECT_FALSE(activities().addContainerActivity(manual));
    EXPECT_FALSE(activities().addManualActivity(container));
    EXPECT_FALSE(activities().addContainerActivity(std::nullopt));
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("~x~> Adding non-container activity as container!"),
                                        QStringLiteral("~x~> Adding non-manual activity as manual!")}));
    EXPECT_EQ(rowCount(QStringLiteral("Activities")), 0);
    EXPECT_TRUE(activities().addContainerActivity(container));
    EXPECT_EQ(titlesOf(activities().findContainers()), QStringList{QStringLiteral("Box")});
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AManualActivityWithoutItsPositionIsNotAdded)
{
    injectFailure(QStringLiteral("INSERT"), QStringLiteral("ManualActivities"));
    apps().findOrAddManualActivityWrapper();
    const QStringList before = contentDump();
    LogCapture log;
    EXPECT_FALSE(activities().addManualActivity(manualRecord(QStringLiteral("Call"))));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't add manual activity position: injected failure")});
    EXPECT_EQ(contentDump(), before);
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AMissingPositionIsRepairedAtTheEnd)
{
    activities().createDefaultManualActivities();
    const ActivityRecord thinking = activities().findManualActivities().at(1);
    ASSERT_TRUE(
        user().execute(QStringLiteral("DELETE FROM ManualActivities WHERE activity_id=:id;"), {thinking.databaseId()}));
    const QList<ActivityRecord> listed = activities().findManualActivities();
    EXPECT_EQ(titlesOf(listed), (QStringList{QStringLiteral("Working"), QStringLiteral("Conversations"),
                                             QStringLiteral("Distractions"), QStringLiteral("Thinking")}));
    EXPECT_EQ(activities().findManualActivityPositions().value(thinking.databaseId()), 4);
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AManualActivityUnderAnotherApplicationIsMovedToTheWrapper)
{
    activities().createDefaultManualActivities();
    const AppRecord other = addApp(QStringLiteral("org.example.other"));
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE Activities SET app_id=:app WHERE title='Working';"),
                               {other.databaseId()}));
    const AppRecord wrapper = *apps().findOrAddManualActivityWrapper();
    const QList<ActivityRecord> listed = activities().findManualActivities();
    EXPECT_EQ(listed.first().app()->databaseId(), wrapper.databaseId());
    EXPECT_EQ(scalar(QStringLiteral("SELECT app_id FROM Activities WHERE title='Working'")), wrapper.databaseId());
}

TEST_F(DatabaseContainersAndManualActivitiesTest, ReorderingWritesPositionsInListOrder)
{
    activities().createDefaultManualActivities();
    const QList<ActivityRecord> listed = activities().findManualActivities();
    const QStringList before = contentDump();
    EXPECT_FALSE(activities().setManualActivityPositions({listed.at(3)}));
    EXPECT_FALSE(activities().setManualActivityPositions({}));
    EXPECT_EQ(contentDump(), before);

    ASSERT_TRUE(activities().setManualActivityPositions({listed.at(2), listed.at(0), listed.at(1)}));
    const QHash<int, int> positions = activities().findManualActivityPositions();
    EXPECT_EQ(positions.value(listed.at(2).databaseId()), 0);
    EXPECT_EQ(positions.value(listed.at(0).databaseId()), 1);
    EXPECT_EQ(positions.value(listed.at(1).databaseId()), 2);
    EXPECT_EQ(positions.value(listed.at(3).databaseId()), 3);
    EXPECT_EQ(titlesOf(activities().findManualActivities()),
              (QStringList{QStringLiteral("Conversations"), QStringLiteral("Working"), QStringLiteral("Thinking"),
                           QStringLiteral("Distractions")}));
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AFailedReorderKeepsTheOldOrder)
{
    activities().createDefaultManualActivities();
    const QList<ActivityRecord> listed = activities().findManualActivities();
    injectFailureWhen(QStringLiteral("UPDATE"), QStringLiteral("ManualActivities"), QStringLiteral("NEW.position=2"));
    const QStringList before = contentDump();
    LogCapture log;
    EXPECT_FALSE(activities().setManualActivityPositions({listed.at(3), listed.at(2), listed.at(1), listed.at(0)}));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("~x~> Can't update manual activity position: injected failure")});
    EXPECT_EQ(contentDump(), before);
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AnExistingPositionIsKept)
{
    activities().createDefaultManualActivities();
    const ActivityRecord working = activities().findManualActivities().first();
    EXPECT_FALSE(activities().addManualActivityPosition(working.databaseId()));
    EXPECT_EQ(activities().findManualActivityPositions().value(working.databaseId()), 0);
}

TEST_F(DatabaseContainersAndManualActivitiesTest, RemovingAManualActivityLeavesAGap)
{
    activities().createDefaultManualActivities();
    const QList<ActivityRecord> listed = activities().findManualActivities();
    ASSERT_TRUE(activities().removeActivity(listed.at(1)));
    const QHash<int, int> positions = activities().findManualActivityPositions();
    EXPECT_EQ(positions,
              (QHash<int, int>{
                  {listed.at(0).databaseId(), 0}, {listed.at(2).databaseId(), 2}, {listed.at(3).databaseId(), 3}}));
    EXPECT_EQ(
        titlesOf(activities().findManualActivities()),
        (QStringList{QStringLiteral("Working"), QStringLiteral("Conversations"), QStringLiteral("Distractions")}));
    // The next one goes after the highest position.
    ASSERT_TRUE(activities().addManualActivity(manualRecord(QStringLiteral("Reading"))));
    EXPECT_EQ(positionsInListOrder(), (QList<int>{0, 2, 3, 4}));
}

TEST_F(DatabaseContainersAndManualActivitiesTest, SortingPutsRecordsWithoutPositionLastInTheirOrder)
{
    const AppRecord wrapper(7, QStringLiteral("w"), QStringLiteral("W"), 17, true, false, false);
    QList<ActivityRecord> records;
    for (int id = 1; id <= 6; ++id)
        records.append(ActivityRecord(id, *Title::titleWithText(QString::number(id), TitleSource::manualActivity),
                                      wrapper, 17, false));
    const struct {
        QHash<int, int> positions;
        QList<int> expectedIds;
    } cases[] = {
        {{{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 0}}, {6, 5, 4, 3, 2, 1}},
        {{{2, 1}, {4, 0}}, {4, 2, 1, 3, 5, 6}},
        {{}, {1, 2, 3, 4, 5, 6}},
        {{{6, 0}, {5, 0}}, {5, 6, 1, 2, 3, 4}},
    };
    for (const auto& testCase : cases) {
        QList<ActivityRecord> sorted = records;
        DatabaseActivities::sortByPosition(sorted, testCase.positions);
        QList<int> ids;
        for (const ActivityRecord& record : sorted)
            ids.append(record.databaseId());
        EXPECT_EQ(ids, testCase.expectedIds);
    }
}

TEST_F(DatabaseContainersAndManualActivitiesTest, AMismatchedPositionCountKeepsTableOrder)
{
    activities().createDefaultManualActivities();
    // A stray position row of an activity that is not a manual one.
    const ActivityRecord stray =
        addActivity(addApp(QStringLiteral("org.example.app")), QStringLiteral("Doc"), TitleSource::windowTitle);
    ASSERT_TRUE(activities().addManualActivityPosition(stray.databaseId()));
    // A new order that the listing cannot apply while the counts differ.
    const QList<ActivityRecord> listed = activities().findManualActivities();
    ASSERT_TRUE(activities().setManualActivityPositions({listed.at(3), listed.at(0)}));
    LogCapture log;
    EXPECT_EQ(titlesOf(activities().findManualActivities()),
              (QStringList{QStringLiteral("Working"), QStringLiteral("Thinking"), QStringLiteral("Conversations"),
                           QStringLiteral("Distractions")}));
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("~x~> Position count 5 is not equal to manual activity count 4")});
}

TEST_F(DatabaseContainersAndManualActivitiesTest, EditsNestInACallersTransaction)
{
    activities().createDefaultManualActivities();
    const QList<ActivityRecord> listed = activities().findManualActivities();
    const QStringList before = contentDump();
    {
        TransactionGuard transaction(user());
        ASSERT_TRUE(transaction.isActive());
        EXPECT_TRUE(activities().setManualActivityPositions({listed.at(1), listed.at(0)}));
        EXPECT_TRUE(activities().removeActivity(listed.at(3)));
        EXPECT_TRUE(activities().addManualActivity(manualRecord(QStringLiteral("Reading"))));
        EXPECT_TRUE(user().isInTransaction());
    }
    EXPECT_EQ(contentDump(), before);
}

} // namespace
