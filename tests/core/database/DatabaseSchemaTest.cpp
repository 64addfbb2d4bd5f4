#include "DatabaseTestSupport.h"

#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseSchema.h"
#include "core/database/DatabaseTools.h"
#include "core/database/FilePermissions.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QStringList namesOf(DatabaseConnection& database, const QString& type)
{
    QStringList names;
    DatabaseCursor cursor =
        database.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type=:type AND name NOT LIKE 'sqlite_%' "
                                      "ORDER BY rowid;"),
                       {type});
    while (cursor.next())
        names.append(cursor.textValue(0).value_or(QString()));
    return names;
}

// The twenty fixed tables, in creation order.
QStringList fixedTables()
{
    return {QStringLiteral("Categories"),
            QStringLiteral("Apps"),
            QStringLiteral("Activities"),
            QStringLiteral("HistoryTablesIndex"),
            QStringLiteral("LastScheduledExport"),
            QStringLiteral("LastBackup"),
            QStringLiteral("Notes"),
            QStringLiteral("Projects"),
            QStringLiteral("Rules"),
            QStringLiteral("Invoices"),
            QStringLiteral("InvoiceRanges"),
            QStringLiteral("InvoiceItems"),
            QStringLiteral("InvoiceRates"),
            QStringLiteral("Alerts"),
            QStringLiteral("AlertWebhooks"),
            QStringLiteral("AlertWebhookParameters"),
            QStringLiteral("AlertScripts"),
            QStringLiteral("Reminders"),
            QStringLiteral("ManualActivities"),
            QStringLiteral("ScheduledExportCoverage")};
}

bool deleteFails(DatabaseConnection& database, const QString& sql)
{
    return !database.execute(sql) && database.lastErrorMessage().contains(QStringLiteral("FOREIGN KEY"));
}

TEST(DatabaseSchema, AFreshDatabaseHasTheTwentyTablesInOrderAndTheCatalogueIndex)
{
    DatabaseFixture fixture;
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady()) << manager->openError().toStdString();
    EXPECT_TRUE(manager->openError().isEmpty());
    DatabaseConnection& user = manager->userDatabase();
    EXPECT_EQ(namesOf(user, QStringLiteral("table")), fixedTables());
    EXPECT_EQ(namesOf(user, QStringLiteral("index")), QStringList{QStringLiteral("history_tables_dates")});
    EXPECT_TRUE(manager->historyTables()->allTableNames().isEmpty());
    EXPECT_EQ(FilePermissions::mode(fixture.userPath()), 0600);
}

TEST(DatabaseSchema, BuiltInCategoriesAreCopiedWithTheirIds)
{
    DatabaseFixture fixture;
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    DatabaseCursor defaults = manager->configDatabase().query(QStringLiteral("SELECT * FROM DefaultCategories"));
    int copied = 0;
    while (defaults.next()) {
        const QString name = *defaults.textValue(QStringLiteral("name"));
        std::optional<DatabaseCursor> row =
            DatabaseTools::rowWithId(QStringLiteral("Categories"), QStringLiteral("_id"),
                                     defaults.int64Value(QStringLiteral("_id")), manager->userDatabase());
        ASSERT_TRUE(row.has_value()) << name.toStdString();
        EXPECT_EQ(row->textValue(QStringLiteral("name")), name);
        EXPECT_TRUE(row->isNull(QStringLiteral("display_name")));
        EXPECT_EQ(row->intValue(QStringLiteral("productivity")), defaults.intValue(QStringLiteral("productivity")));
        EXPECT_EQ(row->boolValue(QStringLiteral("can_be_idle")), name != QStringLiteral("videos"))
            << name.toStdString();
        EXPECT_TRUE(row->boolValue(QStringLiteral("is_default")));
        EXPECT_FALSE(row->boolValue(QStringLiteral("is_hidden")));
        ++copied;
    }
    EXPECT_EQ(copied, 25);
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("Categories"), manager->userDatabase()), 25);
}

TEST(DatabaseSchema, OneExistingCategoryPreventsTheCopy)
{
    DatabaseFixture fixture;
    ASSERT_TRUE(fixture.runOnUserFile(QStringLiteral(
        "CREATE TABLE Categories(_id INTEGER PRIMARY KEY,name TEXT NOT NULL UNIQUE COLLATE NOCASE,display_name TEXT "
        "UNIQUE COLLATE NOCASE,productivity TEXT NOT NULL COLLATE NOCASE,can_be_idle INTEGER NOT NULL,is_default "
        "INTEGER NOT NULL);"
        "INSERT INTO Categories VALUES(40, 'mine', 'Mine', '1', 1, 0);")));
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("Categories"), manager->userDatabase()), 1);
    // The added column reads its default on the old row.
    std::optional<DatabaseCursor> row =
        DatabaseTools::rowWithId(QStringLiteral("Categories"), QStringLiteral("_id"), 40, manager->userDatabase());
    ASSERT_TRUE(row.has_value());
    EXPECT_FALSE(row->boolValue(QStringLiteral("is_hidden")));
}

