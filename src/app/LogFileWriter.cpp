#include "app/LogFileWriter.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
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

// A plain file of one name: no other name (a link elsewhere) leads to its bytes.
bool isPlainFileOfOneName(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

} // namespace

LogFileWriter::Opening LogFileWriter::open(const QString& path)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path; O_NONBLOCK keeps a pipe with no
    // reader from holding the program (and does nothing to a plain file).
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return errno == ELOOP || errno == ENXIO || errno == EISDIR ? Opening::NameTaken : Opening::Failed;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return closeAnswering(descriptor, Opening::Failed);
    if (!isPlainFileOfOneName(info))
        return closeAnswering(descriptor, Opening::NameTaken);
    std::FILE* stream = ::fchmod(descriptor, 0600) == 0 ? ::fdopen(descriptor, "a") : nullptr;
    if (!stream)
        return closeAnswering(descriptor, Opening::Failed);
    m_stream.reset(stream);
    m_size = info.st_size;
    return Opening::Opened;
}

std::optional<qint64> LogFileWriter::plainFileBytes(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !isPlainFileOfOneName(info))
        return std::nullopt;
    return info.st_size;
}

bool LogFileWriter::write(const char* bytes, size_t count)
{
    if (!m_stream)
        return false;
    const size_t written = std::fwrite(bytes, 1, count, m_stream.get());
    m_size += static_cast<qint64>(written);
    return written == count;
}

bool LogFileWriter::flush()
{
    return m_stream && std::fflush(m_stream.get()) == 0;
}

bool LogFileWriter::empty()
{
    if (!m_stream || std::fflush(m_stream.get()) != 0 || ::ftruncate(::fileno(m_stream.get()), 0) != 0)
        return false;
    m_size = 0;
    return true;
}
