#pragma once

#include "DatabaseTestSupport.h"
#include "FakeClock.h"

#include "core/database/DatabaseActivities.h"
#include "core/database/DatabaseApps.h"
#include "core/database/DatabaseCategories.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseHistoryTables.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabaseTools.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A fresh user database built by the real schema code against the configuration database of the build,
// with two browsers that have a capture profile.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<DatabaseManager>(
            std::make_unique<DatabaseConnection>(DatabaseFixture::configPath(), DatabaseConnection::OpenMode::ReadOnly),
            std::make_unique<DatabaseConnection>(m_fixture.userPath()), BackupSettingsProvider(),
            QStringList{QStringLiteral("com.google.chrome"), QStringLiteral("org.mozilla.firefox")}, m_fixture.clock());
        ASSERT_TRUE(m_manager->isReady()) << m_manager->openError().toStdString();
        ASSERT_TRUE(foreignKeysEnforced(user()));
    }

    DatabaseCategories& categories() { return *m_manager->categories(); }
    DatabaseApps& apps() { return *m_manager->apps(); }
    DatabaseActivities& activities() { return *m_manager->activities(); }
    DatabaseConnection& user() { return m_manager->userDatabase(); }
    DatabaseHistoryTables& historyTables() { return *m_manager->historyTables(); }
    FakeClock& clock() { return m_fixture.clock(); }

    int categoryId(const QString& key) { return categories().categoryUserIdByName(key); }

    // One integer read by a query, -1 when it gives no row.
    int scalar(const QString& sql, const QVariantList& values = {})
    {
        DatabaseCursor cursor = user().query(sql, values);
        return cursor.next() ? cursor.intValue(0) : -1;
    }

    int rowCount(const QString& table) { return DatabaseTools::countRowsInTable(table, user()); }

    // Every row of the tables the catalogue writes, for "nothing changed" checks.
    QStringList contentDump()
    {
        QStringList dump;
        const QStringList tables = {QStringLiteral("Categories"),
                                    QStringLiteral("Apps"),
                                    QStringLiteral("Activities"),
                                    QStringLiteral("ManualActivities"),
                                    QStringLiteral("Alerts"),
                                    QStringLiteral("AlertWebhooks"),
                                    QStringLiteral("AlertWebhookParameters"),
                                    QStringLiteral("AlertScripts")};
        for (const QString& table : tables) {
            DatabaseCursor cursor = user().query(QStringLiteral("SELECT * FROM %1 ORDER BY _id;").arg(table));
            while (cursor.next()) {
                QStringList cells{table};
                for (int column = 0; column < cursor.columnCount(); ++column)
                    cells.append(cursor.textValue(column).value_or(QStringLiteral("NULL")));
                dump.append(cells.join(QLatin1Char('|')));
            }
        }
        return dump;
    }

    // Makes every later statement of the kind on the table fail, as a full disk or a broken file would.
    void injectFailure(const QString& event, const QString& table)
    {
        ASSERT_TRUE(user().executeScript(QStringLiteral("CREATE TRIGGER injected_failure BEFORE %1 ON %2 "
                                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                                             .arg(event, table)))
            << user().lastErrorMessage().toStdString();
    }

    AppRecord addApp(const QString& bundle, const QString& name = QStringLiteral("App"))
    {
        const std::optional<AppRecord> app = apps().findOrAddApp(bundle, name);
        EXPECT_TRUE(app.has_value());
        EXPECT_GT(app->databaseId(), 0);
        return *app;
    }

    ActivityRecord addActivity(const AppRecord& app, const QString& text, int source)
    {
        const std::optional<ActivityRecord> activity =
            activities().findOrAddActivity(Title::titleWithText(text, source), app);
        EXPECT_TRUE(activity.has_value()) << text.toStdString();
        return *activity;
    }

private:
    DatabaseFixture m_fixture;
    std::unique_ptr<DatabaseManager> m_manager;
};
