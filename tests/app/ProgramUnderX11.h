#pragma once

// The real program started as a separate process under a private X server, with a home folder of its
// own (settings, data, runtime folder), and what it logged.
#include "../platform/X11Fixture.h"

#include "core/database/DatabaseConnection.h"
#include "core/database/DatabaseCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>
#include <optional>

class ProgramUnderX11 : public X11Fixture {
protected:
    static QString programPath()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/zentalo"));
    }

    void SetUp() override
    {
        if (!QFile::exists(programPath()))
            GTEST_SKIP() << "the program is not built";
        X11Fixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* folder : {"config", "data", "cache", "runtime"})
            ASSERT_TRUE(QDir().mkpath(home.filePath(QString::fromLatin1(folder))));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    }

    std::unique_ptr<QProcess> launch()
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(programPath(), QStringList());
        return process;
    }

    QString programFolder() const { return home.filePath(QStringLiteral("data/Zentalo")); }

    // Everything the running copy logged so far.
    QString logText() const
    {
        QString text;
        const QDir logs(QDir(programFolder()).filePath(QStringLiteral("Logs")));
        for (const QString& name : logs.entryList(QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    bool waitForLog(const QString& line, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            if (logText().contains(line))
                return true;
            QTest::qWait(100);
        }
        return logText().contains(line);
    }

    // Seconds stored for each activity of an application (by its identifier), all months together, by
    // the activity's title. Read while the program runs too; empty when there is no database yet.
    QMap<QString, qint64> secondsByActivity(const QString& bundleId)
    {
        QMap<QString, qint64> seconds;
        DatabaseConnection connection(QDir(programFolder()).filePath(QStringLiteral("UserDatabase.sqlite")),
                                      DatabaseConnection::OpenMode::ReadOnly);
        if (!connection.open())
            return seconds;
        QStringList tables;
        DatabaseCursor index = connection.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                               "AND name LIKE 'z_HistoryLog_%'"));
        while (index.next())
            tables.append(index.textValue(0).value_or(QString()));
        for (const QString& table : tables) {
            DatabaseCursor sums = connection.query(
                QStringLiteral("SELECT a.title, SUM(h.duration) FROM \"%1\" h JOIN Activities a ON a._id = "
                               "h.activity_id JOIN Apps p ON p._id = a.app_id WHERE p.bundle = ? GROUP BY a._id")
                    .arg(table),
                {bundleId});
            while (sums.next())
                seconds[sums.textValue(0).value_or(QString())] += sums.int64Value(1);
        }
        return seconds;
    }

    // Seconds stored for an application, or for one of its activities when its title is given.
    qint64 storedSeconds(const QString& bundleId, const std::optional<QString>& activityTitle = std::nullopt)
    {
        const QMap<QString, qint64> seconds = secondsByActivity(bundleId);
        if (activityTitle)
            return seconds.value(*activityTitle);
        return std::accumulate(seconds.cbegin(), seconds.cend(), qint64(0));
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};
