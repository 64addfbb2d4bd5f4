/*
 * Tests the DatabaseConnection wrapper around SQLite and the helpers in DatabaseTools. The fixture
 * opens a fresh file in a temporary folder and creates a four-column Things table. Tests cover how
 * values bind to named parameters and how cursors read columns, NULLs and 64-bit integers. They
 * also cover when insert reports a row id, transactions with TransactionGuard and nested
 * Savepoints, which error stays the last error after a rollback, and reuse of one SQL text across
 * runs. Standalone tests cover read-only opening, file permissions, and the checking and quoting
 * of identifiers.
 */
#include "DatabaseTestSupport.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseTools.h"
#include "core/database/DatabaseTransaction.h"
#include "core/database/FilePermissions.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DatabaseConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opening creates the file, since this connection is not read-only. A failed open stops
        // the test before any statement runs.
        ASSERT_TRUE(database.open()) << database.lastErrorMessage().toStdString();
        ASSERT_TRUE(database.executeScript(
            QStringLiteral("CREATE TABLE Things(_id INTEGER PRIMARY KEY, name TEXT, amount INTEGER, note TEXT);")));
    }

    int countThings()
    {
        DatabaseCursor cursor = database.query(QStringLiteral("SELECT Count(*) FROM Things"));
        // Returns -1 when the count query yields no row, which sets a failed query apart from an
        // empty table.
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    QTemporaryDir folder;
    // Declared after folder, so the folder exists before the connection takes its path. Members
    // are destroyed in reverse order, so the connection is destroyed before the folder.
    DatabaseConnection database{folder.filePath(QStringLiteral("test.sqlite"))};
};

TEST_F(DatabaseConnectionTest, BindsValuesByFirstAppearanceOfEachParameterWhateverItsName)
{
    // ":b" appears first, so the first value fills it both times; ":a" gets the second value.
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name, amount, note) VALUES(:b, :a, :b);"),
                                 {QStringLiteral("x"), 7}));
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM Things"));
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.textValue(QStringLiteral("name")), QStringLiteral("x"));
    EXPECT_EQ(cursor.intValue(QStringLiteral("amount")), 7);
    EXPECT_EQ(cursor.textValue(QStringLiteral("note")), QStringLiteral("x"));
}

TEST_F(DatabaseConnectionTest, MissingValuesBindNullAndSurplusValuesAreRefused)
{
    // Only one value is given for two parameters, so ":amount" binds NULL instead of failing.
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name, amount) VALUES(:name, :amount);"),
                                 {QStringLiteral("only name")}));
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT amount, note FROM Things"));
    ASSERT_TRUE(cursor.next());
    EXPECT_TRUE(cursor.isNull(QStringLiteral("amount")));
    // A NULL column reads as 0 through intValue but as no value through textValue. Only textValue
    // and isNull can tell NULL apart from 0.
    EXPECT_EQ(cursor.intValue(QStringLiteral("amount")), 0);
    EXPECT_EQ(cursor.textValue(1), std::nullopt);

    // Two values for one parameter make the whole call fail with an error text, and no row is
    // added. The count stays at the one earlier row.
    EXPECT_FALSE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES(:name);"),
                                  {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(database.lastErrorMessage().isEmpty());
    EXPECT_EQ(countThings(), 1);
}

TEST_F(DatabaseConnectionTest, ReadsColumnsByNameWithoutLetterCaseAndByPosition)
{
    const qint64 beyond32Bits = 4'102'444'800; // 2100-01-01, past the signed 32-bit range
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name, amount, note) VALUES(:n, :a, :t);"),
                                 {QStringLiteral("Grüße"), beyond32Bits, QString()}));
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM Things"));
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.textValue(QStringLiteral("NAME")), QStringLiteral("Grüße"));
    EXPECT_EQ(cursor.int64Value(QStringLiteral("amount")), beyond32Bits);
    // Position 2 is amount, because columns count from 0 in the table's order: _id, name, amount,
    // note.
    EXPECT_EQ(cursor.int64Value(2), beyond32Bits);
    // Any nonzero integer reads as true.
    EXPECT_TRUE(cursor.boolValue(2));
    // A null QString is stored as empty text, never as NULL: NOT NULL text columns accept it.
    EXPECT_EQ(cursor.textValue(3), QString());
    EXPECT_FALSE(cursor.isNull(3));
    // Unknown columns and positions read as NULL.
    EXPECT_TRUE(cursor.isNull(QStringLiteral("nope")));
    EXPECT_EQ(cursor.intValue(99), 0);
    // The row set is used up but the cursor did not fail. failed() tells running out of rows apart
    // from a query that went wrong.
    EXPECT_FALSE(cursor.next());
    EXPECT_FALSE(cursor.failed());
}

