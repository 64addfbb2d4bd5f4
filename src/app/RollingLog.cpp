#include "app/RollingLog.h"

#include "core/Log.h"
#include "core/database/DatabasePaths.h"
#include "core/database/FilePermissions.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

const QString logBaseName = QStringLiteral("Zentalo");
const QString logPattern = QStringLiteral("Zentalo_*.log");
const std::string cutLineMark = "\xE2\x80\xA6 [line cut to fit the log file]\n";

QString& installedFolderSlot()
{
    static QString folder;
    return folder;
}

// Where a log file lies among the others: its day and its part of the day.
struct LogFilePlace {
    QDate day;
    int part = 0;

    bool operator<(const LogFilePlace& other) const { return day != other.day ? day < other.day : part < other.part; }
};

// The place of a file the log named itself; none for any other name, also one close to the log's own
// ("Zentalo_notes.log", "Zentalo_1.log", "Zentalo_2026-02-30.log", "Zentalo_2026-03-02.01.log"): such a
// file belongs to someone else and is never counted nor removed.
std::optional<LogFilePlace> placeOf(const QString& name)
{
    const QString prefix = logBaseName + QLatin1Char('_');
    const QString suffix = QStringLiteral(".log");
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return std::nullopt;
    const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    const qsizetype dot = middle.indexOf(QLatin1Char('.'));
    const QDate day = QDate::fromString(middle.left(dot), Qt::ISODate);
    bool isNumber = true;
    const int part = dot < 0 ? 0 : middle.mid(dot + 1).toInt(&isNumber);
    // Only a name the log writes reads back as itself.
    if (!day.isValid() || !isNumber || part < 0 || RollingLog::fileName(day, part) != name)
        return std::nullopt;
    return LogFilePlace{day, part};
}

struct LogFile {
    QString name;
    LogFilePlace place;
};

// The log's own files in the folder, oldest first.
QList<LogFile> logFilesOldestFirst(const QDir& dir)
{
    QList<LogFile> files;
    for (const QString& name : dir.entryList({logPattern}, QDir::Files)) {
        if (const std::optional<LogFilePlace> place = placeOf(name))
            files.append({name, *place});
    }
    std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) { return a.place < b.place; });
    return files;
}

struct OldFilesRemoval {
    int removed = 0;
    // The paths of the files that could not be removed.
    QStringList failed;
};

// Removes the oldest log files beyond the limits; the file in use, when named, stays whatever its age.
// Tells what it could not remove instead of logging it: the log's own file sink calls it while it writes.
OldFilesRemoval removeOldFiles(const QString& folder, int keep, qint64 maxBytes, const QString& inUse)
{
    QDir dir(folder);
    // The day is part of the name, so the name tells the age; it does not depend on modification times
    // a copy or a backup tool may have changed. The newest are kept, as many as the limits allow.
    const QList<LogFile> files = logFilesOldestFirst(dir);
    int kept = 0;
    qint64 keptBytes = 0;
    const bool inUseIsOwn =
        std::any_of(files.cbegin(), files.cend(), [&](const LogFile& file) { return file.name == inUse; });
    if (inUseIsOwn) {
        ++kept;
        keptBytes += QFileInfo(dir.filePath(inUse)).size();
    }
    bool full = false;
    OldFilesRemoval removal;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (file->name == inUse)
            continue;
        const qint64 bytes = QFileInfo(dir.filePath(file->name)).size();
        full = full || kept >= keep || keptBytes + bytes > maxBytes;
        if (!full) {
            ++kept;
            keptBytes += bytes;
        } else if (dir.remove(file->name)) {
            ++removal.removed;
        } else {
            removal.failed.append(dir.filePath(file->name));
        }
    }
    return removal;
}

QString cantRemoveLine(const QString& path)
{
    return QStringLiteral("Could not remove the old log file %1").arg(path);
}

// The local day of a moment of the log.
QDate dayOf(spdlog::log_clock::time_point time)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

