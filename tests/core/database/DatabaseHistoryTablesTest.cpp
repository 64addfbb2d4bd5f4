#include "DatabaseTestSupport.h"

#include "TestSupport.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"

#include <gtest/gtest.h>

namespace {

class DatabaseHistoryTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        tables = manager->historyTables();
    }

    void TearDown() override
    {
        if (manager && user().handle())
            sqlite3_trace_v2(user().handle(), 0, nullptr, nullptr);
    }

    DatabaseConnection& user() { return manager->userDatabase(); }

    std::optional<qint64> startDateOf(const QString& table)
    {
        DatabaseCursor cursor =
            user().query(QStringLiteral("SELECT start_date FROM HistoryTablesIndex WHERE table_name=:name"), {table});
        if (!cursor.next())
            return std::nullopt;
        return cursor.int64Value(0);
    }

    void listTable(const QString& table, qint64 startDate)
    {
        ASSERT_TRUE(user().execute(
            QStringLiteral("INSERT INTO HistoryTablesIndex(table_name, start_date) VALUES(:name, :start);"),
            {table, startDate}));
    }

    // Counts the statements the connection runs from now on.
    int* countStatements()
    {
        statementCount = 0;
        sqlite3_trace_v2(
            user().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void*, void*) {
                ++*static_cast<int*>(context);
                return 0;
            },
            &statementCount);
        return &statementCount;
    }

    DatabaseFixture fixture;
    std::unique_ptr<DatabaseManager> manager;
    DatabaseHistoryTables* tables = nullptr;
    int statementCount = 0;
};

TEST_F(DatabaseHistoryTablesTest, TheFirstTimeOfAMonthCreatesItsTableIndexAndCatalogueRow)
{
    EXPECT_TRUE(tables->tableNamesForTimeRange(TimeRange{0, 2147483647}).isEmpty());
    const qint64 march15 = TestSupport::utcTime(2019, 3, 15, 12);
    EXPECT_EQ(tables->historyTableFor(march15), QStringLiteral("z_HistoryLog_2019_3"));
    EXPECT_TRUE(user().tableExists(QStringLiteral("z_HistoryLog_2019_3")));
    DatabaseCursor index = user().query(
        QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name='z_HistoryLog_2019_3_idx'"));
    ASSERT_TRUE(index.next());
    EXPECT_EQ(index.textValue(0), QStringLiteral("z_HistoryLog_2019_3"));
    EXPECT_EQ(startDateOf(QStringLiteral("z_HistoryLog_2019_3")), march15);
    EXPECT_TRUE(user().columnExists(QStringLiteral("z_HistoryLog_2019_3"), QStringLiteral("project_id")));
}

TEST_F(DatabaseHistoryTablesTest, OnlyTheUtcMonthDecidesTheTable)
{
    TestSupport::ScopedTimeZone zone("Europe/Berlin"); // one hour east of UTC in winter
    const qint64 newYearLocal = TestSupport::localTime(2020, 1, 1, 0, 30);
    ASSERT_EQ(newYearLocal, TestSupport::utcTime(2019, 12, 31, 23, 30));
    EXPECT_EQ(tables->historyTableFor(newYearLocal), QStringLiteral("z_HistoryLog_2019_12"));
    EXPECT_EQ(DatabaseHistoryTables::tableNameForTime(TestSupport::utcTime(2020, 1, 1)),
              QStringLiteral("z_HistoryLog_2020_1"));
}

TEST_F(DatabaseHistoryTablesTest, AnEarlierTimeLowersTheStartDateAndALaterOneChangesNothing)
{
    const qint64 middle = TestSupport::utcTime(2019, 3, 15);
    ASSERT_TRUE(tables->historyTableFor(middle).has_value());
    ASSERT_TRUE(tables->historyTableFor(middle + 86400).has_value());
    EXPECT_EQ(startDateOf(QStringLiteral("z_HistoryLog_2019_3")), middle);
    ASSERT_TRUE(tables->historyTableFor(middle - 86400).has_value());
    EXPECT_EQ(startDateOf(QStringLiteral("z_HistoryLog_2019_3")), middle - 86400);
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), user()), 1);
}

