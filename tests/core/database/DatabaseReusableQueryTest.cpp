#include "core/database/DatabaseConnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DatabaseReusableQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(database.executeScript(QStringLiteral(
            "CREATE TABLE Things(_id INTEGER PRIMARY KEY, name TEXT); INSERT INTO Things(name) VALUES('a'), ('b');")));
    }

    QTemporaryDir folder;
    DatabaseConnection database{folder.filePath(QStringLiteral("reuse.sqlite"))};
};

TEST_F(DatabaseReusableQueryTest, RunsAgainWithNewValues)
{
    DatabaseCursor cursor = database.prepareQuery(QStringLiteral("SELECT name FROM Things WHERE _id=:id;"));
    for (const auto& [id, name] : {std::pair{1, "a"}, std::pair{2, "b"}, std::pair{1, "a"}}) {
        ASSERT_TRUE(database.rerun(cursor, {id}));
        ASSERT_TRUE(cursor.next());
        EXPECT_EQ(cursor.textValue(QStringLiteral("name")), QString::fromLatin1(name));
        EXPECT_FALSE(cursor.next());
        // Past the end it stays at the end until it is run again.
        EXPECT_FALSE(cursor.next());
    }
    ASSERT_TRUE(database.rerun(cursor, {3}));
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.failed());
}

TEST_F(DatabaseReusableQueryTest, HoldsNoLockBetweenRuns)
{
    DatabaseCursor cursor = database.prepareQuery(QStringLiteral("SELECT name FROM Things;"));
    ASSERT_TRUE(database.rerun(cursor, {}));
    while (cursor.next()) {
    }
    // A write after the last row needs no read to be pending.
    EXPECT_TRUE(database.execute(QStringLiteral("DROP TABLE Things;")));
}

TEST_F(DatabaseReusableQueryTest, FailuresAreReported)
{
    DatabaseCursor broken = database.prepareQuery(QStringLiteral("SELECT FROM nowhere"));
    EXPECT_FALSE(database.rerun(broken, {}));
    EXPECT_FALSE(broken.next());
    DatabaseCursor cursor = database.prepareQuery(QStringLiteral("SELECT name FROM Things WHERE _id=:id;"));
    EXPECT_FALSE(database.rerun(cursor, {1, 2}));
    EXPECT_FALSE(database.lastErrorMessage().isEmpty());
    EXPECT_FALSE(cursor.next());
    EXPECT_TRUE(database.rerun(cursor, {2}));
    EXPECT_TRUE(cursor.next());
}

} // namespace
