// The real program started as a separate process on a display, with a home folder of its own
// (settings, data, runtime folder) that its launches share, its usual pass interval and no session bus.
#pragma once

#include "FakeClock.h"
#include "YearOfHistory.h"
#include "core/database/DatabaseManager.h"
#include "core/database/DatabasePaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

class ProgramRun {
public:
    // The program a benchmark runs: its first argument, else the one built next to the benchmark
    // (../src/zentalo); empty, with a line on stderr, when there is none.
    static QString programFrom(const QStringList& arguments)
    {
        const QString program =
            arguments.value(1, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/zentalo")));
        if (QFile::exists(program))
            return program;
        std::fprintf(stderr, "no program at %s\n", qPrintable(program));
        return QString();
    }

    ProgramRun(const QString& program, const QString& display) : m_program(program), m_display(display) {}

    bool start()
    {
        for (const char* folder : {"config", "data", "cache", "runtime"})
            QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("ZENTALO_PASS_INTERVAL_MS"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // A profiler or tracer named in ZENTALO_BENCH_WRAPPER (a command with its options) runs the program.
        const QStringList wrapper =
            qEnvironmentVariable("ZENTALO_BENCH_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (wrapper.isEmpty())
            m_process.start(m_program, QStringList());
        else
            m_process.start(wrapper.first(), wrapper.mid(1) << m_program);
        return m_process.waitForStarted(10000);
    }

    // The "Started in" figure of this launch once the program logged it; -1 when it did not within the
    // time. Launches on the same profile add their lines to the same log.
    qint64 startedInMs(int timeoutMs)
    {
        static const QRegularExpression line(QStringLiteral("Started in (\\d+) ms"));
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            QList<QRegularExpressionMatch> matches;
            for (QRegularExpressionMatch match : line.globalMatch(logText()))
                matches.append(match);
            if (matches.size() > m_startsLogged) {
                m_startsLogged = int(matches.size());
                return matches.last().captured(1).toLongLong();
            }
            QThread::msleep(100);
        }
        return -1;
    }

    qint64 pid() const { return m_process.processId(); }

    // The profile's user database filled with a year of history up to now, as a long-time user has it.
    bool fillWithAYearOfHistory() { return fillWithHistory(YearOfHistory::dayCount); }

    // The same with that many days of history.
    bool fillWithHistory(int days)
    {
        const QString folder = m_home.filePath(QStringLiteral("data/Zentalo"));
        QDir().mkpath(folder);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        FakeClock clock(now * 1000);
        DatabaseManager manager(std::make_unique<DatabaseConnection>(QStringLiteral(ZENTALO_BUILT_CONFIGDB),
                                                                     DatabaseConnection::OpenMode::ReadOnly),
                                std::make_unique<DatabaseConnection>(DatabasePaths::userDatabasePath(folder)), {},
                                QStringList(), clock);
        if (!manager.isReady())
            return false;
        std::mt19937 random(YearOfHistory::seed);
        const std::vector<YearOfHistory::Span> spans = YearOfHistory::makeHistory(now, random, days);
        return YearOfHistory::addCatalogue(manager.userDatabase(), random) &&
               YearOfHistory::storeHistory(manager.userDatabase(), *manager.historyTables(), spans);
    }

    void stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Sends the signal and waits for the program to end; false when it did not within 15 s.
    bool stopWith(int signalNumber)
    {
        ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
        return m_process.waitForFinished(15000);
    }

    // Gives this profile the data and settings of the other one (which must not be running).
    bool copyProfileFrom(const ProgramRun& other)
    {
        for (const char* folder : {"config", "data"}) {
            if (!copyFolder(other.m_home.filePath(QString::fromLatin1(folder)),
                            m_home.filePath(QString::fromLatin1(folder))))
                return false;
        }
        return true;
    }

    // The milliseconds between the last line holding `from` and the first line after it holding `to`,
    // by the times the log gives its lines; -1 when there are no such lines.
    qint64 loggedGapMs(const QString& from, const QString& to) const
    {
        const QStringList lines = logText().split(QLatin1Char('\n'));
        qsizetype first = -1;
        for (qsizetype index = lines.size() - 1; index >= 0 && first < 0; --index) {
            if (lines.at(index).contains(from))
                first = index;
        }
        for (qsizetype index = first; first >= 0 && index < lines.size(); ++index) {
            if (lines.at(index).contains(to))
                return loggedTime(lines.at(first)).msecsTo(loggedTime(lines.at(index)));
        }
        return -1;
    }

    QString userDatabasePath() const { return m_home.filePath(QStringLiteral("data/Zentalo/UserDatabase.sqlite")); }

private:
    static bool copyFolder(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        const QDir source(from);
        for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(entry.fileName());
            if (entry.isDir()
                    ? !copyFolder(entry.filePath(), target)
                    : (QFile::exists(target) && !QFile::remove(target)) || !QFile::copy(entry.filePath(), target))
                return false;
        }
        return true;
    }

    // The time a log line begins with ("2026-12-16 13:51:15.123").
    static QDateTime loggedTime(const QString& line)
    {
        return QDateTime::fromString(line.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }

    QString logText() const
    {
        QString text;
        const QDir logs(m_home.filePath(QStringLiteral("data/Zentalo/Logs")));
        for (const QString& name : logs.entryList(QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    QString m_program;
    QString m_display;
    QTemporaryDir m_home;
    QProcess m_process;
    int m_startsLogged = 0;
};