TEST_F(DatabaseHistoryTablesTest, ARangeReadsTheTablesStartingInsideItAndTheOneBefore)
{
    listTable(QStringLiteral("z_HistoryLog_1970_1"), 1000);
    listTable(QStringLiteral("z_HistoryLog_1970_2"), 2000);
    listTable(QStringLiteral("z_HistoryLog_1970_3"), 3000);
    struct Case {
        qint64 start;
        qint64 end;
        QStringList expected;
    };
    const QString t1000 = QStringLiteral("z_HistoryLog_1970_1");
    const QString t2000 = QStringLiteral("z_HistoryLog_1970_2");
    const QString t3000 = QStringLiteral("z_HistoryLog_1970_3");
    for (const Case& entry : {Case{2500, 2800, {t2000}}, Case{2000, 2800, {t1000, t2000}}, Case{500, 900, {}},
                              Case{1500, 3000, {t1000, t2000}}, Case{0, 2147483647, {t1000, t2000, t3000}}}) {
        EXPECT_EQ(tables->tableNamesForTimeRange(TimeRange{entry.start, entry.end}), entry.expected)
            << entry.start << ".." << entry.end;
    }
}

TEST_F(DatabaseHistoryTablesTest, ATableMissingFromTheCatalogueIsListedAgainOnItsNextWrite)
{
    const qint64 earliest = TestSupport::utcTime(2019, 3, 2);
    ASSERT_TRUE(user().executeScript(
        QStringLiteral("CREATE TABLE z_HistoryLog_2019_3(_id INTEGER PRIMARY KEY,activity_id INTEGER NOT NULL,"
                       "start_time INTEGER NOT NULL,duration INTEGER NOT NULL,project_id INTEGER);"
                       "INSERT INTO z_HistoryLog_2019_3(activity_id,start_time,duration) VALUES(1,%1,60);")
            .arg(earliest)));
    EXPECT_EQ(tables->historyTableFor(TestSupport::utcTime(2019, 3, 20)), QStringLiteral("z_HistoryLog_2019_3"));
    EXPECT_EQ(startDateOf(QStringLiteral("z_HistoryLog_2019_3")), earliest);
    EXPECT_EQ(tables->tableNamesForTimeRange(TimeRange{earliest, earliest + 10}),
              QStringList{QStringLiteral("z_HistoryLog_2019_3")});
}

TEST_F(DatabaseHistoryTablesTest, AMonthTableCanBeMadeInsideAnOpenTransaction)
{
    TransactionGuard transaction(user());
    ASSERT_TRUE(transaction.isActive());
    ASSERT_TRUE(tables->historyTableFor(TestSupport::utcTime(2021, 5, 1)).has_value());
    EXPECT_TRUE(user().isInTransaction());
    transaction.rollback();
    // Rolled back with the transaction: no table and no catalogue row is left behind.
    EXPECT_FALSE(user().tableExists(QStringLiteral("z_HistoryLog_2021_5")));
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), user()), 0);
}

