// The cleanup's removal of old applications and activities, the same for both stores: what is still
// referred to is never offered as old, a row that cannot go is logged and kept while the rest of its
// chunk goes, and only a transaction that fails as a whole removes nothing. The last-use stamps that
// decide what is old, and their transaction failing at its end.
#include "CatalogueTestSupport.h"

#include "LogCapture.h"
#include "TestNames.h"

#include "core/records/RuleRecord.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CleanupRemovalTest;

struct CleanupCase {
    const char* name;
    const char* table;
    const char* record;
    // Adds a row of the table, last used at the clock's time; `referenced` gives it a row elsewhere
    // that refers to it (a history span for an activity, an activity for an application).
    std::function<int(CleanupRemovalTest&, bool referenced)> addRow;
    std::function<QSet<int>(CleanupRemovalTest&, qint64 time)> findOld;
    std::function<bool(CleanupRemovalTest&, const QList<int>& ids)> remove;
    std::function<void(CleanupRemovalTest&, const QList<int>& ids)> stamp;
    // What the store logs when the stamps' transaction fails at its end.
    const char* stampFailureLine;
};

class CleanupRemovalTest : public CatalogueTest, public ::testing::WithParamInterface<CleanupCase> {
public:
    using CatalogueTest::activities;
    using CatalogueTest::apps;

    int addActivityRow(bool referenced)
    {
        const int row = ++m_rows;
        const ActivityRecord activity = addActivity(addApp(QStringLiteral("org.example.app%1").arg(row)),
                                                    QStringLiteral("Window %1").arg(row), TitleSource::windowTitle);
        if (referenced)
            addSpan(activity.databaseId());
        return activity.databaseId();
    }
    int addAppRow(bool referenced)
    {
        const AppRecord app = addApp(QStringLiteral("org.example.app%1").arg(++m_rows));
        if (referenced)
            addActivity(app, QStringLiteral("Window"), TitleSource::windowTitle);
        return app.databaseId();
    }
    // One minute of history of the activity, in this month's table.
    void addSpan(int activityId)
    {
        const qint64 now = clock().now();
        const std::optional<QString> table = historyTables().historyTableFor(now);
        ASSERT_TRUE(table.has_value());
        ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration) VALUES(:id, "
                                                  ":start, 60);")
                                       .arg(*table),
                                   {activityId, now}));
    }
    bool exists(int id)
    {
        return scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE _id=:id;").arg(QLatin1String(GetParam().table)),
                      {id}) == 1;
    }
    // Every statement of the kind on the table leaves a deferred foreign-key violation behind, which
    // only the commit finds.
    bool blockCommitsAfter(const QString& operation)
    {
        return user().executeScript(
            QStringLiteral("CREATE TABLE CommitBlocker(ref INTEGER REFERENCES Categories(_id) DEFERRABLE INITIALLY "
                           "DEFERRED);"
                           "CREATE TRIGGER block_commit AFTER %1 ON %2 BEGIN INSERT INTO CommitBlocker(ref) "
                           "VALUES(-99); END;")
                .arg(operation, QLatin1String(GetParam().table)));
    }
    QStringList errorLines(const LogCapture& log) const
    {
        return log.lines().filter(QRegularExpression(QStringLiteral("^~x~> ")));
    }

private:
    int m_rows = 0;
};

TEST_P(CleanupRemovalTest, OnlyRowsNothingRefersToAreOld)
{
    clock().setNow(1000);
    const int unused = GetParam().addRow(*this, false);
    const int referenced = GetParam().addRow(*this, true);
    const int usedLater = GetParam().addRow(*this, false);
    ASSERT_TRUE(user().execute(
        QStringLiteral("UPDATE %1 SET latest_use=5000 WHERE _id=:id;").arg(QLatin1String(GetParam().table)),
        {usedLater}));
    EXPECT_EQ(GetParam().findOld(*this, 4999), QSet<int>{unused});
    EXPECT_EQ(GetParam().findOld(*this, 5000), (QSet<int>{unused, usedLater}));
    EXPECT_FALSE(GetParam().findOld(*this, 5000).contains(referenced));
}

TEST_P(CleanupRemovalTest, ARefusedRowIsLoggedAndTheRestOfTheChunkGoes)
{
    EXPECT_TRUE(GetParam().remove(*this, {}));
    const int first = GetParam().addRow(*this, false);
    const int referenced = GetParam().addRow(*this, true);
    const int last = GetParam().addRow(*this, false);

    LogCapture log;
    EXPECT_TRUE(GetParam().remove(*this, {first, referenced, last}));
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(last));
    EXPECT_TRUE(exists(referenced));
    EXPECT_FALSE(user().isInTransaction());
    EXPECT_EQ(errorLines(log), QStringList{QStringLiteral("~x~> Can't cleanup %1 record %2: FOREIGN KEY constraint "
                                                          "failed")
                                               .arg(QLatin1String(GetParam().record))
                                               .arg(referenced)});
}