TEST_F(DatabaseConnectionTest, AFailedQueryGivesACursorWithoutRowsAndAnErrorText)
{
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT * FROM NoSuchTable"));
    // A query that cannot be prepared still returns a cursor. It yields no rows and reports
    // failed(), and the error text stays on the connection.
    EXPECT_FALSE(cursor.next());
    EXPECT_TRUE(cursor.failed());
    EXPECT_TRUE(database.lastErrorMessage().contains(QStringLiteral("no such table")));
}

TEST_F(DatabaseConnectionTest, InsertGivesTheNewRowIdOnlyWhenARowWasAdded)
{
    const std::optional<qint64> first =
        database.insert(QStringLiteral("INSERT INTO Things(name) VALUES(:name);"), {QStringLiteral("a")});
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(_id, name) VALUES(100, 'high');")));
    ASSERT_TRUE(database.executeScript(QStringLiteral("CREATE TABLE Unique1(v TEXT UNIQUE); INSERT INTO Unique1 "
                                                      "VALUES('x');")));
    // A failed insert never reports the id of an earlier one.
    EXPECT_EQ(database.insert(QStringLiteral("INSERT INTO Unique1(v) VALUES(:v);"), {QStringLiteral("x")}),
              std::nullopt);
    // OR IGNORE succeeds without adding a row. Insert still reports no id, because nothing new was
    // written.
    EXPECT_EQ(database.insert(QStringLiteral("INSERT OR IGNORE INTO Unique1(v) VALUES(:v);"), {QStringLiteral("x")}),
              std::nullopt);

    const std::optional<qint64> added =
        database.insert(QStringLiteral("INSERT INTO Things(_id, name) VALUES(:id, :name);"), {5, QStringLiteral("b")});
    // The id of the row just added is returned, even when a higher id already exists in the table.
    ASSERT_EQ(added, 5); // not the greatest id (100)
    std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(QStringLiteral("Things"), QStringLiteral("_id"), 5, database);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->textValue(QStringLiteral("name")), QStringLiteral("b"));
}

TEST_F(DatabaseConnectionTest, ScriptsRunSeveralStatements)
{
    EXPECT_TRUE(database.executeScript(
        QStringLiteral("INSERT INTO Things(name) VALUES('a'); INSERT INTO Things(name) VALUES('b');")));
    EXPECT_EQ(countThings(), 2);
    // A script with one bad statement fails as a whole call and leaves an error text.
    EXPECT_FALSE(database.executeScript(QStringLiteral("INSERT INTO Things(name) VALUES('c'); BROKEN;")));
    EXPECT_FALSE(database.lastErrorMessage().isEmpty());
}

TEST_F(DatabaseConnectionTest, TablesAndColumnsAreFoundWithoutRegardToLetterCase)
{
    EXPECT_TRUE(database.tableExists(QStringLiteral("things")));
    EXPECT_FALSE(database.tableExists(QStringLiteral("Other")));
    EXPECT_TRUE(database.columnExists(QStringLiteral("THINGS"), QStringLiteral("Amount")));
    EXPECT_FALSE(database.columnExists(QStringLiteral("Things"), QStringLiteral("missing")));
    EXPECT_FALSE(database.columnExists(QStringLiteral("Other"), QStringLiteral("name")));
    // A hostile name is just a value: nothing runs.
    EXPECT_FALSE(database.tableExists(QStringLiteral("x'; DROP TABLE Things; --")));
    EXPECT_TRUE(database.tableExists(QStringLiteral("Things")));
}

TEST_F(DatabaseConnectionTest, ExclusiveTransactionsCommitOrRollBack)
{
    // Opens a transaction directly; rollback then discards the insert, leaving no rows.
    ASSERT_TRUE(database.beginExclusiveTransaction());
    EXPECT_TRUE(database.isInTransaction());
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('gone');")));
    ASSERT_TRUE(database.rollback());
    EXPECT_EQ(countThings(), 0);

    {
        TransactionGuard transaction(database);
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('kept');")));
        EXPECT_TRUE(transaction.commit());
    }
    {
        TransactionGuard transaction(database);
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('dropped');")));
    } // not committed: rolled back
    EXPECT_EQ(countThings(), 1);
    EXPECT_FALSE(database.isInTransaction());
}