TEST_F(DatabaseHistoryTablesTest, NamesThatAreNotMonthTablesAreRefusedBeforeAnySqlRuns)
{
    for (const char* name : {"Categories", "z_HistoryLog_2019_13", "z_HistoryLog_2019_03", "z_historylog_2019_3",
                             "z_HistoryLog_2019_3; DROP TABLE Categories", "z_HistoryLog_2019_3\"", ""}) {
        const QString table = QString::fromUtf8(name);
        EXPECT_FALSE(DatabaseHistoryTables::isValidTableName(table)) << name;
        int* count = countStatements();
        EXPECT_FALSE(tables->dropOldTables({table})) << name;
        EXPECT_FALSE(tables->createTimestampIndexForTable(table)) << name;
        EXPECT_FALSE(tables->isTableOld(table)) << name;
        EXPECT_EQ(*count, 0) << name;
    }
    EXPECT_TRUE(user().tableExists(QStringLiteral("Categories")));
    // A time whose year cannot form a table name gets no table.
    EXPECT_EQ(tables->historyTableFor(-70'000'000'000), std::nullopt);
    // The counter does see the statements of a valid call.
    int* count = countStatements();
    tables->allTableNames();
    EXPECT_GT(*count, 0);
    EXPECT_TRUE(DatabaseHistoryTables::isValidTableName(QStringLiteral("z_HistoryLog_2019_12")));
}

TEST_F(DatabaseHistoryTablesTest, UnsafeNamesReadBackFromTheCatalogueAreSkipped)
{
    listTable(QStringLiteral("Categories"), 100);
    listTable(QStringLiteral("z_HistoryLog_1970_1"), 200);
    EXPECT_EQ(tables->tableNamesForTimeRange(TimeRange{0, 2147483647}),
              QStringList{QStringLiteral("z_HistoryLog_1970_1")});
    EXPECT_EQ(tables->allTableNames(), QStringList{QStringLiteral("z_HistoryLog_1970_1")});
}

class OldTablesTest : public DatabaseHistoryTablesTest {
protected:
    void SetUp() override
    {
        DatabaseHistoryTablesTest::SetUp();
        // Now: 15 June 2024, 12:00 local; a year ago is 15 June 2023, 12:00.
        fixture.clock().setNow(TestSupport::localTime(2024, 6, 15, 12));
        yearAgo = TestSupport::localTime(2023, 6, 15, 12);
    }

    QString makeTable(int year, int month)
    {
        const std::optional<QString> table = tables->historyTableFor(TestSupport::utcTime(year, month, 10));
        EXPECT_TRUE(table.has_value());
        return table.value_or(QString());
    }

    qint64 yearAgo = 0;
};

TEST_F(OldTablesTest, AgeFollowsTheMonthNameAndTheRecordedStart)
{
    // Decided by the name alone when the catalogue has no row.
    EXPECT_TRUE(tables->isTableOld(QStringLiteral("z_HistoryLog_2023_6")));
    EXPECT_FALSE(tables->isTableOld(QStringLiteral("z_HistoryLog_2023_7")));
    EXPECT_TRUE(tables->isTableOld(QStringLiteral("z_HistoryLog_2019_1")));

    const QString june = makeTable(2023, 6); // start 10 June: before a year ago
    EXPECT_TRUE(tables->isTableOld(june));
    // Something in it recorded as starting later than a year ago keeps it.
    ASSERT_TRUE(user().execute(QStringLiteral("UPDATE HistoryTablesIndex SET start_date=:t WHERE table_name=:n"),
                               {yearAgo + 1, june}));
    EXPECT_FALSE(tables->isTableOld(june));
    EXPECT_EQ(tables->findOldTables({june, makeTable(2022, 1), makeTable(2024, 5)}),
              QStringList{QStringLiteral("z_HistoryLog_2022_1")});
}

TEST_F(OldTablesTest, OneRecentTableAmongOldOnesDropsNothing)
{
    const QStringList old = {makeTable(2021, 1), makeTable(2022, 3)};
    const QString recent = makeTable(2024, 2);
    EXPECT_FALSE(tables->dropOldTables({old.at(0), recent, old.at(1)}));
    for (const QString& table : old + QStringList{recent})
        EXPECT_TRUE(user().tableExists(table)) << table.toStdString();
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), user()), 3);
}

TEST_F(OldTablesTest, OldTablesGoWithTheirCatalogueRows)
{
    const QString first = makeTable(2021, 1);
    const QString second = makeTable(2022, 3);
    const QString recent = makeTable(2024, 2);
    EXPECT_TRUE(tables->dropOldTables({first, second}));
    EXPECT_FALSE(user().tableExists(first));
    EXPECT_FALSE(user().tableExists(second));
    EXPECT_EQ(tables->allTableNames(), QStringList{recent});
}

TEST_F(OldTablesTest, ATableWhoseCatalogueRowCannotBeRemovedIsKept)
{
    const QString first = makeTable(2021, 1);
    const QString second = makeTable(2022, 3);
    // The catalogue refuses to lose the second table's row.
    ASSERT_TRUE(user().executeScript(QStringLiteral(
        "CREATE TRIGGER keep_row BEFORE DELETE ON HistoryTablesIndex WHEN OLD.table_name='z_HistoryLog_2022_3' "
        "BEGIN SELECT RAISE(ABORT, 'kept'); END;")));
    EXPECT_FALSE(tables->dropOldTables({first, second}));
    EXPECT_FALSE(user().tableExists(first));
    // Its DROP was undone with the failed DELETE: table and row are still together.
    EXPECT_TRUE(user().tableExists(second));
    EXPECT_EQ(tables->allTableNames(), QStringList{second});
    EXPECT_FALSE(user().isInTransaction());
}

} // namespace