TEST_P(CleanupRemovalTest, ATransactionThatCannotBeCommittedRemovesNothing)
{
    const int first = GetParam().addRow(*this, false);
    const int second = GetParam().addRow(*this, false);
    ASSERT_TRUE(blockCommitsAfter(QStringLiteral("DELETE")));
    const QStringList before = contentDump();

    LogCapture log;
    EXPECT_FALSE(GetParam().remove(*this, {first, second}));
    EXPECT_EQ(contentDump(), before);
    EXPECT_FALSE(user().isInTransaction());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("~x~> %1 cleanup transaction failed: FOREIGN KEY constraint failed")
                                         .arg(QLatin1String(GetParam().table))))
        << log.text();

    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TRIGGER block_commit;")));
    EXPECT_TRUE(GetParam().remove(*this, {first, second}));
    EXPECT_FALSE(exists(first));
}

TEST_P(CleanupRemovalTest, StampsThatCannotBeCommittedAreUndoneAndTheStoreSaysSo)
{
    clock().setNow(1000);
    const int first = GetParam().addRow(*this, false);
    const int second = GetParam().addRow(*this, false);
    ASSERT_TRUE(blockCommitsAfter(QStringLiteral("UPDATE")));
    clock().setNow(5000);

    LogCapture log;
    GetParam().stamp(*this, {first, second});
    EXPECT_EQ(GetParam().findOld(*this, 1000), (QSet<int>{first, second}));
    EXPECT_FALSE(user().isInTransaction());
    const QStringList errors = errorLines(log);
    ASSERT_EQ(errors.size(), 2) << log.text();
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral(": FOREIGN KEY constraint failed"))) << log.text();
    EXPECT_EQ(errors.last(), QString::fromUtf8(GetParam().stampFailureLine));

    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TRIGGER block_commit;")));
    GetParam().stamp(*this, {first});
    EXPECT_EQ(GetParam().findOld(*this, 1000), QSet<int>{second});
}

INSTANTIATE_TEST_SUITE_P(
    Stores, CleanupRemovalTest,
    ::testing::Values(
        CleanupCase{
            "Activities", "Activities", "activity",
            [](CleanupRemovalTest& test, bool referenced) { return test.addActivityRow(referenced); },
            [](CleanupRemovalTest& test, qint64 time) { return test.activities().findActivityIdsOlderThan(time); },
            [](CleanupRemovalTest& test, const QList<int>& ids) {
                return test.activities().cleanupActivitiesByIds(ids);
            },
            [](CleanupRemovalTest& test, const QList<int>& ids) { test.activities().updateLastUseTimes(ids); },
            "~x~> Activities last use times transaction failed: FOREIGN KEY constraint failed"},
        CleanupCase{"Apps", "Apps", "app",
                    [](CleanupRemovalTest& test, bool referenced) { return test.addAppRow(referenced); },
                    [](CleanupRemovalTest& test, qint64 time) { return test.apps().findAppIdsOlderThan(time); },
                    [](CleanupRemovalTest& test, const QList<int>& ids) { return test.apps().cleanupAppByIds(ids); },
                    [](CleanupRemovalTest& test, const QList<int>& ids) { test.apps().updateLastUseTimes(ids); },
                    "~x~> App last use times transaction failed!"}),
    TestNames::ByName{});

using CleanupSelectionTest = CatalogueTest;

TEST_F(CleanupSelectionTest, TheWrappersAreNeverOldEvenWithoutContainersOrManualActivities)
{
    clock().setNow(1000);
    const AppRecord containers = *apps().findOrAddContainerWrapper();
    const AppRecord manual = *apps().findOrAddManualActivityWrapper();
    const AppRecord old = addApp(QStringLiteral("org.example.old"));
    clock().setNow(1'000'000);
    const QSet<int> found = apps().findAppIdsOlderThan(999'999);
    EXPECT_EQ(found, QSet<int>{old.databaseId()});
    EXPECT_FALSE(found.contains(containers.databaseId()));
    EXPECT_FALSE(found.contains(manual.databaseId()));
}

TEST_F(CleanupSelectionTest, AnActivityARuleNamesIsNotOld)
{
    clock().setNow(1000);
    const ActivityRecord named =
        addActivity(addApp(QStringLiteral("org.example.app")), QStringLiteral("Named"), TitleSource::windowTitle);
    const ActivityRecord other =
        addActivity(addApp(QStringLiteral("org.example.other")), QStringLiteral("Other"), TitleSource::windowTitle);
    ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO Rules(source_type, match_type, match_string, target_type, "
                                              "target_id, position) VALUES(43, 61, 'x', :type, :id, 0);"),
                               {RuleTargetType::container, named.databaseId()}));
    EXPECT_EQ(activities().findActivityIdsOlderThan(1000), QSet<int>{other.databaseId()});
}

} // namespace
