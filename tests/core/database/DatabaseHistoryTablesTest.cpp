#include "DatabaseTestSupport.h"
#include "HistoryTestSupport.h"

#include "LogCapture.h"
#include "TestNames.h"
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
    // A range ends at its last second: a table starting there holds spans of the range.
    for (const Case& entry : {Case{2500, 2800, {t2000}}, Case{2000, 2800, {t1000, t2000}}, Case{500, 900, {}},
                              Case{1500, 2999, {t1000, t2000}}, Case{1500, 3000, {t1000, t2000, t3000}},
                              Case{0, 2147483647, {t1000, t2000, t3000}}}) {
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

TEST_F(DatabaseHistoryTablesTest, AListedTableThatWentMissingIsListedOnceWhenMadeAgain)
{
    const QString march = QStringLiteral("z_HistoryLog_2019_3");
    ASSERT_EQ(tables->historyTableFor(TestSupport::utcTime(2019, 3, 15)), march);
    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TABLE z_HistoryLog_2019_3;")));
    const qint64 march20 = TestSupport::utcTime(2019, 3, 20);
    EXPECT_EQ(tables->historyTableFor(march20), march);
    EXPECT_TRUE(user().tableExists(march));
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), user()), 1);
    EXPECT_EQ(startDateOf(march), march20);
    EXPECT_EQ(tables->tableNamesForTimeRange(TimeRange{0, 2147483647}), QStringList{march});
}

// As an earlier build left it: March listed a second time, from later in the month.
TEST_F(DatabaseHistoryTablesTest, ATableListedTwiceIsReadOnceAndThenListedOnceFromItsEarliestStart)
{
    const qint64 march15 = TestSupport::utcTime(2019, 3, 15);
    const QString march = tables->historyTableFor(march15).value_or(QString());
    const QString april = tables->historyTableFor(TestSupport::utcTime(2019, 4, 2)).value_or(QString());
    listTable(march, TestSupport::utcTime(2019, 3, 25));
    struct Case {
        qint64 start;
        qint64 end;
        QStringList expected;
    };
    const auto expectReadOnce = [this, &march, &april] {
        for (const Case& entry : {Case{TestSupport::utcTime(2019, 3, 20), TestSupport::utcTime(2019, 3, 30), {march}},
                                  Case{TestSupport::utcTime(2019, 3, 1), TestSupport::utcTime(2019, 3, 16), {march}},
                                  Case{0, 2147483647, {march, april}}}) {
            EXPECT_EQ(tables->tableNamesForTimeRange(TimeRange{entry.start, entry.end}), entry.expected)
                << entry.start << ".." << entry.end;
        }
        EXPECT_EQ(tables->allTableNames(), (QStringList{march, april}));
    };
    expectReadOnce();

    LogCapture log;
    EXPECT_TRUE(tables->listEachTableOnce());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("History table z_HistoryLog_2019_3 was listed more than once; "
                                                      "it is listed once now")});
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), user()), 2);
    EXPECT_EQ(startDateOf(march), march15);
    expectReadOnce();
    // In order now: nothing more to do, nothing written.
    int* count = countStatements();
    EXPECT_TRUE(tables->listEachTableOnce());
    EXPECT_EQ(*count, 2);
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

// History over a database file that the program starts on again, read as the reports read it.
class RestartedHistoryTest : public HistoryDatabaseTest {
protected:
    // The program starts again on the same file.
    void restart()
    {
        history.reset();
        manager.reset();
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        history = std::make_unique<DatabaseHistory>(user(), tables(), *manager->apps(), *manager->activities(),
                                                    *manager->categories(), fixture.clock(), center);
    }

    qint64 totalSeconds(qint64 start, qint64 end)
    {
        return manager->findHistoryTotalsFor(TimeRange::withBounds(start, end), 86400).allDurationsSum();
    }

    // Each table of the catalogue with its recorded start, by name.
    QStringList catalogue()
    {
        QStringList rows;
        DatabaseCursor cursor =
            user().query(QStringLiteral("SELECT table_name, start_date FROM HistoryTablesIndex ORDER BY table_name;"));
        while (cursor.next())
            rows.append(QStringLiteral("%1 %2").arg(cursor.textValue(0).value_or(QString())).arg(cursor.int64Value(1)));
        return rows;
    }
};

// January's table listed again by hand or by another tool, in another case than its own name, from an
// earlier or a later start, or only in that case.
struct ListingCase {
    const char* name;
    const char* damage;
    // The start the table is listed from once mended (UTC, January 2027): day and hour.
    int day;
    int hour;
};

