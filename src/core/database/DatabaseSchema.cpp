#include "core/database/DatabaseSchema.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

namespace {

struct TableDefinition {
    const char* name;
    const char* sql;
};

struct ColumnDefinition {
    const char* table;
    const char* column;
    const char* sql;
};

// clang-format off
constexpr TableDefinition categoriesTable{"Categories",
    "CREATE TABLE Categories(_id INTEGER PRIMARY KEY,name TEXT NOT NULL UNIQUE COLLATE NOCASE,display_name TEXT UNIQUE "
    "COLLATE NOCASE,productivity TEXT NOT NULL COLLATE NOCASE,can_be_idle INTEGER NOT NULL,is_default INTEGER NOT NULL);"};

constexpr ColumnDefinition categoriesHiddenColumn{"Categories", "is_hidden",
    "ALTER TABLE Categories ADD COLUMN 'is_hidden' INTEGER NOT NULL DEFAULT 0;"};

constexpr TableDefinition catalogueTables[] = {
    {"Apps", "CREATE TABLE Apps(_id INTEGER PRIMARY KEY,bundle TEXT NOT NULL UNIQUE COLLATE NOCASE,localized_name TEXT "
             "NOT NULL COLLATE NOCASE,category_id INTEGER NOT NULL REFERENCES Categories(_id),track_windows INTEGER NOT "
             "NULL,show_windows_as_activities INTEGER NOT NULL,is_ignored INTEGER NOT NULL,latest_use INTEGER NOT NULL);"},
    {"Activities", "CREATE TABLE Activities(_id INTEGER PRIMARY KEY,title TEXT NOT NULL COLLATE NOCASE,source INTEGER "
                   "NOT NULL,app_id INTEGER NOT NULL REFERENCES Apps(_id),category_id INTEGER NOT NULL REFERENCES "
                   "Categories(_id),auto_category INTEGER NOT NULL,is_ignored INTEGER NOT NULL,latest_use INTEGER NOT "
                   "NULL);"},
    {"HistoryTablesIndex", "CREATE TABLE HistoryTablesIndex(_id INTEGER PRIMARY KEY,table_name TEXT NOT NULL COLLATE "
                           "NOCASE,start_date INTEGER NOT NULL);"},
};

constexpr const char* historyTablesDatesIndex =
    "CREATE INDEX IF NOT EXISTS history_tables_dates ON HistoryTablesIndex (start_date);";

constexpr TableDefinition bookkeepingAndProjectTables[] = {
    {"LastScheduledExport", "CREATE TABLE LastScheduledExport(_id INTEGER PRIMARY KEY,timestamp INTEGER NOT NULL);"},
    {"LastBackup", "CREATE TABLE LastBackup(_id INTEGER PRIMARY KEY,timestamp INTEGER NOT NULL);"},
    {"Notes", "CREATE TABLE Notes(_id INTEGER PRIMARY KEY,timestamp INTEGER UNIQUE NOT NULL,text TEXT NOT NULL);"},
    {"Projects", "CREATE TABLE Projects(_id INTEGER PRIMARY KEY,title TEXT NOT NULL,hex_color INTEGER NOT NULL,"
                 "is_archived INTEGER NOT NULL,position INTEGER NOT NULL);"},
    {"Rules", "CREATE TABLE Rules(_id INTEGER PRIMARY KEY,source_type INTEGER NOT NULL,match_type INTEGER NOT NULL,"
              "match_string TEXT NOT NULL,target_type INTEGER NOT NULL,target_id INTEGER NOT NULL,position INTEGER NOT "
              "NULL);"},
    {"Invoices", "CREATE TABLE Invoices(_id INTEGER PRIMARY KEY,is_template INTEGER NOT NULL,project_id INTEGER "
                 "REFERENCES Projects(_id),is_paid INTEGER NOT NULL,number TEXT NOT NULL,issue_day TEXT NOT NULL,"
                 "pay_due_day TEXT NOT NULL,from_info TEXT NOT NULL,to_info TEXT NOT NULL,notes TEXT NOT NULL,logo_name "
                 "TEXT,discount_type INTEGER NOT NULL,discount TEXT NOT NULL,tax_type INTEGER NOT NULL,tax TEXT NOT "
                 "NULL,items_mode INTEGER NOT NULL,currency_code TEXT NOT NULL,use_currency_space INTEGER NOT NULL,"
                 "use_currency_code INTEGER NOT NULL,language_code TEXT NOT NULL,style INTEGER NOT NULL,last_update "
                 "INTEGER NOT NULL);"},
};

constexpr ColumnDefinition invoiceTaxColumns[] = {
    {"Invoices", "tax_name", "ALTER TABLE Invoices ADD COLUMN 'tax_name' TEXT NOT NULL DEFAULT '';"},
    {"Invoices", "second_tax_type", "ALTER TABLE Invoices ADD COLUMN 'second_tax_type' INTEGER NOT NULL DEFAULT 1;"},
    {"Invoices", "second_tax", "ALTER TABLE Invoices ADD COLUMN 'second_tax' TEXT NOT NULL DEFAULT '0';"},
    {"Invoices", "second_tax_name", "ALTER TABLE Invoices ADD COLUMN 'second_tax_name' TEXT NOT NULL DEFAULT '';"},
};

constexpr TableDefinition invoicePartAndAlertTables[] = {
    {"InvoiceRanges", "CREATE TABLE InvoiceRanges(_id INTEGER PRIMARY KEY,invoice_id INTEGER NOT NULL REFERENCES "
                      "Invoices(_id),start_time INTEGER NOT NULL,frame_length INTEGER NOT NULL,duration INTEGER NOT "
                      "NULL);"},
    {"InvoiceItems", "CREATE TABLE InvoiceItems(_id INTEGER PRIMARY KEY,invoice_id INTEGER NOT NULL REFERENCES "
                     "Invoices(_id),name TEXT NOT NULL,duration INTEGER NOT NULL,rate TEXT NOT NULL,position INTEGER "
                     "NOT NULL,is_manual INTEGER NOT NULL);"},
    {"InvoiceRates", "CREATE TABLE InvoiceRates(_id INTEGER PRIMARY KEY,project_id INTEGER REFERENCES Projects(_id),key "
                     "TEXT NOT NULL,rate TEXT NOT NULL);"},
    {"Alerts", "CREATE TABLE Alerts(_id INTEGER PRIMARY KEY,threshold_sec INTEGER NOT NULL,productivity_type INTEGER,"
               "category_id INTEGER REFERENCES Categories(_id),days_mask TEXT NOT NULL);"},
};

constexpr ColumnDefinition alertPeriodColumn{"Alerts", "period_type",
    "ALTER TABLE Alerts ADD COLUMN 'period_type' INTEGER NOT NULL DEFAULT 0;"};

constexpr TableDefinition alertPartAndManualTables[] = {
    {"AlertWebhooks", "CREATE TABLE AlertWebhooks(_id INTEGER PRIMARY KEY,alert_id INTEGER REFERENCES Alerts(_id),"
                      "method INTEGER NOT NULL,url TEXT NOT NULL);"},
    {"AlertWebhookParameters", "CREATE TABLE AlertWebhookParameters(_id INTEGER PRIMARY KEY,alert_webhook_id INTEGER "
                               "REFERENCES AlertWebhooks(_id),key TEXT NOT NULL,value TEXT NOT NULL);"},
    {"AlertScripts", "CREATE TABLE AlertScripts(_id INTEGER PRIMARY KEY,alert_id INTEGER REFERENCES Alerts(_id),type "
                     "INTEGER NOT NULL,script TEXT NOT NULL);"},
    {"Reminders", "CREATE TABLE Reminders(_id INTEGER PRIMARY KEY,interval_sec INTEGER NOT NULL COLLATE NOCASE,name "
                  "TEXT NOT NULL,days_mask TEXT NOT NULL);"},
    {"ManualActivities", "CREATE TABLE ManualActivities(_id INTEGER PRIMARY KEY,activity_id INTEGER NOT NULL UNIQUE "
                         "REFERENCES Activities(_id),position INTEGER NOT NULL);"},
};

// What the scheduled export files cover, beside the time of LastScheduledExport it belongs to: a table
// of its own, so a database stays as an earlier build expects it (that build goes on with the time).
constexpr TableDefinition scheduledExportCoverageTable{"ScheduledExportCoverage",
    "CREATE TABLE ScheduledExportCoverage(_id INTEGER PRIMARY KEY,timestamp INTEGER NOT NULL,latest_covered_start "
    "INTEGER);"};
// clang-format on

void createTable(const TableDefinition& table, DatabaseConnection& database)
{
    DatabaseTools::createTableIfNotExists(QString::fromLatin1(table.name), QString::fromLatin1(table.sql), database);
}

template <std::size_t N> void createTables(const TableDefinition (&tables)[N], DatabaseConnection& database)
{
    for (const TableDefinition& table : tables)
        createTable(table, database);
}

void addColumn(const ColumnDefinition& column, DatabaseConnection& database)
{
    DatabaseTools::addColumnIfNotExists(QString::fromLatin1(column.column), QString::fromLatin1(column.table),
                                        QString::fromLatin1(column.sql), database);
}

} // namespace

