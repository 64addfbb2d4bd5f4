#include "app/RollingLog.h"

#include "core/Log.h"
#include "core/database/DatabasePaths.h"
#include "core/database/FilePermissions.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

namespace {

const QString logBaseName = QStringLiteral("Zentalo");
const QString logPattern = QStringLiteral("Zentalo_*.log");

QString& installedFolderSlot()
{
    static QString folder;
    return folder;
}

} // namespace

QString RollingLog::defaultFolder()
{
    return QDir(DatabasePaths::programFolder()).filePath(QStringLiteral("Logs"));
}

int RollingLog::sweep(const QString& folder, int keep)
{
    QDir dir(folder);
    // The date is part of the name, so the name order is the age order; it does not depend on
    // modification times a copy or a backup tool may have changed.
    QStringList names = dir.entryList({logPattern}, QDir::Files, QDir::Name);
    int removed = 0;
    while (names.size() > std::max(keep, 0)) {
        const QString oldest = names.takeFirst();
        if (dir.remove(oldest))
            ++removed;
        else
            Log::error(QStringLiteral("Could not remove the old log file %1").arg(dir.filePath(oldest)));
    }
    return removed;
}

std::shared_ptr<spdlog::logger> RollingLog::create(const QString& folder)
{
    if (!FilePermissions::createOwnerOnlyFolder(folder)) {
        Log::error(QStringLiteral("Could not create the log folder %1").arg(folder));
        return nullptr;
    }
    // The file of today is about to be opened: when it is new, it counts among the kept ones.
    const QString today = QStringLiteral("%1_%2.log").arg(logBaseName, QDate::currentDate().toString(Qt::ISODate));
    sweep(folder, QFileInfo::exists(QDir(folder).filePath(today)) ? keptFiles : keptFiles - 1);
    const QByteArray basePath = QDir(folder).filePath(logBaseName + QStringLiteral(".log")).toUtf8();
    // The log names the user's windows and sites: each file is private to the user from its first byte
    // (made owner-only before the logger opens it), and one made earlier with wider access is narrowed.
    spdlog::file_event_handlers privateFiles;
    privateFiles.before_open = [](const spdlog::filename_t& name) {
        FilePermissions::createOwnerOnlyFile(QFile::decodeName(QByteArray::fromStdString(name)));
    };
    privateFiles.after_open = [](const spdlog::filename_t&, std::FILE* stream) {
        if (stream)
            ::fchmod(::fileno(stream), 0600);
    };
    try {
        auto sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(basePath.toStdString(), 0, 0, false,
                                                                        static_cast<uint16_t>(keptFiles), privateFiles);
        auto logger = std::make_shared<spdlog::logger>("zentalo-file", sink);
        logger->set_level(spdlog::level::debug);
        logger->flush_on(spdlog::level::info);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        return logger;
    } catch (const spdlog::spdlog_ex& error) {
        Log::error(
            QStringLiteral("Could not open the log file in %1: %2").arg(folder, QString::fromUtf8(error.what())));
        return nullptr;
    }
}

QString RollingLog::install(const QString& folder)
{
    std::shared_ptr<spdlog::logger> fileLogger = create(folder);
    if (!fileLogger)
        return {};
    auto terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    terminal->set_level(spdlog::level::info);
    fileLogger->sinks().push_back(terminal);
    fileLogger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    Log::setLogger(fileLogger);
    installedFolderSlot() = folder;
    return folder;
}

QString RollingLog::installedFolder()
{
    return installedFolderSlot();
}
