// A user database for the benchmarks that fill one with a year of history: in a temporary folder,
// beside the built configuration database, on a fake clock stopped at a fixed afternoon, local time
// in a zone with daylight saving, the log silenced.
#pragma once

#include "FakeClock.h"

#include "core/Log.h"
#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseManager.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <ctime>
#include <memory>

class BenchDatabase {
public:
    // The same zone every run, and no log lines among the figures; before the application object.
    static void setUpProcess()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        Log::setLogger(std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }

    // False, with a line on stderr, when the folder or the databases could not be made.
    bool open()
    {
        if (!m_folder.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            return false;
        }
        m_manager = std::make_unique<DatabaseManager>(
            std::make_unique<DatabaseConnection>(QStringLiteral(ZENTALO_BUILT_CONFIGDB),
                                                 DatabaseConnection::OpenMode::ReadOnly),
            std::make_unique<DatabaseConnection>(path()), BackupSettingsProvider(), QStringList(), m_clock);
        if (!m_manager->isReady()) {
            std::fprintf(stderr, "can't open the databases: %s\n", qPrintable(m_manager->openError()));
            return false;
        }
        return true;
    }

    // 2026-12-14 16:00: today's history covers the morning's eight active hours.
    qint64 now() const { return m_now; }
    FakeClock& clock() { return m_clock; }
    QString path() const { return m_folder.filePath(QStringLiteral("UserDatabase.sqlite")); }
    DatabaseManager& manager() { return *m_manager; }
    DatabaseConnection& database() { return m_manager->userDatabase(); }

private:
    const qint64 m_now = QDateTime(QDate(2026, 12, 14), QTime(16, 0)).toSecsSinceEpoch();
    QTemporaryDir m_folder;
    FakeClock m_clock{m_now * 1000};
    std::unique_ptr<DatabaseManager> m_manager;
};