void DatabaseSchema::checkUserTables(DatabaseConnection& userDatabase, DatabaseConnection& configDatabase,
                                     DatabaseHistoryTables& historyTables)
{
    createTable(categoriesTable, userDatabase);
    if (DatabaseTools::countRowsInTable(QStringLiteral("Categories"), userDatabase) == 0)
        copyDefaultCategories(userDatabase, configDatabase);
    addColumn(categoriesHiddenColumn, userDatabase);

    createTables(catalogueTables, userDatabase);
    if (!userDatabase.execute(QString::fromLatin1(historyTablesDatesIndex)))
        Log::error(
            QStringLiteral("Failed to create index 'history_tables_dates': %1").arg(userDatabase.lastErrorMessage()));
    createTables(bookkeepingAndProjectTables, userDatabase);
    for (const ColumnDefinition& column : invoiceTaxColumns)
        addColumn(column, userDatabase);

    createTables(invoicePartAndAlertTables, userDatabase);
    addColumn(alertPeriodColumn, userDatabase);
    createTables(alertPartAndManualTables, userDatabase);
    createTable(scheduledExportCoverageTable, userDatabase);

    historyTables.listEachTableOnce();
    migrateMonthTables(userDatabase, historyTables);
    historyTables.moveRowsToTheirMonths();
}