void PrintTo(const ListingCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class ListingInAnotherCaseTest : public RestartedHistoryTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingInAnotherCaseTest, HidesNoMonthAndCountsNoneTwice)
{
    const ListingCase& sample = GetParam();
    const ActivityRecord activity = addActivity(addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
                                                QStringLiteral("notes.txt"));
    store({span(activity, TestSupport::utcTime(2027, 1, 20, 9), 600),
           span(activity, TestSupport::utcTime(2027, 2, 3, 9), 120)});
    ASSERT_TRUE(user().executeScript(QString::fromLatin1(sample.damage)));
    const QString january = QStringLiteral("z_HistoryLog_2027_1");
    const QString february = QStringLiteral("z_HistoryLog_2027_2");
    const qint64 januaryFirst = TestSupport::utcTime(2027, 1, 1);
    const qint64 februaryFirst = TestSupport::utcTime(2027, 2, 1);
    const auto expectEachSecondOnce = [&] {
        EXPECT_EQ(totalSeconds(januaryFirst, februaryFirst - 1), 600);
        EXPECT_EQ(totalSeconds(TestSupport::utcTime(2027, 1, 20), TestSupport::utcTime(2027, 1, 21) - 1), 600);
        EXPECT_EQ(totalSeconds(januaryFirst, TestSupport::utcTime(2027, 3, 1) - 1), 720);
        EXPECT_EQ(tables().allTableNames(), (QStringList{january, february}));
        EXPECT_EQ(tables().tableNamesForTimeRange(TimeRange::withBounds(januaryFirst, februaryFirst - 1)),
                  QStringList{january});
    };
    expectEachSecondOnce();

    LogCapture log;
    restart();
    EXPECT_EQ(
        catalogue(),
        (QStringList{QStringLiteral("%1 %2").arg(january).arg(TestSupport::utcTime(2027, 1, sample.day, sample.hour)),
                     QStringLiteral("%1 %2").arg(february).arg(TestSupport::utcTime(2027, 2, 3, 9))}));
    EXPECT_EQ(log.lines().filter(QStringLiteral("History table z_HistoryLog_2027_1 was listed")).size(), 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
    expectEachSecondOnce();
}

INSTANTIATE_TEST_SUITE_P(January, ListingInAnotherCaseTest,
                         ::testing::Values(ListingCase{"TwiceOnceInLowerCaseFromEarlier",
                                                       "INSERT INTO HistoryTablesIndex(table_name, start_date) "
                                                       "VALUES('z_historylog_2027_1', unixepoch('2027-01-05 08:00'));",
                                                       5, 8},
                                           ListingCase{"TwiceOnceInUpperCaseFromLater",
                                                       "INSERT INTO HistoryTablesIndex(table_name, start_date) "
                                                       "VALUES('Z_HISTORYLOG_2027_1', unixepoch('2027-01-25 08:00'));",
                                                       20, 9},
                                           ListingCase{
                                               "OnlyInLowerCase",
                                               "UPDATE HistoryTablesIndex SET table_name='z_historylog_2027_1' WHERE "
                                               "table_name='z_HistoryLog_2027_1';",
                                               20, 9}),
                         TestNames::ByName());

// What an earlier build left after running from January into February: spans of February in
// January's table, February's table missing or made later (manual time booked on 3 February).
class MisplacedHistoryRowsTest : public RestartedHistoryTest {
protected:
    void SetUp() override
    {
        RestartedHistoryTest::SetUp();
        activity = addActivity(addApp(QStringLiteral("org.example.editor"), QStringLiteral("Editor")),
                               QStringLiteral("notes.txt"));
        store({span(*activity, TestSupport::utcTime(2027, 1, 20, 9), 600),
               span(*activity, TestSupport::utcTime(2027, 1, 31, 23, 59), 30)});
        ASSERT_TRUE(user().executeScript(
            QStringLiteral("INSERT INTO z_HistoryLog_2027_1(activity_id, start_time, duration, project_id) VALUES"
                           "(%1, %2, 60, NULL), (%1, %3, 45, NULL), (%1, %4, 30, NULL);")
                .arg(activity->databaseId())
                .arg(TestSupport::utcTime(2027, 2, 1))
                .arg(TestSupport::utcTime(2027, 2, 1, 0, 1))
                .arg(TestSupport::utcTime(2027, 2, 4, 9))));
    }

    // Manual time of 3 February made February's table then.
    void addFebruaryTable()
    {
        store({span(*activity, TestSupport::utcTime(2027, 2, 3, 9), 120)});
        ASSERT_EQ(tables().allTableNames(),
                  (QStringList{QStringLiteral("z_HistoryLog_2027_1"), QStringLiteral("z_HistoryLog_2027_2")}));
    }

    // Every row of every month table with its id, and the catalogue.
    QStringList contents()
    {
        QStringList dump;
        for (const QString& table : tables().allTableNames()) {
            DatabaseCursor rows = user().query(
                QStringLiteral("SELECT _id, activity_id, start_time, duration FROM %1 ORDER BY _id;").arg(table));
            while (rows.next())
                dump.append(QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(table)
                                .arg(rows.int64Value(0))
                                .arg(rows.int64Value(1))
                                .arg(rows.int64Value(2))
                                .arg(rows.int64Value(3)));
        }
        DatabaseCursor catalogue =
            user().query(QStringLiteral("SELECT table_name, start_date FROM HistoryTablesIndex ORDER BY table_name;"));
        while (catalogue.next())
            dump.append(catalogue.textValue(0).value_or(QString()) + QLatin1Char(' ') +
                        QString::number(catalogue.int64Value(1)));
        return dump;
    }

    static int movedLines(const LogCapture& log)
    {
        return int(log.lines().filter(QStringLiteral("history rows that were kept in another month")).size());
    }

    std::optional<ActivityRecord> activity;
};

// What else an earlier build may have left in the catalogue beside the misplaced rows.
struct StartCase {
    const char* name;
    // Manual time on 3 February made February's table.
    bool februaryTableMade;
    // SQL that damages the catalogue then: a table listed but missing, a table listed twice.
    const char* damage;
};

void PrintTo(const StartCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class MisplacedHistoryRowsStartTest : public MisplacedHistoryRowsTest,
                                      public ::testing::WithParamInterface<StartCase> {};

TEST_P(MisplacedHistoryRowsStartTest, AStartMovesThemIntoTheirOwnMonthsTableOnce)
{
    const StartCase& startCase = GetParam();
    if (startCase.februaryTableMade)
        addFebruaryTable();
    if (*startCase.damage) {
        ASSERT_TRUE(user().executeScript(QString::fromLatin1(startCase.damage)));
    }
    // A February table that went missing took its manual time with it.
    const bool manualTimeKept = user().tableExists(QStringLiteral("z_HistoryLog_2027_2"));
    const qint64 februaryFirst = TestSupport::utcTime(2027, 2, 1);
    {
        LogCapture log;
        restart();
        EXPECT_EQ(movedLines(log), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.lines().contains(
            QStringLiteral("Moved 3 history rows that were kept in another month's table into the tables of "
                           "their own months")))
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    const int id = activity->databaseId();
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")),
              (QList<StoredSpan>{{id, TestSupport::utcTime(2027, 1, 20, 9), 600, std::nullopt},
                                 {id, TestSupport::utcTime(2027, 1, 31, 23, 59), 30, std::nullopt}}));
    QList<StoredSpan> february = {{id, februaryFirst, 60, std::nullopt},
                                  {id, februaryFirst + 60, 45, std::nullopt},
                                  {id, TestSupport::utcTime(2027, 2, 4, 9), 30, std::nullopt}};
    if (manualTimeKept)
        february.insert(2, {id, TestSupport::utcTime(2027, 2, 3, 9), 120, std::nullopt});
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_2")), february);
    // Each table listed once, February's from its first second, so each of its days finds its rows
    // and every span counts once.
    EXPECT_EQ(catalogue(),
              (QStringList{QStringLiteral("z_HistoryLog_2027_1 %1").arg(TestSupport::utcTime(2027, 1, 20, 9)),
                           QStringLiteral("z_HistoryLog_2027_2 %1").arg(februaryFirst)}));
    EXPECT_EQ(totalSeconds(TestSupport::utcTime(2027, 1, 1), TestSupport::utcTime(2027, 3, 1)),
              600 + 30 + 60 + 45 + 30 + (manualTimeKept ? 120 : 0));
    EXPECT_EQ(totalSeconds(februaryFirst, februaryFirst + 86400), 105);
    EXPECT_EQ(totalSeconds(TestSupport::utcTime(2027, 2, 4), TestSupport::utcTime(2027, 2, 5)), 30);

    const QStringList moved = contents();
    LogCapture log;
    restart();
    EXPECT_EQ(contents(), moved);
    EXPECT_EQ(movedLines(log), 0);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("listed")).isEmpty())
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    FebruaryTable, MisplacedHistoryRowsStartTest,
    ::testing::Values(StartCase{"Missing", false, ""}, StartCase{"MadeLater", true, ""},
                      // Listed first, the missing table stopped every move before the misplaced rows.
                      StartCase{"MadeLaterAndAnEarlierTableListedButMissing", true,
                                "INSERT INTO HistoryTablesIndex(table_name, start_date) "
                                "VALUES('z_HistoryLog_2026_11', unixepoch('2026-11-10'));"},
                      StartCase{"ListedButMissing", true, "DROP TABLE z_HistoryLog_2027_2;"},
                      // As an earlier build left it when it made a listed but missing table again.
                      StartCase{"ListedTwice", true,
                                "INSERT INTO HistoryTablesIndex(table_name, start_date) "
                                "VALUES('z_HistoryLog_2027_2', unixepoch('2027-02-10 01:00'));"}),
    TestNames::ByName());

