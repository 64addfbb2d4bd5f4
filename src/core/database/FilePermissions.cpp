#include "core/database/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file descriptor closed when it goes out of scope.
class OpenDescriptor {
public:
    explicit OpenDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~OpenDescriptor() { close(); }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // Closes now; false when the last write could not be completed.
    bool close()
    {
        if (m_descriptor < 0)
            return true;
        const bool closed = ::close(m_descriptor) == 0;
        m_descriptor = -1;
        return closed;
    }

private:
    int m_descriptor;
};

// Removes the file at the path when it goes out of scope, unless it was kept; errno is left as it was,
// so the caller still reports the failure that made it give up.
class RemovedUnlessKept {
public:
    explicit RemovedUnlessKept(QByteArray path) : m_path(std::move(path)) {}
    ~RemovedUnlessKept()
    {
        if (m_path.isEmpty())
            return;
        const int error = errno;
        ::unlink(m_path.constData());
        errno = error;
    }
    RemovedUnlessKept(const RemovedUnlessKept&) = delete;
    RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;

    void keep() { m_path.clear(); }

private:
    QByteArray m_path;
};

bool writeWhole(int descriptor, const QByteArray& contents)
{
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t step = ::write(descriptor, contents.constData() + written, size_t(contents.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

} // namespace

namespace FilePermissions {

bool createOwnerOnlyFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    struct stat info {};
    return errno == EEXIST && ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool restrictToOwner(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

bool createOwnerOnlyFolder(const QString& path)
{
    if (path.isEmpty() || !createMissingFoldersOwnerOnly(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool createMissingFoldersOwnerOnly(const QString& path)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        folder += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(folder);
        // mkdir takes the umask away from 0700, which can only narrow it: the folder is never more
        // open than 0700, also before the chmod that follows.
        if (::mkdir(native.constData(), 0700) == 0) {
            if (::chmod(native.constData(), 0700) != 0)
                return false;
            continue;
        }
        struct stat info {};
        if (errno != EEXIST || ::stat(native.constData(), &info) != 0)
            return false;
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
    }
    return true;
}

bool replaceOwnerOnlyFile(const QString& path, const QByteArray& contents)
{
    const QFileInfo target(path);
    // A hidden name without the target's extension: folders read for their entries (autostart,
    // applications) never take the half-written file for one of them.
    QByteArray temporaryPath =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp makes a new file (never one already there) with mode 0600 at most: no other user can open it
    // while it is written.
    OpenDescriptor file(::mkostemp(temporaryPath.data(), O_CLOEXEC));
    if (!file.isOpen())
        return false;
    RemovedUnlessKept temporary(temporaryPath);
    if (::fchmod(file.get(), 0600) != 0 || !writeWhole(file.get(), contents) || ::fsync(file.get()) != 0 ||
        !file.close())
        return false;
    if (std::rename(temporaryPath.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temporary.keep();
    return true;
}

int mode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

} // namespace FilePermissions