TEST_F(DatabaseConnectionTest, SavepointsNestAndRollBackOnlyTheirOwnPart)
{
    TransactionGuard transaction(database);
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('outer');")));
    {
        Savepoint keep(database);
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('inner kept');")));
        {
            // A savepoint destroyed without release rolls back its own statements only. The "inner
            // kept" row of the enclosing savepoint survives.
            Savepoint discard(database);
            ASSERT_TRUE(discard.isActive());
            ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('inner dropped');")));
        }
        EXPECT_TRUE(keep.release());
    }
    // Releasing a savepoint does not end the transaction around it, so commit is still needed.
    EXPECT_TRUE(database.isInTransaction());
    ASSERT_TRUE(transaction.commit());
    EXPECT_EQ(countThings(), 2);

    // Without an open transaction a savepoint makes its own.
    {
        // Dropped without release, this savepoint rolls back "alone" and ends the transaction it
        // opened itself.
        Savepoint alone(database);
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('alone');")));
    }
    EXPECT_FALSE(database.isInTransaction());
    EXPECT_EQ(countThings(), 2);
}

// The rollback that follows a failure leaves that failure the connection's last error, so a caller can
// tell a full disk from a refused row; a rollback of work given up leaves no error behind.
TEST_F(DatabaseConnectionTest, ARollbackKeepsTheFailureThatCausedIt)
{
    const QString full = QStringLiteral("INSERT INTO Things(name) VALUES(zeroblob(200000));");
    DatabaseCursor pages = database.query(QStringLiteral("PRAGMA page_count;"));
    ASSERT_TRUE(pages.next());
    // Allows the file to grow by two pages only. Even at SQLite's largest page size of 65536
    // bytes, two pages hold 131072 bytes, less than the 200000-byte blob, so each insert fails
    // with SQLITE_FULL.
    ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA max_page_count = %1;").arg(pages.int64Value(0) + 2)));
    {
        TransactionGuard transaction(database);
        {
            Savepoint savepoint(database);
            EXPECT_FALSE(database.execute(full));
        }
        // The savepoint's rollback runs after the failed insert, but the full-disk error is still
        // the last one.
        EXPECT_EQ(database.lastErrorCode(), SQLITE_FULL) << database.lastErrorMessage().toStdString();
        EXPECT_FALSE(database.execute(full));
    }
    // The guard's rollback also leaves SQLITE_FULL as the last error.
    EXPECT_EQ(database.lastErrorCode(), SQLITE_FULL) << database.lastErrorMessage().toStdString();
    EXPECT_FALSE(database.isInTransaction());
    {
        Savepoint givenUp(database);
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('given up');")));
    }
    // Here the rollback follows work that did not fail, so the last error is cleared to SQLITE_OK.
    EXPECT_EQ(database.lastErrorCode(), SQLITE_OK);
    // Every insert in this test failed or was rolled back, so the table is still empty.
    EXPECT_EQ(countThings(), 0);
}

// A statement run again is the one prepared the first time: each run binds only its own values, a
// failed run leaves the next one working, and between runs it holds nothing of the file, so another
// connection can write and the table can even be replaced.
TEST_F(DatabaseConnectionTest, AStatementRunAgainStartsFreshEachTime)
{
    const QString add = QStringLiteral("INSERT INTO Things(_id, name, amount) VALUES(:id, :name, :amount);");
    ASSERT_TRUE(database.execute(add, {1, QStringLiteral("first"), 5}));
    ASSERT_TRUE(database.execute(add, {2, QStringLiteral("second")}));
    // Id 2 is already taken, so this run fails on the primary key.
    EXPECT_FALSE(database.execute(add, {2, QStringLiteral("again"), 1}));
    EXPECT_NE(database.lastErrorCode(), SQLITE_OK);
    // Only the id is bound, so name and amount bind NULL. Neither the values of the failed run nor
    // those of earlier runs carry over.
    ASSERT_TRUE(database.execute(add, {3})) << database.lastErrorMessage().toStdString();
    EXPECT_EQ(database.lastErrorCode(), SQLITE_OK);
    {
        DatabaseCursor rows = database.query(QStringLiteral("SELECT name, amount FROM Things ORDER BY _id;"));
        const std::pair<QVariant, QVariant> expected[] = {
            {QStringLiteral("first"), 5}, {QStringLiteral("second"), QVariant()}, {QVariant(), QVariant()}};
        for (const auto& [name, amount] : expected) {
            ASSERT_TRUE(rows.next());
            EXPECT_EQ(rows.textValue(0), name.isNull() ? std::nullopt : std::optional(name.toString()));
            EXPECT_EQ(rows.isNull(1), amount.isNull());
        }
        EXPECT_FALSE(rows.next());
    }

    // A second connection to the same file drops and recreates Things. It can only do this because
    // the first connection holds nothing of the file between runs.
    DatabaseConnection other(database.path());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.execute(QStringLiteral("DROP TABLE Things;")));
    ASSERT_TRUE(
        other.execute(QStringLiteral("CREATE TABLE Things(_id INTEGER PRIMARY KEY, name TEXT, amount INTEGER);")));
    ASSERT_TRUE(database.execute(add, {1, QStringLiteral("new table"), 1}))
        << database.lastErrorMessage().toStdString();
    EXPECT_EQ(countThings(), 1);

    // After a close and reopen, the same SQL text runs again on the new connection.
    database.close();
    ASSERT_TRUE(database.open());
    ASSERT_TRUE(database.execute(add, {2, QStringLiteral("after a reopen"), 2}));
    EXPECT_EQ(countThings(), 2);
}

