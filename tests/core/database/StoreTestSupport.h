/*
 * A gtest fixture for store tests that opens a database manager through DatabaseFixture and checks
 * that it is ready and that the user database enforces foreign keys. Its helpers insert the rows
 * that stores refer to (an app with an activity, history spans) and count rows afterwards. All of
 * them go through manager, so they only work after SetUp has succeeded.
 */
#pragma once

#include "DatabaseTestSupport.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseTools.h"

#include <gtest/gtest.h>

// A freshly opened user database (foreign keys on) with helpers that write the rows the stores refer to.
class StoreTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp early, and gtest then skips the test body, so no helper runs
    // against a manager that isn't ready.
    void SetUp() override
    {
        manager = fixture.openManager();
        ASSERT_TRUE(manager->isReady());
        ASSERT_TRUE(foreignKeysEnforced(user()));
    }

    DatabaseConnection& user() { return manager->userDatabase(); }

    // Takes the smallest id in Categories. It returns -1 only when the cursor yields no row at
    // all.
    int anyCategoryId()
    {
        DatabaseCursor cursor = user().query(QStringLiteral("SELECT MIN(_id) FROM Categories;"));
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    // An activity (a container when the source is 888) in an application of its own.
    int addActivity(const QString& title, int source = 888)
    {
        // Each call takes a fresh bundle "test.app.N" from appCount, so no two apps made in one
        // test share a bundle, and each activity gets an app of its own.
        const std::optional<qint64> app = user().insert(
            QStringLiteral("INSERT INTO Apps(bundle, localized_name, category_id, track_windows, "
                           "show_windows_as_activities, is_ignored, latest_use) VALUES(:bundle, :name, :category, 0, "
                           "0, 0, 0);"),
            {QStringLiteral("test.app.%1").arg(++appCount), title, anyCategoryId()});
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. A failed insert is reported, and -1 is used as the app id.
        EXPECT_TRUE(app.has_value());
        const std::optional<qint64> activity = user().insert(
            QStringLiteral("INSERT INTO Activities(title, source, app_id, category_id, auto_category, is_ignored, "
                           "latest_use) VALUES(:title, :source, :app, :category, 0, 0, 0);"),
            {title, source, app.value_or(-1), anyCategoryId()});
        EXPECT_TRUE(activity.has_value());
        // Returns -1 when the activity insert failed, after the failure has been reported.
        return int(activity.value_or(-1));
    }

    // One history span in the month table of its start; the table is created when needed.
    QString addSpan(int activityId, qint64 startTime, qint64 duration, std::optional<qint64> projectId)
    {
        // The month table is chosen from startTime. If none is found, the empty table name makes
        // the INSERT below fail, and the expectation reports it.
        const std::optional<QString> table = manager->historyTables()->historyTableFor(startTime);
        EXPECT_TRUE(table.has_value());
        EXPECT_TRUE(user().execute(QStringLiteral("INSERT INTO %1(activity_id, start_time, duration, project_id) "
                                                  "VALUES(:activity, :start, :duration, :project);")
                                       .arg(table.value_or(QString())),
                                   {activityId, startTime, duration, DatabaseConnection::nullable(projectId)}));
        return table.value_or(QString());
    }

    // where is pasted into the SQL text as it is, not bound. The default "1" matches every row,
    // e.g. countRows("Activities", "source = 888") counts containers only. Returns -1 if the
    // cursor yields no row.
    int countRows(const QString& table, const QString& where = QStringLiteral("1"))
    {
        DatabaseCursor cursor = user().query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2;").arg(table, where));
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    // Members are destroyed in reverse order, so manager goes before the fixture it was opened
    // from.
    DatabaseFixture fixture;
    int appCount = 0;
    std::unique_ptr<DatabaseManager> manager;
};