// The move is all or nothing: when one month's rows cannot be written, or their table's recorded start
// cannot be lowered to them, every row stays where it was, every day still finds its rows, and the
// next start tries again.
struct RefusalCase {
    const char* name;
    const char* trigger;
};

void PrintTo(const RefusalCase& sample, std::ostream* out)
{
    *out << sample.name;
}

class FailedMoveTest : public MisplacedHistoryRowsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FailedMoveTest, LosesNothingAndIsTriedAgainAtTheNextStart)
{
    addFebruaryTable();
    const QStringList before = contents();
    const qint64 februaryFirst = TestSupport::utcTime(2027, 2, 1);
    ASSERT_TRUE(
        user().executeScript(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(QString::fromLatin1(GetParam().trigger))));
    {
        LogCapture log;
        restart();
        EXPECT_EQ(contents(), before);
        EXPECT_FALSE(user().isInTransaction());
        EXPECT_EQ(log.lines()
                      .filter(QStringLiteral("~x~> Can't move history rows into the tables of their months, "
                                             "trying again at the next start: refused"))
                      .size(),
                  1)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(totalSeconds(februaryFirst, februaryFirst + 86400), 105);
    }
    ASSERT_TRUE(user().executeScript(QStringLiteral("DROP TRIGGER refuse;")));
    LogCapture log;
    restart();
    EXPECT_EQ(movedLines(log), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")).size(), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_2")).size(), 4);
    EXPECT_EQ(totalSeconds(februaryFirst, februaryFirst + 86400), 105);
}