// A database as an older version left it: Invoices without the tax columns, Alerts without period_type,
// and a listed month table made before projects existed, without project_id and without its index.
const char* const oldSchemaFixture = R"sql(
CREATE TABLE Projects(_id INTEGER PRIMARY KEY,title TEXT NOT NULL,hex_color INTEGER NOT NULL,is_archived INTEGER NOT NULL,position INTEGER NOT NULL);
CREATE TABLE Invoices(_id INTEGER PRIMARY KEY,is_template INTEGER NOT NULL,project_id INTEGER REFERENCES Projects(_id),is_paid INTEGER NOT NULL,number TEXT NOT NULL,issue_day TEXT NOT NULL,pay_due_day TEXT NOT NULL,from_info TEXT NOT NULL,to_info TEXT NOT NULL,notes TEXT NOT NULL,logo_name TEXT,discount_type INTEGER NOT NULL,discount TEXT NOT NULL,tax_type INTEGER NOT NULL,tax TEXT NOT NULL,items_mode INTEGER NOT NULL,currency_code TEXT NOT NULL,use_currency_space INTEGER NOT NULL,use_currency_code INTEGER NOT NULL,language_code TEXT NOT NULL,style INTEGER NOT NULL,last_update INTEGER NOT NULL);
INSERT INTO Invoices VALUES(1,0,NULL,0,'INV-1','2019-03-01','2019-03-15','me','you','',NULL,0,'0',0,'19',0,'EUR',1,0,'en',0,1551398400);
CREATE TABLE Alerts(_id INTEGER PRIMARY KEY,threshold_sec INTEGER NOT NULL,productivity_type INTEGER,category_id INTEGER REFERENCES Categories(_id),days_mask TEXT NOT NULL);
INSERT INTO Alerts VALUES(1,3600,1,NULL,'1111100');
CREATE TABLE HistoryTablesIndex(_id INTEGER PRIMARY KEY,table_name TEXT NOT NULL COLLATE NOCASE,start_date INTEGER NOT NULL);
INSERT INTO HistoryTablesIndex(table_name, start_date) VALUES('z_HistoryLog_2019_3', 1551398400);
CREATE TABLE z_HistoryLog_2019_3(_id INTEGER PRIMARY KEY,activity_id INTEGER NOT NULL,start_time INTEGER NOT NULL,duration INTEGER NOT NULL);
INSERT INTO z_HistoryLog_2019_3(activity_id, start_time, duration) VALUES(1, 1551398400, 60);
)sql";

TEST(DatabaseSchema, AnOldSchemaIsMigratedWithTheStatedDefaults)
{
    DatabaseFixture fixture;
    ASSERT_TRUE(fixture.runOnUserFile(QString::fromUtf8(oldSchemaFixture)));
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    DatabaseConnection& user = manager->userDatabase();

    DatabaseCursor invoice = user.query(QStringLiteral("SELECT * FROM Invoices WHERE _id=1"));
    ASSERT_TRUE(invoice.next());
    EXPECT_EQ(invoice.textValue(QStringLiteral("tax_name")), QString());
    EXPECT_EQ(invoice.intValue(QStringLiteral("second_tax_type")), 1);
    EXPECT_EQ(invoice.textValue(QStringLiteral("second_tax")), QStringLiteral("0"));
    EXPECT_EQ(invoice.textValue(QStringLiteral("second_tax_name")), QString());
    EXPECT_EQ(invoice.textValue(QStringLiteral("tax")), QStringLiteral("19"));

    DatabaseCursor alert = user.query(QStringLiteral("SELECT * FROM Alerts WHERE _id=1"));
    ASSERT_TRUE(alert.next());
    EXPECT_EQ(alert.intValue(QStringLiteral("period_type")), 0);
    EXPECT_FALSE(alert.isNull(QStringLiteral("period_type")));

    EXPECT_TRUE(user.columnExists(QStringLiteral("z_HistoryLog_2019_3"), QStringLiteral("project_id")));
    DatabaseCursor span = user.query(QStringLiteral("SELECT * FROM z_HistoryLog_2019_3"));
    ASSERT_TRUE(span.next());
    EXPECT_TRUE(span.isNull(QStringLiteral("project_id")));
    EXPECT_EQ(span.int64Value(QStringLiteral("start_time")), 1551398400);
    EXPECT_TRUE(namesOf(user, QStringLiteral("index")).contains(QStringLiteral("z_HistoryLog_2019_3_idx")));

    // Every fixed table now exists, and the pre-existing ones kept their rows.
    for (const QString& table : fixedTables())
        EXPECT_TRUE(user.tableExists(table)) << table.toStdString();
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("Categories"), user), 25);
}

TEST(DatabaseSchema, AMonthTableMissingFromTheCatalogueIsLeftAloneAtStart)
{
    DatabaseFixture fixture;
    ASSERT_TRUE(fixture.runOnUserFile(QStringLiteral(
        "CREATE TABLE z_HistoryLog_2018_1(_id INTEGER PRIMARY KEY,activity_id INTEGER NOT NULL,start_time INTEGER "
        "NOT NULL,duration INTEGER NOT NULL);")));
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    EXPECT_FALSE(
        manager->userDatabase().columnExists(QStringLiteral("z_HistoryLog_2018_1"), QStringLiteral("project_id")));
}

