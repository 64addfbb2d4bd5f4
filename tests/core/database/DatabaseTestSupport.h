#pragma once

#include "FakeClock.h"
#include "core/Clock.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// True when the connection enforces foreign keys.
inline bool foreignKeysEnforced(DatabaseConnection& database)
{
    DatabaseCursor cursor = database.query(QStringLiteral("PRAGMA foreign_keys"));
    return cursor.next() && cursor.int64Value(0) != 0;
}

// Real databases in a private temporary folder, opened against the configuration database the build made.
class DatabaseFixture {
public:
    DatabaseFixture() : m_clock(1'700'000'000'000) {}

    QString folder() const { return m_folder.path(); }
    QString userPath() const { return m_folder.filePath(QStringLiteral("UserDatabase.sqlite")); }
    static QString configPath() { return QStringLiteral(ZENTALO_BUILT_CONFIGDB); }
    FakeClock& clock() { return m_clock; }

    std::unique_ptr<DatabaseManager> openManager(BackupSettingsProvider settings = {})
    {
        return std::make_unique<DatabaseManager>(
            std::make_unique<DatabaseConnection>(configPath(), DatabaseConnection::OpenMode::ReadOnly),
            std::make_unique<DatabaseConnection>(userPath()), std::move(settings), QStringList(), m_clock);
    }

    // Runs SQL on the user database file through a connection of its own (fixtures, corruption).
    bool runOnUserFile(const QString& sql)
    {
        DatabaseConnection connection(userPath());
        return connection.open() && connection.executeScript(sql);
    }

private:
    QTemporaryDir m_folder;
    FakeClock m_clock;
};

// Every schema object (type, name, SQL) of a database, in a fixed order.
inline QStringList schemaDump(DatabaseConnection& database)
{
    QStringList dump;
    DatabaseCursor cursor =
        database.query(QStringLiteral("SELECT type, name, IFNULL(sql, '') FROM sqlite_master ORDER BY type, name;"));
    while (cursor.next())
        dump.append(cursor.textValue(0).value_or(QString()) + QLatin1Char('|') +
                    cursor.textValue(1).value_or(QString()) + QLatin1Char('|') +
                    cursor.textValue(2).value_or(QString()));
    return dump;
}
