#pragma once

#include <QStringList>

class DatabaseConnection;
class DatabaseHistoryTables;

// The user schema: creates what is missing and adds the columns older databases lack. There is no
// version number; every step tests for a table or a column and makes it, so running it again on an
// up-to-date database changes nothing. An existing table keeps its definition. The catalogue of month
// tables lists each table that exists once, and history rows that an earlier build kept in another
// month's table are moved to their own month's.
class DatabaseSchema {
public:
    static void checkUserTables(DatabaseConnection& userDatabase, DatabaseConnection& configDatabase,
                                DatabaseHistoryTables& historyTables);

private:
    static void copyDefaultCategories(DatabaseConnection& userDatabase, DatabaseConnection& configDatabase);
    static void migrateMonthTables(DatabaseConnection& userDatabase, DatabaseHistoryTables& historyTables);
};