TEST(DatabaseSchema, ASecondStartChangesNothing)
{
    DatabaseFixture fixture;
    ASSERT_TRUE(fixture.runOnUserFile(QString::fromUtf8(oldSchemaFixture)));
    QStringList firstDump;
    QStringList firstCategories;
    {
        const auto manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        ASSERT_TRUE(manager->historyTables()->historyTableFor(1'560'000'000).has_value());
        firstDump = schemaDump(manager->userDatabase());
    }
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    EXPECT_EQ(schemaDump(manager->userDatabase()), firstDump);
    manager->checkUserTables();
    EXPECT_EQ(schemaDump(manager->userDatabase()), firstDump);
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("Categories"), manager->userDatabase()), 25);
    EXPECT_EQ(DatabaseTools::countRowsInTable(QStringLiteral("HistoryTablesIndex"), manager->userDatabase()), 2);
}

TEST(DatabaseSchema, ForeignKeysAreEnforcedAfterOpenAndAfterReopen)
{
    DatabaseFixture fixture;
    const auto manager = fixture.openManager();
    ASSERT_TRUE(manager->isReady());
    DatabaseConnection& user = manager->userDatabase();
    EXPECT_TRUE(foreignKeysEnforced(user));
    EXPECT_TRUE(foreignKeysEnforced(manager->configDatabase()));
    ASSERT_TRUE(user.execute(QStringLiteral(
        "INSERT INTO Apps(_id,bundle,localized_name,category_id,track_windows,show_windows_as_activities,is_ignored,"
        "latest_use) VALUES(1,'code','Code',3,1,0,0,0);")));
    ASSERT_TRUE(user.execute(
        QStringLiteral("INSERT INTO Projects(_id,title,hex_color,is_archived,position) VALUES(1,'P','#112233',0,0);")));
    const std::optional<QString> table = manager->historyTables()->historyTableFor(1'560'000'000);
    ASSERT_TRUE(table.has_value());
    ASSERT_TRUE(user.execute(QStringLiteral(
        "INSERT INTO Activities(_id,title,source,app_id,category_id,auto_category,is_ignored,latest_use) "
        "VALUES(1,'Code',101,1,3,1,0,0);")));
    ASSERT_TRUE(user.execute(
        QStringLiteral("INSERT INTO %1(activity_id,start_time,duration,project_id) VALUES(1,1560000000,60,1);")
            .arg(*table)));

    EXPECT_TRUE(deleteFails(user, QStringLiteral("DELETE FROM Categories WHERE _id=3;")));
    EXPECT_TRUE(deleteFails(user, QStringLiteral("DELETE FROM Projects WHERE _id=1;")));
    EXPECT_FALSE(
        user.execute(QStringLiteral("INSERT INTO Apps(bundle,localized_name,category_id,track_windows,"
                                    "show_windows_as_activities,is_ignored,latest_use) VALUES('x','X',999,1,0,0,0);")));

    ASSERT_TRUE(manager->reopenDatabase());
    EXPECT_TRUE(foreignKeysEnforced(user));
    EXPECT_TRUE(deleteFails(user, QStringLiteral("DELETE FROM Projects WHERE _id=1;")));
}

TEST(DatabaseManagerOpening, AMissingConfigDatabaseIsAClearErrorAndNothingIsCreated)
{
    DatabaseFixture fixture;
    const QString missing = fixture.folder() + QStringLiteral("/nowhere/ConfigDB.sqlite");
    DatabaseManager manager(std::make_unique<DatabaseConnection>(missing, DatabaseConnection::OpenMode::ReadOnly),
                            std::make_unique<DatabaseConnection>(fixture.userPath()), {}, {}, fixture.clock());
    EXPECT_FALSE(manager.isReady());
    EXPECT_EQ(manager.historyTables(), nullptr);
    EXPECT_TRUE(manager.openError().contains(QStringLiteral("Failed to open config database")));
    EXPECT_TRUE(manager.openError().contains(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The user database is not even opened.
    EXPECT_FALSE(QFileInfo::exists(fixture.userPath()));
    EXPECT_FALSE(manager.createTimestampBackup());
    EXPECT_EQ(manager.lastBackupTime(), 0);
}

TEST(DatabaseManagerOpening, AUserDatabaseThatCannotBeOpenedReachesTheCaller)
{
    DatabaseFixture fixture;
    const QString unusable = fixture.folder() + QStringLiteral("/missing-folder/UserDatabase.sqlite");
    DatabaseManager manager(
        std::make_unique<DatabaseConnection>(DatabaseFixture::configPath(), DatabaseConnection::OpenMode::ReadOnly),
        std::make_unique<DatabaseConnection>(unusable), {}, {}, fixture.clock());
    EXPECT_FALSE(manager.isReady());
    EXPECT_TRUE(manager.openError().startsWith(QStringLiteral("Failed to open user database")));
}

} // namespace