// Writes each day's lines into the day's file, and begins the next part of the day when a line would
// take the file past its share of the bytes; each file begun sweeps the folder within its limits.
class BoundedDailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    BoundedDailyFileSink(const QString& folder, const RollingLog::Limits& limits,
                         const spdlog::file_event_handlers& handlers)
        : m_folder(folder), m_limits(limits), m_file(handlers)
    {
    }

    // Opens the day's latest part, or the next one when that one has no room left. Throws spdlog_ex
    // when the file cannot be opened, as spdlog's own sinks do.
    void openDay(const QDate& day)
    {
        int part = 0;
        for (const LogFile& file : logFilesOldestFirst(QDir(m_folder))) {
            if (file.place.day == day)
                part = std::max(part, file.place.part);
        }
        if (QFileInfo(QDir(m_folder).filePath(RollingLog::fileName(day, part))).size() >= m_limits.fileBytes)
            ++part;
        open(day, part);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        fitIntoAFile(line);
        const QDate day = dayOf(message.time);
        if (day != m_day)
            openDay(day);
        // Also the first line into a day's file opened again (the clock went back a day) must fit.
        if (m_bytes > 0 && m_bytes + static_cast<qint64>(line.size()) > m_limits.fileBytes)
            open(m_day, m_part + 1);
        m_file.write(line);
        m_bytes += static_cast<qint64>(line.size());
    }

    void flush_() override { m_file.flush(); }

private:
    void open(const QDate& day, int part)
    {
        const QString name = RollingLog::fileName(day, part);
        m_file.open(QFile::encodeName(QDir(m_folder).filePath(name)).toStdString());
        m_day = day;
        m_part = part;
        m_bytes = static_cast<qint64>(m_file.size());
        const OldFilesRemoval removal = removeOldFiles(m_folder, m_limits.files, m_limits.folderBytes(), name);
        for (const QString& path : removal.failed)
            writeOwnError(cantRemoveLine(path));
    }

    // A failure of the sink itself goes straight into the file: the logger would come back here, into a
    // sink that is busy writing.
    void writeOwnError(const QString& text)
    {
        const std::string line = (QString::fromLatin1(Log::errorPrefix) + text).toStdString();
        const spdlog::details::log_msg message("zentalo-file", spdlog::level::err, line);
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        m_file.write(formatted);
        m_bytes += static_cast<qint64>(formatted.size());
    }

    // A line longer than a whole file is cut to fit one, between two characters, and says so.
    void fitIntoAFile(spdlog::memory_buf_t& line) const
    {
        const auto most = static_cast<size_t>(m_limits.fileBytes);
        if (line.size() <= most)
            return;
        size_t kept = most > cutLineMark.size() ? most - cutLineMark.size() : 0;
        while (kept > 0 && (static_cast<unsigned char>(line.data()[kept]) & 0xC0) == 0x80)
            --kept;
        line.resize(kept);
        line.append(cutLineMark.data(), cutLineMark.data() + std::min(cutLineMark.size(), most));
    }

    const QString m_folder;
    const RollingLog::Limits m_limits;
    spdlog::details::file_helper m_file;
    QDate m_day;
    int m_part = 0;
    qint64 m_bytes = 0;
};

} // namespace

QString RollingLog::defaultFolder()
{
    return QDir(DatabasePaths::programFolder()).filePath(QStringLiteral("Logs"));
}

QString RollingLog::fileName(const QDate& day, int part)
{
    const QString dayText = day.toString(Qt::ISODate);
    return part == 0 ? QStringLiteral("%1_%2.log").arg(logBaseName, dayText)
                     : QStringLiteral("%1_%2.%3.log").arg(logBaseName, dayText).arg(part);
}

int RollingLog::sweep(const QString& folder, int keep, qint64 maxBytes, const QString& inUse)
{
    const OldFilesRemoval removal = removeOldFiles(folder, keep, maxBytes, inUse);
    for (const QString& path : removal.failed)
        Log::error(cantRemoveLine(path));
    return removal.removed;
}

std::shared_ptr<spdlog::logger> RollingLog::create(const QString& folder)
{
    return create(folder, Limits{});
}

std::shared_ptr<spdlog::logger> RollingLog::create(const QString& folder, const Limits& limits)
{
    if (!FilePermissions::createOwnerOnlyFolder(folder)) {
        Log::error(QStringLiteral("Could not create the log folder %1").arg(folder));
        return nullptr;
    }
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
        auto sink = std::make_shared<BoundedDailyFileSink>(folder, limits, privateFiles);
        sink->openDay(QDate::currentDate());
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
