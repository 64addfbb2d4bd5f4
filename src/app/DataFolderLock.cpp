/*
 * Takes an exclusive, non-blocking flock on a lock file in the data folder and keeps the
 * descriptor open while the object lives; the destructor closes it, which releases the lock.
 */
#include "app/DataFolderLock.h"

#include "core/Log.h"
#include "core/database/FilePermissions.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(QString folder) : m_folder(std::move(folder)) {}

DataFolderLock::~DataFolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString DataFolderLock::path() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

DataFolderLock::Outcome DataFolderLock::tryLock()
{
    // A repeated call answers acquired without opening again.
    if (m_descriptor >= 0)
        return Outcome::acquired;
    if (!FilePermissions::createOwnerOnlyFolder(m_folder)) {
        Log::error(QStringLiteral("Can't create the data folder %1 to lock it").arg(m_folder));
        return Outcome::failed;
    }
    // O_CLOEXEC keeps child processes from inheriting the descriptor and, with it, the lock.
    const int descriptor = ::open(QFile::encodeName(path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        Log::error(QStringLiteral("Can't open the lock file %1: %2")
                       .arg(path(), QString::fromLocal8Bit(std::strerror(errno))));
        return Outcome::failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may change it.
        const int error = errno;
        ::close(descriptor);
        // With LOCK_NB, EWOULDBLOCK means another open file holds the lock.
        if (error == EWOULDBLOCK)
            return Outcome::heldElsewhere;
        Log::error(QStringLiteral("Can't lock %1: %2").arg(path(), QString::fromLocal8Bit(std::strerror(error))));
        return Outcome::failed;
    }
    m_descriptor = descriptor;
    return Outcome::acquired;
}