INSTANTIATE_TEST_SUITE_P(Refused, FailedMoveTest,
                         ::testing::Values(RefusalCase{"RowsOfTheMonth", "BEFORE INSERT ON z_HistoryLog_2027_2"},
                                           RefusalCase{"RecordedStart", "BEFORE UPDATE ON HistoryTablesIndex"}),
                         TestNames::ByName());

// A batch booked by hand that began in a later month left a row of December in January's table, and
// December has no table of its own: the row goes to a December table listed from the row's start, where
// December's days find it.
TEST_F(MisplacedHistoryRowsTest, ARowOfAnEarlierMonthGoesToThatMonthsNewTable)
{
    const int id = activity->databaseId();
    const qint64 december = TestSupport::utcTime(2026, 12, 30, 14);
    ASSERT_TRUE(user().execute(QStringLiteral("INSERT INTO z_HistoryLog_2027_1(activity_id, start_time, duration, "
                                              "project_id) VALUES(:activity, :start, 90, NULL);"),
                               {id, december}));
    const qint64 threeMonths = totalSeconds(TestSupport::utcTime(2026, 12, 1), TestSupport::utcTime(2027, 3, 1));

    restart();
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2026_12")), (QList<StoredSpan>{{id, december, 90, std::nullopt}}));
    EXPECT_EQ(rowsOf(QStringLiteral("z_HistoryLog_2027_1")).size(), 2);
    DatabaseCursor listed = user().query(
        QStringLiteral("SELECT start_date FROM HistoryTablesIndex WHERE table_name='z_HistoryLog_2026_12';"));
    ASSERT_TRUE(listed.next());
    EXPECT_EQ(listed.int64Value(0), december);
    EXPECT_EQ(totalSeconds(TestSupport::utcTime(2026, 12, 30), TestSupport::utcTime(2026, 12, 31)), 90);
    EXPECT_EQ(totalSeconds(TestSupport::utcTime(2026, 12, 1), TestSupport::utcTime(2027, 3, 1)), threeMonths);
}

} // namespace