void DatabaseSchema::copyDefaultCategories(DatabaseConnection& userDatabase, DatabaseConnection& configDatabase)
{
    DatabaseCursor defaults = configDatabase.query(QStringLiteral("SELECT * FROM DefaultCategories;"));
    while (defaults.next()) {
        const QString name = defaults.textValue(QStringLiteral("name")).value_or(QString());
        // Video time is never idle time: the user watches without touching anything.
        const bool canBeIdle = name != QStringLiteral("videos");
        if (!userDatabase.execute(
                QStringLiteral("INSERT INTO Categories(_id, name, display_name, productivity, can_be_idle, "
                               "is_default)VALUES(:_id, :name, NULL, :productivity, :can_be_idle, 1);"),
                {defaults.int64Value(QStringLiteral("_id")), name, defaults.intValue(QStringLiteral("productivity")),
                 canBeIdle}))
            Log::error(
                QStringLiteral("Can't copy category from config database: %1").arg(userDatabase.lastErrorMessage()));
    }
    if (defaults.failed())
        Log::error(QStringLiteral("Can't read the default categories: %1").arg(configDatabase.lastErrorMessage()));
}

void DatabaseSchema::migrateMonthTables(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables)
{
    for (const QString& table : historyTables.allTableNames()) {
        if (!userDatabase.tableExists(table)) {
            Log::error(QStringLiteral("History table %1 is listed but missing").arg(table));
            continue;
        }
        historyTables.createTimestampIndexForTable(table);
        DatabaseTools::addColumnIfNotExists(
            QStringLiteral("project_id"), table,
            QStringLiteral("ALTER TABLE %1 ADD COLUMN 'project_id' INTEGER REFERENCES Projects(_id);")
                .arg(DatabaseTools::quoteIdentifier(table)),
            userDatabase);
    }
}
