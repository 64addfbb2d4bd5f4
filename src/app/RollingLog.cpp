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
#include <limits>
#include <mutex>
#include <optional>
#include <set>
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
    // How large the file in use may grow before the folder passes its bytes, with the other files left.
    qint64 roomForInUse = 0;
};

// Removes the oldest log files beyond the limits: the files of the newest days, as many days as kept, while
// together they stay within the bytes; the file in use, when named, stays whatever its age, and counts as
// at least inUseAtLeast bytes. A day's parts count as one day, however many there are: a backup tool that
// links the folder often makes many small ones. Tells what it could not remove instead of logging it: the
// log's own file sink calls it while it writes.
OldFilesRemoval removeOldFiles(const QString& folder, int keepDays, qint64 maxBytes, const QString& inUse,
                               qint64 inUseAtLeast = 0)
{
    QDir dir(folder);
    // The day is part of the name, so the name tells the age; it does not depend on modification times
    // a copy or a backup tool may have changed. The newest are kept, as many as the limits allow.
    const QList<OwnLogFile> files = ownLogFilesOldestFirst(folder);
    std::set<QDate> keptDays;
    qint64 keptBytes = 0;
    const auto inUseFile =
        std::find_if(files.cbegin(), files.cend(), [&](const OwnLogFile& file) { return file.name == inUse; });
    if (inUseFile != files.cend()) {
        keptDays.insert(inUseFile->place.day);
        keptBytes = std::max(inUseFile->bytes, inUseAtLeast);
    }
    bool full = false;
    OldFilesRemoval removal;
    removal.roomForInUse = maxBytes;
    for (auto file = files.crbegin(); file != files.crend(); ++file) {
        if (file->name == inUse)
            continue;
        // Against the bytes left, so that no sum of sizes overflows, however large the files.
        full = full || (!keptDays.contains(file->place.day) && std::ssize(keptDays) >= keepDays) ||
               file->bytes > maxBytes - keptBytes;
        if (!full) {
            keptDays.insert(file->place.day);
            keptBytes += file->bytes;
        } else if (dir.remove(file->name)) {
            ++removal.removed;
            continue;
        } else {
            removal.failed.append(dir.filePath(file->name));
        }
        removal.roomForInUse -= std::min(file->bytes, removal.roomForInUse);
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
// take the file past its share of the bytes; each file begun sweeps the folder within its limits, and so
// does a file that grows past the room the others leave it. A name the log cannot write as its own (a
// link, a file with a second name, another user's file, a pipe) is passed over for the next part, and so
// is the file in use once it gets a second name; once the day's last part is full, or has a second name, it
// begins again: the folder keeps its bound whatever names it holds.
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
        openDayFrom(day, part);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        fitIntoAFile(line);
        try {
            placeLine(dayOf(message.time), line.size());
            write(line);
        } catch (const spdlog::spdlog_ex&) {
            // No line goes into a file the log could not keep as its own alone (one a backup tool linked
            // that could not be begun again): it is closed, and each next line tries to open the file again.
            // The failure is told once, through the logger's error handler on the terminal (the file log is
            // what fails), and not again for each line lost until one is written.
            m_file.close();
            if (m_failureTold)
                return;
            m_failureTold = true;
            throw;
        }
        m_failureTold = false;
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

    // Makes the file in use the one the line of the day goes into.
    void placeLine(const QDate& day, size_t bytes)
    {
        if (day != m_day)
            openDay(day);
        // After a failure the log goes on where it was.
        else if (!m_file.isOpen())
            openDayFrom(day, m_part);
        // A backup tool gave the file in use another name (a hard link): what that name holds stays as it
        // is, and the log goes on in the day's next part.
        else if (m_file.hasAnotherName())
            beginNextPart();
        // Also the first line into a day's file opened again (the clock went back a day) must fit.
        if (m_file.size() > 0 && !hasRoomFor(bytes))
            beginNextPart();
        if (static_cast<qint64>(bytes) > m_roomToGrow - m_file.size())
            sweepForGrowth(m_file.size() + static_cast<qint64>(bytes));
    }

    void openDayFrom(const QDate& day, int part)
    {
        if (!openFrom(day, part))
            throw spdlog::spdlog_ex("Every name of the log's files of " + day.toString(Qt::ISODate).toStdString() +
                                    " is taken in " + m_folder.toStdString());
        if (m_file.size() >= m_limits.fileBytes)
            beginNextPart();
    }

    // Opens the day's part, or the first later one whose name nothing else has taken; false when every name
    // up to the day's last part is taken. Throws spdlog_ex when a file cannot be opened.
    bool openFrom(const QDate& day, int firstPart)
    {
        for (int part = firstPart; part <= LogFilePlace::lastPart; ++part) {
            const QString path = pathOf(day, part);
            LogFileWriter::Opening opening = m_file.open(path);
            // The day's last part has no next one: with a second name (a backup tool's hard link) it keeps its
            // bytes there, and a new file takes its name here.
            if (opening == LogFileWriter::Opening::NameTaken && part == LogFilePlace::lastPart)
                opening = m_file.openInPlaceOfLinked(path);
            switch (opening) {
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

    // A file begun leaves the older files as long as they are within the limits with it as it is now.
    void sweep()
    {
        const OldFilesRemoval removal =
            removeOldFiles(m_folder, m_limits.days, m_limits.folderBytes(), QFileInfo(m_path).fileName());
        tellFailedRemovals(removal);
        m_roomToGrow = removal.roomForInUse;
    }

    // The file in use would grow past the room the others leave it: the oldest go, as many as its growth
    // needs. Each goes once, so this costs no more than the files begun, however small they are.
    void sweepForGrowth(qint64 grownBytes)
    {
        const OldFilesRemoval removal =
            removeOldFiles(m_folder, m_limits.days, m_limits.folderBytes(), QFileInfo(m_path).fileName(), grownBytes);
        tellFailedRemovals(removal);
        // A file that could not be removed is told once for the file in use, not at each of its lines.
        m_roomToGrow = removal.failed.isEmpty() ? removal.roomForInUse : std::numeric_limits<qint64>::max();
    }

    void tellFailedRemovals(const OldFilesRemoval& removal)
    {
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
    // How large the file in use may grow before the folder passes its bytes.
    qint64 m_roomToGrow = 0;
    bool m_failureTold = false;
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

int RollingLog::sweep(const QString& folder, int keepDays, qint64 maxBytes, const QString& inUse)
{
    const OldFilesRemoval removal = removeOldFiles(folder, keepDays, maxBytes, inUse);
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
