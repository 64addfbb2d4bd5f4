#include "app/LogFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor that is of no use and gives the answer, errno left as it was.
LogFileWriter::Opening closeAnswering(int descriptor, LogFileWriter::Opening answer)
{
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return answer;
}

// A plain file of the user's: the log may count it and remove its name. Ownership decides, not the
// permissions: a file another user left in the folder is never the log's, whatever its mode.
bool isOwnPlainFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// One the log may write into: no other name (a link elsewhere) leads to its bytes.
bool isOwnFileOfOneName(const struct stat& info)
{
    return isOwnPlainFile(info) && info.st_nlink == 1;
}

std::optional<struct stat> statOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// A name the file could not be opened by is taken when a link, a pipe or a folder has it, or a file the
// user may not write (another user's); with nothing under the name, the folder itself refuses new files.
// errno is left as the open set it.
LogFileWriter::Opening refusal(const QString& path)
{
    const int error = errno;
    const bool taken = error == ELOOP || error == ENXIO || error == EISDIR ||
                       ((error == EACCES || error == EPERM) && statOf(path).has_value());
    errno = error;
    return taken ? LogFileWriter::Opening::NameTaken : LogFileWriter::Opening::Failed;
}

} // namespace

LogFileWriter::Opening LogFileWriter::open(const QString& path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path; O_NONBLOCK keeps a pipe with no
    // reader from holding the program (and does nothing to a plain file).
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return refusal(path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return closeAnswering(descriptor, Opening::Failed);
    if (!isOwnFileOfOneName(info))
        return closeAnswering(descriptor, Opening::NameTaken);
    std::FILE* stream = ::fchmod(descriptor, 0600) == 0 ? ::fdopen(descriptor, "a") : nullptr;
    if (!stream)
        return closeAnswering(descriptor, Opening::Failed);
    // Unbuffered: each line goes into the file as it is written, so none waits to be written after the file
    // got another name, and none is left behind when the log goes on in another file.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    m_stream.reset(stream);
    m_path = path;
    m_size = info.st_size;
    return Opening::Opened;
}

std::optional<qint64> LogFileWriter::ownFileBytes(const QString& path)
{
    const std::optional<struct stat> info = statOf(path);
    if (!info || !isOwnPlainFile(*info))
        return std::nullopt;
    return info->st_size;
}

bool LogFileWriter::write(const char* bytes, size_t count)
{
    if (!m_stream)
        return false;
    const size_t written = std::fwrite(bytes, 1, count, m_stream.get());
    m_size += static_cast<qint64>(written);
    return written == count;
}

bool LogFileWriter::hasAnotherName() const
{
    struct stat info {};
    return m_stream && ::fstat(::fileno(m_stream.get()), &info) == 0 && info.st_nlink > 1;
}

bool LogFileWriter::beginAgain()
{
    if (!m_stream)
        return false;
    struct stat info {};
    const bool known = ::fstat(::fileno(m_stream.get()), &info) == 0;
    // Emptied in place, the file would be emptied under its other names too, also one that comes between
    // a check and the emptying; and once its name here is gone, a line written into it would go to the
    // other name alone.
    m_stream.reset();
    return known && openInPlaceOf(m_path, info) == Opening::Opened;
}

LogFileWriter::Opening LogFileWriter::openInPlaceOfLinked(const QString& path)
{
    const std::optional<struct stat> named = statOf(path);
    if (!named || !isOwnPlainFile(*named) || named->st_nlink <= 1)
        return Opening::NameTaken;
    return openInPlaceOf(path, *named);
}

LogFileWriter::Opening LogFileWriter::openInPlaceOf(const QString& path, const struct stat& file)
{
    // Only while the name still leads to that file: another one put there since is not the log's to remove.
    const std::optional<struct stat> named = statOf(path);
    if (named && named->st_dev == file.st_dev && named->st_ino == file.st_ino &&
        ::unlink(QFile::encodeName(path).constData()) != 0)
        return Opening::Failed;
    return open(path);
}