TEST_F(DatabaseConnectionTest, CreatedFilesAreOwnerOnlyAndACursorOutlivesAClose)
{
    // 0600 gives the owner read and write and nobody else any access.
    EXPECT_EQ(FilePermissions::mode(database.path()), 0600);
    ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO Things(name) VALUES('a'), ('b');")));
    DatabaseCursor cursor = database.query(QStringLiteral("SELECT name FROM Things ORDER BY _id"));
    ASSERT_TRUE(cursor.next());
    database.close();
    EXPECT_FALSE(database.isOpen());
    // The cursor still yields its remaining row after the connection is closed.
    EXPECT_TRUE(cursor.next());
    EXPECT_EQ(cursor.textValue(0), QStringLiteral("b"));
    // Once closed, the connection refuses statements.
    EXPECT_FALSE(database.execute(QStringLiteral("SELECT 1")));
}

TEST(DatabaseConnectionReadOnly, AMissingFileIsAnErrorAndIsNeverCreated)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ConfigDB.sqlite"));
    DatabaseConnection database(path, DatabaseConnection::OpenMode::ReadOnly);
    // Read-only mode does not create a missing file. The error message names the path that could
    // not be opened.
    EXPECT_FALSE(database.open());
    EXPECT_TRUE(database.lastErrorMessage().contains(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(DatabaseConnectionReadOnly, WritesAreRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ro.sqlite"));
    {
        // The writer is scoped so that it is closed before the read-only connection opens the same
        // file.
        DatabaseConnection writer(path);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.executeScript(QStringLiteral("CREATE TABLE T(v INTEGER); INSERT INTO T VALUES(1);")));
    }
    DatabaseConnection reader(path, DatabaseConnection::OpenMode::ReadOnly);
    ASSERT_TRUE(reader.open());
    DatabaseCursor cursor = reader.query(QStringLiteral("SELECT v FROM T"));
    ASSERT_TRUE(cursor.next());
    EXPECT_EQ(cursor.intValue(0), 1);
    EXPECT_FALSE(reader.execute(QStringLiteral("INSERT INTO T VALUES(2);")));
    // The refusal comes from SQLite, and its message contains "readonly".
    EXPECT_TRUE(reader.lastErrorMessage().contains(QStringLiteral("readonly")));
}

TEST(DatabaseTools, IdentifiersAreCheckedAndQuoted)
{
    struct Case {
        const char* name;
        bool plain;
    };
    for (const Case& entry :
         {Case{"Categories", true}, Case{"z_HistoryLog_2019_3", true}, Case{"_x1", true}, Case{"1abc", false},
          Case{"a b", false}, Case{"a;DROP TABLE x", false}, Case{"a\"b", false}, Case{"", false}}) {
        // Plain identifiers start with a letter or underscore and contain only letters, digits and
        // underscores. An empty name, a leading digit, a space, a semicolon or a quote makes a
        // name not plain.
        EXPECT_EQ(DatabaseTools::isPlainIdentifier(QString::fromLatin1(entry.name)), entry.plain) << entry.name;
    }
    // Wraps the name in double quotes and doubles any quote inside it: a"b becomes "a""b".
    EXPECT_EQ(DatabaseTools::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(DatabaseTools, RowCountsRefuseUnsafeNamesAndForeignKeysAreReported)
{
    QTemporaryDir folder;
    DatabaseConnection database(folder.filePath(QStringLiteral("t.sqlite")));
    ASSERT_TRUE(database.open());
    ASSERT_TRUE(database.executeScript(QStringLiteral("CREATE TABLE T(v); INSERT INTO T VALUES(1),(2);")));
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("T"), database), 2);
    // A name that is not plain is never put into SQL. The count is 0, and the table is still there
    // afterwards.
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("T; DROP TABLE T"), database), 0);
    EXPECT_TRUE(database.tableExists(QStringLiteral("T")));
    EXPECT_FALSE(foreignKeysEnforced(database));
    ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA foreign_keys = ON;")));
    EXPECT_TRUE(foreignKeysEnforced(database));
}

} // namespace
