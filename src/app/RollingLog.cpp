#include "app/RollingLog.h"

#include "app/LogFilePlace.h"
#include "app/LogFileWriter.h"
#include "core/Log.h"
#include "core/database/DatabasePaths.h"
#include "core/database/FilePermissions.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace {

const QString logPattern = QStringLiteral("Zentalo_*.log");
const std::string cutLineMark = "\xE2\x80\xA6 [line cut to fit the log file]\n";

QString& installedFolderSlot()
{
    static QString folder;
    return folder;
}

struct OwnLogFile {
    QString name;
    LogFilePlace place;
    qint64 bytes = 0;
};

// The log's own files in the folder, oldest first: plain files of the user's named as the log names them,
// also those a backup tool gave a second name elsewhere (a hard link): they take their place and bytes, and
// removing the name in the folder leaves the other name as it is. Anything else is someone else's: a file
// of another name, a symbolic link named as a log file, which is neither followed nor counted at its
// target's size, and a file another user left under a log file's name.
QList<OwnLogFile> ownLogFilesOldestFirst(const QString& folder)
{
    const QDir dir(folder);
    QList<OwnLogFile> files;
    for (const QString& name : dir.entryList({logPattern}, QDir::Files | QDir::NoSymLinks)) {
        const std::optional<LogFilePlace> place = LogFilePlace::fromFileName(name);
        const std::optional<qint64> bytes = place ? LogFileWriter::ownFileBytes(dir.filePath(name)) : std::nullopt;
        if (bytes)
            files.append({name, *place, *bytes});
    }
    std::sort(files.begin(), files.end(), [](const OwnLogFile& a, const OwnLogFile& b) { return a.place < b.place; });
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
    const QList<OwnLogFile> files = ownLogFilesOldestFirst(folder);
    int kept = 0;
    qint64 keptBytes = 0;
    const auto inUseFile =
        std::find_if(files.cbegin(), files.cend(), [&](const OwnLogFile& file) { return file.name == inUse; });
    if (inUseFile != files.cend()) {
        ++kept;
        keptBytes = inUseFile->bytes;
    }
    bool full = false;
    OldFilesRemoval removal;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (file->name == inUse)
            continue;
        // Against the bytes left, so that no sum of sizes overflows, however large the files.
        full = full || kept >= keep || file->bytes > maxBytes - keptBytes;
        if (!full) {
            ++kept;
            keptBytes += file->bytes;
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
// take the file past its share of the bytes; each file begun sweeps the folder within its limits. A name
// the log cannot write as its own (a link, a file with a second name, another user's file, a pipe) is
// passed over for the next part, and so is the file in use once it gets a second name; once the day's last
// part is full it begins again: the folder keeps its bound whatever names it holds.
class BoundedDailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    BoundedDailyFileSink(const QString& folder, const RollingLog::Limits& limits) : m_folder(folder), m_limits(limits)
    {
    }

    // Opens the day's latest part, or the next one when that one has no room left. Throws spdlog_ex
    // when no file can be opened, as spdlog's own sinks do.
    void openDay(const QDate& day)
    {
        int part = 0;
        for (const OwnLogFile& file : ownLogFilesOldestFirst(m_folder)) {
            if (file.place.day == day)
                part = std::max(part, file.place.part);
        }
        if (!openFrom(day, part))
            throw spdlog::spdlog_ex("Every name of the log's files of " + day.toString(Qt::ISODate).toStdString() +
                                    " is taken in " + m_folder.toStdString());
        if (m_file.size() >= m_limits.fileBytes)
            beginNextPart();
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
        // A backup tool gave the file in use another name (a hard link): what that name holds stays as it
        // is, and the log goes on in the day's next part.
        else if (m_file.hasAnotherName())
            beginNextPart();
        // Also the first line into a day's file opened again (the clock went back a day) must fit.
        if (m_file.size() > 0 && !hasRoomFor(line.size()))
            beginNextPart();
        write(line);
    }

    // Each line is in the file once written.
    void flush_() override {}

private:
    QString pathOf(const QDate& day, int part) const
    {
        return QDir(m_folder).filePath(LogFilePlace{day, part}.fileName());
    }

    // Against the bytes left, so that no sum of sizes overflows, however large the file.
    bool hasRoomFor(size_t bytes) const { return static_cast<qint64>(bytes) <= m_limits.fileBytes - m_file.size(); }

    // Opens the day's part, or the first later one whose name nothing else has taken; false when every name
    // up to the day's last part is taken. Throws spdlog_ex when a file cannot be opened.
    bool openFrom(const QDate& day, int firstPart)
    {
        for (int part = firstPart; part <= LogFilePlace::lastPart; ++part) {
            const QString path = pathOf(day, part);
            switch (m_file.open(path)) {
            case LogFileWriter::Opening::Opened:
                m_day = day;
                m_part = part;
                m_path = path;
                sweep();
                return true;
            case LogFileWriter::Opening::NameTaken:
                break;
            case LogFileWriter::Opening::Failed:
                throw spdlog::spdlog_ex("Failed opening the log file " + path.toStdString(), errno);
            }
        }
        return false;
    }

    // Goes on in the day's next part; after the day's last part (or when every later name is taken), the
    // file in use begins again, empty (one with another name leaves its bytes to it, a new file taking its
    // name here).
    void beginNextPart()
    {
        if (m_part < LogFilePlace::lastPart && openFrom(m_day, m_part + 1))
            return;
        if (!m_file.beginAgain())
            throw spdlog::spdlog_ex("Failed to begin the log file " + m_path.toStdString() + " again", errno);
        writeOwnError(QStringLiteral("No further log file can be begun on %1: %2 begins again")
                          .arg(m_day.toString(Qt::ISODate), QDir::toNativeSeparators(m_path)));
    }

    void sweep()
    {
        const OldFilesRemoval removal =
            removeOldFiles(m_folder, m_limits.files, m_limits.folderBytes(), QFileInfo(m_path).fileName());
        for (const QString& path : removal.failed)
            writeOwnError(cantRemoveLine(path));
    }

    void write(const spdlog::memory_buf_t& bytes)
    {
        if (!m_file.write(bytes.data(), bytes.size()))
            throw spdlog::spdlog_ex("Failed writing to the log file " + m_path.toStdString(), errno);
    }

    // A failure of the sink itself goes straight into the file, where it fits: the logger would come back
    // here, into a sink that is busy writing.
    void writeOwnError(const QString& text)
    {
        const std::string line = (QString::fromLatin1(Log::errorPrefix) + text).toStdString();
        const spdlog::details::log_msg message("zentalo-file", spdlog::level::err, line);
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        if (hasRoomFor(formatted.size()))
            write(formatted);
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
    LogFileWriter m_file;
    QString m_path;
    QDate m_day;
    int m_part = 0;
};

} // namespace

QString RollingLog::defaultFolder()
{
    return QDir(DatabasePaths::programFolder()).filePath(QStringLiteral("Logs"));
}

QString RollingLog::fileName(const QDate& day, int part)
{
    return LogFilePlace{day, part}.fileName();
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
    try {
        auto sink = std::make_shared<BoundedDailyFileSink>(folder, limits);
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
